#pragma once
// The stored settings' writer: the file is written on a thread of its own, so that a setting
// changed every frame (a dragged slider) never waits for the disk. The main thread hands over a
// whole snapshot of the values and goes on; while a write is under way only the newest snapshot
// waits, and it is written next, so any number of changes during one write cost one more write.
// Each write replaces the file atomically (atomic_file.h): the file always holds one whole
// snapshot, old or new.
//
// A web page has no threads to spare: there the snapshot is written once the page is idle after
// the frame that made it, once however many changes the frame made.
//
// The writer never logs: the log belongs to the main thread, which takes the failures
// (TakeFailures) and reports them.
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/result.h"
#include "platform/prefs/player_prefs_file.h"

namespace ember {

struct PrefsWriterCore;

// nlohmann::json's destructor may allocate, so a struct holding one counts as throwing.
struct PrefsSnapshot {  // NOLINT(bugprone-exception-escape)
  PrefValues values;
  // What a newer version's file holds beyond `values` (see PrefsFileText).
  nlohmann::json kept;
};

class PrefsWriter {
 public:
  // Puts a whole file's text in place; called on the writer's thread.
  using WriteText = std::function<Result<void>(std::string_view text)>;

  // Writes to `path`, atomically, and has a web page's storage keep it (persistent_storage.h).
  explicit PrefsWriter(const std::filesystem::path& path);
  explicit PrefsWriter(WriteText write);
  // Writes what waits, then stops.
  ~PrefsWriter();
  PrefsWriter(const PrefsWriter&) = delete;
  PrefsWriter& operator=(const PrefsWriter&) = delete;

  // Hands the snapshot over, replacing one that still waits. Never waits for a write.
  void Submit(PrefsSnapshot snapshot);
  // Waits until every snapshot handed over has been written (on a web page: writes the one that
  // waits, now). True when the last write put the newest snapshot in the file, or none was due.
  bool Flush();
  // Why the writes since the last call failed, oldest first.
  std::vector<std::string> TakeFailures();

 private:
  std::shared_ptr<PrefsWriterCore> core_;
  // A process made by fork has no writer thread; it starts one of its own.
  void LeaveParentsWriter();
};

}  // namespace ember
