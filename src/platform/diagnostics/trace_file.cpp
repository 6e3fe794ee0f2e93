#include "platform/diagnostics/trace_file.h"

#include <cerrno>
#include <system_error>

namespace ember {
namespace {

constexpr char kHead[] = "{\"traceEvents\": [\n";
constexpr char kTail[] = "]}\n";

std::string SystemReason(int error) {
  return std::generic_category().message(error);
}

// Half a trace does not parse, so a file begun here goes again; a device or a pipe written
// to (/dev/stdout) is no file of ours and stays.
void RemoveBegun(const std::filesystem::path& path) {
  std::error_code ignored;
  if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
}

}  // namespace

TraceFile::TraceFile(std::filesystem::path path, bool replace) : path_(std::move(path)) {
  const std::filesystem::path folder = path_.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      Fail("cannot make the folder " + folder.string() + ": " + ec.message());
      return;
    }
  }
  // Text mode: each '\n' becomes the platform's line end.
  errno = 0;
  file_.reset(std::fopen(path_.string().c_str(), replace ? "w" : "wx"));
  if (!file_) {
    const int error = errno;
    existed_ = error == EEXIST;
    Fail(error ? SystemReason(error) : "cannot open the file");
    return;
  }
  Write(kHead);
}

TraceFile::~TraceFile() = default;

void TraceFile::Append(std::span<const TraceRecord> events) {
  if (!ok() || events.empty()) return;
  // Events follow one another with a leading comma, one to a line.
  chunk_.clear();
  for (const TraceRecord& event : events) {
    if (!first_) chunk_ += ',';
    first_ = false;
    chunk_ += TraceRecordText(event);
    chunk_ += '\n';
  }
  Write(chunk_);
}

bool TraceFile::Finish() {
  if (!file_) return ok();  // already finished, or never made
  Write(kTail);
  if (!ok()) return false;
  errno = 0;
  std::FILE* file = file_.release();
  // Closing writes what stdio still buffers, so it can fail as any write does.
  if (std::fclose(file) != 0) {
    const int error = errno;
    Fail(error ? SystemReason(error) : "cannot close the file");
    RemoveBegun(path_);
    return false;
  }
  return true;
}

void TraceFile::Write(const std::string& text) {
  if (!ok() || !file_) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size()) {
    const int error = errno;
    Fail(error ? SystemReason(error) : "cannot write the file");
  }
}

void TraceFile::Fail(std::string reason) {
  if (!ok()) return;
  reason_ = std::move(reason);
  if (file_) {
    file_.reset();
    RemoveBegun(path_);
  }
}

}  // namespace ember
