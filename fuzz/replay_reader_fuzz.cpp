// Feeds arbitrary bytes to the recording reader. Whatever it accepts must write back to a file
// it reads the same way (the same text again), and its frames must walk without surprises:
// inputs and screens in frame order, every clock reading in its frame, nothing crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/replay_file.h"

#include "fuzz_support.h"

namespace {

using ember::app::ReadRecording;
using ember::app::Recording;
using ember::app::ReplayCursor;
using ember::app::WriteRecording;

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (ember::fuzz::QuietLog(), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto read = ReadRecording(text);
  if (!read) {
    Check(!read.error().empty());
    return 0;
  }
  const Recording& r = *read;
  Check(r.framesInRounds() == r.frames);
  Check(!r.timedClock || static_cast<long long>(r.clockMicros.size()) == r.frames);

  const std::string written = WriteRecording(r);
  auto again = ReadRecording(written);
  Check(again.ok());
  Check(WriteRecording(*again) == written);

  // Walking a long run is slow and finds nothing new after the first changes.
  ReplayCursor cursor(r);
  std::int64_t lastMicros = 0;
  for (long long f = 0; f < r.frames && f < 4096; ++f) {
    Check(!cursor.done() && cursor.position() == f);
    ember::app::ReplayFrame frame = cursor.Next();
    Check(frame.screenWidth > 0 && frame.screenHeight > 0);
    Check(frame.input.touchCount >= 0);
    if (r.timedClock) {
      Check(frame.clockMicros >= lastMicros);
      lastMicros = frame.clockMicros;
    }
  }
  return 0;
}
