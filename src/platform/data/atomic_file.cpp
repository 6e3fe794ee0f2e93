#include "platform/data/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

namespace ember {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

fs::path FolderOf(const fs::path& path) {
  fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

bool WriteAll(int fd, std::string_view contents) {
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// The rename itself only lasts once the folder's entry is on disk.
Result<void> SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failure{ErrnoText("cannot open the folder")};
  Result<void> synced;
  if (::fsync(fd) != 0 && errno != EINVAL)  // some file systems cannot sync folders
    synced = Failure{ErrnoText("cannot flush the folder")};
  ::close(fd);
  return synced;
}

// The permission bits of the file at `path`, when there is one.
std::optional<mode_t> ExistingMode(const fs::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return st.st_mode & 0777;
}

// Six letters or digits, different for every call (the game's own random numbers stay
// untouched, so that a save never changes a seeded run). One generator per thread: the settings'
// writer saves on a thread of its own.
std::string RandomSuffix() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kChars) - 2);
  std::string suffix(6, ' ');
  for (char& c : suffix) c = kChars[pick(random)];
  return suffix;
}

// Opens a new file that did not exist before. Created with 0666 so that the umask decides, as
// for any file the user makes; `mode` (an existing file's bits) then replaces that.
// Gives -1 when the file cannot be opened (errno tells why; EEXIST means try another name).
Result<int> CreateNewFile(const fs::path& file, std::optional<mode_t> mode) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (mode && ::fchmod(fd, *mode) != 0) {
    Failure failure{ErrnoText("cannot set the permissions of the new file")};
    ::close(fd);
    ::unlink(file.c_str());
    return failure;
  }
  return fd;
}

// Writes, flushes and closes `fd`.
Result<void> WriteAndClose(int fd, std::string_view contents) {
  Result<void> written;
  if (!WriteAll(fd, contents))
    written = Failure{ErrnoText("cannot write the new file")};
  else if (::fsync(fd) != 0)
    written = Failure{ErrnoText("cannot flush the new file")};
  if (::close(fd) != 0 && written) written = Failure{ErrnoText("cannot close the new file")};
  return written;
}

// A pid that names a process other than this one which is still running.
bool HeldByAnotherLiveProcess(long pid) {
  if (pid <= 0 || pid == static_cast<long>(::getpid())) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool IsAlphanumeric(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; });
}

bool IsDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The writer's pid from what follows the prefix: "<pid>.<6>" now, "<6>" from older builds
// (0: nobody known). Nothing for names that are not ours.
std::optional<long> TemporaryFileOwner(std::string_view rest) {
  if (rest.size() == 6 && IsAlphanumeric(rest)) return 0;
  std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos || rest.size() - dot - 1 != 6) return std::nullopt;
  std::string_view pid = rest.substr(0, dot);
  if (!IsDigits(pid) || !IsAlphanumeric(rest.substr(dot + 1))) return std::nullopt;
  long value = 0;
  auto [end, ec] = std::from_chars(pid.data(), pid.data() + pid.size(), value);
  if (ec != std::errc()) return std::nullopt;
  return value;
}

// The copies "<base><number>" in `folder`, lowest number first.
std::vector<std::pair<std::uint64_t, fs::path>> NumberedCopies(const fs::path& folder,
                                                               const std::string& base) {
  std::vector<std::pair<std::uint64_t, fs::path>> copies;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= base.size() || name.compare(0, base.size(), base) != 0) continue;
    std::string_view digits = std::string_view(name).substr(base.size());
    std::uint64_t number = 0;
    if (!IsDigits(digits)) continue;
    auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error == std::errc()) copies.emplace_back(number, it->path());
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

}  // namespace

std::string TemporaryFilePrefix(const fs::path& path) {
  return path.filename().string() + ".tmp.";
}

Result<void> WriteFileAtomically(const fs::path& path, std::string_view contents) {
  const fs::path folder = FolderOf(path);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return Failure{"cannot create the folder " + folder.string() + ": " + ec.message()};

  // The pid in the name tells other instances whose file this is; the suffix keeps two saves
  // of one instance apart.
  const std::optional<mode_t> mode = ExistingMode(path);
  const std::string prefix = TemporaryFilePrefix(path) + std::to_string(::getpid()) + ".";
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd == -1; ++attempt) {
    temp = folder / (prefix + RandomSuffix());
    Result<int> created = CreateNewFile(temp, mode);
    if (!created) return Failure{created.error()};
    fd = *created;
    if (fd == -1 && errno != EEXIST) return Failure{ErrnoText("cannot create a temporary file")};
  }
  if (fd < 0) return Failure{"cannot create a temporary file: every name tried is taken"};

  Result<void> written = WriteAndClose(fd, contents);
  if (written && ::rename(temp.c_str(), path.c_str()) != 0)
    written = Failure{ErrnoText("cannot replace the file")};
  if (!written) {
    ::unlink(temp.c_str());
    return written;
  }
  return SyncFolder(folder);
}

void RemoveStaleTemporaryFiles(const fs::path& path) {
  const fs::path folder = FolderOf(path);
  const std::string prefix = TemporaryFilePrefix(path);
  const auto now = fs::file_time_type::clock::now();
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::optional<long> owner = TemporaryFileOwner(std::string_view(name).substr(prefix.size()));
    if (!owner) continue;
    std::error_code timeError;
    const auto age = now - fs::last_write_time(it->path(), timeError);
    if (timeError) continue;
    const bool stale = age > kAbandonedTemporaryFileAge ||
                       (age > kStaleTemporaryFileAge && !HeldByAnotherLiveProcess(*owner));
    std::error_code ignored;
    if (stale) fs::remove(it->path(), ignored);
  }
}

Result<fs::path> WriteNumberedCopy(const fs::path& path, std::string_view contents,
                                   std::string_view tag, int keep) {
  const fs::path folder = FolderOf(path);
  const std::string base = path.filename().string() + "." + std::string(tag) + "-";
  const std::optional<mode_t> mode = ExistingMode(path);
  auto copies = NumberedCopies(folder, base);
  std::uint64_t number = copies.empty() ? 1 : copies.back().first + 1;

  // Another instance may take the same number at the same moment: the next one is free then.
  fs::path copy;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd == -1; ++attempt, ++number) {
    copy = folder / (base + std::to_string(number));
    Result<int> created = CreateNewFile(copy, mode);
    if (!created) return Failure{created.error()};
    fd = *created;
    if (fd == -1 && errno != EEXIST) return Failure{ErrnoText("cannot create the copy")};
  }
  if (fd < 0) return Failure{"cannot create the copy: every name tried is taken"};
  if (Result<void> written = WriteAndClose(fd, contents); !written) {
    ::unlink(copy.c_str());
    return Failure{written.error()};
  }
  if (Result<void> synced = SyncFolder(folder); !synced) return Failure{synced.error()};

  copies = NumberedCopies(folder, base);
  const std::size_t kept = static_cast<std::size_t>(std::max(keep, 1));
  for (std::size_t i = 0; i + kept < copies.size(); ++i) {
    std::error_code ignored;
    fs::remove(copies[i].second, ignored);
  }
  return copy;
}

}  // namespace ember
