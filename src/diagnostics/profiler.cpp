/*
 * Collects trace events in one shared state and turns them into a JSON text file on request.
 * Recording calls stamp events with the running clock's ticks, and a scope waits on a stack from
 * Begin until End moves it, with its duration, to the finished events. StartClock has to come
 * first, since recording calls return early without a clock. OutputResults ends what is open,
 * writes the list and empties the state once that has succeeded.
 */
#include "diagnostics/profiler.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "diagnostics/trace_event.h"
#include "platform/debug.h"
#include "platform/local_date_time.h"

namespace ember {
namespace {

constexpr std::size_t kReservedEvents = 1000;

struct ProfilerState {
  ProfilerState() { traces.reserve(kReservedEvents); }
  std::optional<Stopwatch> clock;
  std::vector<TraceRecord> traces;  // finished events, in the order they finished
  std::vector<Trace> stack;         // open scopes, innermost last
  Stopwatch::TickSource tickSource = &Stopwatch::SteadyTicks;
};

ProfilerState& State() {
  static ProfilerState state;
  return state;
}

// Dereferences the clock unchecked, so callers test that there is one first.
std::int64_t Now() {
  return State().clock->ElapsedTicks();
}

std::string_view InstantFormat(Profiler::Scope scope) {
  switch (scope) {
    case Profiler::Scope::Global:
      return Profiler::formatInstantGlobal;
    case Profiler::Scope::Process:
      return Profiler::formatInstantProcess;
    case Profiler::Scope::Thread:
      return Profiler::formatInstantThread;
  }
  // Reached only by a value cast from outside the three enumerators, which is treated as a thread
  // instant.
  return Profiler::formatInstantThread;
}

void RecordCounter(std::string_view name, std::string_view category,
                   std::vector<std::string> values) {
  if (!State().clock) return;
  State().traces.emplace_back(TraceArguments{Profiler::FormatCounter, std::string(name), Now(),
                                             std::string(category), std::move(values)});
}

void RecordAsync(std::string_view format, std::string_view name, std::string_view category,
                 int id) {
  if (!State().clock) return;
  State().traces.emplace_back(
      TraceAsync{format, std::string(name), Now(), id, std::string(category)});
}

// End returns without popping when there is no clock. The loop still finishes, because Begin
// pushes only with a clock and OutputResults drops the clock only after this has run.
void EndOpenScopes() {
  while (!State().stack.empty()) Profiler::End();
}

std::string TraceFileText(const std::vector<TraceRecord>& traces) {
  std::string text = "{\"traceEvents\": [\n";
  for (std::size_t i = 0; i < traces.size(); ++i) {
    // The comma goes before each event but the first, as JSON allows none after the last: events A
    // and B give the lines A and ,B.
    if (i > 0) text += ',';
    text += TraceRecordText(traces[i]);
    text += '\n';
  }
  text += "]}\n";
  return text;
}

// Writes the whole text or nothing: a failed write removes what it began.
bool WriteTextFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
  {
    std::ofstream out(path);  // text mode: '\n' becomes the platform's line end
    if (!out) {
      error = "cannot create the file";
      return false;
    }
    out << text;
    // Closing flushes what is still buffered, so the test below also catches a write that fails
    // only then, as on a full disk.
    out.close();
    if (out) return true;
  }
  error = "cannot write the file";
  // With an error code, remove reports a file-system error instead of throwing, and the caller
  // still gets the write error.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return false;
}

}  // namespace

void Profiler::StartClock() {
  if (!State().clock) State().clock = Stopwatch::StartNew(State().tickSource);
}

void Profiler::Begin(std::string_view name) {
  if (!State().clock) return;
  State().stack.push_back(Trace{formatDuration, std::string(name), Now(), 0});
}

void Profiler::End() {
  auto& stack = State().stack;
  if (stack.empty() || !State().clock) return;
  Trace scope = std::move(stack.back());
  stack.pop_back();
  // With an outer scope from tick 100 to 250 and an inner one from 120 to 200, the inner is
  // recorded first with 80, then the outer with 150.
  scope.duration = Now() - scope.start;
  State().traces.emplace_back(std::move(scope));
}

void Profiler::Instant(std::string_view name, Scope scope) {
  if (!State().clock) return;
  State().traces.emplace_back(Trace{InstantFormat(scope), std::string(name), Now(), 0});
}

void Profiler::Counter(std::string_view name, std::string_view category,
                       std::span<const std::string> stringValues) {
  RecordCounter(name, category, std::vector<std::string>(stringValues.begin(), stringValues.end()));
}

void Profiler::Counter(std::string_view name, std::string_view category,
                       std::initializer_list<std::string_view> stringValues) {
  RecordCounter(name, category, std::vector<std::string>(stringValues.begin(), stringValues.end()));
}

void Profiler::AsyncBegin(std::string_view name, std::string_view category, int id) {
  RecordAsync(formatAsyncBegin, name, category, id);
}

void Profiler::AsyncEnd(std::string_view name, std::string_view category, int id) {
  RecordAsync(formatAsyncEnd, name, category, id);
}

std::optional<std::filesystem::path> Profiler::OutputResults() {
  ProfilerState& state = State();
  // A scope left open still belongs in the trace: it ends now, as End would end it.
  EndOpenScopes();
  if (state.traces.empty()) {
    state.clock.reset();
    return std::nullopt;
  }

  const std::filesystem::path path =
      "Traces/trace" + std::to_string(LocalDateTime::Now().ToBinary()) + ".json";
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    Debug::LogError("Could not write trace file " + path.string() + ": cannot create the folder (" +
                    ec.message() + ")");
    // Events and clock are kept, so a later call can try again, but scopes that were open have
    // already been ended.
    return std::nullopt;
  }
  Debug::Log("Writing to file " + path.string());
  std::string error;
  if (!WriteTextFile(path, TraceFileText(state.traces), error)) {
    Debug::LogError("Could not write trace file " + path.string() + ": " + error);
    return std::nullopt;
  }

  state.traces.clear();
  state.stack.clear();
  state.clock.reset();
  return path;
}

// A clock already running is not remade: StartClock passes the source on when it makes the next
// one. Null selects the steady clock.
void Profiler::SetTickSource(Stopwatch::TickSource source) {
  State().tickSource = source ? source : &Stopwatch::SteadyTicks;
}

}  // namespace ember
