#include "platform/prefs/prefs_writer.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/data/atomic_file.h"
#include "platform/engine/background_work.h"
#include "platform/prefs/persistent_storage.h"

namespace ember {

// What the main thread and the writer's thread share; every field but `write` under `mutex`.
struct PrefsWriterCore {  // NOLINT(bugprone-exception-escape)
  explicit PrefsWriterCore(PrefsWriter::WriteText w) : write(std::move(w)) {}
  const PrefsWriter::WriteText write;
  std::mutex mutex;
  std::condition_variable wake;     // a snapshot waits, or the writer is to stop
  std::condition_variable written;  // a write has ended
  std::optional<PrefsSnapshot> waiting;
  bool writing = false;
  bool stopping = false;
  bool lastWriteOk = true;
  std::vector<std::string> failures;
  std::thread thread;
  unsigned forks = 0;         // ForksSoFar() when the thread started
  bool idleWriteDue = false;  // a web page's write, asked for when the page is idle
};

namespace {

using Lock = std::unique_lock<std::mutex>;

std::atomic<unsigned> g_forks{0};

// How many forks made this process (each counted in the child), which a writer's thread is not
// in when it started in an ancestor. Cheaper than asking for the pid at every save. (A web page
// has no threads, and neither this nor RunWriter.)
[[maybe_unused]] unsigned ForksSoFar() {
  static const bool kCounting =
      ::pthread_atfork(nullptr, nullptr, [] { g_forks.fetch_add(1); }) == 0;
  (void)kCounting;
  return g_forks.load(std::memory_order_relaxed);
}

// Writes the snapshot that waits, without holding the lock meanwhile, so that the main thread
// can hand over the next one.
void WriteWaiting(PrefsWriterCore& core, Lock& lock) {
  std::optional<PrefsSnapshot> snapshot = std::move(core.waiting);
  core.waiting.reset();
  core.writing = true;
  lock.unlock();
  Result<void> result;
  try {
    result = core.write(PrefsFileText(snapshot->values, snapshot->kept));
  } catch (const std::exception& e) {  // out of memory: this write fails, the next may not
    result = Failure{e.what()};
  }
  snapshot.reset();
  lock.lock();
  core.writing = false;
  core.lastWriteOk = static_cast<bool>(result);
  if (!result) core.failures.push_back(result.error());
  core.written.notify_all();
}

[[maybe_unused]] void RunWriter(PrefsWriterCore* core) {
  Lock lock(core->mutex);
  for (;;) {
    core->wake.wait(lock, [core] { return core->waiting || core->stopping; });
    if (core->waiting)
      WriteWaiting(*core, lock);
    else
      return;  // stopping, with nothing left to write
  }
}

#ifdef __EMSCRIPTEN__
// The page's idle moment after a frame that saved. The writer may be gone by then.
void WriteWhenIdle(void* handle) {
  std::unique_ptr<std::weak_ptr<PrefsWriterCore>> weak(
      static_cast<std::weak_ptr<PrefsWriterCore>*>(handle));
  std::shared_ptr<PrefsWriterCore> core = weak->lock();
  if (!core) return;
  Lock lock(core->mutex);
  core->idleWriteDue = false;
  if (core->waiting) WriteWaiting(*core, lock);
}
#endif

}  // namespace

PrefsWriter::PrefsWriter(const std::filesystem::path& path)
    : PrefsWriter([path](std::string_view text) {
        Result<void> written = WriteFileAtomically(path, text);
        if (written) PersistWrittenFiles();
        return written;
      }) {}

PrefsWriter::PrefsWriter(WriteText write)
    : core_(std::make_shared<PrefsWriterCore>(std::move(write))) {}

PrefsWriter::~PrefsWriter() {
  if constexpr (kHasWorkerThreads) {
    LeaveParentsWriter();
    if (!core_->thread.joinable()) return;
    {
      Lock lock(core_->mutex);
      core_->stopping = true;
    }
    core_->wake.notify_one();
    core_->thread.join();
  } else {
    Flush();
  }
}

void PrefsWriter::Submit(PrefsSnapshot snapshot) {
  LeaveParentsWriter();
  PrefsWriterCore& core = *core_;
  std::optional<PrefsSnapshot> replaced;  // freed once the lock is let go
  {
    Lock lock(core.mutex);
    replaced = std::move(core.waiting);
    core.waiting = std::move(snapshot);
    if constexpr (kHasWorkerThreads) {
      if (!core.thread.joinable()) {
        try {
          core.forks = ForksSoFar();
          core.thread = std::thread(RunWriter, core_.get());
        } catch (const std::system_error&) {
          WriteWaiting(core, lock);  // no thread to be had: written here, as it once was
          return;
        }
      }
    } else {
#ifdef __EMSCRIPTEN__
      if (!core.idleWriteDue) {
        core.idleWriteDue = true;
        emscripten_async_call(WriteWhenIdle, new std::weak_ptr<PrefsWriterCore>(core_), 0);
      }
#endif
    }
  }
  if constexpr (kHasWorkerThreads) core.wake.notify_one();
}

bool PrefsWriter::Flush() {
  LeaveParentsWriter();
  PrefsWriterCore& core = *core_;
  Lock lock(core.mutex);
  if constexpr (kHasWorkerThreads)
    core.written.wait(lock, [&core] { return !core.waiting && !core.writing; });
  else if (core.waiting)
    WriteWaiting(core, lock);
  return core.lastWriteOk;
}

std::vector<std::string> PrefsWriter::TakeFailures() {
  LeaveParentsWriter();
  Lock lock(core_->mutex);
  return std::exchange(core_->failures, {});
}

void PrefsWriter::LeaveParentsWriter() {
  if constexpr (kHasWorkerThreads) {
    if (!core_->thread.joinable() || core_->forks == ForksSoFar()) return;
    // The parent's thread is not in this process, and its lock may have been held at the fork:
    // that state is left as it is, never touched or freed again (it cannot be joined).
    static auto* const kLeftBehind = new std::vector<std::shared_ptr<PrefsWriterCore>>();
    WriteText write = core_->write;
    kLeftBehind->push_back(std::move(core_));
    core_ = std::make_shared<PrefsWriterCore>(std::move(write));
  }
}

}  // namespace ember
