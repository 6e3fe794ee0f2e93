// The game's rooms are stacked: a file of a room includes headers of its own room, of the rooms
// below it and of the engine, never of a room above it (the round never calls a screen, the
// fire never knows the flame's class). A new include that climbs fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace ember {
namespace {
namespace fs = std::filesystem;

// The rooms from the bottom up.
constexpr std::string_view kRooms[] = {"core", "ui", "flow", "fire", "world", "player", "screens"};
// Below every room: the engine.
constexpr std::string_view kEngine[] = {"platform", "graphics", "diagnostics"};

// The room's place in kRooms; -1 for a folder that is no room.
int Floor(std::string_view folder) {
  const auto* at = std::find(std::begin(kRooms), std::end(kRooms), folder);
  return at == std::end(kRooms) ? -1 : static_cast<int>(at - std::begin(kRooms));
}

// The quoted includes of a file, as written ("fire/bomb.h").
std::vector<std::string> QuotedIncludes(const fs::path& file) {
  std::vector<std::string> found;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const std::size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string::npos || line.compare(hash, 8, "#include") != 0) continue;
    const std::size_t open = line.find('"', hash);
    const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close != std::string::npos) found.push_back(line.substr(open + 1, close - open - 1));
  }
  return found;
}

TEST(RoomOrder, EveryIncludeOfAGameRoomGoesDown) {
  const fs::path src = fs::path(EMBER_SOURCE_DIR) / "src";
  std::vector<std::string> climbing;
  int files = 0;
  for (std::string_view room : kRooms) {
    ASSERT_TRUE(fs::is_directory(src / room)) << "no room " << room << " under src/";
    for (const auto& entry : fs::recursive_directory_iterator(src / room)) {
      if (!entry.is_regular_file()) continue;
      ++files;
      for (const std::string& include : QuotedIncludes(entry.path())) {
        const std::string folder = include.substr(0, include.find('/'));
        if (std::find(std::begin(kEngine), std::end(kEngine), folder) != std::end(kEngine))
          continue;
        const int floor = Floor(folder);
        if (floor < 0 || floor > Floor(room))
          climbing.push_back(fs::relative(entry.path(), src).string() + " includes " + include);
      }
    }
  }
  EXPECT_GT(files, 100) << "the sources were not found";
  EXPECT_TRUE(climbing.empty()) << ::testing::PrintToString(climbing);
}

}  // namespace
}  // namespace ember
