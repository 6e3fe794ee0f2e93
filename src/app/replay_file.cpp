/*
 * Turns a Recording into checksummed text and back, and steps through one frame by frame. While a
 * run is played, AddFrame stores input and screen only where they change and EndRound assigns the
 * frames since the previous round to a new one. WriteRecording prints a trimmed copy in a fixed
 * line order and closes it with a hash; ReadRecording takes the lines in that same order through a
 * stage counter and checks the totals at the end line. ReplayCursor then expands the change lists
 * into whole frames again, so the lists must be sorted by frame and start at frame 0.
 */
#include "app/replay_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "platform/format/float_chars.h"

namespace ember::app {
namespace {

constexpr std::string_view kMagic = "ember-replay";
// Forty-six hours at sixty frames a second: far beyond any round, and no index overflows.
constexpr long long kMaxFrames = 10'000'000;
// The reader holds both each step and the running sum to this limit, which keeps the additions far
// from 64-bit overflow.
constexpr std::int64_t kMaxMicros = 1'000'000'000'000'000;  // thirty years of clock
constexpr int kMaxScreen = 1 << 16;
constexpr int kMaxTouches = 64;
constexpr int kMaxRounds = 1'000'000;
// Only the writer follows this length; the reader takes a times line of any length that fits the
// frame count.
constexpr std::size_t kTimesPerLine = 32;
// One bit for each key below Count: a Count of 5 would give 0x1f, and a key set of 20 hex would
// then be refused. The shift is defined only while Count is smaller than the bit width of unsigned
// long.
constexpr unsigned long kKeyMask = (1ul << static_cast<unsigned>(KeyCode::Count)) - 1;

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  // The unsigned type matters: with a signed char a byte such as 0xff would widen to 64 one bits
  // and change the sum.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string Hex64(std::uint64_t v) {
  // Sixteen digits and the closing zero byte fill this exactly. The padding keeps leading zeros,
  // so 0x2a is written as 000000000000002a.
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(v));
  return buffer;
}

// Hex floats carry a double's every bit through text.
std::string HexFloat(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%a", v);
  return buffer;
}

