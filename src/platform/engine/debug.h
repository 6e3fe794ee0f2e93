#pragma once
// The debug log: every line goes to each attached sink, and to stderr from a level up (warnings
// and errors unless a command asks for everything, nothing when muted).
// Tests attach a sink and assert the game's exact lines.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ember {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Debug {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Log(std::string_view text, const Object* context = nullptr);
  static void LogWarning(std::string_view text, const Object* context = nullptr);
  static void LogError(std::string_view text, const Object* context = nullptr);

  // Returns a handle for DetachSink.
  static int AttachSink(Sink sink);
  static void DetachSink(int handle);
  // Whether lines also go to stderr at all (tests and benchmarks keep it quiet).
  static void SetEchoToStderr(bool echo);
  static bool EchoToStderr();
  // The lowest level that goes to stderr: Warning by default, so that problems always show and
  // the game's running commentary only when asked for (Info).
  static void SetEchoLevel(LogLevel lowest);
  static LogLevel EchoLevel();

 private:
  static void Write(LogLevel level, std::string_view text);
};

// Collects log lines while it lives; used by tests to assert exact lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<LogEntry>& entries() const { return entries_; }
  std::vector<std::string> lines() const;
  std::vector<std::string> lines(LogLevel level) const;
  void clear() { entries_.clear(); }

 private:
  int handle_;
  std::vector<LogEntry> entries_;
};

}  // namespace ember
