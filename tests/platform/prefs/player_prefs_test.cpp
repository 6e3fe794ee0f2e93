/*
 * Drives the PlayerPrefs store through its own calls and then checks three things: the values it
 * returns, the log lines it wrote, and the files, texts and modes left on disk. The store is one
 * static object, so a test opens it on a folder of its own and closes it at the end. Save hands
 * the values to a writer, Flush waits for the result, and opening the same path again shows what
 * the file really holds. Tests about exits, kills, a second instance or fewer rights fork a child
 * and judge it by its status, its pipe or its files. The table tests put their rows through the
 * same fixture, apart from the path lookup, which needs no store at all.
 */
#include "platform/prefs/player_prefs.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/debug.h"

namespace ember {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, not as an error. Tests that compare against a fixture
// would then compare nothing with nothing, so check for an empty text where that matters.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream closes at the end of the statement, so the bytes are in the file on return.
// An existing file is cut to the new text. The folder must exist already: a failed open is silent.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // The directory iterator gives names in no fixed order. Sorted, the list can be compared whole
  // with an expected one, so an extra file fails a test just as a missing one does.
  std::sort(names.begin(), names.end());
  return names;
}

fs::path Fixture(const char* name) {
  return fs::path(EMBER_SOURCE_DIR) / "tests" / "platform" / "prefs" / "data" / name;
}

// The mask drops the file type: a regular file's st_mode of 0100640 comes back as 0640. A file
// that cannot be examined gives 0, which matches no mode expected in these tests.
unsigned PermissionBits(const fs::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// The age counts from now, not from the file's former time, so calling it twice does not add up.
// Zero seconds means written just now.
void MakeOlder(const fs::path& path, std::chrono::seconds by) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - by);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Saves and waits for the writer: true once the file holds the values.
bool SaveAndWrite() {
  // A true Save means only that the values were accepted, and Flush tells whether they reached the
  // disk. When Save refuses, Flush is not called.
  return PlayerPrefs::Save() && PlayerPrefs::Flush();
}

// Each test gets its own folder and leaves the store closed (memory only) for whoever runs next.
class PlayerPrefsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs side by side apart, and the test name keeps the tests of one run
    // apart. A parameterised test has a slash in its name, so its folder is nested, which
    // create_directories copes with.
    folder_ =
        fs::temp_directory_path() / ("ember_prefs_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The "ember" folder is deliberately not made here, so that a save has to create it. A test
    // that puts a file there first must create the folder itself.
    file_ = folder_ / "ember" / "settings.json";
    PlayerPrefs::Open(file_);
  }
  void TearDown() override {
    // Close comes before the folder goes, because closing writes out what was saved and not yet
    // written. The other way round, that write could bring the folder back.
    PlayerPrefs::Close();
    fs::remove_all(folder_);
  }
  // Opening the same path again first writes out saves still waiting and then drops what was set
  // but not saved. That is why tests may go straight from Save to Reload without a Flush, and why
  // a value read afterwards comes from the file.
  void Reload() { PlayerPrefs::Open(file_); }

  fs::path folder_;
  fs::path file_;
};

TEST_F(PlayerPrefsTest, EachTypeRoundTripsThroughTheFile) {
  // Holds quotes, a newline, a tab, a backslash and letters of several bytes in UTF-8, so both the
  // escaping and the plain bytes must survive the file.
  const std::string swedish = "Förstörelse: \"å ä ö\"\n\t\\ {}";
  PlayerPrefs::SetInt("int", -42);
  PlayerPrefs::SetInt("intMin", std::numeric_limits<int>::min());
  PlayerPrefs::SetInt("intMax", std::numeric_limits<int>::max());
  PlayerPrefs::SetFloat("float", 0.8f);
  PlayerPrefs::SetFloat("floatMax", std::numeric_limits<float>::max());
  // The smallest float above zero, about 1.4e-45. It would come back as 0 if the text had too few
  // digits or the reader flushed tiny values.
  PlayerPrefs::SetFloat("floatTiny", std::numeric_limits<float>::denorm_min());
  PlayerPrefs::SetFloat("floatLowest", std::numeric_limits<float>::lowest());
  PlayerPrefs::SetFloat("negativeZero", -0.0f);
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
  EXPECT_EQ(PlayerPrefs::GetFloat("floatLowest"), std::numeric_limits<float>::lowest());
  // -0.0f equals 0.0f, so a plain comparison could not see a lost sign. The default of 1 has no
  // sign bit, so a missing key fails here too.
  EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("negativeZero", 1)));
  EXPECT_EQ(PlayerPrefs::GetString("string"), swedish);
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
  // The default "x" tells a stored empty string from a key that is not there.
  EXPECT_EQ(PlayerPrefs::GetString("empty", "x"), "");
}

