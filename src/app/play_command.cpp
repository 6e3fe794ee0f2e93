// `ember play` (and plain `ember`): the game in a window, on the start scene.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <string>

#include "app/bots.h"
#include "app/command.h"
#include "app/game_sounds.h"
#include "app/page_output.h"
#include "app/play_again.h"
#include "app/replay_run.h"
#include "app/round_json.h"
#include "app/round_runner.h"
#include "app/size_option.h"
#include "app/start_scene.h"
#include "app/synthesised_sounds.h"
#include "app/temporary_settings.h"
#include "flow/game_session.h"
#include "platform/audio/audio_system.h"
#include "platform/data/asset_paths.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/input/sdl_input.h"
#include "platform/math/random.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/frame_loop.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/render/window.h"
#include "platform/scenes/scene_manager.h"
#include "platform/time/clock.h"
#include "platform/time/stopwatch.h"

namespace ember::app {
namespace {

struct PlayOptions {
  std::string settings;
  unsigned seed = 0;
  bool seedGiven = false;
  std::string driver = "opengl";
  bool log = false;
  long frames = 0;  // 0: until the window is closed
  std::string size = "1280x720";
  std::string record;
  std::string bot;      // a bot plays the game scene in the window
  double seconds = 0;   // the bot's round is given up after this much game time (0: 300 s)
  std::string quality;  // for the bot's round
};

// A round a player starts but never ends is given up after an hour, as sim gives one up.
constexpr double kRecordedRoundMaxSeconds = 3600;

// While recording, the clock is read once per frame, in whole microseconds: everything that
// asks for the time during the frame hears the same, and a replay on a simulated clock set to
// the recorded readings hears it too.
class FrameClock final : public ClockSource {
 public:
  double Now() override { return MicrosToSeconds(micros_); }
  std::int64_t Latch() {
    micros_ = std::max(micros_, static_cast<std::int64_t>(std::llround(steady_.Now() * 1e6)));
    return micros_;
  }

 private:
  SteadyClock steady_;
  std::int64_t micros_ = 0;
};

[[noreturn]] void NoDisplay(const std::string& why) {
  std::cerr << "ember play: cannot open a window (" << why << ").\n"
            << "Without a display, run the game headless with `ember sim`, or draw a frame to a "
               "PNG with `ember screenshot --out FILE.png`.\n";
  throw CLI::RuntimeError(1);
}

// Where the time to the first frame goes, for the log ("start-up: window 80 ms, ...").
class StartupTimes {
 public:
  void Mark(const char* stage) {
    double now = watch_.ElapsedSeconds();
    text_ += (text_.empty() ? "" : ", ") + std::string(stage) + " " +
             std::to_string(std::lround((now - last_) * 1000)) + " ms";
    last_ = now;
  }
  std::string Text() const {
    return text_ + "; the first frame after " + std::to_string(std::lround(last_ * 1000)) + " ms";
  }
  void Log() const { Debug::Log("Start-up: " + Text()); }

