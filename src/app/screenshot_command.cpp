// `ember screenshot --out FILE.png`: runs a scene headless on the simulated clock and writes
// the frame drawn after S seconds of game time as a PNG, drawn offscreen (no display needed).
#include <SDL.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <string>

#include "app/bots.h"
#include "app/command.h"
#include "app/game_sounds.h"
#include "app/size_option.h"
#include "app/start_scene.h"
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
  double seconds = 1;
  std::string scene = kGameScene;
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

void RunScreenshot(const ScreenshotOptions& o) {
  if (o.log) Debug::SetEchoLevel(LogLevel::Info);
  int width = 0, height = 0;
  if (!ParseSize(o.size, width, height))
    Fail("--size must look like 1280x720, not \"" + o.size + "\"");
  if (!(o.seconds >= 0) || o.seconds > 3600) Fail("--seconds must be between 0 and 3600");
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
  ScriptedInput input;  // outlives the engine that polls it
  Engine engine;
  Random::InitState(o.seed);
  if (quality >= 0) QualitySettings::SetQualityLevel(quality);
  // The picture is the game's screen from the first frame on, though only the last is drawn.
  Screen::SetSize(width, height);
  if (bot) engine.SetInputSource(&input);
  if (LoadGameScene(o.scene) == kNoScene) Fail("cannot load the scene \"" + o.scene + "\"");
  // The bot, if any, picks its keys before every frame.
  std::unique_ptr<BotDriver> driver = bot ? std::make_unique<BotDriver>(*bot, input) : nullptr;
  auto run = [&](long count, double dt) {
    for (long i = 0; i < count; ++i) {
      if (driver)
        driver->Frame(engine, dt);
      else
        engine.RunFrames(1, dt);
    }
  };
  // Only the last frame is drawn: the ones before it only move the game on.
  long frames = std::max(1L, std::lround(o.seconds / kFrameSeconds));
  run(frames - 1, kFrameSeconds);
  engine.AddSystem<RenderSystem>(surface->renderer());
  run(1, frames > 1 || o.seconds > 0 ? kFrameSeconds : 0);
  if (Result<void> saved = surface->SavePng(o.out); !saved)
    Fail("cannot write " + o.out + ": " + saved.error());
  std::cout << "wrote " << o.out << " (" << width << "x" << height << ", " << o.scene << " after "
            << o.seconds << " s)\n";
}

void AddScreenshotCommand(CLI::App& app) {
  auto o = std::make_shared<ScreenshotOptions>();
  CLI::App* cmd = app.add_subcommand("screenshot", "Draw a scene headless into a PNG file");
  cmd->add_option("--out", o->out, "The PNG file to write")->required();
  cmd->add_option("--size", o->size, "Picture size WxH")->capture_default_str();
  cmd->add_option("--seconds", o->seconds, "Game time to run before the picture is taken")
      ->capture_default_str();
  cmd->add_option("--scene", o->scene, "Scene to load from assets/scenes/")->capture_default_str();
  cmd->add_option("--quality", o->quality, "Quality level: Ultra, Medium or Low");
  cmd->add_option("--seed", o->seed, "Seed of the game's random numbers")->capture_default_str();
  cmd->add_option("--bot", o->bot, "A bot plays while the game runs: steady, drop or random");
  cmd->add_flag("--log", o->log, "Echo all of the game's log to stderr, not only its problems");
  cmd->callback([o] { RunScreenshot(*o); });
}

const bool kRegistered = RegisterCommand({"screenshot", 40, &AddScreenshotCommand});

}  // namespace
}  // namespace ember::app
