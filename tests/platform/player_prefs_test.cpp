/*
 * Exercises the settings store mostly by setting values, saving, and opening the same file again,
 * so that the later reads come from disk rather than memory. The store is reached through static
 * calls and so is shared by the whole process, which is why the fixture opens it before a test
 * body and closes it afterwards. The corrupt-file cases reuse that fixture and run one body over a
 * table of file contents. The kill test forks a writer that shares the settings path and checks
 * the file after each kill. The path tests stand apart: they only change environment variables,
 * ask for the resolved path, and put the variables back.
 */
#include "platform/player_prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/debug.h"

namespace ember {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that byte comparisons are exact. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream is a temporary, so it is flushed and closed before this returns and the text can be
// read back at once. Existing content is replaced; parent folders are not created, so callers make
// them first.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Sorted because directory iteration has no defined order, which lets callers compare against a
// fixed list. Throws if the folder does not exist.
std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each test gets its own folder and leaves the store closed (memory only) for whoever runs next.
class PlayerPrefsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests running in parallel processes out of
    // each other's folder.
    folder_ =
        fs::temp_directory_path() / ("ember_prefs_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that crashed under the same process id may have left files here.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The "ember" folder is deliberately not created: several tests depend on it being absent
    // until a save or the test itself makes it.
    file_ = folder_ / "ember" / "settings.json";
    PlayerPrefs::Open(file_);
  }
  void TearDown() override {
    PlayerPrefs::Close();
    fs::remove_all(folder_);
  }
  // Stands in for a restart: values that were set or deleted but not saved are lost, and the
  // file's content takes their place.
  void Reload() { PlayerPrefs::Open(file_); }

  fs::path folder_;
  fs::path file_;
};

TEST_F(PlayerPrefsTest, EachTypeRoundTripsThroughTheFile) {
  const std::string swedish = "Förstörelse: \"å ä ö\"\n\t\\ {}";
  PlayerPrefs::SetInt("int", -42);
  PlayerPrefs::SetInt("intMin", std::numeric_limits<int>::min());
  PlayerPrefs::SetInt("intMax", std::numeric_limits<int>::max());
  PlayerPrefs::SetFloat("float", 0.8f);
  PlayerPrefs::SetFloat("floatMax", std::numeric_limits<float>::max());
  PlayerPrefs::SetFloat("floatTiny", std::numeric_limits<float>::denorm_min());
  PlayerPrefs::SetFloat("negativeZero", -0.0f);
  // JSON has no number for infinity or NaN, so these two check that the store has its own way of
  // writing them.
  PlayerPrefs::SetFloat("infinity", -std::numeric_limits<float>::infinity());
  PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  PlayerPrefs::SetString("string", swedish);
  PlayerPrefs::SetString("empty", "");
  ASSERT_TRUE(PlayerPrefs::Save());

  Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("int"), -42);
  EXPECT_EQ(PlayerPrefs::GetInt("intMin"), std::numeric_limits<int>::min());
  EXPECT_EQ(PlayerPrefs::GetInt("intMax"), std::numeric_limits<int>::max());
  EXPECT_EQ(PlayerPrefs::GetFloat("float"), 0.8f);
  EXPECT_EQ(PlayerPrefs::GetFloat("floatMax"), std::numeric_limits<float>::max());
  EXPECT_EQ(PlayerPrefs::GetFloat("floatTiny"), std::numeric_limits<float>::denorm_min());
  // Minus zero compares equal to zero, so only the sign bit can show it survived. The default of 1
  // has a clear sign bit, so a missing key fails too.
  EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("negativeZero", 1)));
  EXPECT_EQ(PlayerPrefs::GetFloat("infinity"), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
  EXPECT_EQ(PlayerPrefs::GetString("string"), swedish);
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
  // The non-empty default tells a stored empty string apart from a missing key.
  EXPECT_EQ(PlayerPrefs::GetString("empty", "x"), "");
}

