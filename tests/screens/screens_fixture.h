#pragma once
// The HUD and the result screen as the game shows them: their templates under a canvas, either
// alone or inside a stand-in of the menu scene (the view group with a main view, both screens, a
// pause panel and the menu controller). Stored settings stay in memory. "Click", "BoostReady"
// and "GameOver" are left unregistered, so every play of them logs one "Could not find sound"
// warning, which counts the plays; "Music (1)" is registered, so the music group can be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/sounds.h"
#include "flow/game_session.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/data/asset_cache.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/player_prefs.h"
#include "platform/scenes/scene_loader.h"
#include "platform/time/time.h"
#include "screens/menus.h"
#include "screens/ui_hud.h"
#include "screens/ui_result.h"
#include "ui/view_group.h"

namespace ember::screens_test {

// The menu scene as far as the round needs it.
inline constexpr const char* kMenuScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "ViewGroup"}], "children": [
    {"name": "Main", "components": [{"type": "RectTransform"}, {"type": "View"}]},
    {"template": "screens/Hud"},
    {"template": "screens/Result"},
    {"name": "PauseSettings", "components": [
      {"type": "RectTransform"}, {"type": "View"}, {"type": "PauseSettings"}]},
    {"name": "Menu", "components": [{"type": "Menus"}]}]}
]})";

// The screens without a menu: the game scene started on its own.
inline constexpr const char* kBareScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"template": "screens/Hud"},
    {"template": "screens/Result"}]}
]})";

class ScreensFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    Sounds::Clear();
    SetAssetRoot(EMBER_ASSETS_DIR);
    engine.SetInputSource(&input);
    GameSession::Instance().SetState(GameState::Uninitialized);
    AudioClip* clip = audio->AddClip("Music (1)", std::vector<float>(1000, 0), 1, 10);
    auto* music = GameObject::Create("Music (1)")->AddComponent<AudioSource>();
    music->playOnAwake = false;
    music->clip = clip;
    Sounds::AddSources({music});
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    GameSession::Instance().SetState(GameState::Uninitialized);
    Sounds::Clear();
    SetAssetRoot({});
    PlayerPrefs::DeleteAll();
  }

  // Builds a scene from its text and wakes it; the menu runs its first frame.
  void Build(const char* text, const char* name) {
    ParsedDataFile parsed = ParseDataText(text, std::string("scenes/") + name + ".json");
    ASSERT_TRUE(parsed.errors.empty());
    DataErrors errors;
    roots = BuildSceneObjects(parsed.doc, parsed.name, engine.CreateScene(name),
                              AssetCache::Current(), errors);
    ASSERT_TRUE(errors.empty()) << errors.Lines().front();
    engine.RunFrames(1);
  }
  void BuildMenu() { Build(kMenuScene, "Menu"); }
  void BuildBare() { Build(kBareScene, "Screens"); }

  ViewGroup* group() const { return Menus::Instance ? Menus::Instance->viewGroup.Get() : nullptr; }
  GameObject* Screen(const std::string& name) const {
    for (GameObject* root : roots)
      if (Transform* child = root->transform().Find(name)) return child->gameObject();
    return nullptr;
  }
  UIHud* hud() const { return Screen("Hud")->GetComponent<UIHud>(); }
  UIResult* result() const { return Screen("Result")->GetComponent<UIResult>(); }
  // The text of the element at `path` below a screen.
  std::string TextOf(const std::string& screen, const std::string& path) const {
    Transform* element = Screen(screen)->transform().Find(path);
    if (!element) return "<no " + path + ">";
    Text* text = element->gameObject()->GetComponent<Text>();
    return text ? text->text : "<no text on " + path + ">";
  }

  // How often `sound` was asked for since the capture began (it is not registered).
  static int Plays(const LogCapture& log, const std::string& sound) {
    std::vector<std::string> lines = log.lines(LogLevel::Warning);
    return static_cast<int>(
        std::count(lines.begin(), lines.end(), "Could not find sound: " + sound));
  }
  static std::vector<std::string> Music() {
    const std::vector<std::string>* members = Sounds::GroupMembers("Music");
    return members ? *members : std::vector<std::string>{};
  }

  Engine engine;
  ScriptedInput input;
  AudioSystem* audio = engine.GetOrAddSystem<AudioSystem>();
  std::vector<GameObject*> roots;
};

}  // namespace ember::screens_test