// An entry is read back only through the getter of its own type. Nothing is converted: the int 2
// read as a float gives the default -1, not 2.0, although both look like 2 in the file.
TEST_F(PlayerPrefsTest, ValuesKeepTheirTypeEvenWhenTheyLookAlike) {
  PlayerPrefs::SetInt("wholeInt", 2);
  PlayerPrefs::SetFloat("wholeFloat", 2.0f);
  PlayerPrefs::SetString("digits", "2");
  ASSERT_TRUE(PlayerPrefs::Save());
  Reload();

  EXPECT_EQ(PlayerPrefs::GetInt("wholeInt", -1), 2);
  EXPECT_EQ(PlayerPrefs::GetFloat("wholeInt", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("wholeFloat", -1), 2.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("wholeFloat", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetInt("digits", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("wholeInt", "none"), "none");
}

TEST_F(PlayerPrefsTest, MissingKeysGiveTheDefaults) {
  LogCapture log;
  Reload();  // no file yet: the first run, not an error
  // A missing file must stay quiet, unlike an empty one, which counts as corrupt further down.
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
  // The stored key is "SfxVolume". One letter in another case makes it a different key, so the
  // spelling must not be tidied up where settings are read or written.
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
  // GetInt would give 0 for a missing key as well, so only HasKey proves that the stored 0
  // survived.
  EXPECT_TRUE(PlayerPrefs::HasKey("SfxMuted"));
  EXPECT_EQ(PlayerPrefs::GetInt("saveBattery"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("quality"), "Medium");
}

// A key holds one value of one type. After the string "Low" replaces the int 3, reading the key as
// an int gives the default -1, so the older type has not lingered beside the new one.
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
  // Deleting a key that does not exist does nothing, and the save later in the test still
  // succeeds.
  PlayerPrefs::DeleteKey("never there");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  Reload();  // not saved: the file still has it
  EXPECT_TRUE(PlayerPrefs::HasKey("a"));

  PlayerPrefs::DeleteKey("a");
  ASSERT_TRUE(PlayerPrefs::Save());
  Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

  // DeleteAll follows the same rule as DeleteKey: it changes memory at once and the file only with
  // the next save.
  PlayerPrefs::DeleteAll();
  ASSERT_TRUE(PlayerPrefs::Save());
  Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, SaveCreatesTheFolderAndLeavesNoTemporaryFile) {
  // Makes sure the folder is really absent, so that the save below is what creates it.
  ASSERT_FALSE(fs::exists(file_.parent_path()));
  PlayerPrefs::SetInt("a", 1);
  ASSERT_TRUE(SaveAndWrite());
  // The whole listing is compared, so a temporary file the save forgot to rename or remove would
  // show up here.
  EXPECT_EQ(FolderEntries(file_.parent_path()), std::vector<std::string>{"settings.json"});
  EXPECT_TRUE(nlohmann::json::accept(ReadFile(file_)));
}

// With no file open, Save and Flush both return false without logging, so it is the caller who
// must look at the result. Setting and reading go on as usual.
TEST_F(PlayerPrefsTest, WithoutAFileTheValuesLiveInMemoryAndSaveSaysSo) {
  PlayerPrefs::Close();
  LogCapture log;
  PlayerPrefs::SetInt("a", 1);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_FALSE(PlayerPrefs::Flush());
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  EXPECT_TRUE(log.entries().empty());
}

// The settings folder cannot be made: its parent is a plain file. The writer's failure is told
// on the main thread, by the flush that waited for it.
TEST_F(PlayerPrefsTest, AFailedSaveIsReportedAndKeepsTheValues) {
  // A plain file where a folder is needed stops everyone, root included. Taking permissions away
  // would not stop a test run as root.
  WriteFile(folder_ / "ember", "a file where the folder should be");
  LogCapture log;
  PlayerPrefs::SetInt("highscore", 9);
  EXPECT_TRUE(PlayerPrefs::Save());  // handed to the writer
  EXPECT_FALSE(PlayerPrefs::Flush());
  ASSERT_EQ(log.lines(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.lines(LogLevel::Error)[0].find(file_.string()), std::string::npos);
  EXPECT_EQ(PlayerPrefs::GetInt("highscore"), 9);

  // Once the way is clear the same values are saved, and nothing more is said.
  fs::remove(folder_ / "ember");
  // Nothing was set since the failure, yet this save must still write. A failed write therefore
  // may not count as done when the store decides what is left to save.
  EXPECT_TRUE(SaveAndWrite());
  EXPECT_EQ(log.lines(LogLevel::Error).size(), 1u);
  Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("highscore"), 9);
}

// The rename itself fails (a folder is in the file's place): no temporary file is left behind.
TEST_F(PlayerPrefsTest, AFailedReplaceLeavesNoTemporaryFile) {
  // A folder with something in it stands at the settings path. The temporary file can still be
  // written beside it, but renaming a file over a folder fails, so the error comes from the last
  // step of the save.
  fs::create_directories(file_ / "blocked");
  LogCapture log;
  PlayerPrefs::SetInt("a", 1);
  EXPECT_FALSE(SaveAndWrite());
  EXPECT_EQ(log.lines(LogLevel::Error).size(), 1u);
  // The one name left is the folder itself, not a settings file.
  EXPECT_EQ(FolderEntries(file_.parent_path()), std::vector<std::string>{"settings.json"});

  // Opening it warns once and leaves the folder where it is.
  Reload();
  EXPECT_EQ(log.lines(LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(fs::exists(file_ / "blocked"));
}

// ---- the writer behind Save ----

int StoredInt(const fs::path& file, const std::string& key) {
  // Goes past the store and reads the file directly, so it shows what was written, not what memory
  // holds. A missing or broken file makes parse throw, and the key must exist, since looking up an
  // absent key in a const json object has no defined result.
  const auto stored = nlohmann::json::parse(ReadFile(file));
  return stored["values"][key]["value"].get<int>();
}

TEST_F(PlayerPrefsTest, ANewValueIsReadAtOnceAndTheFileGetsWhatWasSaved) {
  PlayerPrefs::SetInt("a", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("a", 2);  // not saved
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
  ASSERT_TRUE(PlayerPrefs::Flush());
  // Save takes the values as they are at the call. The file gets 1 although memory held 2 before
  // the writer was waited for.
  EXPECT_EQ(StoredInt(file_, "a"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);

  ASSERT_TRUE(SaveAndWrite());
  EXPECT_EQ(StoredInt(file_, "a"), 2);
}

// Leaving a file, for another or for none, first writes what was saved to it.
struct LeaveCase {
  // Becomes part of the test's name, so it must be unique in its table and made of letters, digits
  // or underscores. The same holds for this field in the other tables.
  const char* what;
  std::function<void(const fs::path& folder)> leave;
};

class PlayerPrefsLeaveTest : public PlayerPrefsTest,
                             public testing::WithParamInterface<LeaveCase> {};

TEST_P(PlayerPrefsLeaveTest, WritesWhatWasSavedFirst) {
  // Thirty saves in a row give the writer no time to keep up. Whatever it skips or merges, the
  // last one must win: a late write of an older value would leave less than 30 in the file.
  for (int value = 1; value <= 30; ++value) {
    PlayerPrefs::SetInt("a", value);
    ASSERT_TRUE(PlayerPrefs::Save());
  }
  GetParam().leave(folder_);
  EXPECT_EQ(StoredInt(file_, "a"), 30);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PlayerPrefsLeaveTest,
    testing::Values(LeaveCase{"Close", [](const fs::path&) { PlayerPrefs::Close(); }},
                    LeaveCase{
                        "OpenAnother",
                        [](const fs::path& folder) { PlayerPrefs::Open(folder / "other.json"); }}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return info.param.what; });

// A process that saves and ends at once: the writer writes at exit, and says so on stderr when
// it cannot.
TEST_F(PlayerPrefsTest, AtExitWhatWasSavedIsWrittenAndAFailureIsTold) {
  struct Case {
    const char* what;
    bool blocked;  // a plain file where the settings folder should be
  };
  for (const Case c : {Case{"writable", false}, Case{"blocked", true}}) {
    SCOPED_TRACE(c.what);
    // Starts each case without a settings folder, so the second does not find the first one's
    // file.
    fs::remove_all(file_.parent_path());
    if (c.blocked) WriteFile(file_.parent_path(), "a file where the folder should be");
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::dup2(err[1], STDERR_FILENO);
      ::close(err[0]);
      // The parent cannot see the child's log, so the child sends it to stderr, which now leads
      // into the pipe.
      Debug::SetEchoToStderr(true);
      PlayerPrefs::Open(file_);
      PlayerPrefs::SetInt("a", 7);
      PlayerPrefs::Save();
      // This must be exit and not _exit, because the write under test happens during normal
      // process exit. There is no Flush before it for the same reason.
      std::exit(0);
    }
    ::close(err[1]);
    std::string stderrText;
    char buffer[4096];
    // Reading ends when the last write end of the pipe is closed, so the parent has to close its
    // own copy first or it would wait for ever. The pipe is emptied before waitpid, so a child
    // with much to say cannot block on a full pipe.
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;)
      stderrText.append(buffer, static_cast<std::size_t>(n));
    ::close(err[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The exit code stays 0 even when the write fails: the failure is told on stderr and does not
    // change how the process ends.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    if (c.blocked) {
      EXPECT_TRUE(Contains(stderrText, "error: Could not save settings to " + file_.string()))
          << stderrText;
      fs::remove(file_.parent_path());
    } else {
      // Success must be silent, so a stray warning fails the writable case.
      EXPECT_EQ(stderrText, "");
      EXPECT_EQ(StoredInt(file_, "a"), 7);
    }
  }
}

// ---- a save killed at random moments ----

constexpr int kNumbersPerGeneration = 40;

// Derives each value from the generation number, so a file mixing two saves gives itself away.
// Generation 3 stores n5 as 3005, half as 3.5 and a payload of 65536 letters "d" followed by "3".
// There are fewer than 1000 numbers, so those of two generations cannot overlap. It only sets the
// values: saving is up to the caller.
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

// The counterpart of WriteGeneration: both must build the values by the same formulas. A failed
// ASSERT leaves only this helper, so the calling test runs on, with the failure recorded.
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
  // The test sets this to -1 once it has reaped the child itself, since the system may give the
  // number to another process after that.
  pid_t pid;
  ~ChildGuard() {
    // Only a positive pid is signalled. It is 0 in the child's own copy and -1 after a failed
    // fork, and kill would take those two as a whole group or as all processes it may signal.
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

TEST_F(PlayerPrefsTest, ASaveKilledAtAnyMomentLeavesOneWholeGeneration) {
  // Puts one complete generation on disk before the first kill, so there is a whole file to find
  // even if the child dies before it finishes a save.
  WriteGeneration(0);
  ASSERT_TRUE(SaveAndWrite());
  // The fixed seed repeats the same series of delays, but where a kill lands in the child's work
  // still depends on the machine.
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> killAfterMicroseconds(0, 15000);
  int lastGeneration = 0;
  int killsDuringAWrite = 0;
  std::size_t leftBehind = 0;
  for (int round = 0; round < 150; ++round) {
    ChildGuard child{::fork()};
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
      ::alarm(30);  // never outlive a parent that stopped watching
      // The child carries on from the last generation found on disk, so the numbers can only grow
      // from round to round. The loop has no end of its own: the kill, or the alarm as a last
      // resort, stops it.
      for (int generation = lastGeneration + 1;; ++generation) {
        WriteGeneration(generation);
        PlayerPrefs::Save();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
    ASSERT_EQ(::kill(child.pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);
    // The child is reaped, so the guard must let go of it before any of the assertions below can
    // leave the test.
    child.pid = -1;
    // Checks that our kill ended the child. A crash or the alarm would be another signal, and the
    // round would then prove nothing about killed saves.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

    // A kill in the middle of a write leaves the child's temporary file: too fresh to go yet.
    const std::size_t entries = FolderEntries(file_.parent_path()).size();
    // The listing includes settings.json, hence the + 1. With 2 files left behind so far, 3
    // entries mean nothing new, and 4 mean that this kill hit a write, after which leftBehind
    // becomes 3.
    if (entries > leftBehind + 1) ++killsDuringAWrite;
    leftBehind = entries - 1;
    ASSERT_TRUE(nlohmann::json::accept(ReadFile(file_))) << "round " << round;
    LogCapture log;
    Reload();
    ASSERT_TRUE(log.entries().empty()) << "round " << round << ": " << log.lines()[0];
    const int generation = PlayerPrefs::GetInt("generation", -1);
    // Equal is allowed, because a kill may come before the round's first save is finished. Going
    // backwards is not, because a finished save would then have been lost.
    ASSERT_GE(generation, lastGeneration) << "round " << round;
    ExpectGeneration(generation);
    lastGeneration = generation;
  }
  EXPECT_GT(lastGeneration, 0) << "the child never finished a save";
  // Recorded but not asserted: how many kills land inside a write is a matter of timing and
  // differs between machines.
  RecordProperty("killsDuringAWrite", killsDuringAWrite);

  // What the killed saves left is theirs alone, and goes once it is stale.
  for (const std::string& name : FolderEntries(file_.parent_path())) {
    if (name == "settings.json") continue;
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(name.rfind("settings.json.tmp.", 0), 0u) << name;
    MakeOlder(file_.parent_path() / name, std::chrono::minutes(2));
  }
  Reload();
  EXPECT_EQ(FolderEntries(file_.parent_path()), std::vector<std::string>{"settings.json"});
}

// ---- floats that are not numbers ----

TEST_F(PlayerPrefsTest, ANonFiniteFloatIsRefusedAndTheOldValueStays) {
  PlayerPrefs::SetFloat("SfxVolume", 0.5f);
  LogCapture log;
  // Three bad values for one key, and one more for a new key below, make the four warnings
  // expected. Index 0 belongs to positive infinity and index 2 to NaN.
  for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()})
    PlayerPrefs::SetFloat("SfxVolume", bad);
  PlayerPrefs::SetFloat("neverSet", std::numeric_limits<float>::quiet_NaN());
  const std::vector<std::string> warnings = log.lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 4u);
  EXPECT_TRUE(Contains(warnings[0], "\"SfxVolume\"") && Contains(warnings[0], "infinity"))
      << warnings[0];
  EXPECT_TRUE(Contains(warnings[2], "NaN")) << warnings[2];
  EXPECT_EQ(PlayerPrefs::GetFloat("SfxVolume"), 0.5f);
  EXPECT_FALSE(PlayerPrefs::HasKey("neverSet"));

  ASSERT_TRUE(SaveAndWrite());
  const std::string text = ReadFile(file_);
  // "null" is checked as well, because that is what the JSON library writes for a float that is
  // not finite.
  EXPECT_FALSE(Contains(text, "Infinity") || Contains(text, "NaN") || Contains(text, "null"))
      << text;
}

// ---- one bad entry costs only itself ----

class PlayerPrefsBadEntryTest : public PlayerPrefsTest {
 protected:
  // Copies are numbered from 1 and stand in the same folder as the settings file.
  fs::path Aside(int number) const {
    return file_.parent_path() / ("settings.json.corrupt-" + std::to_string(number));
  }
  // Puts `text` in the settings' place and opens it; returns the one warning.
  std::string OpenFile(const std::string& text) {
    fs::create_directories(file_.parent_path());
    // Nothing saved may be waiting for the writer at this point, because Reload writes such values
    // out first and they would replace this text.
    WriteFile(file_, text);
    LogCapture log;
    Reload();
    EXPECT_EQ(log.entries().size(), 1u) << testing::PrintToString(log.lines());
    // Without an entry this gives an empty text, so the caller's checks fail with a message and do
    // not index into nothing.
    return log.entries().empty() ? "" : log.entries()[0].text;
  }
  // Opening again finds the cleaned file: nothing to say, no second copy.
  void ExpectCleanedOnce() {
    LogCapture log;
    Reload();
    EXPECT_TRUE(log.entries().empty()) << log.lines()[0];
    // Exactly one copy is expected, so this suits only tests that opened a single bad file. A
    // second copy would mean that the file was not cleaned the first time.
    EXPECT_EQ(FolderEntries(file_.parent_path()),
              (std::vector<std::string>{"settings.json", "settings.json.corrupt-1"}));
  }
};

TEST_F(PlayerPrefsBadEntryTest, TheRecordSurvivesABadSfxVolume) {
  const std::string original = ReadFile(Fixture("record_and_bad_sfx_volume.json"));
  // Guards against a fixture that cannot be found, which ReadFile would pass on as an empty text.
  ASSERT_FALSE(original.empty());
  const std::string warning = OpenFile(original);
  EXPECT_TRUE(Contains(warning, file_.string())) << warning;
  EXPECT_TRUE(Contains(warning, "\"SfxVolume\": the float value is not a number")) << warning;
  EXPECT_TRUE(Contains(warning, Aside(1).string())) << warning;

  EXPECT_EQ(PlayerPrefs::GetFloat("highscore"), 1234.5f);
  EXPECT_EQ(PlayerPrefs::GetFloat("musicVolume"), 0.625f);
  EXPECT_EQ(PlayerPrefs::GetString("quality"), "Low");
  EXPECT_EQ(PlayerPrefs::GetInt("saveBattery"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("SfxVolume"));
  EXPECT_EQ(PlayerPrefs::GetFloat("SfxVolume", 0.8f), 0.8f);

  // The original is kept as it was; the file now holds the good entries only.
  EXPECT_EQ(ReadFile(Aside(1)), original);
  // Read right after opening, without Save or Flush: the cleaned file must be in place by the time
  // Open returns.
  const auto stored = nlohmann::json::parse(ReadFile(file_));
  EXPECT_EQ(stored["version"], 1);
  // 1234.5 is exact in binary, so the stored number can be compared as a double without rounding.
  EXPECT_EQ(stored["values"]["highscore"]["value"], 1234.5);
  EXPECT_FALSE(stored["values"].contains("SfxVolume"));
  ExpectCleanedOnce();
  EXPECT_EQ(PlayerPrefs::GetFloat("highscore"), 1234.5f);
}

TEST_F(PlayerPrefsBadEntryTest, FloatsOutOfRangeOrNotFiniteAreDroppedAndNeverWrittenBack) {
  // The warning must give a reason for each of the six bad keys as well as their number. Numbers
  // too large for a float and values that are no finite number are told apart.
  const std::string warning = OpenFile(ReadFile(Fixture("non_finite_floats.json")));
  for (const char* key : {"\"SfxVolume\": the float value is out of the float range",
                          "\"deep\": the float value is out of the float range",
                          "\"beyondFloat\": the float value is out of the float range",
                          "\"musicVolume\": the float value is not finite",
                          "\"fallen\": the float value is not finite",
                          "\"unknown\": the float value is not finite", "dropped 6 bad entries"})
    EXPECT_TRUE(Contains(warning, key)) << key << " in " << warning;
  EXPECT_EQ(PlayerPrefs::GetFloat("highscore"), 980.25f);
  EXPECT_EQ(PlayerPrefs::GetFloat("largest"), FLT_MAX);  // FLT_MAX as it is usually printed
  for (const char* key : {"SfxVolume", "musicVolume", "fallen", "unknown", "deep", "beyondFloat"})
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;

  // A new value forces a full write, which shows that the dropped entries do not come back from
  // memory. The 990.5 read at the end proves the last opening used that write.
  PlayerPrefs::SetFloat("highscore", 990.5f);
  ASSERT_TRUE(SaveAndWrite());
  const std::string text = ReadFile(file_);
  EXPECT_FALSE(Contains(text, "Infinity") || Contains(text, "NaN") || Contains(text, "null") ||
               Contains(text, "e400"))
      << text;
  ExpectCleanedOnce();
  EXPECT_EQ(PlayerPrefs::GetFloat("highscore"), 990.5f);
}

struct BadEntryCase {
  const char* what;
  // Raw JSON that is pasted in as the value of the key "bad", so it must be valid there. The row
  // "BareValue" makes the text end in "bad": 5}}.
  const char* entry;
  // The words expected in the warning right after the key's name.
  const char* why;
};

class PlayerPrefsBadEntryTableTest : public PlayerPrefsBadEntryTest,
                                     public testing::WithParamInterface<BadEntryCase> {};

TEST_P(PlayerPrefsBadEntryTableTest, IsDroppedAndNamedAndTheRestKept) {
  // Two good entries surround no trouble of their own, so the counts in the warning are the same
  // for each row: one dropped, two kept.
  const std::string text = std::string(R"({"version": 1, "values": {"highscore": )") +
                           R"({"type": "float", "value": 512.5}, "quality": )" +
                           R"({"type": "string", "value": "Medium"}, "bad": )" + GetParam().entry +
                           "}}";
  const std::string warning = OpenFile(text);
  EXPECT_TRUE(Contains(warning, std::string("\"bad\": ") + GetParam().why)) << warning;
  EXPECT_TRUE(Contains(warning, "dropped 1 bad entry") && Contains(warning, "kept the 2 good ones"))
      << warning;
  EXPECT_FALSE(PlayerPrefs::HasKey("bad"));
  EXPECT_EQ(PlayerPrefs::GetFloat("highscore"), 512.5f);
  EXPECT_EQ(PlayerPrefs::GetString("quality"), "Medium");
  EXPECT_EQ(ReadFile(Aside(1)), text);
  ExpectCleanedOnce();
  EXPECT_EQ(PlayerPrefs::GetFloat("highscore"), 512.5f);
}

// The limits are hit closely. -2147483649 is one below the smallest int. 3.40282357e38 lies just
// past the halfway point between the largest float and the next step, about 3.40282356780e38, so
// it does not round back into range. The JSON library normally refuses a whole text holding 1e400,
// so those rows check that such a number still costs its own entry only.
INSTANTIATE_TEST_SUITE_P(
    Entries, PlayerPrefsBadEntryTableTest,
    testing::Values(
        BadEntryCase{"BareValue", "5", R"(has no "type" and "value")"},
        BadEntryCase{"NoValue", R"({"type": "int"})", R"(has no "type" and "value")"},
        BadEntryCase{"UnknownType", R"({"type": "blob", "value": 1})",
                     R"(has the unknown type "blob")"},
        BadEntryCase{"TypeIsANumber", R"({"type": 3, "value": 1})", "has the unknown type 3"},
        BadEntryCase{"IntWithFraction", R"({"type": "int", "value": 1.5})",
                     "the int value is not an integer"},
        BadEntryCase{"IntAsText", R"({"type": "int", "value": "3"})",
                     "the int value is not an integer"},
        BadEntryCase{"IntTooLarge", R"({"type": "int", "value": 99999999999})",
                     "the int value is out of the int range"},
        BadEntryCase{"IntTooSmall", R"({"type": "int", "value": -2147483649})",
                     "the int value is out of the int range"},
        BadEntryCase{"IntBeyondDouble", R"({"type": "int", "value": 1e400})",
                     "the int value is not an integer"},
        BadEntryCase{"FloatAsText", R"({"type": "float", "value": "loud"})",
                     "the float value is not a number"},
        BadEntryCase{"FloatAsBool", R"({"type": "float", "value": true})",
                     "the float value is not a number"},
        BadEntryCase{"FloatNull", R"({"type": "float", "value": null})",
                     "the float value is not a number"},
        BadEntryCase{"FloatInfinity", R"({"type": "float", "value": "Infinity"})",
                     "the float value is not finite"},
        BadEntryCase{"FloatNaN", R"({"type": "float", "value": "NaN"})",
                     "the float value is not finite"},
        BadEntryCase{"FloatJustBeyondFloat", R"({"type": "float", "value": 3.40282357e38})",
                     "the float value is out of the float range"},
        BadEntryCase{"FloatBeyondDouble", R"({"type": "float", "value": 1e400})",
                     "the float value is out of the float range"},
        BadEntryCase{"FloatFarBeyondDouble",
                     R"({"type": "float", "value": -0.5e99999999999999999999})",
                     "the float value is out of the float range"},
        BadEntryCase{"StringAsNumber", R"({"type": "string", "value": 1})",
                     "the string value is not a string"},
        BadEntryCase{"StringAsHugeNumber", R"({"type": "string", "value": 1e400})",
                     "the string value is not a string"}),
    [](const testing::TestParamInfo<BadEntryCase>& info) { return info.param.what; });

TEST_F(PlayerPrefsBadEntryTest, FloatsAtTheEdgesOfTheRangeAreKept) {
  fs::create_directories(file_.parent_path());
  // 3.4028235e38 is slightly more than the largest float, about 3.40282347e38, but that is still
  // the nearest float, so it is kept. Compare the 3.40282357e38 that is dropped in the table
  // above.
  WriteFile(file_, R"({"version": 1, "values": {
      "max": {"type": "float", "value": 3.4028235e38},
      "lowest": {"type": "float", "value": -3.4028235e38},
      "vanishing": {"type": "float", "value": 1e-400},
      "whole": {"type": "float", "value": 3}}})");
  LogCapture log;
  Reload();
  EXPECT_TRUE(log.entries().empty()) << log.lines()[0];
  EXPECT_EQ(PlayerPrefs::GetFloat("max"), FLT_MAX);
  EXPECT_EQ(PlayerPrefs::GetFloat("lowest"), -FLT_MAX);
  // 1e-400 is too small for a double and becomes 0, which is a valid value. The default of 1 shows
  // that the 0 was stored and not merely assumed.
  EXPECT_EQ(PlayerPrefs::GetFloat("vanishing", 1), 0.0f);
  // Written without a decimal point, 3 is an integer in JSON but still a valid float value.
  EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 3.0f);
}

TEST_F(PlayerPrefsBadEntryTest, ABadVersionIsReadAsTheCurrentOne) {
  const std::string warning =
      OpenFile(R"({"version": "one", "values": {"highscore": {"type": "float", "value": 7.5}}})");
  EXPECT_TRUE(Contains(warning, "\"version\": \"one\" is not a version number")) << warning;
  EXPECT_EQ(PlayerPrefs::GetFloat("highscore"), 7.5f);
  // The rewrite on opening also mends the version. The check for one copy below shows that a bad
  // version is treated like a bad entry: original kept aside, file cleaned.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file_))["version"], 1);
  ExpectCleanedOnce();
}

// ---- files that are not settings at all ----

struct CorruptCase {
  const char* what;
  const char* text;
};

class PlayerPrefsCorruptTest : public PlayerPrefsTest,
                               public testing::WithParamInterface<CorruptCase> {};

TEST_P(PlayerPrefsCorruptTest, IsMovedAsideWithOneWarningAndTheDefaultsAreUsed) {
  fs::create_directories(file_.parent_path());
  WriteFile(file_, GetParam().text);
  fs::path aside = file_;
  // The += joins text to the file name, where / would have made a path inside it.
  aside += ".corrupt-1";

  LogCapture log;
  Reload();
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
  const std::string& line = log.entries()[0].text;
  EXPECT_NE(line.find(file_.string()), std::string::npos) << line;
  EXPECT_NE(line.find(aside.string()), std::string::npos) << line;

  // When nothing in the file can be used it is moved away, not copied and cleaned as with one bad
  // entry, so no settings file is left until the next save.
  EXPECT_FALSE(fs::exists(file_));
  ASSERT_TRUE(fs::exists(aside));
  EXPECT_EQ(ReadFile(aside), GetParam().text);
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetFloat("musicVolume", 0.8f), 0.8f);

  // The store carries on: the next save writes a good file.
  PlayerPrefs::SetInt("a", 4);
  ASSERT_TRUE(PlayerPrefs::Save());
  Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 4);
  // Still the single entry from the first opening: the newly saved file is read without a word.
  EXPECT_EQ(log.entries().size(), 1u);
}

// The rows range from text that is no JSON to good JSON of the wrong shape. A "values" object is
// required, while a missing version alone is not what spoils a file. In "NotUtf8" the byte 0xff
// cannot occur in UTF-8, so the string, and with it the file, is refused.
INSTANTIATE_TEST_SUITE_P(
    Files, PlayerPrefsCorruptTest,
    testing::Values(CorruptCase{"Empty", ""},
                    CorruptCase{"CutOff", R"({"version": 1, "values": {"a": )"},
                    CorruptCase{"NotJson", "highscore=12"}, CorruptCase{"Array", "[1, 2]"},
                    CorruptCase{"NoValues", R"({"version": 1})"},
                    CorruptCase{"ValuesNotObject", R"({"values": 3})"},
                    CorruptCase{"NotUtf8",
                                "{\"values\": {\"quality\": {\"type\": \"string\", "
                                "\"value\": \"L\xffw\"}}}"},
                    CorruptCase{"NestedTooDeep",
                                "{\"values\": {\"a\": [[[[[[[[[[[[[[[[[[[[[[[[["
                                "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                                "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                                "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                                "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                                "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return info.param.what; });

TEST_F(PlayerPrefsBadEntryTest, EachCopyKeptAsideIsNewAndOnlyTheLastFiveStay) {
  fs::create_directories(file_.parent_path());
  // A name without a number is not one of the numbered copies: it neither counts towards the five
  // nor gets removed.
  WriteFile(file_.parent_path() / "settings.json.corrupt", "from an older build");
  // Each round puts a new unreadable file in place, and opening it takes the next number. After 7
  // rounds the copies 3 to 7 remain.
  for (int generation = 1; generation <= 7; ++generation) {
    const std::string text = "corrupt generation " + std::to_string(generation);
    const std::string warning = OpenFile(text);
    EXPECT_TRUE(Contains(warning, Aside(generation).string())) << warning;
    EXPECT_EQ(ReadFile(Aside(generation)), text);
  }
  EXPECT_EQ(FolderEntries(file_.parent_path()),
            (std::vector<std::string>{"settings.json.corrupt", "settings.json.corrupt-3",
                                      "settings.json.corrupt-4", "settings.json.corrupt-5",
                                      "settings.json.corrupt-6", "settings.json.corrupt-7"}));
  // The oldest remaining copy still has its own text, so copies keep their number for good and are
  // not shifted down when one goes.
  EXPECT_EQ(ReadFile(Aside(3)), "corrupt generation 3");
  EXPECT_EQ(ReadFile(file_.parent_path() / "settings.json.corrupt"), "from an older build");

  // A bad entry is kept aside the same way, after the others.
  OpenFile(ReadFile(Fixture("record_and_bad_sfx_volume.json")));
  // The new number is one above the highest, even though 1 and 2 are free again. Copy 8 makes six,
  // so copy 3 goes.
  EXPECT_TRUE(fs::exists(Aside(8)));
  EXPECT_FALSE(fs::exists(Aside(3)));
}

// ---- a file from a newer version ----

TEST_F(PlayerPrefsTest, ANewerFileIsReadAsFarAsUnderstoodAndKeepsWhatItIsNotUnderstood) {
  fs::create_directories(file_.parent_path());
  const std::string original = ReadFile(Fixture("newer_version.json"));
  WriteFile(file_, original);
  LogCapture log;
  Reload();
  ASSERT_EQ(log.entries().size(), 1u);
  const std::string& warning = log.entries()[0].text;
  EXPECT_TRUE(Contains(warning, file_.string()) && Contains(warning, "version 3")) << warning;
  EXPECT_TRUE(Contains(warning, "2 entries it does not (\"SfxVolume\", \"musicVolume\")"))
      << warning;
  EXPECT_EQ(PlayerPrefs::GetFloat("highscore"), 2048.5f);
  EXPECT_EQ(PlayerPrefs::GetString("quality"), "Medium");
  EXPECT_EQ(PlayerPrefs::GetInt("saveBattery"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("SfxVolume"));
  EXPECT_EQ(FolderEntries(file_.parent_path()), std::vector<std::string>{"settings.json"});
  // With the current version, entries not understood lead to a cleaned file and a copy. Here they
  // may be meaningful to the newer program, so opening leaves the file as it is.
  EXPECT_EQ(ReadFile(file_), original);  // reading changes nothing

  // Saving keeps the version, the unknown field and the entry not understood; a key set here
  // replaces the one of the same name.
  PlayerPrefs::SetFloat("highscore", 4096);
  // This key was one of the two not understood. Setting it gives it a meaning again, so the new
  // value must win over the entry carried along.
  PlayerPrefs::SetFloat("musicVolume", 0.5f);
  ASSERT_TRUE(SaveAndWrite());
  const auto original_json = nlohmann::json::parse(original);
  auto stored = nlohmann::json::parse(ReadFile(file_));
  EXPECT_EQ(stored["version"], 3);
  EXPECT_EQ(stored["profiles"], original_json["profiles"]);
  // The entry is compared whole with the original, so it has to be carried through the save
  // unchanged, without being repaired or trimmed.
  EXPECT_EQ(stored["values"]["SfxVolume"], original_json["values"]["SfxVolume"]);
  EXPECT_EQ(stored["values"]["musicVolume"]["value"], 0.5);
  EXPECT_EQ(stored["values"]["highscore"]["value"], 4096);
  EXPECT_EQ(stored["values"]["quality"], original_json["values"]["quality"]);

  log.clear();
  Reload();
  ASSERT_EQ(log.entries().size(), 1u);
  // One fewer than before, since musicVolume now holds a value this store wrote itself.
  EXPECT_TRUE(Contains(log.entries()[0].text, "1 entry it does not (\"SfxVolume\")"))
      << log.entries()[0].text;
  EXPECT_EQ(PlayerPrefs::GetFloat("highscore"), 4096);
  EXPECT_EQ(PlayerPrefs::GetFloat("musicVolume"), 0.5f);

  // Deleting deletes what was not understood too; the version stays. Once every entry is
  // understood, opening it says so without a warning.
  PlayerPrefs::DeleteKey("SfxVolume");
  ASSERT_TRUE(SaveAndWrite());
  stored = nlohmann::json::parse(ReadFile(file_));
  EXPECT_FALSE(stored["values"].contains("SfxVolume"));
  log.clear();
  Reload();
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0].level, LogLevel::Info);
  EXPECT_TRUE(Contains(log.entries()[0].text, "version 3")) << log.entries()[0].text;
  PlayerPrefs::DeleteAll();
  ASSERT_TRUE(SaveAndWrite());
  stored = nlohmann::json::parse(ReadFile(file_));
  EXPECT_EQ(stored["version"], 3);
  // An empty object, not a missing one: a file without "values" would be taken for corrupt at the
  // next opening.
  EXPECT_EQ(stored["values"], nlohmann::json::object());
  EXPECT_EQ(stored["profiles"], original_json["profiles"]);
}

TEST_F(PlayerPrefsTest, ANewerFileThatCannotBeReadIsLeftAlone) {
  fs::create_directories(file_.parent_path());
  const std::string original = ReadFile(Fixture("newer_version_unreadable.json"));
  WriteFile(file_, original);
  LogCapture log;
  Reload();
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_TRUE(Contains(log.entries()[0].text, "version 2") &&
              Contains(log.entries()[0].text, "nothing is saved over it"))
      << log.entries()[0].text;
  PlayerPrefs::SetFloat("highscore", 10);
  // Refused at the call, unlike a failing disk, where Save returns true and Flush brings the bad
  // news. SavesToFile lets a caller ask without trying.
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_FALSE(PlayerPrefs::Flush());
  EXPECT_FALSE(PlayerPrefs::SavesToFile());
  EXPECT_EQ(log.entries().size(), 1u);  // said once, at the start
  EXPECT_EQ(PlayerPrefs::GetFloat("highscore"), 10);
  EXPECT_EQ(ReadFile(file_), original);
  EXPECT_EQ(FolderEntries(file_.parent_path()), std::vector<std::string>{"settings.json"});
}

// ---- a file that is there but cannot be read ----

// What a store saw after opening a file, setting the record and saving, in another process.
struct PlayerRun {
  // Set when the child could not give up root's rights. The run then says nothing about
  // permissions, and the test is skipped.
  bool skipped = false;
  std::vector<LogEntry> log;
  bool saved = false;
  bool savesToFile = false;
  float highscore = 0;
  std::string quality;
};

// Runs the store in a child process with a player's rights (nobody's, when the tests run as
// root), so that file permissions stop it as they stop a player.
PlayerRun OpenSetAndSaveAsAPlayer(const fs::path& file) {
  int pipe[2];
  // An empty result has no log entry, so the caller's check for exactly one warning fails.
  if (::pipe(pipe) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe[0]);
    std::ostringstream out;
    // Groups go first and the user id last, because a process that has given up root may no longer
    // change its groups.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      out << "skip\n";
    } else {
      LogCapture log;
      PlayerPrefs::Open(file);
      PlayerPrefs::SetFloat("highscore", 9999);
      const bool saved = SaveAndWrite();
      // One line for each entry, with the level as its first word. Whatever is not an error is
      // sent as a warning, and a text with a line break in it would be torn apart by the parent.
      for (const LogEntry& e : log.entries())
        out << (e.level == LogLevel::Error ? "error " : "warning ") << e.text << '\n';
      // The two booleans print as 1 or 0, which is what the parent compares with. The "-" stands
      // for a quality that was not read.
      out << "saved " << saved << "\nsavesToFile " << PlayerPrefs::SavesToFile() << "\nhighscore "
          << PlayerPrefs::GetFloat("highscore") << "\nquality "
          << PlayerPrefs::GetString("quality", "-") << '\n';
    }
    const std::string text = out.str();
    ssize_t ignored = ::write(pipe[1], text.data(), text.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe[0]);
  ::waitpid(pid, nullptr, 0);

  PlayerRun run;
  std::istringstream lines(text);
  // Takes the first word as the name and the rest of the line as its value, minus the space
  // between them. "highscore 9999" gives the word "highscore" and the rest " 9999", which becomes
  // "9999".
  for (std::string word; lines >> word;) {
    std::string rest;
    std::getline(lines, rest);
    if (!rest.empty()) rest.erase(0, 1);
    if (word == "skip") run.skipped = true;
    if (word == "warning") run.log.push_back({LogLevel::Warning, rest});
    if (word == "error") run.log.push_back({LogLevel::Error, rest});
    if (word == "saved") run.saved = rest == "1";
    if (word == "savesToFile") run.savesToFile = rest == "1";
    if (word == "highscore") run.highscore = std::stof(rest);
    if (word == "quality") run.quality = rest;
  }
  return run;
}

struct UnreadableCase {
  const char* what;
  // Puts something unreadable in the file's place; `folder` holds the file.
  std::function<void(const fs::path& folder, const fs::path& file)> make;
  // A part of the warning that names the cause, so the right obstacle is known to have stopped the
  // store.
  const char* why;
  const char* quality;  // what the store read: "-" for nothing
};

class PlayerPrefsUnreadableTest : public PlayerPrefsTest,
                                  public testing::WithParamInterface<UnreadableCase> {};

// Maps each path below the folder to what is there: a file's text, a link's target after an arrow,
// or an empty text for a folder. Comparing two of these shows files added, lost or changed.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string& text = files[entry.path().string()];
    // Links are asked about first, because is_regular_file follows them and a link that leads to
    // itself cannot be followed.
    if (entry.is_symlink())
      text = "-> " + fs::read_symlink(entry.path()).string();
    else if (entry.is_regular_file())
      text = ReadFile(entry.path());
  }
  return files;
}

TEST_P(PlayerPrefsUnreadableTest, IsNeverOverwrittenAndTheGamePlaysOnInMemory) {
  const fs::path folder = file_.parent_path();
  fs::create_directories(folder);
  // The child may run as another user, so both folders are opened to all. What stops it is then
  // the case's own obstacle. It also means that a rename over an unreadable file would succeed
  // here, so leaving that file alone has to be the store's decision.
  fs::permissions(folder_, fs::perms::all);
  fs::permissions(folder, fs::perms::all);
  GetParam().make(folder, file_);
  // Taken as the test's user, with every permission back, after the run.
  auto restore = [&] {
    // The folder comes first, since a file inside cannot be reached while its folder is closed.
    fs::permissions(folder, fs::perms::all);
    // Asks about the name itself without following links, so a loop of links causes no error, and
    // a folder in the file's place keeps its mode.
    if (fs::is_regular_file(fs::symlink_status(file_)))
      fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write |
                                 fs::perms::group_read | fs::perms::others_read);
  };
  restore();
  const auto before = Snapshot(folder);
  // The obstacle is made a second time, because restoring the permissions for the snapshot took it
  // away. Each make function must therefore bear being called twice on the same folder.
  GetParam().make(folder, file_);

  PlayerRun run = OpenSetAndSaveAsAPlayer(file_);
  // Done before any check or skip can leave the test, so that the folder can be compared and
  // removed whatever happened.
  restore();
  if (run.skipped) GTEST_SKIP() << "cannot take a player's rights here";

  ASSERT_EQ(run.log.size(), 1u);
  EXPECT_EQ(run.log[0].level, LogLevel::Warning);
  const std::string& warning = run.log[0].text;
  EXPECT_TRUE(Contains(warning, file_.string())) << warning;
  EXPECT_TRUE(Contains(warning, GetParam().why)) << warning;
  EXPECT_TRUE(Contains(warning, "nothing is saved over it during this run")) << warning;
  EXPECT_FALSE(run.saved);
  EXPECT_FALSE(run.savesToFile);
  EXPECT_EQ(run.highscore, 9999);  // the game plays on with the values in memory
  EXPECT_EQ(run.quality, GetParam().quality);
  // Nothing may be added either, so a copy kept aside or a forgotten temporary file fails the test
  // too.
  EXPECT_EQ(Snapshot(folder), before);

  // Only that file is refused: another one saves as usual.
  PlayerPrefs::Open(folder_ / "elsewhere.json");
  // The refusal belongs to the path and not to the store: once another file is open, saving works
  // again.
  EXPECT_TRUE(SaveAndWrite());
}

