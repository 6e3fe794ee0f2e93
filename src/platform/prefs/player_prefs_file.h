#pragma once
// The stored settings' file:
//   {"version": 1, "values": {"highscore": {"type": "float", "value": 120.5}, ...}}
// Types are "int" (32-bit), "float" (finite 32-bit) and "string".
//
// Reading keeps every entry it can and names each one it cannot, so that one bad entry never
// costs the others (the record among them). A file from a newer version of the game is read as
// far as this version understands it; what it does not understand is kept, to be written back
// as it was, and the file keeps its version.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ember {

using PrefValue = std::variant<int, float, std::string>;
using PrefValues = std::map<std::string, PrefValue, std::less<>>;

inline constexpr int kPrefsFileVersion = 1;

// The text is not a settings file at all (not JSON, or no "values" object).
struct PrefsFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// nlohmann::json's destructor may allocate, so a struct holding one counts as throwing.
struct PrefsFile {  // NOLINT(bugprone-exception-escape)
  enum class Kind {
    Current,         // this version's file (or an older one)
    Newer,           // a newer version's file: `kept` holds what is not understood
    NewerUnreadable  // a newer version's file whose "values" this version cannot read at all
  };
  Kind kind = Kind::Current;
  PrefValues values;
  // Current: the entries dropped, each as `"key": why`, in key order.
  std::vector<std::string> badEntries;
  // Newer: the file's version as written, the keys of the entries kept unread (quoted, as for
  // the log), and the whole file without the entries that were understood.
  std::string version;
  std::vector<std::string> keptKeys;
  nlohmann::json kept;
};

// Throws PrefsFileError when the text is not a settings file.
PrefsFile ReadPrefsFile(std::string_view text);

// The file's text for `values`. With `kept` (a newer version's file) its version, its other
// fields and the entries not understood are written back as they were read; `values` replace
// entries of the same key.
std::string PrefsFileText(const PrefValues& values, const nlohmann::json& kept = nullptr);

// A float can be stored when it is finite: JSON has no infinities, and no volume or record is
// ever one.
bool IsStorableFloat(float value);

}  // namespace ember
