#include "app/play_again.h"

#include "flow/game_session.h"
#include "flow/level.h"
#include "platform/time/time.h"
#include "screens/menus.h"

namespace ember::app {

void PlayAgain::Frame() {
  // With the menu the result screen's Continue leads on; this is for the game scene alone.
  if (Menus::Instance) return;
  GameSession& session = GameSession::Instance();
  if (session.state() != GameState::Result) {
    endedAt_ = -1;
    return;
  }
  const double now = Time::realtimeSinceStartup();
  if (endedAt_ < 0) {
    endedAt_ = now;
    released_ = false;  // the press that was flying the flame does not count
  }
  session.SampleInput();
  if (!session.IsPressed()) {
    released_ = true;
  } else if (released_ && now - endedAt_ >= kShowEndFor) {
    if (Level* level = Level::Instance.Get()) {
      level->SetRunning(false);
      level->Restart();
    }
  }
}

}  // namespace ember::app
