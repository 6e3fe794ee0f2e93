/*
 * Checks which log lines reach stderr for each echo setting, by pointing the process's stderr
 * descriptor at a temporary file while three log calls run. Each row of the parameter table gives
 * the switch, the lowest level and the exact text expected, and one test body applies them and
 * compares. The echo settings are static and outlive a test, so the fixture puts them back after
 * each case.
 */
#include "platform/engine/debug.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace ember {
namespace {

// What the log writes to stderr while `body` runs.
template <class Body>
std::string Stderr(Body body) {
  // Anything buffered earlier must reach the real stderr before the descriptor is swapped, or it
  // would show up in the captured text.
  std::fflush(stderr);
  FILE* capture = std::tmpfile();
  // dup2 closes what the descriptor referred to, so this copy is the only way back to the real
  // stderr.
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(::fileno(capture), STDERR_FILENO);
  body();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::string text;
  // The writes moved the shared file offset to the end, so reading without a rewind would find
  // nothing.
  std::rewind(capture);
  for (int c; (c = std::fgetc(capture)) != EOF;) text += static_cast<char>(c);
  std::fclose(capture);
  return text;
}

void LogOneOfEach() {
  Debug::Log("WaitingToPlay > Playing");
  Debug::LogWarning("Could not find sound: Boom");
  Debug::LogError("Could not load scene: Generator");
}

struct EchoCase {
  const char* what;
  bool echo;
  LogLevel lowest;
  const char* expected;
};

class DebugEchoTest : public testing::TestWithParam<EchoCase> {
 protected:
  void TearDown() override {
    Debug::SetEchoLevel(LogLevel::Warning);
    Debug::SetEchoToStderr(false);  // as the test program starts
  }
};

TEST_P(DebugEchoTest, StderrGetsTheLinesFromTheLevelUp) {
  const EchoCase& c = GetParam();
  Debug::SetEchoToStderr(c.echo);
  Debug::SetEchoLevel(c.lowest);
  LogCapture log;
  EXPECT_EQ(Stderr(LogOneOfEach), c.expected);
  EXPECT_EQ(log.entries().size(), 3u);  // sinks get every line whatever stderr gets
}

INSTANTIATE_TEST_SUITE_P(Levels, DebugEchoTest,
                         testing::Values(EchoCase{"ProblemsOnly", true, LogLevel::Warning,
                                                  "warning: Could not find sound: Boom\n"
                                                  "error: Could not load scene: Generator\n"},
                                         EchoCase{"Everything", true, LogLevel::Info,
                                                  "WaitingToPlay > Playing\n"
                                                  "warning: Could not find sound: Boom\n"
                                                  "error: Could not load scene: Generator\n"},
                                         EchoCase{"ErrorsOnly", true, LogLevel::Error,
                                                  "error: Could not load scene: Generator\n"},
                                         EchoCase{"Muted", false, LogLevel::Info, ""}),
                         [](const testing::TestParamInfo<EchoCase>& info) {
                           return info.param.what;
                         });

}  // namespace
}  // namespace ember
