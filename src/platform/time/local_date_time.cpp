/*
 * Takes the UTC ticks and the local offset from one reading of the system clock, so both belong to
 * the same instant.
 */
#include "platform/time/local_date_time.h"

#include <chrono>
#include <ctime>

namespace ember {

LocalDateTime LocalDateTime::Now() {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
  const auto now = std::chrono::system_clock::now();
  const std::int64_t sinceUnixEpoch =
      std::chrono::duration_cast<Ticks>(now.time_since_epoch()).count();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  std::int64_t offset = 0;
  // The offset stays 0 if the conversion fails; one hour east of UTC gives 3600 * 10,000,000 =
  // 36,000,000,000 ticks.
  if (::localtime_r(&seconds, &local)) offset = local.tm_gmtoff * kTicksPerSecond;
  return LocalDateTime(kUnixEpochTicks + sinceUnixEpoch, offset);
}

std::int64_t LocalDateTime::ToBinary() const {
  constexpr std::uint64_t kLocalMark = std::uint64_t{1} << 63;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(utcTicks_) | kLocalMark);
}

}  // namespace ember
