#pragma once
// The menu scene loaded as `ember play` opens it and walked to the main menu, with each of its
// screens then put on show alone, at rest, at the moment that fills it most: the HUD 1000 m in
// and in the widest room, the result of a long round with a big fire, a cutscene halfway
// through. Stored settings stay in memory.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/fresh_game.h"
#include "app/game_sounds.h"
#include "app/start_scene.h"
#include "core/sounds.h"
#include "flow/game_session.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/font_cache.h"
#include "platform/render/screen.h"
#include "platform/render/text.h"
#include "platform/scenes/scene_manager.h"
#include "screens/destruction_cost.h"
#include "screens/menus.h"
#include "screens/pause_settings.h"
#include "screens/ui_hud.h"
#include "screens/ui_result.h"
#include "ui/transition.h"
#include "ui/view.h"
#include "ui/view_group.h"

namespace ember::testing_app {

struct ScreenShape {
  int width, height;
};

// A window at 720p and 1080p, a phone held sideways, an ultra-wide screen, a 4:3 tablet and a
// phone held upright.
inline constexpr ScreenShape kScreenShapes[] = {{1280, 720},  {1920, 1080}, {2340, 1080},
                                                {2560, 1080}, {1024, 768},  {1080, 2340}};

inline std::string ShapeName(const ScreenShape& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// The longest round reaches the exit at 1006 m; a fire this big costs the widest figures.
inline constexpr float kLongDistance = 1006;
inline constexpr float kBigFire = 99999;

class MenuScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    test::StartFromAFreshGame();
    engine.SetInputSource(&input);
    ASSERT_NE(app::LoadGameScene(app::kStartScene), kNoScene);
    ASSERT_TRUE(Menus::Instance && Menus::Instance->viewGroup);
    menus = Menus::Instance.Get();
    // The intro gives way to the main menu by itself.
    for (int i = 0; i < 600 && GameSession::Instance().state() != GameState::MainMenu; ++i)
      RunSeconds(1.0 / 60);
    ASSERT_EQ(GameSession::Instance().state(), GameState::MainMenu);
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    GameSession::Instance().SetState(GameState::Uninitialized);
    Sounds::Clear();
    PlayerPrefs::Close();
    SetAssetRoot({});
    Debug::SetEchoToStderr(true);
  }