 private:
  Stopwatch watch_ = Stopwatch::StartNew();
  double last_ = 0;
  std::string text_;
};

// No sound card is no reason not to play: it is said once and the game goes on unheard.
void OpenSoundCard(AudioSystem& audio) {
  if (!audio.OpenDevice())
    std::cerr << "ember play: no audio output (" << SDL_GetError() << "); playing without sound\n";
}

// The window as the options and the stored settings ask for it.
WindowOptions WindowFor(const PlayOptions& o) {
  WindowOptions wo;
  wo.driver = o.driver;
  if (!ParseSize(o.size, wo.width, wo.height)) {
    std::cerr << "ember play: --size must look like 1280x720, not \"" << o.size << "\"\n";
    throw CLI::RuntimeError(1);
  }
  wo.fullscreen = GameSession::Instance().GetFullscreen();
  if (Result<std::filesystem::path> icon = ResolveAssetPath("icons/ember.svg"))
    wo.iconFile = icon->string();
  return wo;
}

// What a frame of play needs. It is held by the frame loop, not on the stack: in a web page
// the loop outlives the call that starts it.
struct WindowedPlay {
  StartupTimes times;
  std::unique_ptr<Window> window;
  SdlInput input;
  std::unique_ptr<Engine> engine;
  AudioSystem* audio = nullptr;
  PlayAgain playAgain;
  long frame = 0;
};

void PlayInWindow(const PlayOptions& o) {
  auto play = std::make_shared<WindowedPlay>();
  // The sound files are read while the window opens (which waits on the display and the
  // graphics driver).
  std::future<SoundFiles> sounds = ReadGameSoundsInBackground();
  Result<std::unique_ptr<Window>> opened = Window::Open(WindowFor(o));
  if (!opened) NoDisplay(opened.error());
  play->window = std::move(*opened);
  // F11 is remembered for the next start.
  play->window->onFullscreenChanged = [](bool on) { GameSession::Instance().SetFullscreen(on); };
  play->times.Mark("window");

  play->window->Attach(play->input);
  play->engine = std::make_unique<Engine>(std::make_unique<SteadyClock>());
  Engine& engine = *play->engine;
  // The window may have opened filling the screen.
  Screen::SetFullScreen(play->window->fullscreen());
  Random::InitState(o.seedGiven ? o.seed : static_cast<unsigned>(SDL_GetPerformanceCounter()));
  engine.SetInputSource(&play->input);
  Window* w = play->window.get();
  engine.AddSystem<RenderSystem>(w->renderer(), [w] { w->Present(); });
  play->audio = engine.GetOrAddSystem<AudioSystem>();
  if (LoadGameScene(kStartScene, sounds.get()) == kNoScene) {
    std::cerr << "ember play: cannot load the start scene \"" << kStartScene << "\"\n";
    throw CLI::RuntimeError(1);
  }
  play->times.Mark("sounds and scene");
  const long frames = o.frames;
  RunFrameLoop([play, frames] {
    if (play->input.quitRequested() || (frames > 0 && play->frame >= frames)) return false;
    play->playAgain.Frame();
    play->engine->Frame();
    if (play->frame == 0) {
      play->times.Mark("first frame");
      play->times.Log();
      ShowOnPage("started", play->times.Text());  // the page drops its loading text
      // The sound card can take a while to answer, so it opens behind the first frame; until
      // then the sounds play on unheard. (A browser holds the sound back until the player
      // first touches the page.)
      OpenSoundCard(*play->audio);
    }
    ++play->frame;
    return true;
  });
}

// What a frame of a bot's round needs, held by the frame loop as WindowedPlay is.
struct WindowedBotRound {
  std::unique_ptr<Bot> bot;
  std::unique_ptr<Window> window;
  SdlInput viewer;  // the window's own keys (F11, closing it); the bot plays the game's
  std::unique_ptr<Engine> engine;
  std::unique_ptr<RoundRunner> runner;
  double maxSeconds = 300;
  Stopwatch watch;
  long long frames = 0;
  double frameSeconds = 0;  // spent in the game's frames
};

// A bot at the keys of the game scene, in the window: one frame of the simulated clock per
// frame shown, so the round is the one `ember sim` plays with the same seed. When it ends (or
// --seconds of game time pass) its JSON line is printed, and put on the page in a web build,
// with the frame rate the window kept.
void PlayWithBot(const PlayOptions& o) {
  auto round = std::make_shared<WindowedBotRound>();
  const std::uint32_t seed = o.seedGiven ? o.seed : 1;
  round->bot = MakeBot(o.bot, seed);
  if (!round->bot) {
    std::cerr << "ember play: unknown bot \"" << o.bot << "\" (steady, drop or random)\n";
    throw CLI::RuntimeError(1);
  }
  int quality = -1;
  if (!o.quality.empty() && (quality = QualitySettings::IndexOf(o.quality)) < 0) {
    std::cerr << "ember play: unknown quality \"" << o.quality << "\" (Ultra, Medium or Low)\n";
    throw CLI::RuntimeError(1);
  }
  Result<std::unique_ptr<Window>> opened = Window::Open(WindowFor(o));
  if (!opened) NoDisplay(opened.error());
  round->window = std::move(*opened);
  round->window->Attach(round->viewer);
  round->engine = std::make_unique<Engine>();
  Random::InitState(seed);
  Window* w = round->window.get();
  round->engine->AddSystem<RenderSystem>(w->renderer(), [w] { w->Present(); });
  AudioSystem* audio = round->engine->GetOrAddSystem<AudioSystem>();
  round->runner = std::make_unique<RoundRunner>(*round->engine, *round->bot, seed);
  if (Result<void> loaded = round->runner->LoadScene(kGameScene); !loaded) {
    std::cerr << "ember play: " << loaded.error() << '\n';
    throw CLI::RuntimeError(1);
  }
  if (quality >= 0) QualitySettings::SetQualityLevel(quality);
  OpenSoundCard(*audio);
  round->maxSeconds = o.seconds > 0 ? o.seconds : 300;
  round->runner->BeginRound(1);
  RunFrameLoop([round] {
    SDL_Event event;
    while (SDL_PollEvent(&event)) round->viewer.Handle(event);
    InputState ignored;
    round->viewer.TakeFrame(ignored);
    if (round->viewer.quitRequested()) return false;
    if (round->frames++ == 0) {
      round->watch = Stopwatch::StartNew();  // the first frame is the slowest
      ShowOnPage("started", "bot");
    }
    const Stopwatch step = Stopwatch::StartNew();
    const bool more = round->runner->StepRound(round->maxSeconds);
    round->frameSeconds += step.ElapsedSeconds();
    if (more) return true;
    const std::string line = RoundJsonLine(round->runner->EndRound());
    const double fps = round->frames > 1
                           ? static_cast<double>(round->frames - 1) / round->watch.ElapsedSeconds()
                           : 0;
    std::cout << line << '\n' << std::flush;
    // The game's own share of a frame (simulation and drawing calls), the rest is the driver's.
    const double frameMs = 1000 * round->frameSeconds / static_cast<double>(round->frames);
    std::cerr << "ember play: " << round->frames << " frames at " << std::lround(fps)
              << " fps, the game's part " << static_cast<double>(std::lround(frameMs * 10)) / 10
              << " ms each\n";
    ShowOnPage("fps", std::to_string(fps));
    ShowOnPage("frame-ms", std::to_string(frameMs));
    ShowOnPage("sim", line);
    return false;
  });
}

// Recording: the game scene on its own, round after round as `sim` plays them, with the
// player at the keys. Each ended round rewrites the file with every round so far; a round the
// window closes on before it ends is left out.
void PlayRecorded(const PlayOptions& o) {
  Result<std::unique_ptr<Window>> opened = Window::Open(WindowFor(o));
  if (!opened) NoDisplay(opened.error());
  std::unique_ptr<Window> window = std::move(*opened);
  SdlInput sdl;
  window->Attach(sdl);
  auto owned = std::make_unique<FrameClock>();
  FrameClock* clock = owned.get();
  Engine engine(std::move(owned));
  const unsigned seed = o.seedGiven ? o.seed : static_cast<unsigned>(SDL_GetPerformanceCounter());
  Random::InitState(seed);
  Window* w = window.get();
  engine.AddSystem<RenderSystem>(window->renderer(), [w] { w->Present(); });
  AudioSystem* audio = engine.GetOrAddSystem<AudioSystem>();

  Recording recording = NewRecording(seed, "player", kGameScene, kRecordedRoundMaxSeconds,
                                     PlayerPrefs::GetFloat("highscore", 0));
  std::unique_ptr<Bot> player = MakeRecordedPlayer(recording);
  RoundRunner runner(engine, *player, seed);
  if (Result<void> loaded = runner.LoadScene(kGameScene); !loaded) {
    std::cerr << "ember play: " << loaded.error() << '\n';
    throw CLI::RuntimeError(1);
  }
  long frame = 0;
  PlayerFrames source;
  source.poll = [&](InputState& held) {
    sdl.Poll(held);
    // The sound card opens behind the first frame, as when playing unrecorded.
    if (frame == 1) OpenSoundCard(*audio);
    const bool more = !sdl.quitRequested() && (o.frames <= 0 || frame < o.frames);
    ++frame;
    return more;
  };
  source.latch = [clock] { return clock->Latch(); };
  int rounds = RecordPlayerRounds(runner, recording, source, [&] {
    if (Result<void> saved = SaveRecording(o.record, recording); !saved)
      std::cerr << "ember play: " << saved.error() << '\n';
  });
  if (rounds == 0) std::cerr << "ember play: no round ended, so nothing was recorded\n";
}

void RunPlay(const PlayOptions& o) {
  if (o.log) Debug::SetEchoLevel(LogLevel::Info);
  if (Result<void> sounds = SynthesiseMissingSounds(); !sounds)
    std::cerr << "ember play: " << sounds.error() << "; playing without sound\n";
  // A bot's round, like sim's, leaves the player's record and settings alone.
  std::unique_ptr<TemporarySettings> temporary;
  if (!o.bot.empty() && o.settings.empty()) {
    auto made = TemporarySettings::Make("ember-play");
    if (!made) {
      std::cerr << "ember play: " << made.error() << '\n';
      throw CLI::RuntimeError(1);
    }
    temporary = std::move(*made);
  }
  PlayerPrefs::Open(temporary ? temporary->file() : PlayerPrefs::ResolvePath(o.settings));
  if (!o.bot.empty())
    PlayWithBot(o);
  else if (o.record.empty())
    PlayInWindow(o);
  else
    PlayRecorded(o);  // the engine and the window are gone before SDL shuts down
  // In a web page the frame loop never returns, and the settings are saved as they change.
  PlayerPrefs::Save();
  PlayerPrefs::Flush();  // on disk, and any failure told, before the program ends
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
  cmd->add_option("--size", o->size, "Window size WxH (a phone held sideways: 2340x1080)")
      ->capture_default_str();
  cmd->add_option("--frames", o->frames, "Quit after this many frames (0: when the window closes)")
      ->capture_default_str();
  cmd->add_option("--record", o->record,
                  "Play the game scene on its own and record every round into this file");
  cmd->add_option("--bot", o->bot,
                  "A bot plays a round of the game scene in the window (steady, drop or random) "
                  "and its JSON line is printed as by `sim --json`");
  cmd->add_option("--seconds", o->seconds, "With --bot: give the round up after this game time");
  cmd->add_option("--quality", o->quality, "With --bot: Ultra, Medium or Low");
  cmd->callback([o] { RunPlay(*o); });
}

const bool kRegistered = RegisterCommand({"play", 10, &AddPlayCommand});

}  // namespace
}  // namespace ember::app
