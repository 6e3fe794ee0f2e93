#include "platform/render/window.h"

#include <SDL_image.h>

#include "platform/engine/debug.h"
#include "platform/input/sdl_input.h"
#include "platform/render/application.h"
#include "platform/render/quality_settings.h"
#include "platform/render/screen.h"
#include "platform/render/window_keys.h"

namespace ember {
namespace {

SDL_Renderer* CreateRenderer(SDL_Window* window, const std::string& driver) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
  if (driver != "software") flags |= SDL_RENDERER_ACCELERATED;
  return SDL_CreateRenderer(window, -1, flags);
}

// Window managers scale the icon themselves; 64 pixels is sharp in a task bar and a switcher.
constexpr int kIconSize = 64;

void SetIcon(SDL_Window* window, const std::string& file) {
  SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
  SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, kIconSize, kIconSize) : nullptr;
  if (in) SDL_RWclose(in);
  if (!icon) {
    Debug::LogWarning("The window has no icon: cannot draw " + file + " (" + SDL_GetError() + ")");
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

Result<std::unique_ptr<Window>> Window::Open(const WindowOptions& options) {
  // A phone's back gesture comes as a key (SDLK_AC_BACK) instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return Failure{SDL_GetError()};
  // Without a display SDL falls back to drivers that show nothing; a window there would run
  // unseen and could not be closed.
  std::string video = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (video == "offscreen" || video == "dummy" || video == "evdev") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Failure{"no display: SDL's video driver is \"" + video + "\""};
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.driver == "opengl") flags |= SDL_WINDOW_OPENGL;
  // The 2D renderer draws no depth; a depth buffer would only cost memory and, in a browser
  // drawing in software, time at every frame.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       options.width, options.height, flags);
  if (!window) return Failure{SDL_GetError()};
  if (!options.iconFile.empty()) SetIcon(window, options.iconFile);
  SDL_Renderer* renderer = CreateRenderer(window, options.driver);
  if (!renderer && options.driver != "software") {
    Debug::LogWarning("The " + options.driver + " renderer failed (" + SDL_GetError() +
                      "); drawing with the software renderer");
    renderer = CreateRenderer(window, "software");
  }
  if (!renderer) {
    Failure failure{SDL_GetError()};
    SDL_DestroyWindow(window);
    return failure;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // The engine's screen takes the drawable size once a RenderSystem draws here, and vsync is
  // applied at the first Present: the window may open before any engine exists.
  return std::unique_ptr<Window>(new Window(window, renderer, info.name ? info.name : "?"));
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer, std::string driver)
    : window_(window), renderer_(renderer), driver_(std::move(driver)) {}

Window::~Window() {
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::ToggleFullscreen() {
  SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Screen::SetFullscreen(fullscreen());
  if (onFullscreenChanged) onFullscreenChanged(fullscreen());
}

float Window::pixelsPerPoint() const {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  return ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.f;
}

void Window::Attach(SdlInput& input) {
  input.SetPixelsPerPoint(pixelsPerPoint());
  input.onWindowEvent = [this, &input](const SDL_Event& e) {
    HandleWindowKeys(e, [this] { ToggleFullscreen(); });
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      input.SetPixelsPerPoint(pixelsPerPoint());
      int pw = 0, ph = 0;
      SDL_GetRendererOutputSize(renderer_, &pw, &ph);
      Screen::SetSize(pw, ph);
    }
  };
}

void Window::ApplyVSync() {
  int wanted = QualitySettings::vSyncCount() > 0 ? 1 : 0;
  if (wanted == vsync_) return;
  SDL_RenderSetVSync(renderer_, wanted);
  vsync_ = wanted;
}

void Window::ApplyCursor() {
  int wanted = Screen::cursorVisible() ? SDL_ENABLE : SDL_DISABLE;
  if (wanted == cursor_) return;
  SDL_ShowCursor(wanted);
  cursor_ = wanted;
}

void Window::Present() {
  SDL_RenderPresent(renderer_);
  ApplyCursor();
#ifndef __EMSCRIPTEN__
  ApplyVSync();
  pacer_.Pace(Application::targetFrameRate());  // vsync may already have waited
#endif
  // In a web page the browser paces the frames (RunFrameLoop): a wait here would stall it.
}

}  // namespace ember
