/*
 * Sends log lines to stderr and to the attached sinks, all from one shared state. The three public
 * log calls differ just in level and meet in Write, which echoes first and then calls the sinks.
 * LogCapture is such a sink, attached for as long as it lives.
 */
#include "platform/engine/debug.h"

#include <cstdio>
#include <map>

namespace ember {
namespace {
struct LogState {
  std::map<int, Debug::Sink> sinks;
  int nextHandle = 1;
  bool echo = true;
  LogLevel echoLevel = LogLevel::Warning;
};
// Created on first use, so logging already works during static initialisation.
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

void Debug::Log(std::string_view text, const Object*) {
  Write(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text, const Object*) {
  Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text, const Object*) {
  Write(LogLevel::Error, text);
}

// Handles count up and are not reused, so detaching an old one removes nothing. Sinks are called
// in handle order, the order they were attached in.
int Debug::AttachSink(Sink sink) {
  int handle = State().nextHandle++;
  State().sinks.emplace(handle, std::move(sink));
  return handle;
}
void Debug::DetachSink(int handle) {
  State().sinks.erase(handle);
}
void Debug::SetEchoToStderr(bool echo) {
  State().echo = echo;
}
bool Debug::EchoToStderr() {
  return State().echo;
}
void Debug::SetEchoLevel(LogLevel lowest) {
  State().echoLevel = lowest;
}
LogLevel Debug::EchoLevel() {
  return State().echoLevel;
}

void Debug::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  if (state.echo && level >= state.echoLevel) {
    const char* prefix = level == LogLevel::Warning ? "warning: "
                         : level == LogLevel::Error ? "error: "
                                                    : "";
    // A string_view need not end in a null character, hence the explicit length.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
  if (state.sinks.empty()) return;
  LogEntry entry{level, std::string(text)};
  // A sink may detach itself while being called: walk a copy of the handles.
  std::vector<int> handles;
  for (auto& [h, _] : state.sinks) handles.push_back(h);
  for (int h : handles) {
    // Looked up again because an earlier sink may have detached this one. A sink attached
    // meanwhile gets later lines only.
    auto it = state.sinks.find(h);
    if (it != state.sinks.end()) it->second(entry);
  }
}

LogCapture::LogCapture() {
  // The sink holds `this`, which is why a capture cannot be copied and detaches in its destructor.
  handle_ = Debug::AttachSink([this](const LogEntry& e) { entries_.push_back(e); });
}
LogCapture::~LogCapture() {
  Debug::DetachSink(handle_);
}

std::vector<std::string> LogCapture::lines() const {
  std::vector<std::string> out;
  for (auto& e : entries_) out.push_back(e.text);
  return out;
}
std::vector<std::string> LogCapture::lines(LogLevel level) const {
  std::vector<std::string> out;
  for (auto& e : entries_)
    if (e.level == level) out.push_back(e.text);
  return out;
}

}  // namespace ember
