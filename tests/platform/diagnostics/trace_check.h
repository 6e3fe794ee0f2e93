#pragma once
// Reads a trace file back the way the profiler writes it, one event to a line, without holding
// the whole document in memory (a round's trace is tens of megabytes), and finds complete
// events that overlap without one holding the other.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ember::trace_check {

// A complete event in stopwatch ticks (100 ns): the file's microseconds carry one decimal.
struct Scope {
  std::string name;
  std::int64_t start = 0;
  std::int64_t end = 0;
};

struct Contents {
  bool parses = false;  // the whole file is one JSON document
  std::size_t events = 0;
  std::vector<Scope> scopes;
  std::vector<nlohmann::json> others;  // every event that is not a complete one
};

inline std::int64_t Ticks(const nlohmann::json& microseconds) {
  return std::llround(microseconds.get<double>() * 10);
}

inline Contents Read(const std::filesystem::path& file) {
  Contents contents;
  {
    std::ifstream in(file, std::ios::binary);
    contents.parses = nlohmann::json::accept(in);
  }
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("{\"traceEvents\"", 0) == 0 || line == "]}") continue;
    const bool later = !line.empty() && line.front() == ',';
    const nlohmann::json event = nlohmann::json::parse(later ? line.substr(1) : line);
    ++contents.events;
    if (event["ph"] == "X") {
      const std::int64_t start = Ticks(event["ts"]);
      contents.scopes.push_back({event["name"], start, start + Ticks(event["dur"])});
    } else {
      contents.others.push_back(event);
    }
  }
  return contents;
}

// The first two scopes of which one begins inside the other and ends after it; scopes that
// follow one another or nest exactly are fine.
inline std::optional<std::string> FirstOverlap(std::vector<Scope> scopes) {
  std::sort(scopes.begin(), scopes.end(), [](const Scope& a, const Scope& b) {
    return a.start != b.start ? a.start < b.start : a.end > b.end;
  });
  std::vector<const Scope*> open;
  for (const Scope& scope : scopes) {
    while (!open.empty() && open.back()->end <= scope.start) open.pop_back();
    if (!open.empty() && scope.end > open.back()->end) {
      const Scope& outer = *open.back();
      return outer.name + " [" + std::to_string(outer.start) + ", " + std::to_string(outer.end) +
             "] and " + scope.name + " [" + std::to_string(scope.start) + ", " +
             std::to_string(scope.end) + "]";
    }
    open.push_back(&scope);
  }
  return std::nullopt;
}

}  // namespace ember::trace_check