  void RunSeconds(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) engine.RunFrames(1, 1.0 / 60);
  }

  View* ViewNamed(const std::string& name) const { return menus->viewGroup->GetViewByName(name); }
  GameObject* Object(const std::string& path) const {
    Transform* t = menus->viewGroup->transform().Find(path);
    return t ? t->gameObject() : nullptr;
  }
  Text* TextAt(const std::string& path) const {
    GameObject* go = Object(path);
    return go ? go->GetComponent<Text>() : nullptr;
  }

  // The view alone on screen, its transitions at rest in "Show", after `seconds` of frames.
  void ShowAlone(const std::string& name, double seconds = 0) {
    for (const Ref<View>& view : menus->viewGroup->views)
      if (view && view->gameObject()->name != name) view->SetVisibilityInstant(false);
    View* view = ViewNamed(name);
    ASSERT_TRUE(view) << name;
    view->SetVisibilityInstant(true);
    RunSeconds(seconds);
  }

  // The pause panel as the main menu opens it ("Stäng"), or a round ("Stäng", "Avsluta rundan").
  void ShowPausePanel(bool duringRound) {
    View* view = ViewNamed("PauseSettings");
    ASSERT_TRUE(view);
    PauseSettings* panel = view->gameObject()->GetComponent<PauseSettings>();
    ASSERT_TRUE(panel);
    panel->ShowEndRound(duringRound);
    ShowAlone("PauseSettings", 0.5);
  }

  // The main menu of the intact school ("Spela") or of the burnt one ("Bygg upp skolan igen").
  void ShowMainMenu(bool burnt) {
    menus->IsSchoolBurnt = burnt;
    menus->School->SetActive(!burnt);
    menus->PlayButton->SetActive(!burnt);
    menus->SchoolBurnt->SetActive(burnt);
    menus->RepairButton->SetActive(burnt);
    ShowAlone("Main", 0.5);
  }

  // Halfway through its animation, where the caption has faded in.
  void ShowCutscene(const std::string& name) { ShowAlone(name, 1.2); }

  // 1000 m into a round, in the room whose name is widest, under the longest record, the
  // boost gauge filling or the boost ready.
  void ShowHudFarIn(bool boostReady) {
    GameSession::Instance().SetHighscore(kLongDistance);
    // The record is read as a round waits to be played.
    GameSession::Instance().SetState(GameState::WaitingToPlay);
    ShowAlone("Hud");
    UIHud* hud = ViewNamed("Hud")->gameObject()->GetComponent<UIHud>();
    ASSERT_TRUE(hud);
    hud->SetDistance(1000);
    const RoomName widest = WidestRoomName(*hud->RoomName);
    // A numbered room counted to 10: the tenth of its kind in the round.
    for (int i = 0; i < (widest.numbered ? 10 : 1); ++i)
      hud->SetRoomName(widest.name, widest.numbered);
    if (boostReady)
      hud->ShowCanBoost();
    else
      hud->SetBoostAmountPercent(0.4f);
    RunSeconds(1);
  }

  // The first round of a player who has never risen, its hint in the words of a finger or of
  // the keys, the record just passed far in with two-figure matchboxes: the HUD at its fullest.
  void ShowHudWithHint(bool touch) {
    GameSession& session = GameSession::Instance();
    session.SetHighscore(kLongDistance);
    session.SetState(GameState::WaitingToPlay);
    ShowAlone("Hud");
    UIHud* hud = ViewNamed("Hud")->gameObject()->GetComponent<UIHud>();
    ASSERT_TRUE(hud);
    // The input last used decides the hint's words.
    if (touch) {
      input.SetTouchCount(1);
      input.SetMouseButton0(true);
    } else {
      input.SetKey(KeyCode::Return, true);
    }
    RunSeconds(1.0 / 60);
    // Let go before play begins: a press held into play would follow the hint at once.
    input.ReleaseAll();
    RunSeconds(1.0 / 60);
    session.SampleInput();
    session.SetState(GameState::Playing);
    hud->SetMatchboxes(12);
    hud->SetDistance(kLongDistance + 1);
    const RoomName widest = WidestRoomName(*hud->RoomName);
    for (int i = 0; i < (widest.numbered ? 10 : 1); ++i)
      hud->SetRoomName(widest.name, widest.numbered);
    hud->ShowCanBoost();
    RunSeconds(0.6);
  }

  // A round caught at the exit with a fire as big as any and a new record: the widest figures,
  // compared with the item whose line is widest.
  void ShowLongResult() {
    // Beaten, so the screen says "Nytt rekord!" too.
    GameSession::Instance().SetHighscore(kLongDistance - 100);
    UIResult* result = ViewNamed("Result")->gameObject()->GetComponent<UIResult>();
    ASSERT_TRUE(result);
    ShowAlone("Result");
    result->SetResult(false, 120, kBigFire, kLongDistance, 12);
    Text* item = result->CostItem.Get();
    ASSERT_TRUE(item);
    const double cost = DestructionCost::Cost(kBigFire);
    std::string widest;
    for (const PriceTableItem* p : result->PriceItems()) {
      std::string line = DestructionCost::ItemLine(DestructionCost::Count(cost, p->CostInSEK), *p);
      if (WidthAtRest(*item, line) > WidthAtRest(*item, widest)) widest = line;
    }
    item->text = widest;
    RunSeconds(1);
  }

  struct RoomName {
    std::string name;
    bool numbered = false;
  };
  // Of every room the school's sections name (a numbered room counted to two figures).
  RoomName WidestRoomName(const Text& style) {
    RoomName widest;
    float widestWidth = 0;
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(fs::path(EMBER_ASSETS_DIR) / "data/sections")) {
      std::ifstream in(entry.path());
      const nlohmann::json fields = nlohmann::json::parse(in).at("fields");
      RoomName room{fields.value("SectionName", ""), fields.value("isNameNumbered", false)};
      const float w = WidthAtRest(style, room.name + (room.numbered ? " 10" : ""));
      if (w > widestWidth) {
        widestWidth = w;
        widest = room;
      }
    }
    return widest;
  }

  // The width of `line` in the text's font at its size in canvas units.
  float WidthAtRest(const Text& text, const std::string& line) {
    TTF_Font* font = fonts.Font(text.font, text.fontStyle == FontStyle::Bold, text.fontSize);
    int w = 0, h = 0;
    if (!font || line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
  }

  ScriptedInput input;
  Engine engine;
  Menus* menus = nullptr;
  FontCache fonts{nullptr};
};

}  // namespace ember::testing_app
