#pragma once
// Menus: the main-menu controller of the menu scene, which stays loaded for the whole run. It
// shows the intro, then the main menu with the school (intact, or burnt after a round), plays
// the intro cutscene before the first round, loads the game scene "Generator" on top of the
// menu scene behind the loading screen, plays the rebuild cutscene when the school is repaired,
// and opens the pause settings panel over whatever is shown.
// Nothing here is stored: the burnt school and the seen cutscene last as long as the run.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/event.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/ref.h"
#include "screens/menu_keys.h"
#include "screens/round_screens.h"

namespace ember {

class AsyncOperation;
class ViewGroup;
class View;

class Menus final : public Behaviour {
  EMBER_COMPONENT(Menus)

  static inline Ref<Menus> Instance;

  // The view group on this object or its nearest ancestor; set before the first frame.
  Ref<ViewGroup> viewGroup;
  Ref<GameObject> School;
  Ref<GameObject> SchoolBurnt;
  Ref<GameObject> RepairButton;
  Ref<GameObject> PlayButton;
  bool IsSchoolBurnt = false;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("School", School);
    v("SchoolBurnt", SchoolBurnt);
    v("RepairButton", RepairButton);
    v("PlayButton", PlayButton);
    v("IsSchoolBurnt", IsSchoolBurnt);
  }

  // The name of the game scene the first Play loads.
  static constexpr const char* kGameScene = "Generator";

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void PlayGame();
  // Skips the intro cutscene: straight to loading (or restarting) the round.
  void PlayGameWithoutCutscene();
  // The result screen's "Spela igen": the next round at once, in the state Continue and then
  // Play would leave (the school burnt behind it), without the menu and the cutscene.
  void PlayAgain();
  void RepairSchool();
  // The intro's end and the result screen's Continue.
  void GotoMainMenu();
  void OnClickedPauseSettings();
  // Shows the pause panel over the present view; `closeCallback`, when given, runs once when
  // the panel is closed.
  void ShowPauseSettings(const std::function<void()>& closeCallback);
  // As above; with an `endRoundCallback` the panel also offers "Avsluta rundan", which closes
  // it (without the close callback) and then calls that once.
  void ShowPauseSettings(const std::function<void()>& closeCallback,
                         const std::function<void()>& endRoundCallback);

  bool hasSeenCutscene() const { return hasSeenCutscene_; }
  bool isLoading() const { return loadId_.has_value(); }

 private:
  void UpdateSchool();
  void LoadAndPlay();
  void LoadSceneAsync(const std::string& sceneName);
  void StartIntroCutscene();
  void OnRebuildDone();

  bool hasSeenCutscene_ = false;
  std::optional<std::uint32_t> loadId_;
  Subscription mainHidden_;
  Subscription cutsceneDone_;
  Subscription rebuildDone_;
  struct PanelOpening {
    Subscription closed;
    Subscription endRound;
  };
  std::list<PanelOpening> pauseOpenings_;  // one per opening not yet closed
  std::shared_ptr<AsyncOperation> loadOperation_;
  Subscription loadSubscription_;
  RoundScreens roundScreens_;  // the HUD and the result screen reading the round
  MenuKeys keys_;
};

}  // namespace ember
