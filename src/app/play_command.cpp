// `ember play` (and plain `ember`): the game in a window, on the start scene.
#include <SDL.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/command.h"
#include "app/game_sounds.h"
#include "app/play_again.h"
#include "app/start_scene.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/input/sdl_input.h"
#include "platform/math/random.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/scenes/scene_manager.h"
#include "platform/time/clock.h"

namespace ember::app {
namespace {

struct PlayOptions {
  std::string settings;
  unsigned seed = 0;
  bool seedGiven = false;
  std::string driver = "opengl";
  bool log = false;
};

[[noreturn]] void NoDisplay(const std::string& why) {
  std::cerr << "ember play: cannot open a window (" << why << ").\n"
            << "Without a display, run the game headless with `ember sim`, or draw a frame to a "
               "PNG with `ember screenshot --out FILE.png`.\n";
  throw CLI::RuntimeError(1);
}

void PlayInWindow(const PlayOptions& o) {
  Random::InitState(o.seedGiven ? o.seed : static_cast<unsigned>(SDL_GetPerformanceCounter()));
  WindowOptions wo;
  wo.driver = o.driver;
  Result<std::unique_ptr<Window>> opened = Window::Open(wo);
  if (!opened) NoDisplay(opened.error());
  std::unique_ptr<Window> window = std::move(*opened);

  SdlInput input;
  window->Attach(input);
  Engine engine(std::make_unique<SteadyClock>());
  engine.SetInputSource(&input);
  Window* w = window.get();
  engine.AddSystem<RenderSystem>(window->renderer(), [w] { w->Present(); });
  // No sound card is no reason not to play: the game runs on silently.
  if (!engine.GetOrAddSystem<AudioSystem>()->OpenDevice())
    std::cerr << "ember play: no audio output (" << SDL_GetError() << "); playing without sound\n";
  if (LoadGameScene(kStartScene) == kNoScene) {
    std::cerr << "ember play: cannot load the start scene \"" << kStartScene << "\"\n";
    throw CLI::RuntimeError(1);
  }
  PlayAgain playAgain;
  while (!input.quitRequested()) {
    playAgain.Frame();
    engine.Frame();
  }
}

void RunPlay(const PlayOptions& o) {
  if (o.log) Debug::SetEchoLevel(LogLevel::Info);
  PlayerPrefs::Open(PlayerPrefs::ResolvePath(o.settings));
  PlayInWindow(o);  // the engine and the window are gone before SDL shuts down
  PlayerPrefs::Save();
  SDL_Quit();
}

void AddPlayCommand(CLI::App& app) {
  auto o = std::make_shared<PlayOptions>();
  CLI::App* cmd = app.add_subcommand("play", "Play in a window (the default)");
  cmd->add_option("--settings", o->settings, "Stored settings file to use");
  cmd->add_option_function<unsigned>(
      "--seed",
      [o](unsigned seed) {
        o->seed = seed;
        o->seedGiven = true;
      },
      "Seed of the game's random numbers (default: from the clock)");
  cmd->add_option("--renderer", o->driver, "SDL renderer to try first: opengl or software")
      ->capture_default_str();
  cmd->add_flag("--log", o->log, "Echo all of the game's log to stderr, not only its problems");
  cmd->callback([o] { RunPlay(*o); });
}

const bool kRegistered = RegisterCommand({"play", 10, &AddPlayCommand});

}  // namespace
}  // namespace ember::app
