#include "platform/prefs/persistent_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace ember {

void PersistWrittenFiles() {
#ifdef __EMSCRIPTEN__
  // The page mounts the storage and says where (Module.persistentFolder); a page that has none
  // (no IndexedDB, as in a private window) keeps the settings for this visit only.
  EM_ASM({
    if (!Module.persistentFolder) return;
    // One mirroring at a time: what is written while one runs goes with the next one.
    var sync = Module.settingsSync || (Module.settingsSync = {running : false, again : false});
    if (sync.running) {
      sync.again = true;
      return;
    }
    sync.running = true;
    (function mirror() {
      FS.syncfs(
          false, function(error) {
            if (error) console.warn("ember: the settings could not be stored: " + error);
            if (sync.again) {
              sync.again = false;
              mirror();
            } else {
              sync.running = false;
            }
          });
    })();
  });
#endif
}

}  // namespace ember
