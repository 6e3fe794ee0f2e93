#pragma once
// Loading scenes from assets/scenes/NAME.json, at once or in the background.
//
// LoadSceneAsync reads and parses the file on a worker thread; a later frame builds the objects
// on the main thread (in the frame's LateFrame phase, after LateUpdate), and `completed` is told
// right after, from the frame loop. Additive loads keep the loaded scenes; a single load unloads
// every other scene (not DontDestroyOnLoad) once the new one has been built, and makes it active.
// A scene that fails to load leaves the loaded scenes as they were and logs each error.
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"
#include "platform/objects/game_object.h"
#include "platform/scenes/scene_loader.h"

namespace ember {

enum class LoadSceneMode { Single, Additive };

inline constexpr SceneId kNoScene = -2;

class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  bool succeeded() const { return done_ && scene_ != kNoScene; }
  // The loaded scene once done, kNoScene if the load failed.
  SceneId scene() const { return scene_; }
  const std::string& sceneName() const { return name_; }
  // One line per error ("scenes/Level.json: /objects/2: ..."), when the load failed.
  const std::vector<std::string>& errors() const { return errors_; }
  // Told once, on the main thread, when the load has finished (also when it failed).
  Event<AsyncOperation&> completed;

 private:
  friend class SceneLoadSystem;
  friend class SceneManager;
  std::string name_;
  bool done_ = false;
  SceneId scene_ = kNoScene;
  std::vector<std::string> errors_;
};

class SceneManager {
 public:
  // Loads now; returns the new scene, or kNoScene after logging why.
  static SceneId LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);

  static SceneId GetActiveScene();
  static bool SetActiveScene(SceneId scene);
  // The first loaded scene of that name, or kNoScene.
  static SceneId GetSceneByName(std::string_view name);
  static void UnloadScene(SceneId scene);
};

// The engine system behind LoadSceneAsync.
class SceneLoadSystem final : public EngineSystem {
 public:
  ~SceneLoadSystem() override;
  void Begin(std::shared_ptr<AsyncOperation> op, LoadSceneMode mode);
  void LateFrame() override;
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  struct Pending {
    std::shared_ptr<AsyncOperation> op;
    LoadSceneMode mode;
    int startFrame;
    std::future<ParsedDataFile> parsed;
  };
  std::vector<Pending> pending_;
};

}  // namespace ember
