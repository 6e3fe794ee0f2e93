// The kill test of scripts/soak: a saver process stores the settings again and again, each save
// one "generation" of values, and is killed with SIGKILL at a random moment; then the file must
// hold one whole generation, never less and never a mix: the last one the saver knew written,
// or one saved after it. The saver saves every generation (its writer writes them in the
// background, the newest waiting one next) and waits for the writer at every kFlushEvery-th,
// which it then reports as written. Repeated N times, each saver a fresh process that opens the
// file the last one left.
//
//   settings_saver kill-test FOLDER [--kills N] [--seed S]   runs the test, prints the counts
//   settings_saver save FILE                                 the saver (started by kill-test)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/debug.h"
#include "platform/prefs/player_prefs.h"

namespace {

namespace fs = std::filesystem;
using ember::PlayerPrefs;

constexpr int kNumbers = 40;
// Generations saved between two waits for the writer: the file may hold any of them.
constexpr int kFlushEvery = 4;
// Large enough that a save takes a while and many kills land in the middle of one.
constexpr std::size_t kPayloadBytes = 256 * 1024;

std::string Payload(int generation) {
  return std::string(kPayloadBytes, static_cast<char>('a' + generation % 26)) +
         std::to_string(generation);
}

void StoreGeneration(int generation) {
  PlayerPrefs::SetInt("generation", generation);
  for (int i = 0; i < kNumbers; ++i)
    PlayerPrefs::SetInt("n" + std::to_string(i), generation * 1000 + i);
  PlayerPrefs::SetFloat("half", static_cast<float>(generation) + 0.5f);
  PlayerPrefs::SetString("payload", Payload(generation));
}

// What is wrong with the values in the store for `generation`; empty when they are all of it.
std::string Mismatch(int generation) {
  for (int i = 0; i < kNumbers; ++i)
    if (PlayerPrefs::GetInt("n" + std::to_string(i), -1) != generation * 1000 + i)
      return "n" + std::to_string(i) + " is not of generation " + std::to_string(generation);
  if (PlayerPrefs::GetFloat("half", -1) != static_cast<float>(generation) + 0.5f)
    return "half is not of generation " + std::to_string(generation);
  if (PlayerPrefs::GetString("payload") != Payload(generation))
    return "payload is not of generation " + std::to_string(generation);
  return {};
}

// The saver: continues from the generation in the file and reports each generation it knows
// written on stdout, one number a line, so the test knows the last one that completed.
int Save(const fs::path& file) {
  ember::Debug::SetEchoToStderr(false);
  ::alarm(60);  // never outlive a test that stopped watching
  PlayerPrefs::Open(file);
  for (int generation = PlayerPrefs::GetInt("generation", 0) + 1;; ++generation) {
    StoreGeneration(generation);
    if (!PlayerPrefs::Save()) return 1;
    if (generation % kFlushEvery != 0) continue;
    if (!PlayerPrefs::Flush()) return 1;
    std::string line = std::to_string(generation) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) return 1;
  }
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// What the saver wrote up to its first line (its first finished save), or until it stopped.
std::string FirstLine(int fd) {
  std::string text;
  char c;
  for (ssize_t n; text.find('\n') == std::string::npos && (n = ::read(fd, &c, 1)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text += c;
  }
  return text;
}

// The last whole number in the saver's output, or `none` when it finished no save.
int LastReported(const std::string& output, int none) {
  std::istringstream lines(output);
  int last = none;
  for (std::string line; std::getline(lines, line);)
    if (!lines.eof()) last = std::stoi(line);  // a line cut short by the kill has no newline
  return last;
}

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// What is wrong with the file after a kill, now that the store holds its values: empty when it
// holds the whole of `last` (the last one reported written) or of one saved after it (up to the
// next wait for the writer), or no file at all when nothing was written yet.
std::string WrongGeneration(const fs::path& file, int found, int last) {
  if (last > 0 && !fs::exists(file)) return "the file is gone";
  const bool none = found == -1 && !fs::exists(file);
  if (!none && (found < last || found > last + kFlushEvery))
    return "it holds generation " + std::to_string(found) + ", expected " + std::to_string(last) +
           " to " + std::to_string(last + kFlushEvery);
  return found > 0 ? Mismatch(found) : std::string();
}

struct Counts {
  int kills = 0;
  int old = 0;          // the file held the last generation reported written
  int fresh = 0;        // the file held one saved after it
  int duringWrite = 0;  // a temporary file of the killed save was left behind
  int failures = 0;
  int saves = 0;  // generations reported written over all savers
};

int KillTest(const fs::path& folder, int kills, unsigned seed, const char* self) {
  ember::Debug::SetEchoToStderr(false);
  fs::create_directories(folder);
  const fs::path file = folder / "settings.json";
  fs::remove(file);
  std::mt19937 random(seed);
  // One kill in ten lands anywhere in the saver's first 60 ms, its start (opening the file)
  // included; the others within 20 ms after its first finished save, among the saves.
  std::uniform_int_distribution<int> duringStart(0, 9);
  std::uniform_int_distribution<int> fromStart(0, 60000), amongSaves(0, 20000);
  Counts counts;
  int generation = 0;  // what the file holds now
  for (int round = 1; round <= kills; ++round) {
    std::set<std::string> before = Entries(folder);
    int out[2];
    if (::pipe(out) != 0) {
      std::perror("pipe");
      return 2;
    }
    pid_t pid = ::fork();
    if (pid < 0) {
      std::perror("fork");
      return 2;
    }
    if (pid == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::execl(self, self, "save", file.c_str(), static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    ::close(out[1]);
    std::string output;
    if (duringStart(random) == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(fromStart(random)));
    } else {
      output = FirstLine(out[0]);
      std::this_thread::sleep_for(std::chrono::microseconds(amongSaves(random)));
    }
    ::kill(pid, SIGKILL);
    output += ReadAll(out[0]);
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ++counts.kills;
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
      std::cerr << "kill " << round << ": the saver ended by itself (status " << status << ")\n";
      ++counts.failures;
      break;
    }
    const int last = LastReported(output, generation);
    counts.saves += last - generation;

    std::set<std::string> after = Entries(folder);
    for (const std::string& name : after)
      if (!before.count(name) && name != "settings.json") ++counts.duringWrite;

    std::string problem;
    ember::LogCapture log;
    PlayerPrefs::Open(file);
    const int found = PlayerPrefs::GetInt("generation", -1);
    for (const ember::LogEntry& entry : log.entries())
      if (entry.level != ember::LogLevel::Info && problem.empty())
        problem = "opening the file: " + entry.text;
    if (problem.empty()) problem = WrongGeneration(file, found, last);
    PlayerPrefs::Close();
    if (!problem.empty()) {
      if (problem.size() > 400) problem = problem.substr(0, 400) + " ...";  // the payload
      std::cerr << "kill " << round << ": " << problem << '\n';
      ++counts.failures;
      break;
    }
    if (found > last)
      ++counts.fresh;
    else
      ++counts.old;
    generation = std::max(found, 0);
  }
  std::cout << "kills: " << counts.kills
            << ", file held the last save known written: " << counts.old
            << ", a later one: " << counts.fresh << ", kills during a write: " << counts.duringWrite
            << ", saves: " << counts.saves << ", failures: " << counts.failures << '\n';
  return counts.failures == 0 && counts.kills == kills ? 0 : 1;
}

int Usage() {
  std::cerr << "usage: settings_saver kill-test FOLDER [--kills N] [--seed S]\n"
               "       settings_saver save FILE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  if (command == "save") return Save(argv[2]);
  if (command != "kill-test") return Usage();
  int kills = 1000;
  unsigned seed = 1;
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--kills")
      kills = std::atoi(argv[i + 1]);
    else if (option == "--seed")
      seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    else
      return Usage();
  }
  if (kills < 1 || (argc - 3) % 2 != 0) return Usage();
  return KillTest(argv[2], kills, seed, "/proc/self/exe");
}
