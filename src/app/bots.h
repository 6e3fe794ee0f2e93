#pragma once
// Bots play the game headless (`ember sim`) or while a screenshot is taken: once per frame,
// before the frame runs, a bot looks at the flame and the camera and holds or releases the
// keys of a ScriptedInput, the same keys a player would press.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace ember::app {

// What a bot may see of the round before a frame.
struct BotView {
  bool hasFlame = false;
  float flameY = 0;
  float flameVelocityY = 0;
  bool hasCamera = false;
  float cameraY = 0;
  bool boostReady = false;
  bool waitingToPlay = false;  // the round is prepared and waits for the first press
};

// Reads the view from the game's controllers (the flame, the main camera, the session).
BotView LookAtRound();

class Bot {
 public:
  virtual ~Bot() = default;
  virtual const char* name() const = 0;
  // Called once at every restart, before the round's first frame.
  virtual void BeginRound() {}
  // Sets the keys held during the coming frame.
  virtual void Act(const BotView& view, ScriptedInput& input) = 0;
};

// Presses so that the flame stays near the middle of the camera's view, and boosts whenever
// the boost is ready.
class SteadyBot final : public Bot {
 public:
  const char* name() const override { return "steady"; }
  void Act(const BotView& view, ScriptedInput& input) override;
};

// Presses once to start the round and never again: the flame sinks.
class DropBot final : public Bot {
 public:
  const char* name() const override { return "drop"; }
  void BeginRound() override { pressed_ = false; }
  void Act(const BotView& view, ScriptedInput& input) override;

 private:
  bool pressed_ = false;
};

// Presses and lets go at random, with a generator of its own seeded from the run's seed, so
// that its choices do not change the level the game draws.
class RandomBot final : public Bot {
 public:
  explicit RandomBot(std::uint32_t seed) : random_(seed) {}
  const char* name() const override { return "random"; }
  void Act(const BotView& view, ScriptedInput& input) override;

 private:
  std::mt19937 random_;
  int framesLeft_ = 0;
  bool holding_ = false;
};

// Runs frames with a bot at the keys. A frame of a sixtieth of a second runs no physics step
// now and then; a press made for such a frame would never reach the flame, so the bot's keys
// stay as they are until a physics step has seen them.
class BotDriver {
 public:
  BotDriver(Bot& bot, ScriptedInput& input) : bot_(bot), input_(input) {}
  // The bot picks its keys (unless the last ones are still unseen), then one frame of `dt`.
  void Frame(Engine& engine, double dt);
  // A new round: the next frame's keys are the bot's own again.
  void Reset() { keysSeen_ = true; }

 private:
  Bot& bot_;
  ScriptedInput& input_;
  bool keysSeen_ = true;
};

// The bot of that name ("steady", "drop", "random"), or null for an unknown name.
std::unique_ptr<Bot> MakeBot(std::string_view name, std::uint32_t seed);
const std::vector<std::string>& BotNames();

}  // namespace ember::app
