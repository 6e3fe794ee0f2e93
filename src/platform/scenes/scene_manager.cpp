/*
 * Turns a scene name into a built and woken scene, at once or over several frames. Both ways
 * resolve the name to a file, parse it into a ParsedDataFile and pass that to BuildScene, which
 * runs on the main thread. A failure before the build travels inside the ParsedDataFile, so a bad
 * name and a syntax error are reported alike. In between, background loads wait in pending_ as
 * futures, which LateFrame takes from the front.
 */
#include "platform/scenes/scene_manager.h"

#include "platform/data/asset_paths.h"
#include "platform/engine/background_work.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/time/time.h"

namespace ember {
namespace fs = std::filesystem;

namespace {

// Where a scene's file lies, unless the name is unusable.
Result<fs::path> SceneFile(std::string_view name) {
  // Refusing '/' keeps the name a plain file name, so "Caves/Level" fails here instead of reaching
  // into a subfolder.
  if (name.empty() || name.find('/') != std::string_view::npos)
    return Failure{"\"" + std::string(name) + "\" is not a scene name (a file name without '/')"};
  return ResolveAssetPath(std::string(name) + ".json", "scenes");
}

ParsedDataFile FailedParse(std::string name, std::string why) {
  ParsedDataFile parsed;
  parsed.name = std::move(name);
  parsed.errors.Add(parsed.name, "", std::move(why));
  return parsed;
}

// Builds a parsed scene (main thread). Returns the scene, or kNoScene with `errors` filled.
SceneId BuildScene(const std::string& name, const ParsedDataFile& parsed, LoadSceneMode mode,
                   DataErrors& errors) {
  if (!parsed.errors.empty()) {
    errors.Append(parsed.errors);
    return kNoScene;
  }
  Engine& engine = Engine::Current();
  SceneId scene = engine.CreateScene(name);
  std::vector<GameObject*> roots =
      BuildSceneObjects(parsed.doc, parsed.name, scene, AssetCache::Current(), errors, false);
  // The caller must pass `errors` in empty, as an entry left from before would discard a scene
  // that was built well.
  if (!errors.empty()) {
    engine.UnloadScene(scene);
    return kNoScene;
  }
  if (mode == LoadSceneMode::Single) {
    // The ids are gathered first so that no scene is unloaded while engine.scenes() is being
    // walked.
    std::vector<SceneId> others;
    for (auto& s : engine.scenes())
      if (s.id != scene && s.id != kDontDestroyOnLoadScene) others.push_back(s.id);
    for (SceneId id : others) engine.UnloadScene(id);
    engine.SetActiveScene(scene);
  }
  // Waking comes last: by now the build can no longer fail, and after a single load Awake already
  // finds the new scene active and the others unloaded.
  WakeSceneObjects(roots);
  return scene;
}

void LogErrors(std::string_view name, const DataErrors& errors) {
  Debug::LogError("Could not load scene: " + std::string(name));
  for (auto& line : errors.Lines()) Debug::LogError(line);
}

}  // namespace

SceneId SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  Result<fs::path> file = SceneFile(name);
  ParsedDataFile parsed =
      file ? ParseDataFile(*file, AssetDisplayName(*file)) : FailedParse("scenes", file.error());
  DataErrors errors;
  SceneId scene = BuildScene(std::string(name), parsed, mode, errors);
  if (scene == kNoScene) LogErrors(name, errors);
  return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->name_ = std::string(name);
  Engine::Current().GetOrAddSystem<SceneLoadSystem>()->Begin(op, mode);
  return op;
}

SceneId SceneManager::GetActiveScene() {
  return Engine::Current().activeScene();
}

// Returns false and changes nothing when the id is not loaded or is the DontDestroyOnLoad scene.
bool SceneManager::SetActiveScene(SceneId scene) {
  Engine& engine = Engine::Current();
  for (auto& s : engine.scenes())
    if (s.id == scene && scene != kDontDestroyOnLoadScene) {
      engine.SetActiveScene(scene);
      return true;
    }
  return false;
}

SceneId SceneManager::GetSceneByName(std::string_view name) {
  const SceneInfo* info = Engine::Current().FindScene(name);
  return info ? info->id : kNoScene;
}

void SceneManager::UnloadScene(SceneId scene) {
  Engine::Current().UnloadScene(scene);
}

// ---- background loads ----

SceneLoadSystem::~SceneLoadSystem() {
  for (auto& p : pending_)
    if (p.parsed.valid()) p.parsed.wait();  // the worker must not outlive the engine
}

void SceneLoadSystem::Begin(std::shared_ptr<AsyncOperation> op, LoadSceneMode mode) {
  Pending p{std::move(op), mode, Time::frameCount(), {}};
  Result<fs::path> file = SceneFile(p.op->name_);
  if (!file) {
    // An already fulfilled future sends a bad name down the normal path, so `completed` is still
    // told from a later LateFrame, after the caller could subscribe.
    std::promise<ParsedDataFile> failed;
    failed.set_value(FailedParse("scenes", file.error()));
    p.parsed = failed.get_future();
  } else {
    std::string display = AssetDisplayName(*file);  // the root is read on the main thread
    p.parsed = RunInBackground([path = *file, display] { return ParseDataFile(path, display); });
  }
  pending_.push_back(std::move(p));
}

void SceneLoadSystem::LateFrame() {
  // Loads finish in the order they were asked for, each in a frame after the one that asked.
  while (!pending_.empty()) {
    Pending& head = pending_.front();
    // A load begun in frame 7 waits until frame 8 even if its parse is ready. Returning, not
    // skipping ahead, lets a slow first load hold back the later ones and so keeps the order.
    if (Time::frameCount() <= head.startFrame) return;
    // Work deferred to the main thread (no worker threads) runs here, at its turn.
    if (head.parsed.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
    // The entry leaves pending_ before the build because Awake or a `completed` handler may call
    // LoadSceneAsync, whose push_back could leave `head` dangling.
    Pending p = std::move(head);
    pending_.erase(pending_.begin());
    ParsedDataFile parsed = p.parsed.get();
    DataErrors errors;
    AsyncOperation& op = *p.op;
    op.scene_ = BuildScene(op.name_, parsed, p.mode, errors);
    op.errors_ = errors.Lines();
    // The result is all set before Invoke, so handlers read the final state.
    op.done_ = true;
    if (op.scene_ == kNoScene) LogErrors(op.name_, errors);
    op.completed.Invoke(op);
  }
}

}  // namespace ember
