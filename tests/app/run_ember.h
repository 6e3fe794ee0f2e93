#pragma once
// Runs the built `ember` binary the way a player or a designer does, for the command tests.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace ember::testing_app {

struct RunResult {
  int exitCode = -1;
  std::string out;  // what the command printed on stdout (and stderr, when redirected there)
};

// `env` goes before the command ("NAME=value "); `stderrTo` is the shell redirection of stderr
// (" 2>&1" folds it into `out`, " 2>/dev/null" drops it).
inline RunResult RunEmber(const std::string& args, const std::string& env = "",
                          const std::string& stderrTo = " 2>&1") {
  std::string command =
      env + "\"" + std::string(EMBER_BINARY_DIR) + "/src/ember\" " + args + stderrTo;
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
    result.out.append(buffer.data(), n);
  int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace ember::testing_app
