// The asset root and the gate on names: nothing a data file names may lead out of assets/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/data/asset_paths.h"
#include "platform/data/data_test_support.h"

namespace ember {
namespace {
namespace fs = std::filesystem;

// Checks how asset names become paths: which names ResolveAssetPath accepts, the exact message for
// those it refuses, and how links on disk are followed. The table runs plain names through one
// parameterised test, while the link tests build real files and symbolic links in and beside the
// temporary root. The last test covers where the root itself comes from.
struct NameCase {
  // Empty means the name is taken from the asset root itself.
  const char* folder;
  const char* name;
  const char* error;  // empty: accepted
};

class AssetNames : public testdata::AssetsFolder, public ::testing::WithParamInterface<NameCase> {};

TEST_P(AssetNames, AreAcceptedOnlyInsideTheRoot) {
  Result<fs::path> path = ResolveAssetPath(GetParam().name, GetParam().folder);
  // Converted to a string because comparing the pointers would not compare the text.
  if (std::string(GetParam().error).empty()) {
    ASSERT_TRUE(path) << path.error();
    // The root is made canonical since the temporary folder may itself be reached through a link.
    // Normalising the result removes any \"..\" first, so the prefix compared is the place the
    // path really leads to.
    EXPECT_TRUE(path->lexically_normal().generic_string().rfind(
                    fs::weakly_canonical(root).generic_string(), 0) == 0);
  } else {
    EXPECT_FALSE(path);
    EXPECT_EQ(path.error(), GetParam().error);
  }
}

// What counts is where the whole path ends: a/../b is back in the root and passes, a/../../secret
// climbs one step above it. The folder counts too, so from templates one \"..\" is allowed and two
// are not.
INSTANTIATE_TEST_SUITE_P(
    Table, AssetNames,
    ::testing::Values(
        NameCase{"", "templates/Crate.json", ""}, NameCase{"templates", "Crate", ""},
        NameCase{"templates", "../scenes/Menu", ""},  // leaves the folder, not assets/
        NameCase{"", "a/../b", ""}, NameCase{"", "", "an empty asset name"},
        NameCase{"", "/etc/passwd",
                 "\"/etc/passwd\" is absolute; asset names are relative to the "
                 "assets folder"},
        NameCase{"templates", "/etc/passwd",
                 "\"/etc/passwd\" is absolute; asset names are relative to the "
                 "assets folder"},
        NameCase{"", "../secret", "\"../secret\" leaves the assets folder"},
        NameCase{"", "a/../../secret", "\"a/../../secret\" leaves the assets folder"},
        NameCase{"templates", "../../secret", "\"../../secret\" leaves the assets folder"},
        NameCase{"", "a\\b", "\"a\\b\" is not a plain asset name (no '\\' or NUL)"}));

using AssetLinks = testdata::AssetsFolder;

TEST_F(AssetLinks, ALinkThatPointsOutsideIsRefused) {
  // A sibling whose full path begins with the root's own text, so comparing plain strings without
  // regard to folder borders would take it for inside.
  fs::path outside = root.string() + "_outside";
  fs::create_directories(outside);
  Write("templates/Inside.json", "{}");
  std::ofstream(outside / "Secret.json") << "{}";
  fs::create_symlink(outside / "Secret.json", root / "templates" / "Secret.json");
  fs::create_directory_symlink(outside, root / "elsewhere");
  fs::create_symlink(root / "templates" / "Inside.json", root / "templates" / "Alias.json");

  Result<fs::path> secret = ResolveAssetPath("Secret.json", "templates");
  EXPECT_FALSE(secret);
  EXPECT_EQ(secret.error(), "\"Secret.json\" leaves the assets folder (through a link)");
  EXPECT_FALSE(ResolveAssetPath("elsewhere/Secret.json"));
  // Refused although the file does not exist: the link to the folder already leads outside.
  EXPECT_FALSE(ResolveAssetPath("elsewhere/NotThere.json"));
  Result<fs::path> alias = ResolveAssetPath("Alias.json", "templates");
  EXPECT_TRUE(alias) << alias.error();  // stays inside
  // Lies beside the root, not in it, so it is removed separately.
  fs::remove_all(outside);
}

TEST_F(AssetLinks, LinksDeepInsideAreFollowedToWhereTheyLead) {
  fs::path outside = root.string() + "_outside";
  fs::create_directories(outside);
  std::ofstream(outside / "Secret.json") << "{}";
  Write("templates/deep/Real.json", "{}");
  // Relative links below real folders: one climbing out, one staying in.
  fs::create_symlink("../../../" + outside.filename().string() + "/Secret.json",
                     root / "templates" / "deep" / "Out.json");
  // A relative target is read from the link's own folder, so this one is templates/deep/Real.json.
  fs::create_symlink("Real.json", root / "templates" / "deep" / "In.json");
  // A folder link inside that leads to a folder holding a link out.
  fs::create_directory_symlink(root / "templates" / "deep", root / "shortcut");

  // From templates/deep the three steps up pass templates and the root and end in the root's
  // parent, where the outside folder is.
  Result<fs::path> out = ResolveAssetPath("deep/Out.json", "templates");
  EXPECT_FALSE(out);
  EXPECT_EQ(out.error(), "\"deep/Out.json\" leaves the assets folder (through a link)");
  Result<fs::path> in = ResolveAssetPath("deep/In.json", "templates");
  EXPECT_TRUE(in) << in.error();
  Result<fs::path> shortcut = ResolveAssetPath("shortcut/Real.json");
  EXPECT_TRUE(shortcut) << shortcut.error();
  // Two links in a row: the folder link stays inside, the file link behind it does not.
  EXPECT_FALSE(ResolveAssetPath("shortcut/Out.json"));
  // Neither the folder nor the file exists. Resolving answers where a name leads, not whether
  // something is there.
  Result<fs::path> below = ResolveAssetPath("deep/NotThere/Below.json", "templates");
  EXPECT_TRUE(below) << below.error();
  fs::remove_all(outside);
}

TEST(AssetRoot, OverrideThenEnvironmentThenTheBuildsFolder) {
  SetAssetRoot({});
  const char* before = std::getenv("EMBER_ASSETS");
  // Copied because setenv and unsetenv may invalidate the pointer from getenv. The pointer is used
  // afterwards only to tell unset from empty.
  std::string saved = before ? before : "";
  unsetenv("EMBER_ASSETS");
  EXPECT_EQ(AssetRoot(), fs::path(EMBER_ASSETS_DIR));
  setenv("EMBER_ASSETS", "/from/env", 1);
  EXPECT_EQ(AssetRoot(), fs::path("/from/env"));
  // The variable is still set here, so this shows that the override wins over it.
  SetAssetRoot("/from/option");
  EXPECT_EQ(AssetRoot(), fs::path("/from/option"));
  SetAssetRoot({});
  // The environment belongs to the whole process, so it is put back, including the case where the
  // variable was not set at all.
  if (before)
    setenv("EMBER_ASSETS", saved.c_str(), 1);
  else
    unsetenv("EMBER_ASSETS");
}

}  // namespace
}  // namespace ember
