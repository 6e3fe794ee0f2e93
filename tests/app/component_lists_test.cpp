// Every component and data asset class in src/ is in its module's list, so data files can name
// it: a class added without its line (or a list lost in a merge) fails here, not in a level file.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/data/component_registry.h"
#include "platform/data/data_asset.h"

namespace ember {
namespace {
namespace fs = std::filesystem;

// The class names given to `macro` in the headers under src/.
std::set<std::string> DeclaredWith(const std::string& macro) {
  // A plain scan for "MACRO(Name)": std::regex trips GCC's maybe-uninitialized warning in the
  // sanitizer build.
  const std::string opening = macro + "(";
  auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(EMBER_SOURCE_DIR) / "src")) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (std::size_t at = s.find(opening); at != std::string::npos; at = s.find(opening, at + 1)) {
      const std::size_t first = at + opening.size();
      std::size_t last = first;
      while (last < s.size() && isWordChar(s[last])) ++last;
      if (last == first || last == s.size() || s[last] != ')') continue;
      std::string name = s.substr(first, last - first);
      if (name != "Type") names.insert(std::move(name));  // the macro's own definition
    }
  }
  return names;
}

TEST(ComponentLists, NameEveryComponentAndDataAssetOfTheGame) {
  const std::set<std::string> components = DeclaredWith("EMBER_COMPONENT");
  ASSERT_TRUE(components.count("Player")) << "the sources were not found";
  for (const std::string& name : components) {
    if (name == "Transform") continue;  // every object has one; files give its position instead
    EXPECT_NE(ComponentRegistry::Shared().Find(name), nullptr) << name;
  }
  const std::set<std::string> assets = DeclaredWith("EMBER_DATA_ASSET");
  ASSERT_TRUE(assets.count("Section")) << "the sources were not found";
  for (const std::string& name : assets) EXPECT_NE(DataAssetRegistry::Find(name), nullptr) << name;
  EXPECT_TRUE(ComponentRegistry::Shared().Duplicates().empty());
}

}  // namespace
}  // namespace ember
