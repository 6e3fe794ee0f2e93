// The data-file reader: every fault of the JSON reader, whatever its kind, becomes one data error
// naming the file and the JSON path where the reader was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/data/data_file.h"

namespace ember {
namespace {

// Feeds texts to the data-file reader and compares the one error line that each fault must give.
// The table calls ParseDataText directly, with a made-up file name that only labels the errors,
// while the last test goes through ParseDataFile and real files. In both, a failed read has to
// leave a null document, so callers cannot take half-read data for the whole.
struct ParseCase {
  const char* text;
  const char* error;  // empty: the text parses
};

class ParseDataTextCase : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDataTextCase, EveryErrorOfTheReaderIsADataError) {
  ParsedDataFile parsed = ParseDataText(GetParam().text, "scenes/Test.json");
  if (std::string(GetParam().error).empty()) {
    EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.Lines().front();
    return;
  }
  // The whole list is compared, so a second, follow-up error for the same fault would fail too.
  EXPECT_EQ(parsed.errors.Lines(), std::vector<std::string>{GetParam().error});
  EXPECT_TRUE(parsed.doc.is_null());
}

// Paths follow JSON Pointer: array items count from 0, and in a key \"~\" is written ~0 and \"/\"
// ~1, so a~/b reads a~0~1b. A fault at the top level has no path. The last row is accepted: 1e-400
// is merely too small, 1e308 still fits a double, and 18446744073709551616, which is 2 to the
// 64th, is one past the largest unsigned 64-bit integer but no error.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseDataTextCase,
    ::testing::Values(
        ParseCase{"1e400", "scenes/Test.json: the number 1e400 is too large to read"},
        ParseCase{R"({"a": {"b": [0, {"c": 2E+999}]}})",
                  "scenes/Test.json: /a/b/1/c: the number 2E+999 is too large to read"},
        ParseCase{R"({"a~/b": [-1e400]})",
                  "scenes/Test.json: /a~0~1b/0: the number -1e400 is too large to read"},
        ParseCase{R"({"x": NaN})",
                  "scenes/Test.json: /x: not valid JSON: parse error at line 1, column 7: syntax "
                  "error while parsing value - invalid literal; last read: '\"x\": N'"},
        ParseCase{R"({"x": [1, Infinity]})",
                  "scenes/Test.json: /x/1: not valid JSON: parse error at line 1, column 11: "
                  "syntax error while parsing value - invalid literal; last read: '1, I'"},
        ParseCase{R"({"x": 1, })",
                  "scenes/Test.json: not valid JSON: parse error at line 1, column 10: syntax "
                  "error while parsing object key - unexpected '}'; expected string literal"},
        ParseCase{"{} x",
                  "scenes/Test.json: not valid JSON: parse error at line 1, column 4: syntax "
                  "error while parsing value - invalid literal; last read: '{} x'; expected end "
                  "of input"},
        ParseCase{"{\"name\": \"\xff\"}",
                  "scenes/Test.json: /name: not valid JSON: parse error at line 1, column 11: "
                  "syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last "
                  "read: '\"\xff'"},
        ParseCase{R"({"tiny": 1e-400, "big": 1e308, "huge": 18446744073709551616})", ""}));

// A file is read whole and parsed; what is not a readable file is said to be none.
TEST(ParseDataFile, ReadsAFileAndSaysWhenThereIsNone) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "data_file_test";
  std::filesystem::create_directories(dir);
  // The temporary stream is closed at the end of the statement, so the text is on disk before it
  // is read back.
  std::ofstream(dir / "Lamp.json") << R"({"name": "Lamp"})";
  ParsedDataFile lamp = ParseDataFile(dir / "Lamp.json", "templates/Lamp.json");
  EXPECT_TRUE(lamp.errors.empty());
  EXPECT_EQ(lamp.doc["name"], "Lamp");
  // The name is the one passed in, not the path on disk, so errors read the same wherever the
  // folder lies.
  EXPECT_EQ(lamp.name, "templates/Lamp.json");
  // Joining an empty name gives the folder's own path, which exists but cannot be read as a file;
  // it must give the same error as a missing one.
  for (const char* missing : {"Nowhere.json", ""}) {  // no file; the folder itself
    ParsedDataFile none = ParseDataFile(dir / missing, "templates/X.json");
    EXPECT_EQ(none.errors.Lines(),
              std::vector<std::string>{"templates/X.json: cannot be read (no such file)"})
        << missing;
    EXPECT_TRUE(none.doc.is_null());
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ember
