/*
 * Checks the trace files the profiler writes: the exact text of its events, the file's name and
 * log line, JSON escaping, and when events and clock are kept or dropped. A test moves g_ticks,
 * which FakeTicks hands to the profiler, records through static calls, then reads the written file
 * back as raw text or parsed JSON. OutputOf bundles that path. The profiler's state is static and
 * outlives a test, so the fixture has to empty it and put the tick source and current directory
 * back.
 */
#include "diagnostics/profiler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/local_date_time.h"

namespace ember {
namespace {

namespace fs = std::filesystem;

// The trace counts one unit per ten ticks, so a millisecond shows up as 1000 in "ts" and "dur".
constexpr std::int64_t kMillisecond = 10'000;  // ticks
std::int64_t g_ticks = 0;
std::int64_t FakeTicks() {
  return g_ticks;
}

// Binary mode keeps the bytes as written, which the exact comparisons need. A file that cannot be
// opened gives an empty string.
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
    previous_ = fs::current_path();
    // Process id and test name together keep test processes running side by side out of each
    // other's folders.
    folder_ =
        fs::temp_directory_path() / ("ember_profiler_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
    g_ticks = 0;
    Profiler::SetTickSource(&FakeTicks);
  }
  void TearDown() override {
    // Has to run while the test's folder is still current: leftover events are written to a
    // relative path and so are deleted with the folder.
    Profiler::OutputResults();  // start the next test from nothing
    Profiler::SetTickSource(nullptr);
    // Leave the folder before deleting it, or the next SetUp would ask for a current directory
    // that no longer exists.
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  // The file's text, after recording `record` into a fresh trace.
  std::string OutputOf(const std::function<void()>& record) {
    // Does nothing if a clock is already running; times then count from that earlier start.
    Profiler::StartClock();
    record();
    auto path = Profiler::OutputResults();
    // Not an ASSERT, which needs a void function; a failed write is reported here and yields empty
    // text.
    EXPECT_TRUE(path.has_value());
    return path ? ReadFile(*path) : "";
  }
  static std::string FileWith(const std::vector<std::string>& events) {
    std::string text = "{\"traceEvents\": [\n";
    // The comma goes in front of each event but the first, so the last one has no trailing comma
    // to break the JSON.
    for (std::size_t i = 0; i < events.size(); ++i) text += (i ? "," : "") + events[i] + "\n";
    return text + "]}\n";
  }

  fs::path previous_;
  fs::path folder_;
};

struct EventCase {
  const char* what;
  std::function<void()> record;
  // The expected event, byte for byte, without the separating comma or the newline that FileWith
  // adds.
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
         // 25 * 10,000 / 10 = 25,000 ticks, or 2.5 ms, hence the expected "dur" of 2500. The
         // multiplication comes first, so nothing is lost to integer division.
         g_ticks += 25 * kMillisecond / 10;
         Profiler::End();
       },
       R"({"ph":"X", "pid":1, "tid":1, "ts":1500, "name":"Spread fire", "dur" :  2500  , "args":{ "ms":2500 } })"},
  };
  for (const auto& c : cases) {
    g_ticks = 100 * kMillisecond;  // any origin: times count from StartClock
    const std::string text = OutputOf([&] {
      // 1.5 ms after the clock started, 15,000 ticks, which gives the "ts" of 1500 in the table.
      g_ticks += 15 * kMillisecond / 10;
      c.record();
    });
    EXPECT_EQ(text, FileWith({c.line})) << c.what;
  }
}

TEST_F(ProfilerTest, TimesFromTenSecondsOnAreWrittenWithAnExponent) {
  const std::string text = OutputOf([] {
    // The clock started at 0, so this is 100,000,000 ticks or 10,000,000 trace units, the first
    // value with eight digits.
    g_ticks = 10'000 * kMillisecond;
    Profiler::Instant("Late", Profiler::Scope::Thread);
  });
  EXPECT_NE(text.find("\"ts\":1E+07,"), std::string::npos) << text;
}

TEST_F(ProfilerTest, TheFileIsNamedAfterTheLocalTimeAndItsWritingIsLogged) {
  // Real time, not g_ticks: the file name comes from the local clock, so two readings around the
  // write bracket it.
  const std::int64_t before = LocalDateTime::Now().UtcTicks();
  Profiler::StartClock();
  Profiler::Instant("a", Profiler::Scope::Global);
  LogCapture log;
  auto path = Profiler::OutputResults();
  const std::int64_t after = LocalDateTime::Now().UtcTicks();

  ASSERT_TRUE(path.has_value());
  const std::string name = path->generic_string();
  const std::string prefix = "Traces/trace-", suffix = ".json";
  // The length is settled first so that the substr calls below stay within the name.
  ASSERT_EQ(name.size(), prefix.size() + 19 + suffix.size()) << name;
  ASSERT_EQ(name.substr(0, prefix.size()), prefix);
  ASSERT_EQ(name.substr(name.size() - suffix.size()), suffix);
  const std::string number = name.substr(prefix.size() - 1, 20);  // the sign and 19 digits
  ASSERT_EQ(number.find_first_not_of("0123456789", 1), std::string::npos) << name;
  // The hyphen before the digits is read as a minus sign. Clearing bit 63 of the negative number
  // leaves the UTC ticks: -9223372036854775808 + t becomes t.
  const std::int64_t utcTicks = std::stoll(number) & ~(std::int64_t{1} << 63);
  EXPECT_GE(utcTicks, before);
  EXPECT_LE(utcTicks, after);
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
  const nlohmann::json file = nlohmann::json::parse(text);
  // Only "X" events have a "dur", so the kind is tested before it is read; looking up a missing
  // key in const JSON is undefined.
  for (const auto& event : file["traceEvents"])
    if (event["ph"] == "X")
      scopes.emplace_back(event["name"], event["ts"].get<double>(), event["dur"].get<double>());
  return scopes;
}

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
  // A scope is written when it ends, so the file runs from inner to outer. Spread starts at 1 + 2
  // = 3 ms and lasts 3; Fire runs from 1 to 6 ms, Frame from 0 to 10.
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
  // Output closes both at the present tick, 2 ms: Inner has run since 1 ms, Outer since 0.
  EXPECT_EQ(Scopes(text), (std::vector<S>{{"Inner", 1000, 1000}, {"Outer", 0, 2000}}));
}

