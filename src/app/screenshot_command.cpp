// `ember screenshot --out FILE.png`: runs a scene headless on the simulated clock and writes
// the frame drawn after S seconds of game time as a PNG, drawn offscreen (no display needed).
// With `--at MOMENT` it plays through the menu as a player would (Play, the cutscene skipped, a
// bot's round) and takes the picture S seconds after that moment.
#include <SDL.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/bots.h"
#include "app/command.h"
#include "app/game_sounds.h"
#include "app/menu_playthrough.h"
#include "app/size_option.h"
#include "app/start_scene.h"
#include "flow/game_session.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/math/random.h"
#include "platform/render/offscreen_surface.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/scenes/scene_manager.h"

namespace ember::app {
namespace {

struct ScreenshotOptions {
  std::string out;
  std::string size = "1280x720";
  std::optional<double> seconds;  // default: 1 after the load, 1.5 after a moment
  std::string scene = kGameScene;
  std::string at;  // empty: the scene alone, from its load
  double maxSeconds = 600;
  std::string quality;
  unsigned seed = 1;
  std::string bot;  // empty: nobody plays
  bool log = false;
};

constexpr double kFrameSeconds = 1.0 / 60;

void Fail(const std::string& message) {
  std::cerr << "ember screenshot: " << message << '\n';
  throw CLI::RuntimeError(1);
}

// Where the picture is taken: the scene alone from its load, or a moment of a playthrough.
struct Shot {
  std::unique_ptr<BotDriver> driver;  // the scene alone, with a bot
  std::unique_ptr<MenuPlaythrough> playthrough;

  void Frame(Engine& engine, double dt) {
    if (playthrough)
      playthrough->Frame();
    else if (driver)
      driver->Frame(engine, dt);
    else
      engine.RunFrames(1, dt);
  }
};

void RunScreenshot(const ScreenshotOptions& o) {
  if (o.log) Debug::SetEchoLevel(LogLevel::Info);
  int width = 0, height = 0;
  if (!ParseSize(o.size, width, height))
    Fail("--size must look like 1280x720, not \"" + o.size + "\"");
  std::optional<MenuMoment> moment;
  if (!o.at.empty() && !(moment = MenuMomentNamed(o.at)))
    Fail("unknown moment \"" + o.at + "\" (menu, round or result)");
  const double seconds = o.seconds.value_or(moment ? 1.5 : 1);
  if (!(seconds >= 0) || seconds > 3600) Fail("--seconds must be between 0 and 3600");
  if (!(o.maxSeconds > 0)) Fail("--max-seconds must be more than 0");
  int quality = -1;
  if (!o.quality.empty()) {
    quality = QualitySettings::IndexOf(o.quality);
    if (quality < 0) Fail("unknown quality \"" + o.quality + "\" (Ultra, Medium or Low)");
  }
  Result<std::unique_ptr<OffscreenSurface>> made = OffscreenSurface::Create(width, height);
  if (!made) Fail(made.error());
  std::unique_ptr<OffscreenSurface> surface = std::move(*made);

  std::unique_ptr<Bot> bot;
  if (!o.bot.empty() && !(bot = MakeBot(o.bot, o.seed)))
    Fail("unknown bot \"" + o.bot + "\" (steady, drop or random)");
  if (moment && *moment != MenuMoment::MainMenu && !bot)
    Fail("--at " + o.at + " needs a --bot to play the round");
  ScriptedInput input;  // outlives the engine that polls it
  Engine engine;
  Shot shot;  // after the engine, which it drives until it goes
  Random::InitState(o.seed);
  if (quality >= 0) {
    QualitySettings::SetQualityLevel(quality);
    // The menu applies the stored quality when it starts (kept in memory: nothing is saved).
    GameSession::Instance().SetQuality(o.quality);
  }
  // The picture is the game's screen from the first frame on, though only the last is drawn.
  Screen::SetSize(width, height);
  if (moment) {
    shot.playthrough = std::make_unique<MenuPlaythrough>(engine, bot.get(), o.seed);
    if (Result<void> loaded = shot.playthrough->LoadMenu(); !loaded) Fail(loaded.error());
    if (Result<void> came = shot.playthrough->RunUntil(*moment, o.maxSeconds); !came)
      Fail("--at " + o.at + ": " + came.error());
  } else {
    if (bot) engine.SetInputSource(&input);
    if (LoadGameScene(o.scene) == kNoScene) Fail("cannot load the scene \"" + o.scene + "\"");
    // The bot, if any, picks its keys before every frame.
    if (bot) shot.driver = std::make_unique<BotDriver>(*bot, input);
  }
  // Only the last frame is drawn: the ones before it only move the game on.
  long frames = std::max(1L, std::lround(seconds / kFrameSeconds));
  for (long i = 0; i + 1 < frames; ++i) shot.Frame(engine, kFrameSeconds);
  engine.AddSystem<RenderSystem>(surface->renderer());
  shot.Frame(engine, frames > 1 || seconds > 0 ? kFrameSeconds : 0);
  if (Result<void> saved = surface->SavePng(o.out); !saved)
    Fail("cannot write " + o.out + ": " + saved.error());
  std::cout << "wrote " << o.out << " (" << width << "x" << height << ", ";
  if (moment)
    std::cout << seconds << " s after the moment \"" << o.at << "\")\n";
  else
    std::cout << o.scene << " after " << seconds << " s)\n";
  if (shot.playthrough && shot.playthrough->round()) {
    const RoundResult& round = *shot.playthrough->round();
    std::cout << "the round: " << round.outcome << " after " << std::lround(round.seconds) << " s";
    if (round.texts) std::cout << ", " << round.texts->distance << ", " << round.texts->cost;
    std::cout << '\n';
  }
}

void AddScreenshotCommand(CLI::App& app) {
  auto o = std::make_shared<ScreenshotOptions>();
  CLI::App* cmd = app.add_subcommand("screenshot", "Draw a scene headless into a PNG file");
  cmd->add_option("--out", o->out, "The PNG file to write")->required();
  cmd->add_option("--size", o->size, "Picture size WxH")->capture_default_str();
  cmd->add_option("--seconds", o->seconds,
                  "Game time to run before the picture is taken: after the scene's load "
                  "(default 1), or after the --at moment (default 1.5)");
  CLI::Option* scene = cmd->add_option("--scene", o->scene, "Scene to load from assets/scenes/")
                           ->capture_default_str();
  cmd->add_option("--at", o->at,
                  "Play through the menu to a moment: menu (the main menu shown), round (the "
                  "bot's first press) or result (the result screen shown)")
      ->excludes(scene);
  cmd->add_option("--max-seconds", o->maxSeconds,
                  "Game time the --at moment may take to come before giving up")
      ->capture_default_str();
  cmd->add_option("--quality", o->quality, "Quality level: Ultra, Medium or Low");
  cmd->add_option("--seed", o->seed, "Seed of the game's random numbers")->capture_default_str();
  cmd->add_option("--bot", o->bot,
                  "A bot plays while the game runs (the round, with --at): steady, drop or random");
  cmd->add_flag("--log", o->log, "Echo all of the game's log to stderr, not only its problems");
  cmd->callback([o] { RunScreenshot(*o); });
}

const bool kRegistered = RegisterCommand({"screenshot", 40, &AddScreenshotCommand});

}  // namespace
}  // namespace ember::app
