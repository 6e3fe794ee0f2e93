#pragma once
// The drawing surface's size in pixels: the window when playing, the offscreen picture in a
// screenshot. Headless runs keep the default 1280x720 so that screen maths still works.
namespace ember {

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static bool fullScreen() { return fullScreen_; }
  // Set by the backend when the surface changes size.
  static void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }
  static void SetFullScreen(bool on) { fullScreen_ = on; }

  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

 private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
  static inline bool fullScreen_ = false;
};

}  // namespace ember
