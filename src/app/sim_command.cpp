// `ember sim`: plays rounds of the game headless, as fast as the CPU allows, with a bot at the
// keys: no window, no audio device, simulated clocks. By default the game scene is played on
// its own (as replays and the balancing report need it); `--screens` plays through the menu as
// the application starts, pressing the screens' buttons. The same build and options print the
// same bytes on stdout; wall-clock figures go to stderr only.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "app/bots.h"
#include "app/command.h"
#include "app/menu_playthrough.h"
#include "app/replay_file.h"
#include "app/replay_run.h"
#include "app/round_json.h"
#include "app/round_runner.h"
#include "app/size_option.h"
#include "app/temporary_settings.h"
#include "platform/diagnostics/profiler.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_probe.h"
#include "platform/math/random.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/screen.h"

namespace ember::app {
namespace {
namespace fs = std::filesystem;

struct SimOptions {
  int rounds = 1;
  std::uint32_t seed = 1;
  std::string bot = "steady";
  bool json = false;
  std::string settings;
  double maxSeconds = 300;
  std::string trace;
  std::string scene = "Generator";
  bool log = false;
  std::string record;    // a folder: one recording per round
  bool screens = false;  // through the menu's screens instead of the game scene alone
  std::string size =
      std::to_string(Screen::kDefaultWidth) + "x" + std::to_string(Screen::kDefaultHeight);
};

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "ember sim: " << message << '\n';
  throw CLI::RuntimeError(1);
}

// Each frame-loop phase becomes a profiler scope.
class ProfilerProbe final : public FrameProbe {
 public:
  void Begin(const char* scope) override { Profiler::Begin(scope); }
  void End() override { Profiler::End(); }
};

void PrintTableHeader() {
  std::cout << std::left << std::setw(6) << "round" << std::setw(9) << "outcome" << std::right
            << std::setw(10) << "distance" << std::setw(9) << "seconds" << std::setw(7) << "fires"
            << std::setw(8) << "pickups" << std::setw(9) << "record" << std::setw(7) << "boosts"
            << std::setw(7) << "chunks"
            << "  sections\n";
}

void PrintTableRow(const RoundResult& r) {
  std::string sections;
  for (const std::string& s : r.sections) sections += (sections.empty() ? "" : " > ") + s;
  std::cout << std::left << std::setw(6) << r.round << std::setw(9) << r.outcome << std::right
            << std::fixed << std::setprecision(1) << std::setw(10) << r.distance << std::setw(9)
            << r.seconds << std::setw(7) << r.fires << std::setw(8) << r.pickups << std::setw(9)
            << r.record << std::setw(7) << r.stats.boosts << std::setw(7) << r.stats.chunksBuilt
            << "  " << sections << '\n';
  std::cout.unsetf(std::ios::floatfield);
}

void ShowProgress(int done, int total) {
  constexpr int kWidth = 30;
  int filled = done * kWidth / total;
  std::cerr << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] "
            << done << '/' << total << std::flush;
  if (done == total) std::cerr << '\n';
}

// The trace of a run goes straight to the file asked for, event by event as the run goes.
// The file is made before the first round, so a path that cannot be written stops the run at
// once, with the path and the reason.
class TraceSession {
 public:
  explicit TraceSession(const fs::path& file) {
    std::string error;
    if (!Profiler::StartTrace(file, &error)) Fail("cannot write the trace to " + error);
  }
  // A run cut short still leaves a file that parses.
  ~TraceSession() {
    if (running_) Profiler::OutputResults();
  }
  TraceSession(const TraceSession&) = delete;
  TraceSession& operator=(const TraceSession&) = delete;

  void Finish() {
    running_ = false;
    std::string error;
    std::optional<fs::path> written = Profiler::OutputResults(&error);
    if (!written) Fail("cannot write the trace to " + error);
    std::cerr << "trace written to " << written->string() << '\n';
  }

 private:
  bool running_ = true;
};

// Prints each round as it ends: a table row or a JSON line, under a progress bar on a terminal.
class RoundPrinter {
 public:
  explicit RoundPrinter(const SimOptions& o)
      : o_(o), progress_(o.rounds > 1 && isatty(STDERR_FILENO)) {
    if (!o_.json) PrintTableHeader();
  }
  void Print(const RoundResult& result) {
    if (progress_) std::cerr << "\r\033[K" << std::flush;  // the row takes the bar's line
    if (o_.json)
      std::cout << RoundJsonLine(result) << '\n';
    else
      PrintTableRow(result);
    if (progress_) ShowProgress(result.round, o_.rounds);
  }

 private:
  const SimOptions& o_;
  bool progress_;
};

// The game scene alone, round after round restarted in place. Returns the game time simulated.
double PlaySceneAlone(const SimOptions& o, Engine& engine, Bot& bot, RoundPrinter& printer) {
  RoundRunner runner(engine, bot, o.seed);
  // A recording of round N holds every frame from the scene's load to N's end: a round
  // begins where the one before left the game.
  std::optional<Recording> recording;
  if (!o.record.empty()) {
    std::error_code ec;
    fs::create_directories(o.record, ec);
    if (ec) Fail("cannot make the folder " + o.record + ": " + ec.message());
    recording = NewRecording(o.seed, bot.name(), o.scene, o.maxSeconds,
                             PlayerPrefs::GetFloat("highscore", 0));
    recording->frameSeconds = RoundRunner::kFrameSeconds;
    runner.SetFrameObserver(
        [&recording](const InputState& held) { recording->AddFrame(SeenFrame(held)); });
  }
  if (Result<void> loaded = runner.LoadScene(o.scene); !loaded) Fail(loaded.error());
  for (int round = 1; round <= o.rounds; ++round) {
    RoundResult result = runner.PlayRound(round, o.maxSeconds);
    if (recording) {
      recording->EndRound(round, runner.framesPlayed(), RoundJsonLine(result));
      fs::path file = fs::path(o.record) / ("round-" + std::to_string(round) + ".replay");
      if (Result<void> saved = SaveRecording(file.string(), *recording); !saved)
        Fail(saved.error());
    }
    printer.Print(result);
  }
  return runner.gameSecondsSimulated();
}

