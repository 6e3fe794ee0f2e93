/*
 * Backs the data loading tests with a component that logs its own Awake calls and a fixture that
 * owns a scratch folder. SetUp empties the folder, makes it the asset root and clears the log that
 * all Flyers share; Write fills the folder, and TearDown resets the root and deletes it.
 */
#include "platform/data/data_test_support.h"

#include <unistd.h>

#include <fstream>

#include "platform/data/asset_paths.h"
#include "platform/data/component_registry.h"
#include "platform/time/time.h"

namespace ember::testdata {

std::vector<std::string>& Flyer::awakes() {
  static std::vector<std::string> list;
  return list;
}

void Flyer::Awake() {
  awakes().push_back(name() + "@" + std::to_string(Time::frameCount()) +
                     " target=" + (target ? target->name : std::string("none")));
}

void AssetsFolder::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';  // parameterised tests have '/' in their names
  // The process id keeps parallel runs (two build trees at once) apart.
  root = std::filesystem::temp_directory_path() /
         ("ember_data_" + std::to_string(getpid()) + "_" + name);
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  SetAssetRoot(root);
  Flyer::awakes().clear();
}

void AssetsFolder::TearDown() {
  // The root is reset first, so it does not name a folder that is about to go.
  SetAssetRoot({});
  std::filesystem::remove_all(root);
}

void AssetsFolder::Write(const std::string& name, const std::string& text) {
  std::filesystem::path file = root / name;
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of the statement, so the text can be read once Write
  // returns.
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace ember::testdata

namespace ember {

// This test program's own list, after the platform's (tests/CMakeLists.txt).
void RegisterDataTestComponents(ComponentRegistry& registry) {
  registry.Add<testdata::Flyer>();
  registry.Add<testdata::Marker>();
  RegisterDataAsset<testdata::Style>();
}

}  // namespace ember