const char* const kGoodFile =
    R"({"version": 1, "values": {"quality": {"type": "string", "value": "Low"}}})";

INSTANTIATE_TEST_SUITE_P(
    Files, PlayerPrefsUnreadableTest,
    testing::Values(
        UnreadableCase{"NoReadPermission",
                       [](const fs::path&, const fs::path& file) {
                         // On the second call the file is already there and is left as it was, so
                         // the snapshot in between stays true.
                         if (!fs::exists(file)) WriteFile(file, kGoodFile);
                         fs::permissions(file, fs::perms::none);
                       },
                       "Permission denied", "-"},
        UnreadableCase{"FolderNotOpenable",
                       [](const fs::path& folder, const fs::path& file) {
                         if (!fs::exists(file)) WriteFile(file, kGoodFile);
                         // A folder with write but no execute permission cannot be passed through,
                         // so even looking up the file in it is denied.
                         fs::permissions(folder, fs::perms::owner_write | fs::perms::group_write |
                                                     fs::perms::others_write);
                       },
                       "Permission denied", "-"},
        UnreadableCase{"FolderInItsPlace",
                       [](const fs::path&, const fs::path& file) {
                         fs::create_directories(file);
                         WriteFile(file / "inside.txt", "kept");
                       },
                       "it is a folder", "-"},
        UnreadableCase{"LoopOfLinks",
                       [](const fs::path&, const fs::path& file) {
                         // The target is the link's own bare name, which resolves in the link's
                         // folder and so leads back to itself. The check asks for a link, because
                         // exists would try to follow it.
                         if (!fs::is_symlink(file)) fs::create_symlink(file.filename(), file);
                       },
                       "Too many levels of symbolic links", "-"},
        // Readable, but the original cannot be kept aside: then it is not cleaned either.
        UnreadableCase{
            "BadEntryInAReadOnlyFolder",
            [](const fs::path& folder, const fs::path& file) {
              if (!fs::exists(file))
                WriteFile(file, R"({"values": {"quality": )"
                                R"({"type": "string", "value": "Low"}, )"
                                R"("SfxVolume": {"type": "float", "value": "x"}}})");
              // Reading and passing through are allowed but creating files is not. The good entry
              // is still read, which is why this row expects "Low", while the copy fails and so
              // the cleaning must not happen.
              fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
            },
            "could not be kept aside (cannot create the copy: Permission denied)", "Low"},
        UnreadableCase{"NotSettingsInAReadOnlyFolder",
                       [](const fs::path& folder, const fs::path& file) {
                         if (!fs::exists(file)) WriteFile(file, "highscore=12");
                         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                                     fs::perms::group_read | fs::perms::group_exec |
                                                     fs::perms::others_read |
                                                     fs::perms::others_exec);
                       },
                       "could not be kept aside", "-"}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return info.param.what; });

