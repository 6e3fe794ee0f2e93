#include "screens/menu_keys.h"

#include "flow/game_session.h"
#include "platform/input/input.h"
#include "platform/objects/game_object.h"
#include "platform/render/screen.h"
#include "platform/time/time.h"
#include "screens/menu_views.h"
#include "screens/menus.h"
#include "screens/pause_settings.h"
#include "screens/ui_hud.h"
#include "screens/ui_result.h"

namespace ember {
namespace {

bool Shown(const View* view) {
  return view && view->gameObject()->activeSelf();
}

// The panel is open while someone waits for its close (it may still be fading out after one).
PauseSettings* OpenPanel() {
  View* view = MenuView("PauseSettings");
  if (!Shown(view)) return nullptr;
  PauseSettings* panel = view->gameObject()->GetComponent<PauseSettings>();
  return panel && panel->HasCloseListeners() ? panel : nullptr;
}

}  // namespace

void MenuKeys::Update(Menus&) {
  const GameState state = GameSession::Instance().state();
  const bool inRound =
      (state == GameState::Playing || state == GameState::WaitingToPlay) && Shown(MenuView("Hud"));
  const bool back = Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Back);
  const bool pauseKey = Input::GetKeyDown(KeyCode::P);
  PauseSettings* panel = OpenPanel();

  if (panel) {
    if (back || (pauseKey && inRound)) panel->OnClickedClose();
  } else if (inRound) {
    if (back || pauseKey || Input::GetFocusLost())
      if (UIHud* hud = UIHud::Find()) hud->OnPauseButtonPressed();
  } else if (back && (state == GameState::Result || state == GameState::ResultBurning)) {
    if (UIResult* result = UIResult::Find(); result && Shown(MenuView("Result")))
      result->ContinueButtonClicked();
  }
  // Over a round in play the pointer only hides the flame; every screen with buttons shows it.
  Screen::SetCursorVisible(!(inRound && !OpenPanel() && Time::timeScale() != 0));
}

}  // namespace ember
