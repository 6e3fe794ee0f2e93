/*
 * Records events through the Profiler's static calls and checks the trace file that comes out,
 * either character by character or parsed back. The profiler's state is global, so the fixture
 * ends any trace left over and gives each test its own directory and a tick count it moves by
 * hand. A test starts with StartClock, which uses a default file name, or StartTrace, which takes
 * a path; it then records events while adding to g_ticks. OutputResults ends the trace, closing
 * open scopes, and returns the path, or nothing when no file was made.
 */
#include "platform/diagnostics/profiler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/diagnostics/trace_check.h"
#include "platform/engine/debug.h"
#include "platform/time/local_date_time.h"

namespace ember {
namespace {

namespace fs = std::filesystem;

// A tick is a tenth of a microsecond, and the file gives times in microseconds: one kMillisecond
// appears there as 1000.
constexpr std::int64_t kMillisecond = 10'000;  // ticks
// Global because the tick source is a plain function pointer, which cannot carry state of its own.
// SetUp sets it back to 0 for each test.
std::int64_t g_ticks = 0;
std::int64_t FakeTicks() {
  return g_ticks;
}

// A file that cannot be opened gives an empty string, so the comparison that follows fails instead
// of this function.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test runs in its own current directory, on a clock it moves by hand.
class ProfilerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Remembered before the move, so TearDown can go back. Once inside folder_, the profiler's
    // relative "Traces" folder lands there too.
    previous_ = fs::current_path();
    folder_ =
        fs::temp_directory_path() / ("ember_profiler_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id and test name may have left behind.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
    g_ticks = 0;
    Profiler::SetTickSource(&FakeTicks);
  }
  void TearDown() override {
    // Must come before the directory changes back, so that a file written to the relative "Traces"
    // folder is deleted along with folder_.
    Profiler::OutputResults();  // start the next test from nothing
    Profiler::SetTickSource(nullptr);
    // Leaves the folder before deleting it, so the process is not left standing in a directory
    // that no longer exists.
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  // The file's text, after recording `record` into a fresh trace.
  std::string OutputOf(const std::function<void()>& record) {
    // Does nothing when a clock is already running, so a test can start the clock earlier and move
    // time before calling this.
    Profiler::StartClock();
    record();
    auto path = Profiler::OutputResults();
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this function returns a
    // string. The empty text then fails the caller's check.
    EXPECT_TRUE(path.has_value());
    return path ? ReadFile(*path) : "";
  }
  // Builds the exact text of a whole file. Each event has its own line and the comma leads the
  // line after it, so events A and B give the opening line, "A", ",B" and the closing "]}".
  static std::string FileWith(const std::vector<std::string>& events) {
    std::string text = "{\"traceEvents\": [\n";
    for (std::size_t i = 0; i < events.size(); ++i) text += (i ? "," : "") + events[i] + "\n";
    return text + "]}\n";
  }

  fs::path previous_;
  fs::path folder_;
};

// One call or scope to record and the exact line it must produce; `what` names the case when it
// fails.
struct EventCase {
  const char* what;
  std::function<void()> record;
  const char* line;
};

TEST_F(ProfilerTest, EachKindOfEventIsWrittenInItsOwnForm) {
  const EventCase cases[] = {
      {"instant global", [] { Profiler::Instant("Tick", Profiler::Scope::Global); },
       "{\"ph\":\"i\", \"pid\":1, \"tid\":1, \"ts\":1500, \"name\":\"Tick\", \"s\"\t: \"g\" }"},
      {"instant process", [] { Profiler::Instant("Tick", Profiler::Scope::Process); },
       "{\"ph\":\"i\", \"pid\":1, \"tid\":1, \"ts\":1500, \"name\":\"Tick\", \"s\"\t: \"p\" }"},
      {"instant thread", [] { Profiler::Instant("Tick", Profiler::Scope::Thread); },
       "{\"ph\":\"i\", \"pid\":1, \"tid\":1, \"ts\":1500, \"name\":\"Tick\", \"s\"\t: \"t\" }"},
      {"counter",
       [] {
         // Names and values alternate in one flat list: fps is 60, draw is 120.
         Profiler::Counter("Frame", "Stats", {"fps", "60", "draw", "120"});
       },
       R"({"ph":"C", "pid":1, "tid":1, "ts":1500, "name":"Frame", "cat" :"Stats", "args": {"fps": "60" ,"draw": "120" } })"},
      {"empty counter", [] { Profiler::Counter("Frame", "Stats", {}); },
       R"({"ph":"C", "pid":1, "tid":1, "ts":1500, "name":"Frame", "cat" :"Stats", "args": {} })"},
      {"async begin", [] { Profiler::AsyncBegin("Load", "Scene", 7); },
       R"({"ph":"b", "pid":1, "tid":1, "ts":1500, "name":"Load", "cat" :"Scene", "id": 7})"},
      {"async end", [] { Profiler::AsyncEnd("Load", "Scene", -3); },
       R"({"ph":"e", "pid":1, "tid":1, "ts":1500, "name":"Load", "cat" :"Scene", "id": -3})"},
      {"scope",
       [] {
         Profiler::Begin("Spread fire");
         // 25,000 ticks, or 2.5 ms, written without fractions. The scope keeps its starting time,
         // 1500, and gets a duration of 2500.
         g_ticks += 25 * kMillisecond / 10;
         Profiler::End();
       },
       R"({"ph":"X", "pid":1, "tid":1, "ts":1500, "name":"Spread fire", "dur" :  2500  , "args":{ "us":2500 } })"},
  };
  for (const auto& c : cases) {
    // The clock starts at 1,000,000 ticks, so a time that was not counted from StartClock would
    // show up as 100000 microseconds too many.
    g_ticks = 100 * kMillisecond;  // any origin: times count from StartClock
    const std::string text = OutputOf([&] {
      // 15,000 ticks after the start, which is the 1500 in each expected line.
      g_ticks += 15 * kMillisecond / 10;
      c.record();
    });
    EXPECT_EQ(text, FileWith({c.line})) << c.what;
  }
}

// Phases a tick apart, after a month of running: every time is still exact to the tick, so
// phases that follow one another never overlap and inner ones never stick out of outer ones.
TEST_F(ProfilerTest, TimesStayExactAfterALongRun) {
  // 2,592,000 seconds in ticks. The LL keeps the whole product in 64 bits, as it is far beyond
  // what 32 bits hold.
  constexpr std::int64_t kMonth = 30LL * 24 * 3600 * Stopwatch::kTicksPerSecond;
  Profiler::StartTrace(folder_ / "long.json");
  // The extra tick makes the first time end in .1, so rounding to whole microseconds would be
  // noticed.
  g_ticks = kMonth + 1;
  Profiler::Instant("Late", Profiler::Scope::Thread);
  for (int frame = 0; frame < 50; ++frame) {
    Profiler::Begin("Frame");
    for (int phase = 0; phase < 3; ++phase) {
      Profiler::Begin("Phase");
      // The three phases last 1, 2 and 3 ticks, each starting on the tick where the one before it
      // ended.
      g_ticks += 1 + phase;
      Profiler::End();
    }
    // One tick more after the last phase makes the frame 1 + 2 + 3 + 1 = 7 ticks long, the 0.7
    // expected below. The next frame starts on the very tick this one ends, so scopes that only
    // touch must not count as overlapping.
    ++g_ticks;
    Profiler::End();
  }
  auto path = Profiler::OutputResults();
  ASSERT_TRUE(path.has_value());

  const trace_check::Contents trace = trace_check::Read(*path);
  ASSERT_TRUE(trace.parses);
  ASSERT_EQ(trace.others.size(), 1u);
  EXPECT_EQ(trace.others[0]["ts"], 2'592'000'000'000.1);
  // Each of the 50 frames gives four scopes: itself and its three phases.
  ASSERT_EQ(trace.scopes.size(), 50u * 4);
  EXPECT_EQ(trace_check::FirstOverlap(trace.scopes), std::nullopt);
  // The first frame as written: phases of 1, 2 and 3 ticks, one after the other.
  const std::string text = ReadFile(*path);
  for (const char* event : {
           R"("ts":2592000000000.1, "name":"Phase", "dur" :  0.1  , "args":{ "us":0.1 } })",
           R"("ts":2592000000000.2, "name":"Phase", "dur" :  0.2  , "args":{ "us":0.2 } })",
           R"("ts":2592000000000.4, "name":"Phase", "dur" :  0.3  , "args":{ "us":0.3 } })",
           R"("ts":2592000000000.1, "name":"Frame", "dur" :  0.7  , "args":{ "us":0.7 } })",
       })
    EXPECT_NE(text.find(event), std::string::npos) << event;
}

TEST_F(ProfilerTest, TheDefaultFileIsNamedAfterTheTimeItIsMadeAndItsWritingIsLogged) {
  // The file name holds the real time, which the fake ticks do not control, so the test reads the
  // clock before and after and expects the number to lie between.
  const std::int64_t before = LocalDateTime::Now().UtcTicks();
  Profiler::StartClock();
  Profiler::Instant("a", Profiler::Scope::Global);
  // Capturing starts just before the output, and the last check wants exactly one line, so ending
  // a trace may log nothing else.
  LogCapture log;
  auto path = Profiler::OutputResults();
  const std::int64_t after = LocalDateTime::Now().UtcTicks();

  ASSERT_TRUE(path.has_value());
  const std::string name = path->generic_string();
  const std::string prefix = "Traces/trace", suffix = ".json";
  // Stops here if the name is too short, since the subtractions below would wrap around and substr
  // would throw. It also means at least one digit position is left for the number.
  ASSERT_GT(name.size(), prefix.size() + suffix.size()) << name;
  ASSERT_EQ(name.substr(0, prefix.size()), prefix);
  ASSERT_EQ(name.substr(name.size() - suffix.size()), suffix);
  const std::string number =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  // Plain digits, no sign: the ticks since the year 1.
  ASSERT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << name;
  const std::int64_t utcTicks = std::stoll(number);
  EXPECT_GE(utcTicks, before);
  EXPECT_LE(utcTicks, after);
  // The returned path is relative to the directory the test runs in, so it is joined to folder_
  // here.
  EXPECT_TRUE(fs::is_regular_file(folder_ / *path));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Writing to file " + name});
}

TEST_F(ProfilerTest, EventsFollowOneAnotherWithLeadingCommas) {
  const std::string text = OutputOf([] {
    Profiler::Instant("a", Profiler::Scope::Global);
    g_ticks += kMillisecond;
    Profiler::AsyncBegin("b", "c", 1);
    Profiler::AsyncEnd("b", "c", 1);
  });
  EXPECT_EQ(
      text,
      FileWith({"{\"ph\":\"i\", \"pid\":1, \"tid\":1, \"ts\":0, \"name\":\"a\", \"s\"\t: "
                "\"g\" }",
                R"({"ph":"b", "pid":1, "tid":1, "ts":1000, "name":"b", "cat" :"c", "id": 1})",
                R"({"ph":"e", "pid":1, "tid":1, "ts":1000, "name":"b", "cat" :"c", "id": 1})"}));
  EXPECT_EQ(nlohmann::json::parse(text)["traceEvents"].size(), 3u);
}

// Reads back (name, ts, dur) of every complete event, in file order.
std::vector<std::tuple<std::string, double, double>> Scopes(const std::string& text) {
  std::vector<std::tuple<std::string, double, double>> scopes;
  // Kept in a variable: looping straight over parse(text)["traceEvents"] would, before C++23, walk
  // through a document that is already destroyed.
  const nlohmann::json file = nlohmann::json::parse(text);
  for (const auto& event : file["traceEvents"])
    if (event["ph"] == "X")
      scopes.emplace_back(event["name"], event["ts"].get<double>(), event["dur"].get<double>());
  return scopes;
}

// A scope is written when it ends, so the file has the innermost first. Spread runs from 3 to 6
// ms, Fire from 1 to 6 and Frame from 0 to 10, which gives the starts and durations expected
// below.
TEST_F(ProfilerTest, InnerScopesEndBeforeOuterOnes) {
  const std::string text = OutputOf([] {
    Profiler::Begin("Frame");
    g_ticks += kMillisecond;
    Profiler::Begin("Fire");
    g_ticks += 2 * kMillisecond;
    Profiler::Begin("Spread");
    g_ticks += 3 * kMillisecond;
    Profiler::End();
    Profiler::End();
    g_ticks += 4 * kMillisecond;
    Profiler::End();
    Profiler::End();  // nothing open: ignored
  });
  using S = std::tuple<std::string, double, double>;
  EXPECT_EQ(Scopes(text),
            (std::vector<S>{{"Spread", 3000, 3000}, {"Fire", 1000, 5000}, {"Frame", 0, 10000}}));
}

TEST_F(ProfilerTest, ScopesStillOpenAreEndedInnermostFirst) {
  const std::string text = OutputOf([] {
    Profiler::Begin("Outer");
    g_ticks += kMillisecond;
    Profiler::Begin("Inner");
    g_ticks += kMillisecond;
  });
  using S = std::tuple<std::string, double, double>;
  // OutputResults ends both scopes at 2 ms. Inner began at 1 ms and so lasts 1000 microseconds,
  // and Outer lasts 2000.
  EXPECT_EQ(Scopes(text), (std::vector<S>{{"Inner", 1000, 1000}, {"Outer", 0, 2000}}));
}

TEST_F(ProfilerTest, TextThatWouldBreakTheJsonIsEscaped) {
  // A quote, a backslash, a line break, letters of two bytes each, a control character, and a byte
  // (0xFF) that cannot occur in UTF-8.
  const std::string awkward = "say \"hej\" \\ to\nåäö\x01\xFF";
  const std::string text = OutputOf([&] {
    Profiler::Begin(awkward);
    Profiler::End();
    Profiler::Instant(awkward, Profiler::Scope::Process);
    // Two pairs, so names as well as values need escaping: the awkward text maps to itself, and a
    // quote maps to a backslash.
    const std::vector<std::string> values = {awkward, awkward, "\"", "\\"};
    Profiler::Counter(awkward, awkward, values);
    Profiler::AsyncBegin(awkward, awkward, 2);
  });
  // Checked before parsing, so broken JSON fails with the text shown instead of an exception from
  // parse.
  ASSERT_TRUE(nlohmann::json::accept(text)) << text;
  // All of it survives except the invalid byte, which becomes U+FFFD, the replacement character,
  // here as its three UTF-8 bytes.
  const std::string decoded = "say \"hej\" \\ to\nåäö\x01\xEF\xBF\xBD";
  auto events = nlohmann::json::parse(text)["traceEvents"];
  // In file order: the scope, the instant, the counter and the async begin. The indexes below rely
  // on that.
  ASSERT_EQ(events.size(), 4u);
  for (const auto& event : events) EXPECT_EQ(event["name"], decoded);
  EXPECT_EQ(events[2]["cat"], decoded);
  EXPECT_EQ(events[2]["args"][decoded], decoded);
  EXPECT_EQ(events[2]["args"]["\""], "\\");
  EXPECT_EQ(events[3]["cat"], decoded);
}

TEST_F(ProfilerTest, NothingRecordedWritesNoFileAndDropsTheClock) {
  g_ticks = 50 * kMillisecond;
  Profiler::StartClock();
  // If the clock outlived the empty output, the event recorded later would be at 7000 instead of
  // 0, because StartClock leaves a running clock alone.
  g_ticks += 7 * kMillisecond;
  LogCapture log;
  EXPECT_FALSE(Profiler::OutputResults().has_value());
  EXPECT_FALSE(fs::exists("Traces"));
  EXPECT_TRUE(log.entries().empty());

  // The clock was dropped: a new one starts from 0.
  const std::string text = OutputOf([] { Profiler::Instant("a", Profiler::Scope::Global); });
  EXPECT_NE(text.find("\"ts\":0,"), std::string::npos) << text;
}

TEST_F(ProfilerTest, OutputStartsOver) {
  OutputOf([] { Profiler::Instant("first", Profiler::Scope::Global); });
  g_ticks += 5 * kMillisecond;
  Profiler::StartClock();
  Profiler::StartClock();  // already running: not restarted
  // OutputOf calls StartClock a third time, also without effect, so "second" is at 1000. A restart
  // would give 0, and the first trace's clock would give 6000.
  g_ticks += kMillisecond;
  const std::string text = OutputOf([] { Profiler::Instant("second", Profiler::Scope::Global); });
  auto events = nlohmann::json::parse(text)["traceEvents"];
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "second");
  EXPECT_EQ(events[0]["ts"], 1000);
}

TEST_F(ProfilerTest, AFailedTraceSaysWhereAndWhyAndTheNextOneStartsOver) {
  // With a plain file holding the name, the profiler cannot make its Traces folder.
  std::ofstream("Traces") << "a file where the folder should be";
  Profiler::StartClock();
  Profiler::Instant("lost", Profiler::Scope::Global);
  // Moves time on, so a clock that survived the failure would give "later" a time of 1000 instead
  // of 0.
  g_ticks += kMillisecond;
  {
    LogCapture log;
    EXPECT_FALSE(Profiler::OutputResults().has_value());
    const std::vector<std::string> errors = log.lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    const std::string& line = errors[0];
    // The middle of the line holds the time-based number, so only its beginning and end are
    // compared. rfind with position 0 finds the text only at the very start.
    EXPECT_EQ(line.rfind("Could not write trace file Traces/trace", 0), 0u) << line;
    const std::string reason = ".json: cannot make the folder Traces: Not a directory";
    ASSERT_GE(line.size(), reason.size());
    EXPECT_EQ(line.substr(line.size() - reason.size()), reason) << line;
  }
  // The failed trace is over: nothing is recorded until a clock starts again, from 0.
  Profiler::Instant("dropped", Profiler::Scope::Global);
  EXPECT_EQ(Profiler::EventsHeld(), 0u);
  // The blocking file goes, so the next trace can make the folder.
  fs::remove("Traces");
  const std::string text = OutputOf([] { Profiler::Instant("later", Profiler::Scope::Global); });
  auto events = nlohmann::json::parse(text)["traceEvents"];
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "later");
  EXPECT_EQ(events[0]["ts"], 0);
}