TEST_F(PlayerPrefsTest, ValuesKeepTheirTypeEvenWhenTheyLookAlike) {
  PlayerPrefs::SetInt("wholeInt", 2);
  PlayerPrefs::SetFloat("wholeFloat", 2.0f);
  PlayerPrefs::SetString("digits", "2");
  ASSERT_TRUE(PlayerPrefs::Save());
  Reload();

  EXPECT_EQ(PlayerPrefs::GetInt("wholeInt", -1), 2);
  // A getter of another type gives the default instead of converting. With -1 as default, a
  // converted 2 would show up as a failure.
  EXPECT_EQ(PlayerPrefs::GetFloat("wholeInt", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("wholeFloat", -1), 2.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("wholeFloat", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetInt("digits", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("wholeInt", "none"), "none");
}

TEST_F(PlayerPrefsTest, MissingKeysGiveTheDefaults) {
  LogCapture log;
  Reload();  // no file yet: the first run, not an error
  EXPECT_TRUE(log.entries().empty());
  EXPECT_FALSE(PlayerPrefs::HasKey("highscore"));
  EXPECT_EQ(PlayerPrefs::GetInt("musicMuted"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("musicMuted", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("musicVolume"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("musicVolume", 0.8f), 0.8f);
  EXPECT_EQ(PlayerPrefs::GetString("quality"), "");
  EXPECT_EQ(PlayerPrefs::GetString("quality", "Ultra"), "Ultra");
}

TEST_F(PlayerPrefsTest, KeysAreCaseSensitive) {
  PlayerPrefs::SetFloat("SfxVolume", 0.25f);
  PlayerPrefs::SetInt("SfxMuted", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  Reload();
  EXPECT_EQ(PlayerPrefs::GetFloat("SfxVolume"), 0.25f);
  EXPECT_FALSE(PlayerPrefs::HasKey("sfxVolume"));
  EXPECT_FALSE(PlayerPrefs::HasKey("sfxmuted"));
}

TEST_F(PlayerPrefsTest, TheGamesStoredSettingsSurviveARestart) {
  PlayerPrefs::SetFloat("highscore", 123.45f);
  PlayerPrefs::SetInt("musicMuted", 5);  // written by something else: still an int
  PlayerPrefs::SetFloat("musicVolume", 0.8f);
  PlayerPrefs::SetFloat("SfxVolume", 0.3f);
  PlayerPrefs::SetInt("SfxMuted", 0);
  PlayerPrefs::SetInt("saveBattery", 1);
  PlayerPrefs::SetString("quality", "Medium");
  ASSERT_TRUE(PlayerPrefs::Save());
  Reload();
  EXPECT_EQ(PlayerPrefs::GetFloat("highscore"), 123.45f);
  EXPECT_EQ(PlayerPrefs::GetInt("musicMuted"), 5);
  EXPECT_EQ(PlayerPrefs::GetFloat("musicVolume"), 0.8f);
  EXPECT_EQ(PlayerPrefs::GetFloat("SfxVolume"), 0.3f);
  // Checked with HasKey because the stored 0 equals GetInt's own default and would look the same
  // as a missing key.
  EXPECT_TRUE(PlayerPrefs::HasKey("SfxMuted"));
  EXPECT_EQ(PlayerPrefs::GetInt("saveBattery"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("quality"), "Medium");
}

TEST_F(PlayerPrefsTest, SettingAKeyAgainReplacesItsValueAndType) {
  PlayerPrefs::SetInt("quality", 3);
  PlayerPrefs::SetString("quality", "Low");
  ASSERT_TRUE(PlayerPrefs::Save());
  Reload();
  EXPECT_EQ(PlayerPrefs::GetString("quality"), "Low");
  EXPECT_EQ(PlayerPrefs::GetInt("quality", -1), -1);
}

TEST_F(PlayerPrefsTest, DeletionsLastOnlyOnceSaved) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  ASSERT_TRUE(PlayerPrefs::Save());

  PlayerPrefs::DeleteKey("a");
  // Deleting a key that does not exist is allowed and changes nothing.
  PlayerPrefs::DeleteKey("never there");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  Reload();  // not saved: the file still has it
  EXPECT_TRUE(PlayerPrefs::HasKey("a"));

  PlayerPrefs::DeleteKey("a");
  ASSERT_TRUE(PlayerPrefs::Save());
  Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

  PlayerPrefs::DeleteAll();
  ASSERT_TRUE(PlayerPrefs::Save());
  Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, SaveCreatesTheFolderAndLeavesNoTemporaryFile) {
  ASSERT_FALSE(fs::exists(file_.parent_path()));
  PlayerPrefs::SetInt("a", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(FolderEntries(file_.parent_path()), std::vector<std::string>{"settings.json"});
  EXPECT_TRUE(nlohmann::json::accept(ReadFile(file_)));
}

TEST_F(PlayerPrefsTest, WithoutAFileTheValuesLiveInMemoryAndSaveSaysSo) {
  PlayerPrefs::Close();
  LogCapture log;
  PlayerPrefs::SetInt("a", 1);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  EXPECT_TRUE(log.entries().empty());
}

// The settings folder cannot be made: its parent is a plain file.
TEST_F(PlayerPrefsTest, AFailedSaveIsReportedAndKeepsTheValues) {
  // With a plain file named "ember" in the way, the folder for settings.json cannot be created.
  WriteFile(folder_ / "ember", "a file where the folder should be");
  LogCapture log;
  PlayerPrefs::SetInt("highscore", 9);
  EXPECT_FALSE(PlayerPrefs::Save());
  ASSERT_EQ(log.lines(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.lines(LogLevel::Error)[0].find(file_.string()), std::string::npos);
  EXPECT_EQ(PlayerPrefs::GetInt("highscore"), 9);

  // Once the way is clear the same values are saved.
  fs::remove(folder_ / "ember");
  EXPECT_TRUE(PlayerPrefs::Save());
  Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("highscore"), 9);
}

// The rename itself fails (a folder is in the file's place): no temporary file is left behind.
TEST_F(PlayerPrefsTest, AFailedReplaceLeavesNoTemporaryFile) {
  // Makes settings.json itself a folder with something in it, which a rename of a plain file
  // cannot replace.
  fs::create_directories(file_ / "blocked");
  LogCapture log;
  PlayerPrefs::SetInt("a", 1);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_EQ(log.lines(LogLevel::Error).size(), 1u);
  // The one entry left is the blocking folder, which has the settings file's name.
  EXPECT_EQ(FolderEntries(file_.parent_path()), std::vector<std::string>{"settings.json"});

  // Opening it warns once and leaves the folder where it is.
  Reload();
  EXPECT_EQ(log.lines(LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(fs::exists(file_ / "blocked"));
}

TEST_F(PlayerPrefsTest, OpenRemovesTemporaryFilesLeftByAKilledSave) {
  fs::create_directories(file_.parent_path());
  // Named like a temporary file: the settings file name, then ".tmp." and a suffix. The unrelated
  // file next to it must survive the clean-up.
  WriteFile(file_.parent_path() / "settings.json.tmp.Ab12Cd", "{\"half");
  WriteFile(file_.parent_path() / "other.txt", "not ours");
  Reload();
  EXPECT_EQ(FolderEntries(file_.parent_path()), std::vector<std::string>{"other.txt"});
}

struct CorruptCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* what;
  const char* text;
};

class PlayerPrefsCorruptTest : public PlayerPrefsTest,
                               public testing::WithParamInterface<CorruptCase> {};

TEST_P(PlayerPrefsCorruptTest, IsMovedAsideWithOneWarningAndTheDefaultsAreUsed) {
  fs::create_directories(file_.parent_path());
  WriteFile(file_, GetParam().text);
  fs::path aside = file_;
  aside += ".corrupt";

  LogCapture log;
  Reload();
  // Counting all entries, not just warnings, also rules out an extra error or info line.
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
  const std::string& line = log.entries()[0].text;
  EXPECT_NE(line.find(file_.string()), std::string::npos) << line;
  EXPECT_NE(line.find(aside.string()), std::string::npos) << line;

  EXPECT_FALSE(fs::exists(file_));
  // The damaged text is kept byte for byte, so it can still be inspected or rescued by hand.
  EXPECT_EQ(ReadFile(aside), GetParam().text);
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetFloat("musicVolume", 0.8f), 0.8f);

  // The store carries on: the next save writes a good file.
  PlayerPrefs::SetInt("a", 4);
  ASSERT_TRUE(PlayerPrefs::Save());
  Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 4);
  // Still the one warning from the first open: the save and the second open added nothing.
  EXPECT_EQ(log.entries().size(), 1u);
}

// The rows go from broken JSON, through valid JSON of the wrong shape, to single entries whose
// value does not fit the declared type. 99999999999, for instance, is above the int maximum of
// 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Files, PlayerPrefsCorruptTest,
    testing::Values(
        CorruptCase{"Empty", ""}, CorruptCase{"CutOff", R"({"version": 1, "values": {"a": )"},
        CorruptCase{"NotJson", "highscore=12"}, CorruptCase{"Array", "[1, 2]"},
        CorruptCase{"NoValues", R"({"version": 1})"},
        CorruptCase{"ValuesNotObject", R"({"values": 3})"},
        CorruptCase{"BareValue", R"({"values": {"a": 5}})"},
        CorruptCase{"UnknownType", R"({"values": {"a": {"type": "blob", "value": 1}}})"},
        CorruptCase{"IntWithFraction", R"({"values": {"a": {"type": "int", "value": 1.5}}})"},
        CorruptCase{"IntTooLarge", R"({"values": {"a": {"type": "int", "value": 99999999999}}})"},
        CorruptCase{"FloatAsText", R"({"values": {"a": {"type": "float", "value": "x"}}})"},
        CorruptCase{"StringAsNumber", R"({"values": {"a": {"type": "string", "value": 1}}})"}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return info.param.what; });

// ---- a save killed at random moments ----

constexpr int kNumbersPerGeneration = 40;

// Derives every value from the generation number so that a mix of two saves can be detected.
// Generation 3 gives n7 = 3007, half = 3.5 and a payload of 65536 times 'd' followed by "3".
// ExpectGeneration repeats these formulas, so change both together.
void WriteGeneration(int generation) {
  PlayerPrefs::SetInt("generation", generation);
  for (int i = 0; i < kNumbersPerGeneration; ++i)
    PlayerPrefs::SetInt("n" + std::to_string(i), generation * 1000 + i);
  PlayerPrefs::SetFloat("half", static_cast<float>(generation) + 0.5f);
  // Large enough that a kill often lands while the file is being written.
  PlayerPrefs::SetString("payload",
                         std::string(64 * 1024, static_cast<char>('a' + generation % 26)) +
                             std::to_string(generation));
}

// Must return void, since the ASSERT macros leave the function with a plain return. The -1 default
// can never match, because the expected numbers start at 0.
void ExpectGeneration(int generation) {
  for (int i = 0; i < kNumbersPerGeneration; ++i)
    ASSERT_EQ(PlayerPrefs::GetInt("n" + std::to_string(i), -1), generation * 1000 + i);
  ASSERT_EQ(PlayerPrefs::GetFloat("half"), static_cast<float>(generation) + 0.5f);
  ASSERT_EQ(PlayerPrefs::GetString("payload"),
            std::string(64 * 1024, static_cast<char>('a' + generation % 26)) +
                std::to_string(generation));
}

// Kills the child if a failed assertion leaves the loop early.
struct ChildGuard {
  pid_t pid;
  ~ChildGuard() {
    // Zero and negative ids mean whole groups of processes to kill(), so they must not get
    // through. The guard also holds 0 in the child itself and -1 once the child has been reaped.
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

TEST_F(PlayerPrefsTest, ASaveKilledAtAnyMomentLeavesOneWholeGeneration) {
  WriteGeneration(0);
  ASSERT_TRUE(PlayerPrefs::Save());
  // The fixed seed repeats the same delays on every run, though where a kill lands still depends
  // on scheduling.
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> killAfterMicroseconds(0, 15000);
  int lastGeneration = 0;
  int killsDuringAWrite = 0;
  for (int round = 0; round < 150; ++round) {
    // The child inherits the open store, including its path and the values loaded last, and so
    // writes to the same file as the parent reads.
    ChildGuard child{::fork()};
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
      ::alarm(30);  // never outlive a parent that stopped watching
      // Endless on purpose: a child that left the loop would go on into the parent's checks and
      // the fixture's clean-up, which deletes the folder.
      for (int generation = lastGeneration + 1;; ++generation) {
        WriteGeneration(generation);
        PlayerPrefs::Save();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
    ASSERT_EQ(::kill(child.pid, SIGKILL), 0);
    int status = 0;
    // Waits until the child is really gone, so nothing can still be writing when the folder is
    // examined.
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    // Disarms the guard: the id is free for reuse after waitpid and might belong to another
    // process.
    child.pid = -1;
    // Rules out a child that crashed or was ended by its own alarm, which would not count as a
    // kill during saving.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

    // A second entry is a temporary file left by the kill. It has to be counted before Reload,
    // which removes it.
    if (FolderEntries(file_.parent_path()).size() > 1) ++killsDuringAWrite;
    ASSERT_TRUE(nlohmann::json::accept(ReadFile(file_))) << "round " << round;
    LogCapture log;
    Reload();
    ASSERT_TRUE(log.entries().empty()) << "round " << round << ": " << log.lines()[0];
    const int generation = PlayerPrefs::GetInt("generation", -1);
    // Equal is fine, as the child may die before finishing a save. A lower number would mean that
    // an already completed save was lost.
    ASSERT_GE(generation, lastGeneration) << "round " << round;
    ExpectGeneration(generation);
    // The next child continues from here, so generations keep rising across rounds.
    lastGeneration = generation;
  }
  EXPECT_GT(lastGeneration, 0) << "the child never finished a save";
  // Recorded but not asserted, because how many kills hit a write depends on the machine's timing.
  RecordProperty("killsDuringAWrite", killsDuringAWrite);
  EXPECT_EQ(FolderEntries(file_.parent_path()), std::vector<std::string>{"settings.json"});
}

// ---- where the file lives ----

struct PathCase {
  // In the string fields below, null means not set at all, while "" means set but empty; the table
  // needs both.
  const char* what;
  const char* option;  // --settings
  const char* emberSettings;
  const char* xdgConfigHome;
  const char* home;
  const char* expected;
};

class PlayerPrefsPathTest : public testing::TestWithParam<PathCase> {
 protected:
  // saved_ is matched to this list by index, so both loops must walk it in the same order.
  static constexpr const char* kNames[] = {"EMBER_SETTINGS", "XDG_CONFIG_HOME", "HOME"};
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // An unset variable is kept as nullopt rather than "", so that TearDown unsets it again
      // instead of leaving it empty.
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < saved_.size(); ++i) Set(kNames[i], saved_[i]);
  }
  // Takes nullopt as a request to remove the variable; any other value overwrites what is there.
  static void Set(const char* name, std::optional<std::string> value) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  static std::optional<std::string> Optional(const char* value) {
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  std::vector<std::optional<std::string>> saved_;
};

// Sets all three variables for each row, including the unset ones, so the real environment of
// whoever runs the test cannot affect the result.
TEST_P(PlayerPrefsPathTest, ResolvesInOrder) {
  const PathCase& c = GetParam();
  Set("EMBER_SETTINGS", Optional(c.emberSettings));
  Set("XDG_CONFIG_HOME", Optional(c.xdgConfigHome));
  Set("HOME", Optional(c.home));
  EXPECT_EQ(PlayerPrefs::ResolvePath(c.option ? c.option : ""), fs::path(c.expected));
}

// Each row offers the winning source together with those of lower priority, so a wrong order picks
// a visibly different path. With only "/xdg" and "/home/u" present, "/xdg/ember/settings.json"
// wins; a relative "rel/cfg" is passed over in favour of the home folder.
INSTANTIATE_TEST_SUITE_P(
    Sources, PlayerPrefsPathTest,
    testing::Values(
        PathCase{"OptionFirst", "my/settings.json", "/env/s.json", "/xdg", "/home/u",
                 "my/settings.json"},
        PathCase{"ThenEnvironment", nullptr, "/env/s.json", "/xdg", "/home/u", "/env/s.json"},
        PathCase{"ThenXdg", nullptr, nullptr, "/xdg", "/home/u", "/xdg/ember/settings.json"},
        PathCase{"EmptyVariablesCountAsUnset", "", "", "", "/home/u",
                 "/home/u/.config/ember/settings.json"},
        PathCase{"RelativeXdgIsIgnored", nullptr, nullptr, "rel/cfg", "/home/u",
                 "/home/u/.config/ember/settings.json"},
        PathCase{"ThenHome", nullptr, nullptr, nullptr, "/home/u",
                 "/home/u/.config/ember/settings.json"}),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.what; });

}  // namespace
}  // namespace ember
