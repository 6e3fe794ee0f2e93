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
    FS.syncfs(
        false, function(error) {
          if (error) console.warn("ember: the settings could not be stored: " + error);
        });
  });
#endif
}

}  // namespace ember
