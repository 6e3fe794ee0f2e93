#pragma once
// The desktop window: resizable (1280x720 at first), high-DPI aware, F11 for fullscreen and F3
// for the debug overlay (window_keys.h), with an SDL renderer (the opengl driver, or the
// software driver when that fails) and the game's icon. Present() shows the frame and paces the
// loop to the target frame rate; vsync follows QualitySettings::vSyncCount.
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/engine/result.h"
#include "platform/render/frame_pacer.h"

namespace ember {

class SdlInput;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  std::string title = "ember";
  std::string driver = "opengl";  // the renderer tried first; "software" is the fallback
  bool hidden = false;            // benchmarks draw into a window nobody looks at
  bool fullscreen = false;        // opens filling the screen (the stored choice of the last F11)
  std::string iconFile;           // an SVG drawn as the window's icon; none when empty
};

class Window {
 public:
  // Fails when there is no display or no renderer can be made.
  static Result<std::unique_ptr<Window>> Open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // The renderer driver in use ("opengl", "software" ...).
  const std::string& driver() const { return driver_; }

  void ToggleFullscreen();
  bool fullscreen() const;
  // Told after every switch made by ToggleFullscreen (F11), with the new state.
  std::function<void(bool)> onFullscreenChanged;
  // Drawable pixels per window point.
  float pixelsPerPoint() const;
  // Wires the input's window events (F3, F11, resizes) to this window.
  void Attach(SdlInput& input);

  void Present();

 private:
  Window(SDL_Window* window, SDL_Renderer* renderer, std::string driver);
  void ApplyVSync();
  void ApplyCursor();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::string driver_;
  int vsync_ = -1;
  int cursor_ = -1;
  FramePacer pacer_;
};

}  // namespace ember
