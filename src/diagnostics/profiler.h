#pragma once
// A trace profiler for performance investigation: mark scopes, instants, counters and
// asynchronous begin/end pairs anywhere, then write them all as a trace-event JSON file that
// trace viewers display. Nothing in the game calls it; place calls where you need them:
//
//   Profiler::StartClock();
//   Profiler::Begin("Spread fire");  ...  Profiler::End();
//   Profiler::OutputResults();  // Traces/trace<number>.json in the current directory
//
// Main thread only. Times are real time from a stopwatch started by StartClock.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/stopwatch.h"

namespace ember {

class Profiler {
 public:
  // Which instants: the character codes of g, p and t.
  enum class Scope : int { Global = 103, Process = 112, Thread = 116 };

  // Event templates, filled when the trace is written ({n} a value, {{ and }} one brace).
  static constexpr std::string_view formatDuration =
      R"({{"ph":"X", "pid":1, "tid":1, "ts":{0}, "name":"{1}", "dur" :  {3}  , "args":{{ "ms":{2} }} }})";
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

  // Starts the clock at 0 unless it already runs. Events recorded without a clock are dropped.
  static void StartClock();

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

  // Ends the scopes still open (innermost first), writes everything to a new file and starts
  // over (the clock is dropped). Returns the file written; nothing when there was nothing to
  // write, or when writing failed (logged as an error; then the events stay recorded).
  static std::optional<std::filesystem::path> OutputResults();

  // Where the clock reads its ticks: the steady clock unless a test replaces it.
  static void SetTickSource(Stopwatch::TickSource source);
};

}  // namespace ember
