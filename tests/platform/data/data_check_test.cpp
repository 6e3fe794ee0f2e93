// Validation of a whole assets folder: what is checked, how errors read, and the hooks other
// modules fill (folder checks, sound names).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/data/asset_paths.h"
#include "platform/data/data_check.h"
#include "platform/data/data_test_support.h"

namespace ember {
namespace {

// Builds small assets folders on disk, runs CheckAssets over them and compares the report line by
// line. Most tests start from nothing or from the valid folder and add files with known faults, so
// each expected line can be traced to one write. The later tests cover the two registries, checks
// for a folder of their own and sound name providers, whose entries are process-wide and outlast a
// test.
class DataCheck : public testdata::AssetsFolder {
 protected:
  void WriteValidFolder() {
    // The scene is valid only together with templates/Crate.json below, which its spawn field
    // names.
    Write("scenes/Menu.json", R"({"objects": [{"name": "Menus", "components": [
            {"type": "Flyer", "spawn": {"template": "Crate"}}]}]})");
    Write("templates/Crate.json", R"({"name": "Crate", "components": [{"type": "Marker"}]})");
    Write("resources/FireWall.json", R"({"name": "FireWall"})");
    Write("resources/Title.json", R"({"type": "Style", "fields": {"Size": 40}})");
    Write("data/styles/Body.json", R"({"type": "Style", "fields": {"LineSpacing": 1.2}})");
    Write("sprites/flame.svg", "<svg/>");  // not data: left to its loader
    Write("sounds.json", R"({"sounds": []})");
  }
};

TEST_F(DataCheck, AValidFolderPasses) {
  Engine engine;
  WriteValidFolder();
  CheckReport report = CheckAssets(root);
  // The message is built only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(report.errors.empty()) << report.errors.Lines().front();
  // Seven files are written; the svg is not counted.
  EXPECT_EQ(report.filesChecked, 6);
  EXPECT_EQ(AssetRoot(), root);  // put back after the check
}

TEST_F(DataCheck, EveryBrokenFileIsReportedOnItsOwnLine) {
  Engine engine;
  WriteValidFolder();
  // Two faults in one file give two lines, so checking goes on after the first.
  Write("scenes/Level.json", R"({"objects": [{"name": "Level", "components": [
          {"type": "Flyer", "target": {"ref": "../Camera"}, "spawn": {"template": "Barrel"}}]}]})");
  Write("templates/Broken.json", R"({"name": "Broken", "components": [{"type": "Nope"}]})");
  Write("data/styles/Bad.json", R"({"type": "Style", "fields": {"Size": "big"}})");
  Write("data/Unknown.json", R"({"type": "Colour"})");
  // Replaces the valid file with one cut off after 12 characters, which is why the error is
  // reported at column 13.
  Write("sounds.json", R"({"sounds": [)");
  // Not under data/, yet its fields are checked, because Style is a known type. An unknown type is
  // an error under data/ but not in notes/.
  Write("styles/Loose.json", R"({"type": "Style", "fields": {"Size": 1.5}})");
  Write("notes/Other.json", R"({"type": "Memo"})");  // not a data asset type: only parsed
  CheckReport report = CheckAssets(root);
  // Six from the valid folder and six new ones; sounds.json was overwritten and counts once.
  EXPECT_EQ(report.filesChecked, 12);
  // The lines come sorted by file, not in the order written above. Comparing the whole list also
  // shows that the valid files add no line.
  EXPECT_EQ(report.errors.Lines(),
            (std::vector<std::string>{
                "data/Unknown.json: /type: unknown data asset type \"Colour\"",
                "data/styles/Bad.json: /fields/Size: expected an integer, got \"big\"",
                "scenes/Level.json: /objects/0/components/0/target/ref: reference \"../Camera\": "
                "no root object named \"Camera\"",
                "scenes/Level.json: /objects/0/components/0/spawn/template: cannot load template "
                "\"Barrel\": no such file",
                "sounds.json: /sounds/0: not valid JSON: parse error at line 1, column 13: syntax "
                "error while parsing value - unexpected end of input; expected '[', '{', or a "
                "literal",
                "styles/Loose.json: /fields/Size: expected an integer, got 1.5",
                "templates/Broken.json: /components/0/type: unknown component type \"Nope\""}));
}

