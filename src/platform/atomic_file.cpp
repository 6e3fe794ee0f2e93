/*
 * Replaces a file by way of a temporary one, using plain POSIX calls, and clears out temporary
 * files left by an earlier run. WriteFileAtomically writes, flushes and closes before it renames,
 * so the new name cannot appear on data that is not yet on disk; a failure up to the rename fills
 * the error text and leads to the unlink. TemporaryFilePrefix serves both the writer and the
 * cleaner, so they agree on the names.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace ember {
namespace {

std::string ErrnoText(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// write may take fewer bytes than asked, so the loop moves on by what was taken: of 10000 bytes
// with 4096 taken, 5904 are left. An interrupted call is repeated; after another failure the
// caller reads errno.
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
bool SyncFolder(const std::filesystem::path& folder, std::string& error) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = ErrnoText("cannot open the folder");
    return false;
  }
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync folders
  if (!ok) error = ErrnoText("cannot flush the folder");
  ::close(fd);
  return ok;
}

}  // namespace

std::string TemporaryFilePrefix(const std::filesystem::path& path) {
  return path.filename().string() + ".tmp.";
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         std::string& error) {
  std::filesystem::path folder = path.parent_path();
  // A bare name such as a.json has no parent path, so the current folder is used.
  if (folder.empty()) folder = ".";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot create the folder " + folder.string() + ": " + ec.message();
    return false;
  }

  // A unique name, so two writers never share one temporary file.
  std::string pattern = (folder / (TemporaryFilePrefix(path) + "XXXXXX")).string();
  std::vector<char> tempName(pattern.begin(), pattern.end());
  tempName.push_back('\0');
  int fd = ::mkstemp(tempName.data());
  if (fd < 0) {
    error = ErrnoText("cannot create a temporary file");
    return false;
  }
  const char* temp = tempName.data();

  bool ok = true;
  if (!WriteAll(fd, contents)) {
    error = ErrnoText("cannot write the temporary file");
    ok = false;
  } else if (::fsync(fd) != 0) {
    error = ErrnoText("cannot flush the temporary file");
    ok = false;
  }
  // The descriptor is closed even after a failure, and the test of ok keeps the first error text.
  if (::close(fd) != 0 && ok) {
    error = ErrnoText("cannot close the temporary file");
    ok = false;
  }
  if (ok && ::rename(temp, path.c_str()) != 0) {
    error = ErrnoText("cannot replace the file");
    ok = false;
  }
  if (!ok) {
    ::unlink(temp);
    return false;
  }
  return SyncFolder(folder, error);
}

void RemoveStaleTemporaryFiles(const std::filesystem::path& path) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const std::string prefix = TemporaryFilePrefix(path);
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // mkstemp swaps the six X for six characters: for a.json the prefix has 11 characters and a
    // match has 17. The file of a writer still at work matches too, so do not run this alongside
    // one.
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

}  // namespace ember
