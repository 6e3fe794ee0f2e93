#pragma once
// The events a trace records. Each keeps its template and raw values; the text form (one
// trace-event JSON object) is only made when the trace is written, so recording stays cheap.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ember {

// A scope (begin to end) or an instant.
struct Trace {
  std::string_view format;
  std::string name;
  std::int64_t start = 0;     // stopwatch ticks
  std::int64_t duration = 0;  // 0 until the scope ends

  std::string startMS() const;
  std::string durationMS() const;
  std::string Text() const;
};

// A counter: `args` holds name/value pairs (name, value, name, value, ...).
struct TraceArguments {
  std::string_view format;
  std::string name;
  std::int64_t start = 0;
  std::string category;
  std::vector<std::string> args;

  std::string startMS() const;
  // {"fps": "60" ,"draw": "120" }
  std::string ArgumentsObject() const;
  std::string Text() const;
};

// One end of an asynchronous operation, paired with the other end by `id`.
struct TraceAsync {
  std::string_view format;
  std::string name;
  std::int64_t start = 0;
  std::int32_t id = 0;
  std::string category;

  std::string startMS() const;
  std::string Text() const;
};

using TraceRecord = std::variant<Trace, TraceArguments, TraceAsync>;

std::string TraceRecordText(const TraceRecord& record);

}  // namespace ember
