#pragma once
// Plays whole rounds of the game scene headless on the simulated clock, with a bot at the
// keys: restart, then frames until the round ends or a time limit passes. What a round did is
// gathered into a RoundResult. Used by `ember sim`, `ember play --bot`, the replays, and the menu
// playthrough of `ember sim --screens` and `ember screenshot --at` (on the game scene the menu
// loaded).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/bots.h"
#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/result.h"
#include "platform/input/input.h"
#include "screens/result_texts.h"

namespace ember::app {

struct RoundStats {
  int boosts = 0;
  int explosions = 0;     // gas tubes that went off
  int sprinklerHits = 0;  // times the flame flew into a sprinkler's spray
  int tilesBurned = 0;    // tiles the fire grid recorded (wet ones included)
  int tilesExtinguished = 0;
  int chunksBuilt = 0;
  long long fixedSteps = 0;
  long long frames = 0;
};

// What happened while the flame was in one section of the route (one entry per entry of
// RoundResult::sections, so a room met twice has two).
struct SectionStats {
  int tilesBurned = 0;  // tiles the fire grid recorded meanwhile, wherever they stood
  int explosions = 0;
  int sprinklerHits = 0;
};

struct RoundResult {
  int round = 0;
  std::uint32_t seed = 0;
  std::string bot;
  std::string outcome;  // "finished", "caught" or "timeout"
  float distance = 0;   // the round controller's DistanceTraveled
  double seconds = 0;   // round time
  int fires = 0;        // burning tiles when the round ended (the fire grid's GetFireCount)
  int pickups = 0;
  float record = 0;                        // the stored record after the round
  std::vector<std::string> sections;       // names of the sections the flame entered, in order
  std::vector<SectionStats> sectionStats;  // beside `sections`, entry for entry
  // What the result screen shows for the round (none for a timeout, which has no result).
  std::optional<ResultTexts> texts;
  RoundStats stats;
};

class RoundRunner {
 public:
  // Frames are a sixtieth of a second, as when playing; physics steps stay 0.02 s.
  static constexpr double kFrameSeconds = 1.0 / 60;

  // `engine` must run on the simulated clock; the runner feeds `input` from `bot`.
  RoundRunner(Engine& engine, Bot& bot, std::uint32_t seed);
  ~RoundRunner();
  RoundRunner(const RoundRunner&) = delete;
  RoundRunner& operator=(const RoundRunner&) = delete;

  // Loads the scene (single); its round controller prepares the first round before its first
  // frame. A failure says why the scene cannot be played.
  Result<void> LoadScene(const std::string& name);
  // Takes on the game scene already loaded (the menu loads it on top of itself): its round
  // controller has prepared the first round. A failure without one.
  Result<void> Attach();
  // Plays round `number` (1 for the first): restarts it unless it is the scene's first, lets
  // the bot play until the round ends or `maxSeconds` of game time have passed.
  RoundResult PlayRound(int number, double maxSeconds);
  // The same round by round, for a loop that cannot wait for a round's end (a web page hands
  // each frame back to the browser): BeginRound, then StepRound once per frame until it says
  // the round is over, then EndRound for what it did. BeginRound is false without a round
  // controller, and then there is nothing to step.
  bool BeginRound(int number);
  // As BeginRound for a round someone else has prepared (the menu's Play restarted it): the
  // runner takes it as it stands and restarts nothing.
  bool BeginPreparedRound(int number);
  bool StepRound(double maxSeconds);
  RoundResult EndRound();
  // One frame with the bot at the keys (or whatever SetFrameFunction put there): the runner's
  // keys are the game's input for it.
  void Frame();

  // Runs each frame in the bot's place: a replay feeding recorded keys, a player at the
  // window. The function holds the keys in `input` and runs exactly one engine frame.
  using FrameFunction = std::function<void(Engine& engine, ScriptedInput& input)>;
  void SetFrameFunction(FrameFunction function) { frameFunction_ = std::move(function); }
  // Told after every frame the runner runs, with what that frame held (a recording).
  using FrameObserver = std::function<void(const InputState& held)>;
  void SetFrameObserver(FrameObserver observer) { frameObserver_ = std::move(observer); }
  // Frames run by PlayRound in the round it played last.
  long long framesPlayed() const { return framesPlayed_; }

  double gameSecondsSimulated() const { return gameSeconds_; }

 private:
  void ObserveFrame(RoundResult& result);
  int CountNewChunks();
  // Adds what the last frame burned, blew up and soaked to the flame's present section.
  void CountIntoSection(RoundResult& result);
  // The result screen's price table, from its template "screens/Result" (empty without it).
  void LoadPriceTable();

  Engine& engine_;
  Bot& bot_;
  ScriptedInput input_;
  BotDriver driver_;
  std::uint32_t seed_;
  bool firstRoundPending_ = true;
  bool finished_ = false;
  double finishTime_ = 0;
  Subscription finishSubscription_;
  std::vector<const PriceTableItem*> priceTable_;
  int lastSeenObjectId_ = 0;
  double gameSeconds_ = 0;
  FrameFunction frameFunction_;
  FrameObserver frameObserver_;
  long long framesPlayed_ = 0;
  // Per round: when the round clock started (game time) and what the flame last did.
  bool roundStarted_ = false;
  double roundStartTime_ = 0;
  float lastBoostTime_ = -100;
  float lastSprinklerHit_ = -100;
  Subscription explodedSubscription_;
  int explosions_ = 0;
  const void* lastSection_ = nullptr;
  // The round's counts when the last frame was looked at: what a frame adds goes to the section
  // the flame is in.
  SectionStats countedSoFar_;
  // The round in progress (BeginRound to EndRound).
  RoundResult current_;
  long long firstStep_ = 0;
  double restartTime_ = 0;
};

}  // namespace ember::app
