#pragma once
// A trace profiler for performance investigation: mark scopes, instants, counters and
// asynchronous begin/end pairs anywhere, and they are written as a trace-event JSON file that
// trace viewers display. Nothing in the game calls it; place calls where you need them:
//
//   Profiler::StartClock();  // or StartTrace("where/it/goes.json")
//   Profiler::Begin("Spread fire");  ...  Profiler::End();
//   Profiler::OutputResults();  // Traces/trace<number>.json in the current directory
//
// Events go to the file in chunks as they complete, so a trace of any length holds at most one
// chunk in memory. Main thread only. Times are real time from a stopwatch started with the
// trace, written as exact microseconds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/time/stopwatch.h"

namespace ember {

class Profiler {
 public:
  // Which instants: the character codes of g, p and t.
  enum class Scope : int { Global = 103, Process = 112, Thread = 116 };

  // Event templates, filled when the trace is written ({n} a value, {{ and }} one brace).
  static constexpr std::string_view formatDuration =
      R"({{"ph":"X", "pid":1, "tid":1, "ts":{0}, "name":"{1}", "dur" :  {3}  , "args":{{ "us":{2} }} }})";
  static constexpr std::string_view formatInstantGlobal =
      "{{\"ph\":\"i\", \"pid\":1, \"tid\":1, \"ts\":{0}, \"name\":\"{1}\", \"s\"\t: \"g\" }}";
  static constexpr std::string_view formatInstantProcess =
      "{{\"ph\":\"i\", \"pid\":1, \"tid\":1, \"ts\":{0}, \"name\":\"{1}\", \"s\"\t: \"p\" }}";
  static constexpr std::string_view formatInstantThread =
      "{{\"ph\":\"i\", \"pid\":1, \"tid\":1, \"ts\":{0}, \"name\":\"{1}\", \"s\"\t: \"t\" }}";
  static constexpr std::string_view FormatCounter =
      R"({{"ph":"C", "pid":1, "tid":1, "ts":{0}, "name":"{1}", "cat" :"{2}", "args": {3} }})";
  static constexpr std::string_view formatAsyncBegin =
      R"({{"ph":"b", "pid":1, "tid":1, "ts":{0}, "name":"{1}", "cat" :"{3}", "id": {2}}})";
  static constexpr std::string_view formatAsyncEnd =
      R"({{"ph":"e", "pid":1, "tid":1, "ts":{0}, "name":"{1}", "cat" :"{3}", "id": {2}}})";
  // Object snapshots have a template but nothing records them yet.
  static constexpr std::string_view formatObjectSnapshot =
      R"({{"ph":"O", "pid":1, "tid":1, "ts":{0}, "name":"{1}", "cat" :"{3}", "id": {2}, "args": {{ {4} }} }})";

  // Finished events wait in memory until there are this many, then go to the file together.
  static constexpr std::size_t kEventsPerChunk = 1000;

  // Starts the clock at 0 unless it already runs. The trace goes to Traces/trace<number>.json
  // of the current directory, made when the first chunk is written (nothing recorded, no
  // file); the number is the time it is made, in 100 ns ticks since the year 1 (UTC).
  // Events recorded without a clock are dropped.
  static void StartClock();
  // Starts the clock and a trace into `file`, which is made now, with the folders it needs,
  // replacing a file of that name: a path that cannot be written is known before anything is
  // recorded. A trace already running is output first. False when the file cannot be made
  // (see OutputResults for where the reason goes); then nothing is recorded.
  static bool StartTrace(const std::filesystem::path& file, std::string* error = nullptr);

  // Opens a scope; End closes the innermost one. Inner scopes are listed before outer ones.
  static void Begin(std::string_view name);
  // Closing with no scope open does nothing.
  static void End();
  static void Instant(std::string_view name, Scope scope);
  // `stringValues` holds name/value pairs: name, value, name, value, ...
  static void Counter(std::string_view name, std::string_view category,
                      std::span<const std::string> stringValues);
  static void Counter(std::string_view name, std::string_view category,
                      std::initializer_list<std::string_view> stringValues);
  static void AsyncBegin(std::string_view name, std::string_view category, int id);
  static void AsyncEnd(std::string_view name, std::string_view category, int id);

  // Ends the scopes still open (innermost first), writes the events not yet written and the
  // file's tail, and starts over (the clock is dropped). Returns the file written; nothing
  // when there was nothing to write, or when the file could not be made or written. A failed
  // trace is over too: its file is removed, and the reason ("path: system's reason") goes to
  // `error` when given, else to the log as an error.
  static std::optional<std::filesystem::path> OutputResults(std::string* error = nullptr);

  // Events in memory: finished ones not yet written, and the scopes still open.
  static std::size_t EventsHeld();

  // Where the clock reads its ticks: the steady clock unless a test replaces it.
  static void SetTickSource(Stopwatch::TickSource source);
};

}  // namespace ember