TEST_F(DataCheck, NumbersPastTheirRangeAreErrorsInEveryKindOfFile) {
  Engine engine;
  // Two limits are at work. 1e400 does not fit a double, so it fails while reading, in whatever
  // file it stands. 1e308 and 3.5e38 fit a double but not a float, whose largest value is about
  // 3.4e38, so they fail only where a field is read into one.
  Write("scenes/Big.json", R"({"objects": [{"name": "A", "position": [0, 1e400]}]})");
  Write("templates/Lift.json",
        R"({"name": "L", "components": [{"type": "Flyer", "Lift": 1e308}]})");
  Write("data/styles/Spacing.json", R"({"type": "Style", "fields": {"LineSpacing": -1e400}})");
  Write("resources/Wide.json", R"({"type": "Style", "fields": {"LineSpacing": 3.5e38}})");
  Write("notes/Any.json", R"({"n": [1e999]})");  // not data: it only has to parse
  CheckReport report = CheckAssets(root);
  EXPECT_EQ(report.errors.Lines(),
            (std::vector<std::string>{
                "data/styles/Spacing.json: /fields/LineSpacing: the number -1e400 is too large to "
                "read",
                "notes/Any.json: /n/0: the number 1e999 is too large to read",
                "resources/Wide.json: /fields/LineSpacing: expected a number from -3.4e38 to "
                "3.4e38, got 3.5e+38",
                "scenes/Big.json: /objects/0/position/1: the number 1e400 is too large to read",
                "templates/Lift.json: /components/0/Lift: expected a number from -3.4e38 to "
                "3.4e38, got 1e+308"}));
}

TEST_F(DataCheck, AFileLinkedFromOutsideIsReportedAndNotRead) {
  Engine engine;
  std::filesystem::path outside = root.string() + "_outside.json";
  // The content has the same shape as a template that passes, so the one expected line can only
  // come from the link.
  std::ofstream(outside) << R"({"name": "Secret"})";
  std::filesystem::create_directories(root / "templates");
  std::filesystem::create_symlink(outside, root / "templates" / "Secret.json");
  CheckReport report = CheckAssets(root);
  EXPECT_EQ(report.errors.Lines(),
            (std::vector<std::string>{"templates/Secret.json: \"templates/Secret.json\" leaves the "
                                      "assets folder (through a link)"}));
  std::filesystem::remove(outside);
}

TEST_F(DataCheck, AMissingFolderIsAnError) {
  Engine engine;
  CheckReport report = CheckAssets(root / "nowhere");
  // An ASSERT, because the next line indexes the first error.
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_EQ(report.errors.all()[0].message, "is not a folder");
}

// The empty second argument stands for the document as a whole, so the printed line has no JSON
// path between file and message.
void CheckLevels(const nlohmann::json& doc, const std::string& file, DataErrors& errors) {
  if (!doc.contains("chunks")) errors.Add(file, "", "expected \"chunks\"");
}

TEST_F(DataCheck, FoldersCanHaveChecksOfTheirOwn) {
  // A static local is initialised once per process, so repeating the test does not register the
  // check again.
  static const bool registered = RegisterDataFileCheck("levels", &CheckLevels);
  ASSERT_TRUE(registered);
  Engine engine;
  Write("levels/Corridor.json", R"({"chunks": []})");
  Write("levels/Hall.json", R"({"rooms": []})");
  EXPECT_EQ(CheckAssets(root).errors.Lines(),
            (std::vector<std::string>{"levels/Hall.json: expected \"chunks\""}));
}

// Shares TestLoop with EffectNames, to give the merged list a duplicate to drop.
std::vector<std::string> MusicNames() {
  return {"TestLoop", "TestLoop (1)"};
}
std::vector<std::string> EffectNames() {
  return {"TestHit", "TestLoop"};
}

TEST(SoundNames, EveryProvidersNamesOnceInOrder) {
  // Other providers may already be registered, so only the names added after these are compared.
  // This relies on new names coming at the end.
  auto before = RegisteredSoundNames();
  RegisterSoundNameProvider(&MusicNames);
  RegisterSoundNameProvider(&EffectNames);
  auto names = RegisteredSoundNames();
  std::vector<std::string> added(names.begin() + static_cast<long>(before.size()), names.end());
  // TestLoop keeps its first place and is not listed again for the second provider; \"TestLoop
  // (1)\" is a different name and stays.
  EXPECT_EQ(added, (std::vector<std::string>{"TestLoop", "TestLoop (1)", "TestHit"}));
}

}  // namespace
}  // namespace ember