struct UnwritableCase {
  const char* what;
  fs::path file;       // under the test's folder
  std::string reason;  // after "<path>: "
  bool needsNonRoot;   // permissions do not stop root
};

TEST_F(ProfilerTest, AFileThatCannotBeMadeIsKnownAtTheStartWithItsPathAndReason) {
  std::ofstream("plain") << "a file, not a folder";
  fs::create_directories("folder");
  fs::create_directories("locked");
  // Without write permission the folder can be listed and entered, but no file can be made in it.
  fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec);
  const UnwritableCase cases[] = {
      {"folder is a file", "plain/trace.json",
       "cannot make the folder " + (folder_ / "plain").string() + ": Not a directory", false},
      {"file is a folder", "folder", "Is a directory", false},
      {"folder not writable", "locked/trace.json", "Permission denied", true},
  };
  for (const auto& c : cases) {
    if (c.needsNonRoot && ::geteuid() == 0) continue;
    const fs::path file = folder_ / c.file;
    std::string error;
    LogCapture log;
    EXPECT_FALSE(Profiler::StartTrace(file, &error)) << c.what;
    // The reason comes back as the full path, a colon and the system's text, and the log stays
    // empty because the caller got it.
    EXPECT_EQ(error, file.string() + ": " + c.reason) << c.what;
    EXPECT_TRUE(log.entries().empty()) << c.what << ": the caller has the reason";
    // Nothing is recorded into a trace that has no file.
    Profiler::Begin("a");
    Profiler::End();
    EXPECT_EQ(Profiler::EventsHeld(), 0u) << c.what;
    EXPECT_FALSE(Profiler::OutputResults().has_value()) << c.what;

    // Without a place for the reason, it is logged.
    EXPECT_FALSE(Profiler::StartTrace(file)) << c.what;
    EXPECT_EQ(log.lines(LogLevel::Error),
              std::vector<std::string>{"Could not write trace file " + error})
        << c.what;
  }
  fs::permissions("locked", fs::perms::owner_all);
}

