#pragma once
// The present local date and time as an instant (100-nanosecond ticks since 1 January of year 1,
// UTC) and the local offset from UTC at that instant.
#include <cstdint>

namespace ember {

class LocalDateTime {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  // 1 January 1970 (UTC), counted from 1 January of year 1.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  static LocalDateTime Now();
  LocalDateTime(std::int64_t utcTicks, std::int64_t utcOffsetTicks)
      : utcTicks_(utcTicks), utcOffsetTicks_(utcOffsetTicks) {}

  std::int64_t UtcTicks() const { return utcTicks_; }
  std::int64_t UtcOffsetTicks() const { return utcOffsetTicks_; }
  // The local wall-clock reading in ticks.
  std::int64_t Ticks() const { return utcTicks_ + utcOffsetTicks_; }

  // The 64-bit serialized form: the UTC ticks with the top bit set as the mark of a local time
  // (so the number is negative). Unique per instant, which makes it good for file names.
  std::int64_t ToBinary() const;

 private:
  std::int64_t utcTicks_;
  std::int64_t utcOffsetTicks_;
};

}  // namespace ember
