#pragma once
// A trace-event JSON file written as the trace goes: the head when the file is made, the events
// in chunks as they complete, the tail at the end, so a trace of any length needs only one
// chunk in memory and the finished file parses as JSON. The first failure is kept, with the
// path and the system's reason, and a file that could not be written whole is removed.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/diagnostics/trace_event.h"

namespace ember {

class TraceFile {
 public:
  // Makes the file (and the folders it needs) and writes the head: replacing a file of that
  // name, or, with `replace` false, failing with "File exists" when there is one.
  TraceFile(std::filesystem::path path, bool replace);
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Writes the events after those before, in order. Nothing once a write has failed.
  void Append(std::span<const TraceRecord> events);
  // Writes the tail and closes the file; false when any part of the file failed.
  bool Finish();

  bool ok() const { return reason_.empty(); }
  // Why the file could not be made or written ("Permission denied"); empty while ok.
  const std::string& reason() const { return reason_; }
  const std::filesystem::path& path() const { return path_; }
  // The reason was that a file of the name exists (only when not replacing).
  bool existed() const { return existed_; }

 private:
  void Write(const std::string& text);
  void Fail(std::string reason);

  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::filesystem::path path_;
  std::unique_ptr<std::FILE, Closer> file_;
  std::string reason_;
  std::string chunk_;  // reused for each chunk's text
  bool existed_ = false;
  bool first_ = true;
};

}  // namespace ember
