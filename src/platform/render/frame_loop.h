#pragma once
// The window's frame loop. On the desktop it calls `frame` until it returns false, then
// returns. In a web page the browser owns the loop: RunFrameLoop hands `frame` to it, to be
// called once per animation frame (every second one while the game asks for 30 fps), and never
// returns. The caller's stack is unwound and its memory used again, so `frame` must hold what
// it needs itself (capture a shared_ptr, never a local by reference). When `frame` returns
// false the browser stops calling it; code after RunFrameLoop runs only on the desktop.
#include <functional>

namespace ember {

void RunFrameLoop(std::function<bool()> frame);

}  // namespace ember
