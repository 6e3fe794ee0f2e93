#pragma once
// Work for another thread: scene files parsed and sound files read while the main thread goes
// on. A web page has no threads to spare (the build has none), so there the work runs on the
// main thread when its result is first asked for; what it computes is the same.
#include <future>
#include <type_traits>
#include <utility>

namespace ember {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasWorkerThreads = false;
#else
inline constexpr bool kHasWorkerThreads = true;
#endif

template <class Work>
std::future<std::invoke_result_t<std::decay_t<Work>>> RunInBackground(Work&& work) {
  return std::async(kHasWorkerThreads ? std::launch::async : std::launch::deferred,
                    std::forward<Work>(work));
}

}  // namespace ember
