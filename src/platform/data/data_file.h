#pragma once
// The data-file reader: a JSON file under assets/ read and parsed, every fault of reading or of
// the JSON itself turned into a DataError naming the file and the JSON path where the reader
// was. Scenes, templates, data assets, sprite regions and the sound list are all read here; what
// the files hold is described at the top of platform/scenes/scene_loader.h.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/data/data_error.h"

namespace ember {

// A data file read and parsed; `errors` holds a read or syntax error when there was one (any
// error of the JSON reader ends up here, none escapes as an exception). `doc` is null then.
// nlohmann::json's destructor may allocate, so a struct holding one counts as throwing.
struct ParsedDataFile {  // NOLINT(bugprone-exception-escape)
  std::string name;      // for messages: the file relative to assets/
  nlohmann::json doc;
  DataErrors errors;
};
// Files over 64 MiB are refused unread.
ParsedDataFile ParseDataFile(const std::filesystem::path& file, std::string name);
ParsedDataFile ParseDataText(std::string_view text, std::string name);

}  // namespace ember
