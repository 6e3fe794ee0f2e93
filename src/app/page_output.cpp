/*
 * Passes text from C++ into the page's DOM through inline JavaScript, compiled in only under
 * Emscripten.
 */
#include "app/page_output.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace ember::app {

void ShowOnPage(const std::string& elementId, const std::string& text) {
#ifdef __EMSCRIPTEN__
  // The strings arrive as addresses in the program's memory, so UTF8ToString decodes them while
  // both are still alive.
  EM_ASM(
      {
        var id = UTF8ToString($0);
        var element = document.getElementById(id);
        if (!element) {
          element = document.createElement("pre");
          element.id = id;
          // Scripts can still read a hidden element's text; an element the page already has keeps
          // its own visibility.
          element.hidden = true;
          document.body.appendChild(element);
        }
        element.textContent = UTF8ToString($1);
      },
      elementId.c_str(), text.c_str());
#else
  (void)elementId;
  (void)text;
#endif
}

}  // namespace ember::app
