#pragma once
// Replaces a file so that a crash or a kill at any instant leaves either the old contents or the
// new ones, never an empty or half-written file: the text goes to a temporary file in the same
// folder, is flushed to disk, renamed over the old file, and the folder entry is flushed too.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/result.h"

namespace ember {

// Safe on any thread (the settings are written on a thread of their own). Creates the folder if it
// is missing. An existing file keeps its permission bits; a new one gets the user's umask, like any
// other config file. On failure says what went wrong, leaves the old file as it was and removes the
// temporary file.
Result<void> WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

// The temporary files WriteFileAtomically makes for `path` are named
// "settings.json.tmp.<pid>.<6 characters>", so that each running instance knows its own.
std::string TemporaryFilePrefix(const std::filesystem::path& path);

// A kill in the middle of a write leaves a temporary file behind. One is stale, and removed, once
// it is older than kStaleTemporaryFileAge and no other running process has the pid in its name
// (another instance may be saving right now). One older than kAbandonedTemporaryFileAge goes
// whatever its pid says: that pid may belong to another program by now.
inline constexpr std::chrono::minutes kStaleTemporaryFileAge{1};
inline constexpr std::chrono::hours kAbandonedTemporaryFileAge{24};
void RemoveStaleTemporaryFiles(const std::filesystem::path& path);

// Keeps a copy of `contents` beside `path` as "<name>.<tag>-N", N one more than the highest
// number already there, so that no earlier copy is ever replaced; then removes the lowest
// numbers until `keep` copies are left. The copy gets the permission bits of `path` (it holds
// the same data) and is on disk before this returns. Returns the copy's path.
Result<std::filesystem::path> WriteNumberedCopy(const std::filesystem::path& path,
                                                std::string_view contents, std::string_view tag,
                                                int keep);

}  // namespace ember
