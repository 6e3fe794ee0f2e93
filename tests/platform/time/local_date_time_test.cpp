#include "platform/time/local_date_time.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ember {
namespace {

// 1 January 2000, 00:00 UTC, in ticks since 1 January of year 1.
constexpr std::int64_t kYear2000Ticks = 630'822'816'000'000'000;
constexpr std::int64_t kHour = 3600 * LocalDateTime::kTicksPerSecond;

TEST(LocalDateTimeTest, BinaryFormIsTheUtcInstantMarkedAsLocal) {
  // Whatever the local offset, the number names the same instant.
  for (std::int64_t offset : {std::int64_t{0}, 2 * kHour, -5 * kHour}) {
    LocalDateTime time(kYear2000Ticks, offset);
    EXPECT_EQ(time.ToBinary(), -8'592'549'220'854'775'808) << offset;
    EXPECT_EQ(time.Ticks(), kYear2000Ticks + offset);
  }
}

TEST(LocalDateTimeTest, NowIsTheSystemClocksInstant) {
  const std::int64_t before = std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
  const LocalDateTime now = LocalDateTime::Now();
  const std::int64_t unixSeconds =
      (now.UtcTicks() - LocalDateTime::kUnixEpochTicks) / LocalDateTime::kTicksPerSecond;
  EXPECT_GE(unixSeconds, before);
  EXPECT_LE(unixSeconds, before + 5);
  EXPECT_LE(std::abs(now.UtcOffsetTicks()), 15 * kHour);
  // Negative, with 19 digits: usable as a file-name number.
  EXPECT_LT(now.ToBinary(), 0);
  EXPECT_EQ(std::to_string(now.ToBinary()).size(), 20u);  // the sign and 19 digits
}

}  // namespace
}  // namespace ember
