#pragma once
// A recorded run of the game: the build that made it, what changes play, the keys of every
// frame, and what every round ended with. `ember play --record` and `ember sim --record` write
// it, `ember replay` plays it back. A run is the frames of the game scene from the moment it is
// loaded on its own (as `sim` loads it), so every recording replays headless.
//
// The file is text, one record per line, written in this order:
//   ember-replay 1                      the format and its version
//   game 0.1.0                          the game's version
//   build fnv1a64-exe:0123456789abcdef  which executable made it (see build_id.h)
//   assets fnv1a64:0123456789abcdef     which game data it was played on (see build_id.h)
//   seed 11                             the seed of the game's random numbers
//   bot steady                          who played: a bot's name, or "player"
//   scene Generator                     the game scene played
//   max-seconds 0x1.2cp+8               game time after which a round is given up (hex float)
//   highscore 0x0p+0                    the stored record when the run began (hex float)
//   clock fixed 0x1.1111111111111p-6    every frame advances the clock by this (hex float)
//   clock timed                         or: each frame's clock reading is listed in `times`
//   frames 1234                         frames in the run
//   screen F W H                        from frame F on the screen is W x H pixels
//   input F KEYS MOUSE TOUCHES X Y      from frame F on this is held: KEYS the held keys as a
//                                       hex bit set (bit n = KeyCode n), MOUSE 0/1, TOUCHES a
//                                       count, X Y the mouse position (hex floats)
//   times F D D D ...                   timed clock: from frame F on, each frame's reading in
//                                       microseconds after the frame before (the first after 0)
//   round N FRAMES PLAYED               round N took the next FRAMES frames, of which the
//                                       first PLAYED ran until it ended (the rest waited for the
//                                       player to start the next one)
//   result {...}                        the round's JSON line, as `ember sim --json` prints it
//   end 0123456789abcdef                FNV-1a 64 of every byte before this line
// `screen` and `input` lines come only where the value changes (the first at frame 0), in
// frame order; `times` lines continue each other. Anything else is refused: an unknown or
// missing line, a number out of range, frames that do not add up, a damaged or missing end.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/result.h"
#include "platform/input/input.h"

namespace ember::app {

inline constexpr int kReplayFormatVersion = 1;
// The widest and tallest screen a recording keeps, in pixels.
inline constexpr int kMaxRecordedScreen = 1 << 16;

// What one frame saw.
struct ReplayFrame {
  InputState input;
  int screenWidth = 0;
  int screenHeight = 0;
  std::int64_t clockMicros = 0;  // timed clock only
};

struct ReplayRound {
  int number = 0;
  long long frames = 0;
  long long played = 0;
  std::string json;
};

struct Recording {
  std::string gameVersion;
  std::string buildId;
  std::string assetsId;
  std::uint32_t seed = 0;
  std::string bot;
  std::string scene;
  double maxSeconds = 0;
  float highscore = 0;
  bool timedClock = false;
  double frameSeconds = 0;  // fixed clock only

  struct InputChange {
    long long frame = 0;
    InputState input;
  };
  struct ScreenChange {
    long long frame = 0;
    int width = 0;
    int height = 0;
  };
  long long frames = 0;
  std::vector<InputChange> inputs;
  std::vector<ScreenChange> screens;
  std::vector<std::int64_t> clockMicros;  // timed clock: one reading per frame
  std::vector<ReplayRound> rounds;

  // Appends a frame, keeping only what changed.
  void AddFrame(const ReplayFrame& frame);
  // Closes a round over the frames added since the last one.
  void EndRound(int number, long long played, std::string json);
  long long framesInRounds() const;
};

// Walks the frames of a recording in order.
class ReplayCursor {
 public:
  explicit ReplayCursor(const Recording& r) : r_(r) {}
  bool done() const { return next_ >= r_.frames; }
  long long position() const { return next_; }
  ReplayFrame Next();

 private:
  const Recording& r_;
  long long next_ = 0;
  std::size_t input_ = 0;
  std::size_t screen_ = 0;
};

bool SameInput(const InputState& a, const InputState& b);

// The rounds' frames; frames added after the last round ended are left out.
std::string WriteRecording(const Recording& r);
// Reads a recording, refusing anything not written whole by WriteRecording.
Result<Recording> ReadRecording(std::string_view text);

}  // namespace ember::app
