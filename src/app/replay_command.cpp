// `ember replay FILE`: plays a recording back in a window, with P to pause, 1, 2 and 4 for the
// speed and the period key for one frame while paused. With --headless it plays it back with
// no window as fast as the CPU allows and prints the last round's JSON line, which must be
// the one the recording ended with.
#include <SDL.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/command.h"
#include "app/replay_run.h"
#include "app/temporary_settings.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/debug.h"
#include "platform/input/sdl_input.h"
#include "platform/math/random.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"

namespace ember::app {
namespace {

struct ReplayOptions {
  std::string file;
  bool headless = false;
  std::string driver = "opengl";
  bool log = false;
};

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "ember replay: " << message << '\n';
  throw CLI::RuntimeError(1);
}

struct WindowClosed {};

// The viewer's keys: read straight from the keyboard, as the game's keys come from the file.
class PlaybackControls {
 public:
  explicit PlaybackControls(SdlInput& input) : input_(input) {}

  // Before each recorded frame: waits while paused (until a frame step or a key that goes
  // on), and says whether the frame is shown (at 2x and 4x only every second or fourth).
  bool BeforeFrame(long long index) {
    Pump();
    while (paused_ && !stepRequested_) {
      SDL_Delay(10);
      Pump();
    }
    stepRequested_ = false;
    return paused_ || index % speed_ == 0;
  }

 private:
  // Keys are taken from the event queue, so a tap shorter than a frame still counts.
  void Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_KEYDOWN && !event.key.repeat) Act(event.key.keysym.scancode);
      input_.Handle(event);
    }
    InputState ignored;
    input_.TakeFrame(ignored);
    if (input_.quitRequested()) throw WindowClosed{};
  }
  void Act(SDL_Scancode code) {
    if (code == SDL_SCANCODE_P) paused_ = !paused_;
    if (code == SDL_SCANCODE_1) speed_ = 1;
    if (code == SDL_SCANCODE_2) speed_ = 2;
    if (code == SDL_SCANCODE_4) speed_ = 4;
    if (code == SDL_SCANCODE_PERIOD && paused_) stepRequested_ = true;
  }

  SdlInput& input_;
  bool paused_ = false;
  bool stepRequested_ = false;
  int speed_ = 1;
};

void ReplayInWindow(const Recording& r, const ReplayOptions& o) {
  auto settings = OpenReplaySettings(r);
  if (!settings) Fail(settings.error());
  WindowOptions wo;
  wo.driver = o.driver;
  wo.title = "ember replay";
  if (!r.screens.empty()) {
    wo.width = r.screens.front().width;
    wo.height = r.screens.front().height;
  }
  Result<std::unique_ptr<Window>> opened = Window::Open(wo);
  if (!opened)
    Fail("cannot open a window (" + opened.error() +
         "); `ember replay --headless FILE` needs none");
  std::unique_ptr<Window> window = std::move(*opened);
  SdlInput viewer;
  window->Attach(viewer);
  PlaybackControls controls(viewer);
  std::string outcome;
  {
    Engine engine;
    Random::InitState(r.seed);
    bool show = true;
    Window* w = window.get();
    engine.AddSystem<RenderSystem>(window->renderer(), [w, &show] {
      if (show) w->Present();
    });
    AudioSystem* audio = engine.GetOrAddSystem<AudioSystem>();
    std::unique_ptr<Bot> player = MakeRecordedPlayer(r);
    RoundRunner runner(engine, *player, r.seed);
    if (Result<void> loaded = runner.LoadScene(r.scene); !loaded) Fail(loaded.error());
    if (!audio->OpenDevice())
      std::cerr << "ember replay: no audio output (" << SDL_GetError() << ")\n";
    try {
      Result<std::string> played = PlayRecordedRounds(
          runner, r,
          [&](Engine& e, ScriptedInput& input, const ReplayFrame& frame, long long index) {
            show = controls.BeforeFrame(index);
            RunRecordedFrame(e, input, r, frame);
          });
      if (!played) Fail(played.error());
      outcome = *played;
    } catch (const WindowClosed&) {
      return;
    }
  }
  std::cout << outcome << '\n';
}

void RunReplay(const ReplayOptions& o) {
  Debug::SetEchoLevel(o.log ? LogLevel::Info : LogLevel::Warning);
  Result<Recording> recording = LoadRecording(o.file);
  if (!recording) Fail(recording.error());
  if (o.headless) {
    Result<std::string> line = ReplayHeadless(*recording);
    if (!line) Fail(o.file + ": " + line.error());
    std::cout << *line << '\n' << std::flush;
    return;
  }
  ReplayInWindow(*recording, o);
  SDL_Quit();
}

void AddReplayCommand(CLI::App& app) {
  auto o = std::make_shared<ReplayOptions>();
  CLI::App* cmd = app.add_subcommand(
      "replay", "Play a recording back (P pause, 1/2/4 speed, period: one frame while paused)");
  cmd->add_option("file", o->file, "Recording made by play --record or sim --record")->required();
  cmd->add_flag("--headless", o->headless,
                "No window: play it back at once and print the last round's JSON line");
  cmd->add_option("--renderer", o->driver, "SDL renderer to try first: opengl or software")
      ->capture_default_str();
  cmd->add_flag("--log", o->log, "Echo all of the game's log to stderr, not only its problems");
  cmd->callback([o] { RunReplay(*o); });
}

const bool kRegistered = RegisterCommand({"replay", 25, &AddReplayCommand});

}  // namespace
}  // namespace ember::app
