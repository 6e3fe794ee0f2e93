#include "platform/diagnostics/profiler.h"

#include <memory>
#include <vector>

#include "platform/diagnostics/trace_event.h"
#include "platform/diagnostics/trace_file.h"
#include "platform/engine/debug.h"
#include "platform/time/local_date_time.h"

namespace ember {
namespace {

// Default file names tried before giving up, should names of the same instant exist.
constexpr int kNameAttempts = 100;

struct ProfilerState {
  ProfilerState() { traces.reserve(Profiler::kEventsPerChunk); }
  std::optional<Stopwatch> clock;
  std::vector<TraceRecord> traces;  // finished and not yet written, in the order they finished
  std::vector<Trace> stack;         // open scopes, innermost last
  std::unique_ptr<TraceFile> file;  // none until the first chunk, for the default name
  std::string failure;              // "path: reason" once the file failed
  bool anything = false;            // whether any event was recorded since the start
  Stopwatch::TickSource tickSource = &Stopwatch::SteadyTicks;
};

ProfilerState& State() {
  static ProfilerState state;
  return state;
}

std::int64_t Now() {
  return State().clock->ElapsedTicks();
}

void Reset() {
  ProfilerState& state = State();
  state.clock.reset();
  state.traces.clear();
  state.stack.clear();
  state.file.reset();
  state.failure.clear();
  state.anything = false;
}

void Report(const std::string& failure, std::string* error) {
  if (error)
    *error = failure;
  else
    Debug::LogError("Could not write trace file " + failure);
}

std::string Failure(const TraceFile& file) {
  return file.path().string() + ": " + file.reason();
}

// Keeps the file just made, or why it could not be made.
bool Keep(std::unique_ptr<TraceFile> file) {
  ProfilerState& state = State();
  if (!file->ok()) {
    state.failure = Failure(*file);
    return false;
  }
  Debug::Log("Writing to file " + file->path().string());
  state.file = std::move(file);
  return true;
}

// Traces/trace<number>.json, the number the time now; the next number while one exists.
bool MakeDefaultFile() {
  std::int64_t number = LocalDateTime::Now().UtcTicks();
  for (int attempt = 1;; ++attempt, ++number) {
    auto file = std::make_unique<TraceFile>(
        std::filesystem::path("Traces/trace" + std::to_string(number) + ".json"), false);
    if (file->ok() || !file->existed() || attempt == kNameAttempts) return Keep(std::move(file));
  }
}

// Writes the finished events out and forgets them; once the file failed they are only
// forgotten, so that memory stays bounded all the same.
void WriteChunk() {
  ProfilerState& state = State();
  if (state.traces.empty()) return;
  if (!state.file && state.failure.empty()) MakeDefaultFile();
  if (state.file) {
    state.file->Append(state.traces);
    if (!state.file->ok()) {
      state.failure = Failure(*state.file);
      state.file.reset();
    }
  }
  state.traces.clear();
}

void Record(TraceRecord record) {
  ProfilerState& state = State();
  state.traces.push_back(std::move(record));
  state.anything = true;
  if (state.traces.size() >= Profiler::kEventsPerChunk) WriteChunk();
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
  return Profiler::formatInstantThread;
}

void RecordCounter(std::string_view name, std::string_view category,
                   std::vector<std::string> values) {
  if (!State().clock) return;
  Record(TraceArguments{Profiler::FormatCounter, std::string(name), Now(), std::string(category),
                        std::move(values)});
}

void RecordAsync(std::string_view format, std::string_view name, std::string_view category,
                 int id) {
  if (!State().clock) return;
  Record(TraceAsync{format, std::string(name), Now(), id, std::string(category)});
}

void EndOpenScopes() {
  while (!State().stack.empty()) Profiler::End();
}

}  // namespace

void Profiler::StartClock() {
  if (!State().clock) State().clock = Stopwatch::StartNew(State().tickSource);
}

bool Profiler::StartTrace(const std::filesystem::path& file, std::string* error) {
  if (State().clock) OutputResults();
  Reset();
  if (!Keep(std::make_unique<TraceFile>(file, true))) {
    Report(State().failure, error);
    Reset();
    return false;
  }
  StartClock();
  return true;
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
  scope.duration = Now() - scope.start;
  Record(std::move(scope));
}

void Profiler::Instant(std::string_view name, Scope scope) {
  if (!State().clock) return;
  Record(Trace{InstantFormat(scope), std::string(name), Now(), 0});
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

std::optional<std::filesystem::path> Profiler::OutputResults(std::string* error) {
  ProfilerState& state = State();
  // A scope left open still belongs in the trace: it ends now, as End would end it.
  EndOpenScopes();
  // Nothing recorded makes no file; a file asked for by name is already made and is finished
  // as an empty trace.
  if (!state.anything && !state.file) {
    Reset();
    return std::nullopt;
  }
  WriteChunk();
  if (state.file && !state.file->Finish()) state.failure = Failure(*state.file);
  if (!state.failure.empty()) {
    Report(state.failure, error);
    Reset();
    return std::nullopt;
  }
  std::filesystem::path path = state.file->path();
  Reset();
  return path;
}

std::size_t Profiler::EventsHeld() {
  return State().traces.size() + State().stack.size();
}

void Profiler::SetTickSource(Stopwatch::TickSource source) {
  State().tickSource = source ? source : &Stopwatch::SteadyTicks;
}

}  // namespace ember