TEST_F(ProfilerTest, ATraceGoesWhereAskedIntoFoldersMadeForIt) {
  const fs::path file = folder_ / "runs" / "today" / "trace.json";
  fs::create_directories(file.parent_path());
  // Longer-lived text on purpose: if the old content were kept, the file would not parse
  // afterwards.
  std::ofstream(file) << "an older trace, replaced";
  ASSERT_TRUE(Profiler::StartTrace(file));
  Profiler::Instant("a", Profiler::Scope::Global);
  EXPECT_EQ(Profiler::OutputResults(), file);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(file))["traceEvents"].size(), 1u);
  EXPECT_FALSE(fs::exists("Traces"));

  const fs::path nested = folder_ / "a" / "b" / "c" / "trace.json";
  ASSERT_TRUE(Profiler::StartTrace(nested));
  // A trace asked for by name is made even with nothing in it, and parses.
  EXPECT_EQ(Profiler::OutputResults(), nested);
  // Just the opening and closing lines. A trace begun with StartClock behaves differently: with no
  // events it makes no file.
  EXPECT_EQ(ReadFile(nested), FileWith({}));
}

// A run far longer than one chunk: memory holds one chunk at most, the file fills as the run
// goes, and in the end it parses with every event in it.
TEST_F(ProfilerTest, ALongTraceIsWrittenAsItGoesWithMemoryBounded) {
  constexpr int kFrames = 50'000;
  const fs::path file = folder_ / "run.json";
  ASSERT_TRUE(Profiler::StartTrace(file));
  // Stays open through the whole run, so it has to be kept in memory while finished events go out
  // to the file.
  Profiler::Begin("Run");
  std::size_t mostHeld = 0;
  std::uintmax_t sizeEarly = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    Profiler::Begin("Frame");
    Profiler::Begin("Update");
    g_ticks += 3;
    Profiler::End();
    Profiler::Begin("FixedStep");
    g_ticks += 2;
    Profiler::End();
    // A frame takes 3 + 2 + 1 = 6 ticks, so the run ends at 300,000.
    ++g_ticks;
    Profiler::End();
    if (frame % 100 == 0) Profiler::Counter("Frame", "Stats", {"frame", std::to_string(frame)});
    mostHeld = std::max(mostHeld, Profiler::EventsHeld());
    // Measured a quarter of the way in and again before OutputResults: the file must already hold
    // something, and then grow, while the trace is still open.
    if (frame == kFrames / 4) sizeEarly = fs::file_size(file);
  }
  EXPECT_LE(mostHeld, Profiler::kEventsPerChunk + 1);  // a chunk and the open "Run"
  EXPECT_GT(sizeEarly, 0u);
  EXPECT_GT(fs::file_size(file), sizeEarly);
  ASSERT_EQ(Profiler::OutputResults(), file);
  EXPECT_EQ(Profiler::EventsHeld(), 0u);

  const trace_check::Contents trace = trace_check::Read(file);
  EXPECT_TRUE(trace.parses);
  // 150,000 scopes from the frames, 500 counters (frames 0, 100 and so on up to 49,900) and the
  // one "Run".
  EXPECT_EQ(trace.events, kFrames * 3u + kFrames / 100 + 1);
  ASSERT_EQ(trace.scopes.size(), kFrames * 3u + 1);
  EXPECT_EQ(trace_check::FirstOverlap(trace.scopes), std::nullopt);
  // Left open, the run ends with the trace, last, and holds every frame.
  EXPECT_EQ(trace.scopes.back().name, "Run");
  EXPECT_EQ(trace.scopes.back().start, 0);
  // trace_check gives times back in ticks, so they can be compared with g_ticks directly.
  EXPECT_EQ(trace.scopes.back().end, g_ticks);
  ASSERT_EQ(trace.others.size(), kFrames / 100u);
  for (std::size_t i = 0; i < trace.others.size(); ++i)
    EXPECT_EQ(trace.others[i]["args"]["frame"], std::to_string(i * 100));
}

