#include "platform/render/frame_loop.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cmath>

#include "platform/render/application.h"
#endif

namespace ember {

#ifdef __EMSCRIPTEN__

namespace {

struct BrowserLoop {
  std::function<bool()> frame;
  int animationFramesPerFrame = 1;
};

// The frame rate the game asks for, as a count of the display's animation frames per game
// frame (browsers draw at the display's rate, 60 Hz on nearly every phone).
int AnimationFramesPerFrame() {
  const int fps = Application::targetFrameRate();
  if (fps <= 0 || fps >= 60) return 1;
  return static_cast<int>(std::lround(60.0 / fps));
}

void OneFrame(void* arg) {
  auto* loop = static_cast<BrowserLoop*>(arg);
  if (!loop->frame()) {
    emscripten_cancel_main_loop();
    return;
  }
  const int wanted = AnimationFramesPerFrame();
  if (wanted != loop->animationFramesPerFrame) {
    loop->animationFramesPerFrame = wanted;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, wanted);
  }
}

}  // namespace

void RunFrameLoop(std::function<bool()> frame) {
  // Lives as long as the page: the browser calls it until the loop ends.
  static BrowserLoop loop;
  loop.frame = std::move(frame);
  loop.animationFramesPerFrame = 1;  // a new loop runs on every animation frame
  emscripten_set_main_loop_arg(OneFrame, &loop, 0, /*simulate_infinite_loop=*/1);
}

#else

void RunFrameLoop(std::function<bool()> frame) {
  const std::function<bool()> next = std::move(frame);
  while (next()) {
  }
}

#endif

}  // namespace ember