TEST_F(ProfilerTest, TextThatWouldBreakTheJsonIsEscaped) {
  // Holds quotes, a backslash, a newline, valid multi-byte letters, a control character and \xFF,
  // a byte that is never valid in UTF-8.
  const std::string awkward = "say \"hej\" \\ to\nåäö\x01\xFF";
  const std::string text = OutputOf([&] {
    Profiler::Begin(awkward);
    Profiler::End();
    Profiler::Instant(awkward, Profiler::Scope::Process);
    // Names and values alternate, so this is two pairs, the second with a quote as its name and a
    // backslash as its value.
    const std::vector<std::string> values = {awkward, awkward, "\"", "\\"};
    Profiler::Counter(awkward, awkward, values);
    Profiler::AsyncBegin(awkward, awkward, 2);
  });
  ASSERT_TRUE(nlohmann::json::accept(text)) << text;
  // The invalid byte comes back as U+FFFD, the three bytes EF BF BD; the rest survives unchanged.
  const std::string decoded = "say \"hej\" \\ to\nåäö\x01\xEF\xBF\xBD";
  auto events = nlohmann::json::parse(text)["traceEvents"];
  // Begin and End together make one event, which puts the counter at index 2 and the async begin
  // at 3.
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
  g_ticks += 7 * kMillisecond;
  LogCapture log;
  EXPECT_FALSE(Profiler::OutputResults().has_value());
  EXPECT_FALSE(fs::exists("Traces"));
  EXPECT_TRUE(log.entries().empty());

  // The clock was dropped: a new one starts from 0.
  const std::string text = OutputOf([] { Profiler::Instant("a", Profiler::Scope::Global); });
  // A clock still running from 50 ms would give 7000 here, as the ticks now stand at 57 ms.
  EXPECT_NE(text.find("\"ts\":0,"), std::string::npos) << text;
}

TEST_F(ProfilerTest, OutputStartsOver) {
  OutputOf([] { Profiler::Instant("first", Profiler::Scope::Global); });
  g_ticks += 5 * kMillisecond;
  Profiler::StartClock();
  Profiler::StartClock();  // already running: not restarted
  g_ticks += kMillisecond;
  // OutputOf calls StartClock once more, 1 ms after the clock started. A restart would give a "ts"
  // of 0 instead of 1000.
  const std::string text = OutputOf([] { Profiler::Instant("second", Profiler::Scope::Global); });
  auto events = nlohmann::json::parse(text)["traceEvents"];
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "second");
  EXPECT_EQ(events[0]["ts"], 1000);
}

TEST_F(ProfilerTest, AFailedWriteKeepsTheEventsAndTheClock) {
  // A plain file of this name keeps the folder from being created, so the write must fail. The
  // temporary stream closes it at the end of the statement.
  std::ofstream("Traces") << "a file where the folder should be";
  Profiler::StartClock();
  Profiler::Instant("kept", Profiler::Scope::Global);
  g_ticks += kMillisecond;
  {
    LogCapture log;
    EXPECT_FALSE(Profiler::OutputResults().has_value());
    ASSERT_EQ(log.lines(LogLevel::Error).size(), 1u);
    // rfind from position 0 tests for a prefix; the rest of the name depends on the time.
    EXPECT_EQ(log.lines(LogLevel::Error)[0].rfind("Could not write trace file Traces/trace", 0),
              0u);
  }
  fs::remove("Traces");
  Profiler::Instant("later", Profiler::Scope::Global);
  auto path = Profiler::OutputResults();
  ASSERT_TRUE(path.has_value());
  auto events = nlohmann::json::parse(ReadFile(*path))["traceEvents"];
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["name"], "kept");
  EXPECT_EQ(events[1]["name"], "later");
  // 1 ms after the original start, so the failed write did not reset the clock.
  EXPECT_EQ(events[1]["ts"], 1000);
}

TEST_F(ProfilerTest, MisuseRecordsNothingBroken) {
  // Without a clock nothing is recorded.
  Profiler::Begin("no clock");
  Profiler::Instant("no clock", Profiler::Scope::Global);
  Profiler::End();
  // No file here means that neither the scope nor the instant was recorded.
  EXPECT_FALSE(Profiler::OutputResults().has_value());

  // A counter's unpaired last name has no value and is left out.
  const std::string text = OutputOf([] { Profiler::Counter("c", "k", {"fps", "60", "draw"}); });
  EXPECT_NE(text.find(R"("args": {"fps": "60" } })"), std::string::npos) << text;
}

}  // namespace
}  // namespace ember
