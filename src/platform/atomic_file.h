#pragma once
// Replaces a file so that a crash or a kill at any instant leaves either the old contents or the
// new ones, never an empty or half-written file: the text goes to a temporary file in the same
// folder, is flushed to disk, renamed over the old file, and the folder entry is flushed too.
#include <filesystem>
#include <string>
#include <string_view>

namespace ember {

// Creates the folder if it is missing. On failure returns false, fills `error` with what went
// wrong, leaves the old file as it was and removes the temporary file.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         std::string& error);

// The prefix of the temporary files WriteFileAtomically makes for `path` ("settings.json.tmp.").
// A kill in the middle of a write leaves one behind; RemoveStaleTemporaryFiles clears them.
std::string TemporaryFilePrefix(const std::filesystem::path& path);
void RemoveStaleTemporaryFiles(const std::filesystem::path& path);

}  // namespace ember