// A device that takes nothing (a full disk): the trace fails partway, memory stays bounded all
// the same, and the end says why.
TEST_F(ProfilerTest, AWriteThatFailsPartwayIsReportedAtTheEnd) {
  // On Linux this device opens normally but fails every write with "No space left on device", so
  // the trace starts well and breaks only when a chunk is written.
  const fs::path full = "/dev/full";
  if (!fs::exists(full)) GTEST_SKIP() << "no " << full << " here";
  ASSERT_TRUE(Profiler::StartTrace(full));
  std::size_t mostHeld = 0;
  // Five chunks' worth, so the failed write is met long before the end. Keeping the events that
  // could not be written would push the count past one chunk.
  for (std::size_t i = 0; i < 5 * Profiler::kEventsPerChunk; ++i) {
    Profiler::Instant("a", Profiler::Scope::Global);
    mostHeld = std::max(mostHeld, Profiler::EventsHeld());
  }
  // No extra one as in the long run above, since no scope is left open here.
  EXPECT_LE(mostHeld, Profiler::kEventsPerChunk);
  std::string error;
  EXPECT_FALSE(Profiler::OutputResults(&error).has_value());
  EXPECT_EQ(error, "/dev/full: No space left on device");
  EXPECT_TRUE(fs::exists(full)) << "a device is no file to remove";
}

TEST_F(ProfilerTest, MisuseRecordsNothingBroken) {
  // Without a clock nothing is recorded.
  Profiler::Begin("no clock");
  Profiler::Instant("no clock", Profiler::Scope::Global);
  Profiler::End();
  // The calls above left no trace to end. OutputOf starts a clock of its own afterwards.
  EXPECT_FALSE(Profiler::OutputResults().has_value());

  // A counter's unpaired last name has no value and is left out.
  const std::string text = OutputOf([] { Profiler::Counter("c", "k", {"fps", "60", "draw"}); });
  EXPECT_NE(text.find(R"("args": {"fps": "60" } })"), std::string::npos) << text;
}

}  // namespace
}  // namespace ember
