// Inputs the fuzzers found (fuzz/findings/), each of which once crashed a reader of data files.
// Read the way the game reads them, each now gives a data error naming the file and the place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/data/asset_cache.h"
#include "platform/data/data_asset.h"
#include "platform/data/data_test_support.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/scenes/scene_loader.h"

namespace ember {
namespace {

// fuzz/findings/<target>/<name>, as the fuzzer left it.
std::string Finding(const std::string& name) {
  std::ifstream in(std::string(EMBER_SOURCE_DIR) + "/fuzz/findings/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_TRUE(in.good()) << "no finding " << name;
  return text.str();
}

enum class ReadAs { Scene, Template, DataAsset };

struct DataFinding {
  const char* name;
  const char* finding;
  ReadAs readAs;
  const char* path;     // where the first error points
  const char* message;  // what it says, in part
};

class DataFindings : public testdata::AssetsFolder,
                     public testing::WithParamInterface<DataFinding> {
 protected:
  // Reads the finding as the game reads a file of its kind; returns the errors. The folder has a
  // template, as the fuzzer's had (a missing folder would hide a fault in the lookup of a file).
  DataErrors Read(std::string& file) {
    const DataFinding& f = GetParam();
    Write("templates/Crate.json", R"({"name": "Crate", "children": [{"name": "Lid"}]})");
    DataErrors errors;
    std::string whyNot;
    switch (f.readAs) {
      case ReadAs::Scene: {
        file = "scenes/Fuzz.json";
        Write(file, Finding(f.finding));
        ParsedDataFile parsed = ParseDataFile(root / file, file);
        errors.Append(parsed.errors);
        if (parsed.errors.empty()) {
          EXPECT_TRUE(BuildSceneObjects(parsed.doc, parsed.name, engine.CreateScene("Fuzz"),
                                        AssetCache::Current(), errors)
                          .empty());
        }
        break;
      }
      case ReadAs::Template:
        file = "templates/Fuzz.json";
        Write(file, Finding(f.finding));
        EXPECT_EQ(AssetCache::Current().Load<GameObject>("templates/Fuzz", errors, whyNot),
                  nullptr);
        break;
      case ReadAs::DataAsset:
        file = "data/Fuzz.json";
        Write(file, Finding(f.finding));
        EXPECT_EQ(AssetCache::Current().Load<testdata::Style>("data/Fuzz", errors, whyNot),
                  nullptr);
        break;
    }
    return errors;
  }

  Engine engine;
};

TEST_P(DataFindings, AreDataErrorsNamingTheFileAndThePlace) {
  std::string file;
  DataErrors errors = Read(file);
  ASSERT_FALSE(errors.empty());
  const DataError& first = errors.all().front();
  EXPECT_EQ(first.file, file);
  EXPECT_EQ(first.path, GetParam().path);
  EXPECT_THAT(first.message, testing::HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Fuzz, DataFindings,
    testing::Values(
        // A template name longer than the system allows in a file name.
        DataFinding{"TemplateNameTooLong", "scene_loader/template_name_too_long.json",
                    ReadAs::Scene, "/objects/0/template", "cannot load template"},
        // Numbers beyond a double: the JSON library's error escaped the reader.
        DataFinding{"SceneNumberOverflow", "scene_loader/number_overflow.json", ReadAs::Scene, "",
                    "the number 6e615 is too large to read"},
        DataFinding{"TemplateNumberOverflow", "scene_loader/number_overflow.json", ReadAs::Template,
                    "", "the number 6e615 is too large to read"},
        DataFinding{"DataAssetNumberOverflow", "data_asset/number_overflow.json", ReadAs::DataAsset,
                    "", "the number 1E511 is too large to read"}),
    [](const testing::TestParamInfo<DataFinding>& info) { return info.param.name; });

}  // namespace
}  // namespace ember