// Through the screens, as the application starts: the menu, "Spela", the round, the result
// screen, "Fortsätt", the rebuild, "Spela" again. Returns the game time simulated.
double PlayThroughScreens(const SimOptions& o, Engine& engine, Bot& bot, RoundPrinter& printer) {
  MenuPlaythrough playthrough(engine, &bot, o.seed);
  if (Result<void> loaded = playthrough.LoadMenu(); !loaded) Fail(loaded.error());
  for (int round = 1; round <= o.rounds; ++round) {
    Result<RoundResult> result = playthrough.PlayRound(round, o.maxSeconds);
    if (!result) Fail("round " + std::to_string(round) + ": " + result.error());
    printer.Print(*result);
  }
  return playthrough.gameSecondsSimulated();
}

void RunSim(const SimOptions& o) {
  if (o.rounds < 1) Fail("--rounds must be at least 1");
  if (!(o.maxSeconds > 0)) Fail("--max-seconds must be more than 0");
  int width = 0, height = 0;
  // Any window's shape, up to the largest screen a recording keeps.
  if (!ParseSize(o.size, width, height) || width > kMaxRecordedScreen ||
      height > kMaxRecordedScreen)
    Fail("--size must look like 1280x720 (a width and a height in pixels, each 1 to " +
         std::to_string(kMaxRecordedScreen) + "), not \"" + o.size + "\"");
  std::unique_ptr<Bot> bot = MakeBot(o.bot, o.seed);
  if (!bot) Fail("unknown bot \"" + o.bot + "\" (steady, drop or random)");

  Debug::SetEchoLevel(o.log ? LogLevel::Info : LogLevel::Warning);  // problems always show
  std::unique_ptr<TemporarySettings> temporary;
  if (o.settings.empty()) {
    auto made = TemporarySettings::Make("ember-sim");
    if (!made) Fail(made.error());
    temporary = std::move(*made);
  }
  PlayerPrefs::Open(o.settings.empty() ? temporary->file() : fs::path(o.settings));

  const auto wallStart = std::chrono::steady_clock::now();
  ProfilerProbe probe;
  {
    Engine engine;
    Random::InitState(o.seed);
    // The camera's width decides when chunks are built: the screen's shape changes the round.
    Screen::SetSize(width, height);
    std::optional<TraceSession> trace;
    if (!o.trace.empty()) {
      trace.emplace(o.trace);
      engine.SetFrameProbe(&probe);
    }
    RoundPrinter printer(o);
    const double game = o.screens ? PlayThroughScreens(o, engine, *bot, printer)
                                  : PlaySceneAlone(o, engine, *bot, printer);
    std::cout << std::flush;
    engine.SetFrameProbe(nullptr);
    if (trace) trace->Finish();

    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::ostringstream summary;
    summary << std::fixed << std::setprecision(1) << "simulated " << game << " s of game time in "
            << std::setprecision(3) << wall << " s wall time: " << std::setprecision(0)
            << (wall > 0 ? game / wall : 0) << "\u00d7 real time\n";
    std::cerr << summary.str();
  }
  if (!o.settings.empty()) {
    PlayerPrefs::Save();
    PlayerPrefs::Flush();
  }
}

void AddSimCommand(CLI::App& app) {
  auto o = std::make_shared<SimOptions>();
  CLI::App* cmd = app.add_subcommand("sim", "Play rounds headless with a bot, as fast as possible");
  cmd->add_option("--rounds", o->rounds, "Rounds to play")->capture_default_str();
  cmd->add_option("--seed", o->seed, "Seed of the game's random numbers")->capture_default_str();
  cmd->add_option("--bot", o->bot, "Who plays: steady, drop or random")->capture_default_str();
  cmd->add_flag("--json", o->json, "One JSON object per round on stdout");
  cmd->add_option("--settings", o->settings,
                  "Stored settings file to use (default: a temporary one)");
  cmd->add_option("--max-seconds", o->maxSeconds, "Game time after which a round is given up")
      ->capture_default_str();
  cmd->add_option("--trace", o->trace, "Write a trace-event JSON file of every frame and step");
  CLI::Option* scene =
      cmd->add_option("--scene", o->scene, "Game scene to play alone")->capture_default_str();
  cmd->add_flag("--log", o->log, "Echo all of the game's log to stderr, not only its problems");
  CLI::Option* record = cmd->add_option(
      "--record", o->record, "Write a recording of every round into this folder (round-N.replay)");
  cmd->add_flag("--screens", o->screens,
                "Play through the screens as the application starts: the menu, \"Spela\" and "
                "\"Fortsätt\" pressed with the pointer, the cutscenes skipped, the texts read "
                "from the result screen. Without it (the default) the game scene is played "
                "alone, round after round restarted in place, as replays and scripts/report "
                "need it")
      ->excludes(scene)
      ->excludes(record);
  cmd->add_option("--size", o->size,
                  "Screen size WxH the game is played at (a phone held sideways: 915x412; a "
                  "web page's bot round runs at its canvas's size)")
      ->capture_default_str();
  cmd->callback([o] { RunSim(*o); });
}

const bool kRegistered = RegisterCommand({"sim", 20, &AddSimCommand});

}  // namespace
}  // namespace ember::app