// Splits a line into its words at single spaces; the last word may be asked for whole.
class Words {
 public:
  explicit Words(std::string_view line) : rest_(line) {}
  // Returns nothing at the end of the line, but also for an empty word. In "a  b" the second call
  // finds a space at once, returns nothing and leaves "b" behind, so a caller that checks AtEnd
  // afterwards notices the doubled space.
  std::optional<std::string_view> Next() {
    if (rest_.empty()) return std::nullopt;
    std::size_t space = rest_.find(' ');
    std::string_view word = rest_.substr(0, space);
    // The last word needs its own case: npos + 1 wraps to 0, so the plain substr would hand out
    // the same word forever.
    rest_ = space == std::string_view::npos ? std::string_view{} : rest_.substr(space + 1);
    if (word.empty()) return std::nullopt;
    return word;
  }
  // For values that may hold spaces themselves, such as the result's JSON.
  std::string_view Rest() {
    std::string_view all = rest_;
    rest_ = {};
    return all;
  }
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// Takes the optional from Words::Next directly, so a missing word fails like a malformed one. The
// whole word must be digits of the base ("12x" is refused), overflow is refused by from_chars, and
// both bounds are inclusive. If high is below low, no value passes.
template <class T>
std::optional<T> ParseInt(std::optional<std::string_view> word, T low, T high, int base = 10) {
  if (!word) return std::nullopt;
  T value{};
  auto [end, ec] = std::from_chars(word->data(), word->data() + word->size(), value, base);
  if (ec != std::errc{} || end != word->data() + word->size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Strips the sign and the "0x" itself and hands ReadDouble the remainder: for "-0x1.8p+1" that is
// "1.8p+1", and the minus goes back on at the end, which also preserves a negative zero. The
// prefix is required, so a decimal number is refused, as are infinities and NaN.
std::optional<double> ParseHexFloat(std::optional<std::string_view> word) {
  if (!word || word->empty()) return std::nullopt;
  std::string_view w = *word;
  bool negative = w.front() == '-';
  if (negative) w.remove_prefix(1);
  if (w.size() < 2 || w[0] != '0' || (w[1] != 'x' && w[1] != 'X')) return std::nullopt;
  w.remove_prefix(2);
  double value = 0;
  if (ReadDouble(w, value, /*hex=*/true) != std::errc{} || !std::isfinite(value))
    return std::nullopt;
  return negative ? -value : value;
}

// What ReadRecording builds up while reading: the recording so far, the line it is on, and the
// first error.
struct Reader {
  Recording r;
  std::string error;
  int lineNumber = 0;

  bool Fail(const std::string& why) {
    // The first reason stays, as a later one may merely follow from it.
    if (error.empty()) error = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  }
};

std::string InputLine(long long frame, const InputState& s) {
  std::ostringstream out;
  // The stream must go back to decimal after the keys, or ten touches would be written as "a",
  // which the reader refuses. With bits 0 and 5 held in frame 7 the line begins "input 7 21".
  out << "input " << frame << ' ' << std::hex << s.keys.to_ulong() << std::dec << ' '
      << (s.mouseButton0 ? 1 : 0) << ' ' << s.touchCount << ' ' << HexFloat(s.mousePosition.x)
      << ' ' << HexFloat(s.mousePosition.y);
  return out.str();
}

}  // namespace

// Compares the values an input line stores. Positions are compared exactly, so the smallest mouse
// movement starts a new entry in AddFrame.
bool SameInput(const InputState& a, const InputState& b) {
  return a.keys == b.keys && a.mouseButton0 == b.mouseButton0 && a.touchCount == b.touchCount &&
         a.mousePosition.x == b.mousePosition.x && a.mousePosition.y == b.mousePosition.y;
}

// The count before the increment is the new frame's index, so the first frame puts an entry at 0
// in both lists, as the reader demands. If a key goes down in frame 10 and nothing else changes,
// inputs holds two entries, at 0 and 10.
void Recording::AddFrame(const ReplayFrame& frame) {
  if (inputs.empty() || !SameInput(inputs.back().input, frame.input))
    inputs.push_back({frames, frame.input});
  if (screens.empty() || screens.back().width != frame.screenWidth ||
      screens.back().height != frame.screenHeight)
    screens.push_back({frames, frame.screenWidth, frame.screenHeight});
  if (timedClock) clockMicros.push_back(frame.clockMicros);
  ++frames;
}

void Recording::EndRound(int number, long long played, std::string json) {
  ReplayRound round;
  round.number = number;
  // Must be worked out from the earlier rounds alone, before this one is in the list: with 100
  // frames added and 60 in earlier rounds, this round gets 40, including those that ran after it
  // ended.
  round.frames = frames - framesInRounds();
  round.played = played;
  round.json = std::move(json);
  rounds.push_back(std::move(round));
}

long long Recording::framesInRounds() const {
  long long sum = 0;
  for (const ReplayRound& round : rounds) sum += round.frames;
  return sum;
}

// Moves each index on while the following entry has already begun: with entries at 0 and 10,
// frames 0 to 9 use the first and frame 10 the second. The indices go forward only. There is no
// check for the end here, so callers ask done() first; beyond it the last input and screen would
// simply repeat.
ReplayFrame ReplayCursor::Next() {
  const long long frame = next_++;
  while (input_ + 1 < r_.inputs.size() && r_.inputs[input_ + 1].frame <= frame) ++input_;
  while (screen_ + 1 < r_.screens.size() && r_.screens[screen_ + 1].frame <= frame) ++screen_;
  ReplayFrame out;
  if (input_ < r_.inputs.size()) out.input = r_.inputs[input_].input;
  if (screen_ < r_.screens.size()) {
    out.screenWidth = r_.screens[screen_].width;
    out.screenHeight = r_.screens[screen_].height;
  }
  if (r_.timedClock && static_cast<std::size_t>(frame) < r_.clockMicros.size())
    out.clockMicros = r_.clockMicros[static_cast<std::size_t>(frame)];
  return out;
}

std::string WriteRecording(const Recording& whole) {
  // Frames after the last ended round (a round the player left) belong to no round.
  Recording r = whole;
  // The shorter count comes first because the trimming below measures against it.
  r.frames = whole.framesInRounds();
  // The reader accepts frame numbers up to frames - 1, so a change that began in the dropped tail
  // would make it refuse the file.
  std::erase_if(r.inputs, [&r](const auto& c) { return c.frame >= r.frames; });
  std::erase_if(r.screens, [&r](const auto& c) { return c.frame >= r.frames; });
  // Only ever shortens: growing the list would add readings of zero that no frame had.
  if (r.clockMicros.size() > static_cast<std::size_t>(r.frames))
    r.clockMicros.resize(static_cast<std::size_t>(r.frames));
  std::ostringstream out;
  // This order is the order of the reader's stages, so a new field needs its place in both. The
  // text values run to the end of their line and must be neither empty nor contain a newline to be
  // read back.
  out << kMagic << ' ' << kReplayFormatVersion << '\n'
      << "game " << r.gameVersion << '\n'
      << "build " << r.buildId << '\n'
      << "assets " << r.assetsId << '\n'
      << "seed " << r.seed << '\n'
      << "bot " << r.bot << '\n'
      << "scene " << r.scene << '\n'
      << "max-seconds " << HexFloat(r.maxSeconds) << '\n'
      << "highscore " << HexFloat(r.highscore) << '\n';
  if (r.timedClock)
    out << "clock timed\n";
  else
    out << "clock fixed " << HexFloat(r.frameSeconds) << '\n';
  out << "frames " << r.frames << '\n';
  for (const auto& s : r.screens)
    out << "screen " << s.frame << ' ' << s.width << ' ' << s.height << '\n';
  for (const auto& i : r.inputs) out << InputLine(i.frame, i.input) << '\n';
  // Readings are written as steps from the one before: 16000, 33000, 50000 becomes 16000 17000
  // 17000.
  std::int64_t last = 0;
  for (std::size_t f = 0; f < r.clockMicros.size(); ++f) {
    // Starts a line at readings 0, 32, 64 and so on, ending the previous one first. The last line
    // therefore still lacks its newline, which is added after the loop.
    if (f % kTimesPerLine == 0) out << (f ? "\n" : "") << "times " << f;
    out << ' ' << r.clockMicros[f] - last;
    last = r.clockMicros[f];
  }
  if (!r.clockMicros.empty()) out << '\n';
  for (const auto& round : r.rounds)
    out << "round " << round.number << ' ' << round.frames << ' ' << round.played << '\n'
        << "result " << round.json << '\n';
  std::string text = out.str();
  // The sum covers every byte up to the word "end", so nothing may be added to the text after it
  // is taken.
  return text + "end " + Hex64(Fnv1a(text)) + '\n';
}

// Goes through the text once. Each header line moves the stage on by one; the body stage then
// stays put and tells its lines apart by their first word until the end line. The first problem
// stops the reading, so no partly filled recording gets out.
Result<Recording> ReadRecording(std::string_view text) {
  Reader in;
  Recording& r = in.r;
  // The fields in their order; each is required once.
  enum Stage {
    AtMagicLine,
    AtGame,
    AtBuild,
    AtAssets,
    AtSeed,
    AtBot,
    AtScene,
    AtMaxSeconds,
    AtHighscore,
    AtClock,
    AtFrames,
    AtBody,
    AtEnd
  };
  Stage stage = AtMagicLine;
  std::int64_t lastMicros = 0;
  // True between a round line and its result line, which must come directly after it.
  bool resultPending = false;
  std::size_t at = 0;
  auto bad = [&](const std::string& why) -> Result<Recording> {
    in.Fail(why);
    return Failure{in.error};
  };
  while (at < text.size()) {
    ++in.lineNumber;
    std::size_t newline = text.find('\n', at);
    // The last line needs its newline too, which is how a file cut off inside a line is noticed.
    if (newline == std::string_view::npos) return bad("the file ends in the middle of a line");
    std::string_view line = text.substr(at, newline - at);
    // Kept for the end line, whose check sum covers the text up to its own start.
    const std::size_t lineStart = at;
    at = newline + 1;
    if (stage == AtEnd) return bad("something follows the end line");
    Words words(line);
    std::optional<std::string_view> key = words.Next();
    if (!key) return bad("an empty line");
    auto expect = [&](std::string_view name) { return *key == name; };
    switch (stage) {
      case AtMagicLine: {
        if (!expect(kMagic)) return bad("not a replay of ember");
        auto version = ParseInt<int>(words.Next(), 0, std::numeric_limits<int>::max());
        if (!version || !words.AtEnd()) return bad("no format version");
        if (*version != kReplayFormatVersion)
          return bad("format version " + std::to_string(*version) + ", this build reads " +
                     std::to_string(kReplayFormatVersion));
        break;
      }
      case AtGame:
      case AtBuild:
      case AtAssets:
      case AtBot:
      case AtScene: {
        // The empty name fills the place of the seed, which has a case of its own; without it
        // AtBot - AtGame, which is 4, would not find "bot".
        static constexpr std::string_view kNames[] = {"game", "build", "assets",
                                                      "",     "bot",   "scene"};
        std::string_view name = kNames[stage - AtGame];
        if (!expect(name)) return bad("\"" + std::string(name) + "\" expected");
        std::string_view value = words.Rest();
        if (value.empty()) return bad("\"" + std::string(name) + "\" without a value");
        std::string& field = stage == AtGame     ? r.gameVersion
                             : stage == AtBuild  ? r.buildId
                             : stage == AtAssets ? r.assetsId
                             : stage == AtBot    ? r.bot
                                                 : r.scene;
        field = value;
        break;
      }
      case AtSeed: {
        auto seed =
            expect("seed") ? ParseInt<std::uint32_t>(words.Next(), 0, UINT32_MAX) : std::nullopt;
        if (!seed || !words.AtEnd()) return bad("a seed expected");
        r.seed = *seed;
        break;
      }
      case AtMaxSeconds: {
        auto v = expect("max-seconds") ? ParseHexFloat(words.Next()) : std::nullopt;
        if (!v || !(*v > 0) || !words.AtEnd()) return bad("max-seconds (more than 0) expected");
        r.maxSeconds = *v;
        break;
      }
      case AtHighscore: {
        auto v = expect("highscore") ? ParseHexFloat(words.Next()) : std::nullopt;
        // The range is checked before the cast below, because converting a double too large for a
        // float is undefined.
        if (!v || !words.AtEnd() || std::fabs(*v) > std::numeric_limits<float>::max())
          return bad("a highscore expected");
        r.highscore = static_cast<float>(*v);
        break;
      }
      case AtClock: {
        if (!expect("clock")) return bad("\"clock\" expected");
        auto kind = words.Next();
        // A missing word compares unequal to both names and ends up at the last error.
        if (kind == "timed" && words.AtEnd()) {
          r.timedClock = true;
        } else if (kind == "fixed") {
          auto dt = ParseHexFloat(words.Next());
          if (!dt || !(*dt > 0) || *dt > 1 || !words.AtEnd())
            return bad("a fixed clock needs a frame time in (0, 1] s");
          r.frameSeconds = *dt;
        } else {
          return bad("the clock is \"fixed SECONDS\" or \"timed\"");
        }
        break;
      }
      case AtFrames: {
        // Known before the body, so each frame number there can be checked against it. With 0
        // frames the allowed range is 0 to -1 and every screen, input or times line is refused.
        auto n = expect("frames") ? ParseInt<long long>(words.Next(), 0, kMaxFrames) : std::nullopt;
        if (!n || !words.AtEnd()) return bad("a frame count expected");
        r.frames = *n;
        break;
      }
      case AtBody: {
        if (resultPending && !expect("result")) return bad("a round without its result");
        if (expect("screen")) {
          auto frame = ParseInt<long long>(words.Next(), 0, r.frames - 1);
          auto w = ParseInt<int>(words.Next(), 1, kMaxScreen);
          auto h = ParseInt<int>(words.Next(), 1, kMaxScreen);
          if (!frame || !w || !h || !words.AtEnd()) return bad("a bad screen line");
          // The first entry must be at frame 0 and later ones strictly after their predecessor,
          // which ReplayCursor relies on; a second entry for the same frame is refused.
          if (r.screens.empty() ? *frame != 0 : *frame <= r.screens.back().frame)
            return bad("screen lines out of order");
          r.screens.push_back({*frame, *w, *h});
        } else if (expect("input")) {
          auto frame = ParseInt<long long>(words.Next(), 0, r.frames - 1);
          auto keys = ParseInt<unsigned long>(words.Next(), 0, kKeyMask, 16);
          auto mouse = ParseInt<int>(words.Next(), 0, 1);
          auto touches = ParseInt<int>(words.Next(), 0, kMaxTouches);
          auto x = ParseHexFloat(words.Next());
          auto y = ParseHexFloat(words.Next());
          if (!frame || !keys || !mouse || !touches || !x || !y || !words.AtEnd())
            return bad("a bad input line");
          if (r.inputs.empty() ? *frame != 0 : *frame <= r.inputs.back().frame)
            return bad("input lines out of order");
          Recording::InputChange change;
          change.frame = *frame;
          change.input.keys = decltype(change.input.keys)(*keys);
          change.input.mouseButton0 = *mouse == 1;
          change.input.touchCount = *touches;
          // These were floats before they were written as doubles, so narrowing gives the recorded
          // value back exactly.
          change.input.mousePosition = {static_cast<float>(*x), static_cast<float>(*y)};
          r.inputs.push_back(change);
        } else if (expect("times")) {
          if (!r.timedClock) return bad("clock times in a run of a fixed clock");
          auto frame = ParseInt<long long>(words.Next(), 0, r.frames - 1);
          // A line must start at the number of readings so far: after a first line of 32 the next
          // has to be "times 32", so a lost or repeated line shows up.
          if (!frame || static_cast<std::size_t>(*frame) != r.clockMicros.size())
            return bad("clock times out of order");
          if (words.AtEnd()) return bad("a times line without times");
          while (auto word = words.Next()) {
            auto d = ParseInt<std::int64_t>(word, 0, kMaxMicros);
            // Refuses a sum above kMaxMicros. Steps cannot be negative, so the readings never go
            // backwards.
            if (!d || lastMicros > kMaxMicros - *d) return bad("a bad clock time");
            if (static_cast<long long>(r.clockMicros.size()) >= r.frames)
              return bad("more clock times than frames");
            lastMicros += *d;
            r.clockMicros.push_back(lastMicros);
          }
          // The loop also stops at an empty word, and what is left behind it gives that away.
          if (!words.AtEnd()) return bad("a bad clock time");
        } else if (expect("round")) {
          auto number = ParseInt<int>(words.Next(), 1, kMaxRounds);
          auto frames = ParseInt<long long>(words.Next(), 0, kMaxFrames);
          auto played = ParseInt<long long>(words.Next(), 0, kMaxFrames);
          if (!number || !frames || !played || !words.AtEnd()) return bad("a bad round line");
          // Rounds count from 1 without gaps, so the third round line must say 3.
          if (*number != static_cast<int>(r.rounds.size()) + 1) return bad("rounds out of order");
          if (*played > *frames) return bad("a round played more frames than it has");
          if (r.framesInRounds() + *frames > r.frames)
            return bad("rounds of more frames than the run");
          r.rounds.push_back({*number, *frames, *played, {}});
          resultPending = true;
        } else if (expect("result")) {
          if (!resultPending) return bad("a result without its round");
          std::string_view json = words.Rest();
          // Only the outer braces are looked at. The JSON stays plain text, since a replay
          // compares it as a string.
          if (json.empty() || json.front() != '{' || json.back() != '}')
            return bad("a result is a JSON object");
          r.rounds.back().json = json;
          resultPending = false;
        } else if (expect("end")) {
          auto sum = ParseInt<std::uint64_t>(words.Next(), 0, UINT64_MAX, 16);
          if (!sum || !words.AtEnd()) return bad("a bad end line");
          // The checks across lines wait until here, when the body is complete. The check sum
          // comes last, so a more telling message wins where there is one.
          if (resultPending) return bad("a round without its result");
          if (r.frames > 0 && (r.inputs.empty() || r.screens.empty()))
            return bad("frames without their input or screen");
          if (r.timedClock && static_cast<long long>(r.clockMicros.size()) != r.frames)
            return bad("clock times for " + std::to_string(r.clockMicros.size()) + " of " +
                       std::to_string(r.frames) + " frames");
          if (r.rounds.empty()) return bad("no round recorded");
          // Rounds of 60 and 40 frames need a run of exactly 100; WriteRecording ensures this by
          // trimming the count to their sum.
          if (r.framesInRounds() != r.frames) return bad("the rounds do not cover the run");
          if (*sum != Fnv1a(text.substr(0, lineStart)))
            return bad("the file is damaged (its check sum does not match)");
          stage = AtEnd;
          // Skips the step at the bottom of the loop, which would push the stage past AtEnd.
          continue;
        } else {
          return bad("unknown line \"" + std::string(*key) + "\"");
        }
        continue;
      }
      case AtEnd:
        break;
    }
    stage = static_cast<Stage>(stage + 1);
  }
  // Reached when the text stops cleanly between two lines, and also for an empty text.
  if (stage != AtEnd) {
    in.lineNumber = 0;
    return Failure{"the file is cut short (no end line)"};
  }
  return std::move(in.r);
}

}  // namespace ember::app
