// Without a display SDL offers drivers that show nothing; the window refuses them, so that
// `ember play` can say what to run instead of running unseen.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/render/window.h"

namespace ember {
namespace {

TEST(WindowTest, NoWindowOpensOnADriverThatShowsNothing) {
  for (const char* driver : {"dummy", "offscreen"}) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    Result<std::unique_ptr<Window>> window = Window::Open(WindowOptions{});
    EXPECT_FALSE(window) << driver;
    EXPECT_NE(window.error().find("no display"), std::string::npos) << window.error();
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO)) << "the video system is shut again";
  }
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace
}  // namespace ember
