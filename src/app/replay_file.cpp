/*
 * Keeps a run of the game in memory, writes it as checked text and reads that text back. AddFrame
 * stores input and screen only where they change, and EndRound groups the frames added since the
 * round before. WriteRecording prints the frames the rounds cover and closes the text with a hash
 * of it. RecordingReader goes through such text line by line, filling one Recording and keeping
 * the first refusal. ReplayCursor spreads the stored changes out again, one frame for each call.
 * Writer and reader must agree on key words and field order, so a change to one needs the same in
 * the other.
 */
#include "app/replay_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <sstream>

#include "platform/format/float_chars.h"

namespace ember::app {
namespace {

constexpr std::string_view kMagic = "ember-replay";
// Forty-six hours at sixty frames a second: far beyond any round, and no index overflows.
constexpr long long kMaxFrames = 10'000'000;
// ReadTimes holds the running sum of clock times to this, far inside 64 bits, so its additions
// cannot overflow.
constexpr std::int64_t kMaxMicros = 1'000'000'000'000'000;  // thirty years of clock
constexpr int kMaxTouches = 64;
constexpr int kMaxRounds = 1'000'000;
constexpr std::size_t kTimesPerLine = 32;
// One bit for each KeyCode below Count: a Count of 5 would give binary 100000 minus 1, or 11111.
// ReadInput refuses a key set with a higher bit.
constexpr unsigned long kKeyMask = (1ul << static_cast<unsigned>(KeyCode::Count)) - 1;

// The order matters: xor first, then multiply, is FNV-1a. The product wraps modulo 2 to the 64,
// which unsigned arithmetic defines.
std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// Pads with zeros to 16 digits, so the buffer needs 17 characters with the terminator.
std::string Hex64(std::uint64_t v) {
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
  // Gives nothing both at the end of the line and for an empty word, as between two spaces.
  // Callers that must tell these apart ask AtEnd afterwards.
  std::optional<std::string_view> Next() {
    if (rest_.empty()) return std::nullopt;
    std::size_t space = rest_.find(' ');
    std::string_view word = rest_.substr(0, space);
    // Without a further space the whole rest was the word. The case needs its own branch because
    // npos + 1 wraps to 0, and substr(0) would hand out the same word again and again.
    rest_ = space == std::string_view::npos ? std::string_view{} : rest_.substr(space + 1);
    if (word.empty()) return std::nullopt;
    return word;
  }
  std::string_view Rest() {
    std::string_view all = rest_;
    rest_ = {};
    return all;
  }
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// Takes the optional that Words::Next returns, so a missing word, a malformed one and one out of
// range all come back as nullopt and the caller tests once. Both bounds are included.
template <class T>
std::optional<T> ParseInt(std::optional<std::string_view> word, T low, T high, int base = 10) {
  if (!word) return std::nullopt;
  T value{};
  auto [end, ec] = std::from_chars(word->data(), word->data() + word->size(), value, base);
  // from_chars stops at the first character that does not fit and still reports success, so "12x"
  // would pass as 12 if the end were not compared too.
  if (ec != std::errc{} || end != word->data() + word->size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Reads what HexFloat wrote. The sign and the 0x are taken off by hand and ReadDouble gets only
// the rest: "-0x1.8p+1" becomes "1.8p+1", which is 3, and returns as -3. Text such as "inf" or
// "nan" fails at the missing 0x.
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

std::string InputLine(long long frame, const InputState& s) {
  std::ostringstream out;
  // std::hex stays in force on a stream, so std::dec must follow the keys or the touch count would
  // be hex as well. Bits 0 and 4 held print as 11.
  out << "input " << frame << ' ' << std::hex << s.keys.to_ulong() << std::dec << ' '
      << (s.mouseButton0 ? 1 : 0) << ' ' << s.touchCount << ' ' << HexFloat(s.mousePosition.x)
      << ' ' << HexFloat(s.mousePosition.y);
  return out.str();
}

}  // namespace

// Decides whether AddFrame stores a new change, so it has to compare each field that InputLine
// writes. A field left out here would keep its old value in the recording until another one
// changed.
bool SameInput(const InputState& a, const InputState& b) {
  return a.keys == b.keys && a.mouseButton0 == b.mouseButton0 && a.touchCount == b.touchCount &&
         a.mousePosition.x == b.mousePosition.x && a.mousePosition.y == b.mousePosition.y;
}

void Recording::AddFrame(const ReplayFrame& frame) {
  // The change is stamped with the count before this frame, which is the frame's own index. The
  // first frame finds the list empty and so always stores a change at 0.
  if (inputs.empty() || !SameInput(inputs.back().input, frame.input))
    inputs.push_back({frames, frame.input});
  if (screens.empty() || screens.back().width != frame.screenWidth ||
      screens.back().height != frame.screenHeight)
    screens.push_back({frames, frame.screenWidth, frame.screenHeight});
  // Clock readings differ from frame to frame, so they are kept for each one. timedClock must
  // therefore be set before the first frame is added, or the list would be shorter than the run.
  if (timedClock) clockMicros.push_back(frame.clockMicros);
  // Comes last because the pushes above use the old count as this frame's index.
  ++frames;
}

void Recording::EndRound(int number, long long played, std::string json) {
  ReplayRound round;
  round.number = number;
  // With 250 frames added and 100 in earlier rounds, this round gets 150. It must be worked out
  // before the round is pushed, since framesInRounds sums the list.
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

// Returns the next frame with the input and screen in force at it, and moves on by one. The two
// indexes only go forward, so a whole run costs one pass over each list. Callers check done()
// first, as this does not stop at the last frame.
ReplayFrame ReplayCursor::Next() {
  // An index moves on while the following change starts at or before this frame. With changes at 0
  // and 40, frame 39 still gets the first and frame 40 the second.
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
  // Set before the trimming below, which compares against it. If the rounds cover 100 of 130
  // frames, changes at frame 100 or later go and the first 100 clock readings stay.
  r.frames = whole.framesInRounds();
  std::erase_if(r.inputs, [&r](const auto& c) { return c.frame >= r.frames; });
  std::erase_if(r.screens, [&r](const auto& c) { return c.frame >= r.frames; });
  if (r.clockMicros.size() > static_cast<std::size_t>(r.frames))
    r.clockMicros.resize(static_cast<std::size_t>(r.frames));
  std::ostringstream out;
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
  // Times are written as differences, the first counted from 0. Readings 500, 17100 and 33800
  // become 500, 16600 and 16700.
  std::int64_t last = 0;
  for (std::size_t f = 0; f < r.clockMicros.size(); ++f) {
    // Starts a new line at every 32nd reading, naming the index of its first one: 0, 32, 64. Only
    // the first line has no line before it to close.
    if (f % kTimesPerLine == 0) out << (f ? "\n" : "") << "times " << f;
    out << ' ' << r.clockMicros[f] - last;
    last = r.clockMicros[f];
  }
  // The loop leaves its last line open, and with a fixed clock there is no line at all to close.
  if (!r.clockMicros.empty()) out << '\n';
  for (const auto& round : r.rounds)
    out << "round " << round.number << ' ' << round.frames << ' ' << round.played << '\n'
        << "result " << round.json << '\n';
  std::string text = out.str();
  // The hash covers all the text up to the end line, including the newline before it. ReadEnd
  // hashes the same stretch.
  return text + "end " + Hex64(Fnv1a(text)) + '\n';
}

namespace {

// Reads a recording line by line, one reader per part of the file: the header's fields in
// their order, the body's lines (screens, inputs, clock times, rounds and their results) up to
// the end line, and the nothing that must follow it. The first line refused is the error.
class RecordingReader {
 public:
  // Keeps only a view, and words_ and key_ point into the same text, so the caller's text must
  // outlive the reader.
  explicit RecordingReader(std::string_view text) : text_(text) {}
  Result<Recording> Read();

 private:
  bool ReadHeader();
  bool ReadFormat();
  bool ReadText(std::string_view name, std::string& field);
  bool ReadSeed();
  bool ReadMaxSeconds();
  bool ReadHighscore();
  bool ReadClock();
  bool ReadFrames();
  // Up to and including the end line.
  bool ReadBody();
  bool ReadBodyLine();
  bool ReadScreen();
  bool ReadInput();
  bool ReadTimes();
  bool ReadRound();
  bool ReadResult();
  bool ReadEnd();
  bool ReadAfterEnd();

  // The next line into `words_`: false at the end of the text, or refused when it has no
  // newline.
  bool NextLine();
  // The next line and its first word: false at the end of the text or on a refusal.
  bool NextEntry();
  bool Is(std::string_view name) const { return key_ == name; }
  bool Fail(const std::string& why);

  std::string_view text_;
  std::size_t at_ = 0;         // where the next line starts
  std::size_t lineStart_ = 0;  // where the present one starts
  int lineNumber_ = 0;
  Words words_{{}};  // the present line after its first word
  std::string_view key_;
  std::string error_;
  Recording r_;
  std::int64_t lastMicros_ = 0;  // the timed clock's last reading
  bool resultPending_ = false;   // a round line waits for its result line
  bool ended_ = false;
};

// Meant for one call on a reader, as it moves the finished recording out. The outcome is read from
// error_ and ended_, not from the return values: text that simply stops sets neither, and gets the
// message about a missing end line.
Result<Recording> RecordingReader::Read() {
  if (ReadHeader() && ReadBody()) ReadAfterEnd();
  if (!error_.empty()) return Failure{error_};
  if (!ended_) return Failure{"the file is cut short (no end line)"};
  return std::move(r_);
}

// Returns false so that a reader can refuse and leave in one statement. Only the first reason is
// kept.
bool RecordingReader::Fail(const std::string& why) {
  if (error_.empty()) error_ = "line " + std::to_string(lineNumber_) + ": " + why;
  return false;
}

bool RecordingReader::NextLine() {
  // Running out of text is no error here, since ReadAfterEnd hopes for just that. Read() decides
  // whether it came too early.
  if (at_ >= text_.size()) return false;
  ++lineNumber_;
  const std::size_t newline = text_.find('\n', at_);
  if (newline == std::string_view::npos) return Fail("the file ends in the middle of a line");
  // ReadEnd needs the start of its own line to know where the hashed text stops.
  lineStart_ = at_;
  words_ = Words(text_.substr(at_, newline - at_));
  at_ = newline + 1;
  return true;
}

bool RecordingReader::NextEntry() {
  if (!NextLine()) return false;
  std::optional<std::string_view> key = words_.Next();
  // Also reached by a line that begins with a space, because its first word is empty.
  if (!key) return Fail("an empty line");
  key_ = *key;
  return true;
}

bool RecordingReader::ReadHeader() {
  // Each field is required once, in this order.
  const std::function<bool()> fields[] = {
      [this] { return ReadFormat(); },
      [this] { return ReadText("game", r_.gameVersion); },
      [this] { return ReadText("build", r_.buildId); },
      [this] { return ReadText("assets", r_.assetsId); },
      [this] { return ReadSeed(); },
      [this] { return ReadText("bot", r_.bot); },
      [this] { return ReadText("scene", r_.scene); },
      [this] { return ReadMaxSeconds(); },
      [this] { return ReadHighscore(); },
      [this] { return ReadClock(); },
      [this] { return ReadFrames(); },
  };
  // The body readers depend on this order being finished: ReadTimes needs the clock's kind, and
  // the frame numbers are checked against the frame count.
  for (const std::function<bool()>& field : fields)
    if (!NextEntry() || !field()) return false;
  return true;
}

bool RecordingReader::ReadFormat() {
  if (!Is(kMagic)) return Fail("not a replay of ember");
  auto version = ParseInt<int>(words_.Next(), 0, std::numeric_limits<int>::max());
  if (!version || !words_.AtEnd()) return Fail("no format version");
  if (*version != kReplayFormatVersion)
    return Fail("format version " + std::to_string(*version) + ", this build reads " +
                std::to_string(kReplayFormatVersion));
  return true;
}

bool RecordingReader::ReadText(std::string_view name, std::string& field) {
  if (!Is(name)) return Fail("\"" + std::string(name) + "\" expected");
  // Takes the whole rest, so a name may contain spaces.
  std::string_view value = words_.Rest();
  if (value.empty()) return Fail("\"" + std::string(name) + "\" without a value");
  field = value;
  return true;
}

bool RecordingReader::ReadSeed() {
  auto seed = Is("seed") ? ParseInt<std::uint32_t>(words_.Next(), 0, UINT32_MAX) : std::nullopt;
  if (!seed || !words_.AtEnd()) return Fail("a seed expected");
  r_.seed = *seed;
  return true;
}

bool RecordingReader::ReadMaxSeconds() {
  auto v = Is("max-seconds") ? ParseHexFloat(words_.Next()) : std::nullopt;
  if (!v || !(*v > 0) || !words_.AtEnd()) return Fail("max-seconds (more than 0) expected");
  r_.maxSeconds = *v;
  return true;
}

bool RecordingReader::ReadHighscore() {
  auto v = Is("highscore") ? ParseHexFloat(words_.Next()) : std::nullopt;
  // The value was read as a double. One beyond the range of float has to be refused before the
  // cast, whose result would be undefined.
  if (!v || !words_.AtEnd() || std::fabs(*v) > std::numeric_limits<float>::max())
    return Fail("a highscore expected");
  r_.highscore = static_cast<float>(*v);
  return true;
}

bool RecordingReader::ReadClock() {
  if (!Is("clock")) return Fail("\"clock\" expected");
  auto kind = words_.Next();
  // A missing kind compares unequal to both words and so ends in the refusal below.
  if (kind == "timed" && words_.AtEnd()) {
    r_.timedClock = true;
    return true;
  }
  if (kind != "fixed") return Fail("the clock is \"fixed SECONDS\" or \"timed\"");
  auto dt = ParseHexFloat(words_.Next());
  if (!dt || !(*dt > 0) || *dt > 1 || !words_.AtEnd())
    return Fail("a fixed clock needs a frame time in (0, 1] s");
  r_.frameSeconds = *dt;
  return true;
}

bool RecordingReader::ReadFrames() {
  auto n = Is("frames") ? ParseInt<long long>(words_.Next(), 0, kMaxFrames) : std::nullopt;
  if (!n || !words_.AtEnd()) return Fail("a frame count expected");
  r_.frames = *n;
  return true;
}

bool RecordingReader::ReadBody() {
  // Three ways out: the text ends or a line has no first word, a line is refused, or ReadEnd
  // accepts the end line. Only the last has set ended_, so returning it tells success from
  // failure.
  while (NextEntry())
    if (!ReadBodyLine() || ended_) return ended_;
  return false;
}

bool RecordingReader::ReadBodyLine() {
  // Tested before all else, so nothing can stand between a round line and its result.
  if (resultPending_ && !Is("result")) return Fail("a round without its result");
  if (Is("screen")) return ReadScreen();
  if (Is("input")) return ReadInput();
  if (Is("times")) return ReadTimes();
  if (Is("round")) return ReadRound();
  if (Is("result")) return ReadResult();
  if (Is("end")) return ReadEnd();
  return Fail("unknown line \"" + std::string(key_) + "\"");
}

bool RecordingReader::ReadScreen() {
  // In a run of 0 frames the upper bound is -1, so each frame number is refused.
  auto frame = ParseInt<long long>(words_.Next(), 0, r_.frames - 1);
  auto w = ParseInt<int>(words_.Next(), 1, kMaxRecordedScreen);
  auto h = ParseInt<int>(words_.Next(), 1, kMaxRecordedScreen);
  if (!frame || !w || !h || !words_.AtEnd()) return Fail("a bad screen line");
  // The first change must be at frame 0, so that every frame has a screen. Later ones must rise
  // strictly, which the cursor's forward walk relies on.
  if (r_.screens.empty() ? *frame != 0 : *frame <= r_.screens.back().frame)
    return Fail("screen lines out of order");
  r_.screens.push_back({*frame, *w, *h});
  return true;
}

bool RecordingReader::ReadInput() {
  auto frame = ParseInt<long long>(words_.Next(), 0, r_.frames - 1);
  // Base 16, as InputLine writes it, without a 0x.
  auto keys = ParseInt<unsigned long>(words_.Next(), 0, kKeyMask, 16);
  auto mouse = ParseInt<int>(words_.Next(), 0, 1);
  auto touches = ParseInt<int>(words_.Next(), 0, kMaxTouches);
  auto x = ParseHexFloat(words_.Next());
  auto y = ParseHexFloat(words_.Next());
  if (!frame || !keys || !mouse || !touches || !x || !y || !words_.AtEnd())
    return Fail("a bad input line");
  if (r_.inputs.empty() ? *frame != 0 : *frame <= r_.inputs.back().frame)
    return Fail("input lines out of order");
  Recording::InputChange change;
  change.frame = *frame;
  change.input.keys = decltype(change.input.keys)(*keys);
  change.input.mouseButton0 = *mouse == 1;
  change.input.touchCount = *touches;
  change.input.mousePosition = {static_cast<float>(*x), static_cast<float>(*y)};
  r_.inputs.push_back(change);
  return true;
}

bool RecordingReader::ReadTimes() {
  if (!r_.timedClock) return Fail("clock times in a run of a fixed clock");
  auto frame = ParseInt<long long>(words_.Next(), 0, r_.frames - 1);
  // The line must go on exactly where the last one stopped: after 32 readings the next line has to
  // begin with 32. Gaps and repeats both fail.
  if (!frame || static_cast<std::size_t>(*frame) != r_.clockMicros.size())
    return Fail("clock times out of order");
  if (words_.AtEnd()) return Fail("a times line without times");
  while (auto word = words_.Next()) {
    auto d = ParseInt<std::int64_t>(word, 0, kMaxMicros);
    // Compares by subtraction, before adding. As no difference is negative, the readings never run
    // backwards.
    if (!d || lastMicros_ > kMaxMicros - *d) return Fail("a bad clock time");
    if (static_cast<long long>(r_.clockMicros.size()) >= r_.frames)
      return Fail("more clock times than frames");
    lastMicros_ += *d;
    r_.clockMicros.push_back(lastMicros_);
  }
  // The loop also stops at an empty word, as two spaces in a row give. Text left after it shows
  // that the line was not read to its end.
  if (!words_.AtEnd()) return Fail("a bad clock time");
  return true;
}

bool RecordingReader::ReadRound() {
  auto number = ParseInt<int>(words_.Next(), 1, kMaxRounds);
  auto frames = ParseInt<long long>(words_.Next(), 0, kMaxFrames);
  auto played = ParseInt<long long>(words_.Next(), 0, kMaxFrames);
  if (!number || !frames || !played || !words_.AtEnd()) return Fail("a bad round line");
  // Rounds count up from 1 without gaps, so the next number is the count so far plus one.
  if (*number != static_cast<int>(r_.rounds.size()) + 1) return Fail("rounds out of order");
  if (*played > *frames) return Fail("a round played more frames than it has");
  if (r_.framesInRounds() + *frames > r_.frames) return Fail("rounds of more frames than the run");
  r_.rounds.push_back({*number, *frames, *played, {}});
  // The round's json is still empty here. ReadResult fills it in the last round pushed and clears
  // the flag.
  resultPending_ = true;
  return true;
}

bool RecordingReader::ReadResult() {
  if (!resultPending_) return Fail("a result without its round");
  // Only the outer braces are checked here; the text between them is kept as it stands, spaces
  // included, for comparison with the replayed result.
  std::string_view json = words_.Rest();
  if (json.empty() || json.front() != '{' || json.back() != '}')
    return Fail("a result is a JSON object");
  r_.rounds.back().json = json;
  resultPending_ = false;
  return true;
}

// The end line closes the run: everything before it must add up, and its check sum match.
bool RecordingReader::ReadEnd() {
  auto sum = ParseInt<std::uint64_t>(words_.Next(), 0, UINT64_MAX, 16);
  if (!sum || !words_.AtEnd()) return Fail("a bad end line");
  if (resultPending_) return Fail("a round without its result");
  if (r_.frames > 0 && (r_.inputs.empty() || r_.screens.empty()))
    return Fail("frames without their input or screen");
  // ReadTimes already refuses too many readings, so a difference here means too few.
  if (r_.timedClock && static_cast<long long>(r_.clockMicros.size()) != r_.frames)
    return Fail("clock times for " + std::to_string(r_.clockMicros.size()) + " of " +
                std::to_string(r_.frames) + " frames");
  if (r_.rounds.empty()) return Fail("no round recorded");
  // ReadRound allows a sum below the frame count while more rounds may follow. Now the two must be
  // equal.
  if (r_.framesInRounds() != r_.frames) return Fail("the rounds do not cover the run");
  if (*sum != Fnv1a(text_.substr(0, lineStart_)))
    return Fail("the file is damaged (its check sum does not match)");
  ended_ = true;
  return true;
}

bool RecordingReader::ReadAfterEnd() {
  // At the true end of the text NextLine fails without an error. A last piece without a newline
  // fails with one, and any whole line, even an empty one, is refused below.
  if (!NextLine()) return error_.empty();
  return Fail("something follows the end line");
}

}  // namespace

Result<Recording> ReadRecording(std::string_view text) {
  return RecordingReader(text).Read();
}

}  // namespace ember::app