// ---- temporary files of saves ----

// A process that lives until the guard goes.
struct LiveProcess {
  // The fork happens while the member is set up, before the constructor's body. The child enters
  // the body with 0 and stays there, so only the parent goes on with the test.
  pid_t pid = ::fork();
  LiveProcess() {
    if (pid == 0) {
      ::alarm(60);
      // pause returns after a handled signal, hence the loop around it.
      for (;;) ::pause();
    }
  }
  ~LiveProcess() {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
};

// The child is reaped before its number is returned. Until then it would still count as an
// existing process, and its files would not look abandoned.
pid_t DeadPid() {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

TEST_F(PlayerPrefsTest, OpenRemovesOnlyStaleTemporaryFiles) {
  LiveProcess live;
  ASSERT_GT(live.pid, 0);
  const std::string self = std::to_string(::getpid()), other = std::to_string(live.pid),
                    dead = std::to_string(DeadPid());
  using std::chrono::hours, std::chrono::minutes, std::chrono::seconds;
  struct Case {
    std::string name;
    seconds age;
    bool removed;
  };
  // A name carries the saving process's id and a suffix of six characters, and age and owner
  // decide together. At two minutes a dead process's file goes and a living one's stays, at 48
  // hours the living one's goes as well, and a file just written stays even if its process is
  // dead. Names that do not fit the pattern, or that belong to another settings file, stay at any
  // age.
  const std::vector<Case> cases = {
      {"settings.json.tmp." + self + ".Ab12Cd", minutes(2), true},    // this process saves nothing
      {"settings.json.tmp." + other + ".Ab12Cd", seconds(0), false},  // being saved right now
      {"settings.json.tmp." + other + ".Ef34Gh", minutes(2), false},  // a slow save, still alive
      {"settings.json.tmp." + other + ".Ij56Kl", hours(48), true},    // the pid is someone else's
      {"settings.json.tmp." + dead + ".Ab12Cd", seconds(0), false},   // too fresh to be sure
      {"settings.json.tmp." + dead + ".Ef34Gh", minutes(2), true},
      {"settings.json.tmp.Ab12Cd", seconds(0), false},  // an older build's name
      {"settings.json.tmp.Ef34Gh", minutes(2), true},
      {"settings.json.tmp.notes.txt", hours(48), false},  // not a name saves make
      {"other.json.tmp." + dead + ".Ab12Cd", hours(48), false},
      {"settings.json.corrupt-1", hours(48), false},
      {"other.txt", hours(48), false},
  };
  fs::create_directories(file_.parent_path());
  for (const Case& c : cases) {
    WriteFile(file_.parent_path() / c.name, "{\"half");
    // The age is set after the text, because writing sets the file's time to now.
    MakeOlder(file_.parent_path() / c.name, c.age);
  }
  Reload();
  std::vector<std::string> expected;
  for (const Case& c : cases)
    if (!c.removed) expected.push_back(c.name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderEntries(file_.parent_path()), expected);
}

// A second instance starting (and saving) while the first one saves breaks neither.
TEST_F(PlayerPrefsTest, TwoInstancesOnOneFileDoNotBreakEachOthersSaves) {
  WriteGeneration(0);
  ASSERT_TRUE(SaveAndWrite());
  // Closing the parent's end of the first pipe tells the child to stop, and the second brings back
  // its counts.
  int stop[2], report[2];
  ASSERT_EQ(::pipe(stop), 0);
  ASSERT_EQ(::pipe(report), 0);
  ChildGuard first{::fork()};
  ASSERT_GE(first.pid, 0);
  if (first.pid == 0) {
    ::alarm(60);
    ::close(stop[1]);
    int saves = 0, failures = 0;
    pollfd done{stop[0], POLLIN, 0};
    // With no waiting time, poll gives 0 while the parent holds its end open, and 1 once that end
    // is closed. The child has to close its own copy of the write end for this to work. It checks
    // between saves, so a save is not cut short.
    for (int generation = 1; ::poll(&done, 1, 0) == 0; ++generation) {
      WriteGeneration(generation);
      ++saves;
      if (!SaveAndWrite()) ++failures;
    }
    const std::string text = std::to_string(saves) + " " + std::to_string(failures);
    ssize_t ignored = ::write(report[1], text.data(), text.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(stop[0]);
  ::close(report[1]);

  std::mt19937 random(7);
  std::uniform_int_distribution<int> pauseMicroseconds(0, 2000);
  LogCapture log;
  for (int start = 0; start < 300; ++start) {
    Reload();
    ASSERT_TRUE(log.entries().empty()) << "start " << start << ": " << log.lines()[0];
    const int generation = PlayerPrefs::GetInt("generation", -1);
    // Any whole generation will do, and there is no check that it grows: this instance also saves
    // the values it read, which may put an older generation back.
    ExpectGeneration(generation);
    PlayerPrefs::SetString("secondInstance", std::to_string(start));
    ASSERT_TRUE(SaveAndWrite()) << "start " << start;
    std::this_thread::sleep_for(std::chrono::microseconds(pauseMicroseconds(random)));
  }
  ::close(stop[1]);
  char buffer[64] = {};
  // Waits for the child's report. A child that died without one closes the pipe, which gives 0 and
  // fails here. The buffer starts as zeros and its last byte is not filled, so the text stays
  // terminated.
  ASSERT_GT(::read(report[0], buffer, sizeof buffer - 1), 0);
  ::close(report[0]);
  ::waitpid(first.pid, nullptr, 0);
  first.pid = -1;
  int saves = 0, failures = -1;
  std::istringstream(buffer) >> saves >> failures;
  EXPECT_GT(saves, 0);
  EXPECT_EQ(failures, 0) << "of " << saves << " saves";
}

// ---- permissions ----

struct ModeCase {
  const char* what;
  mode_t umask;
  unsigned existing;  // 0: no file yet
  unsigned expected;
};

class PlayerPrefsModeTest : public PlayerPrefsTest, public testing::WithParamInterface<ModeCase> {
 protected:
  // The umask belongs to the whole process, so it has to be put back for the tests that run
  // afterwards.
  void TearDown() override {
    ::umask(savedUmask_);
    PlayerPrefsTest::TearDown();
  }
  // Set while the fixture is constructed, before SetUp, so the test's folder is made under a known
  // mask. The call returns the former mask, which is what gets restored.
  mode_t savedUmask_ = ::umask(022);
};

TEST_P(PlayerPrefsModeTest, NewFilesFollowTheUmaskAndSavesKeepTheMode) {
  const ModeCase& c = GetParam();
  if (c.existing) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(SaveAndWrite());
    // Done before the case's umask is set, so that only the second save runs under it.
    fs::permissions(file_, static_cast<fs::perms>(c.existing));
  }
  ::umask(c.umask);
  PlayerPrefs::SetInt("a", 2);
  ASSERT_TRUE(SaveAndWrite());
  EXPECT_EQ(PermissionBits(file_), c.expected);
}

// A new file gets 0666 without the bits in the umask: 077 leaves 0600 and 002 leaves 0664. The
// last row tells the two rules apart, because a new file under 077 would be 0600, yet the existing
// 0640 stays.
INSTANTIATE_TEST_SUITE_P(Modes, PlayerPrefsModeTest,
                         testing::Values(ModeCase{"NewUnderUmask022", 022, 0, 0644},
                                         ModeCase{"NewUnderUmask077", 077, 0, 0600},
                                         ModeCase{"NewUnderUmask002", 002, 0, 0664},
                                         ModeCase{"PrivateStaysPrivate", 022, 0600, 0600},
                                         ModeCase{"GroupReadableStays", 077, 0640, 0640}),
                         [](const testing::TestParamInfo<ModeCase>& info) {
                           return info.param.what;
                         });

TEST_F(PlayerPrefsBadEntryTest, TheCopyKeptAsideHasTheOriginalsMode) {
  fs::create_directories(file_.parent_path());
  WriteFile(file_, ReadFile(Fixture("record_and_bad_sfx_volume.json")));
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Reload();
  // 0640 is not what a new file gets under the usual umask of 022, which would be 0644, so the
  // mode must have been carried over to both the copy and the cleaned file.
  EXPECT_EQ(PermissionBits(Aside(1)), 0640u);
  EXPECT_EQ(PermissionBits(file_), 0640u);
}

// ---- where the file lives ----

struct PathCase {
  const char* what;
  const char* option;  // --settings
  // Null means the variable is not set, and an empty text means it is set to nothing. Both are
  // tried in the table.
  const char* emberSettings;
  const char* xdgConfigHome;
  const char* home;
  const char* expected;
};

class PlayerPrefsPathTest : public testing::TestWithParam<PathCase> {
 protected:
  static constexpr const char* kNames[] = {"EMBER_SETTINGS", "XDG_CONFIG_HOME", "HOME"};
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // Keeps an unset variable apart from an empty one, so TearDown can unset it again and not
      // leave it set to nothing.
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    // The saved values stand in the order of kNames, so the index pairs each with its variable.
    for (std::size_t i = 0; i < saved_.size(); ++i) Set(kNames[i], saved_[i]);
  }
  static void Set(const char* name, std::optional<std::string> value) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  // Building a string from a null pointer is undefined, so null is turned into an empty optional
  // first.
  static std::optional<std::string> Optional(const char* value) {
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  std::vector<std::optional<std::string>> saved_;
};

TEST_P(PlayerPrefsPathTest, ResolvesInOrder) {
  const PathCase& c = GetParam();
  Set("EMBER_SETTINGS", Optional(c.emberSettings));
  Set("XDG_CONFIG_HOME", Optional(c.xdgConfigHome));
  Set("HOME", Optional(c.home));
  // An option that was not given is passed as an empty text, so the store sees no difference
  // between the two.
  EXPECT_EQ(PlayerPrefs::ResolvePath(c.option ? c.option : ""), fs::path(c.expected));
}

// The rows take away one source after another, so the next in line has to answer: option,
// EMBER_SETTINGS, XDG_CONFIG_HOME, HOME. A relative XDG_CONFIG_HOME is passed over, while a
// relative path given as the option is returned as it is. The first two name the file itself, and
// the other two a folder to which the rest of the path is added.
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
