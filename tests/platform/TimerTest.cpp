/*
 * Drives TTimer against the headless platform, whose clock moves by exactly what is slept or
 * advanced, so every time checked below is exact. The period is one second divided by the rate and
 * truncated to whole milliseconds. Wait sleeps to the next period boundary and returns how many
 * periods have passed since the last boundary it reported. Time spent elsewhere, by Advance or by
 * a notice that lasts a set time, comes back as extra ticks from a single Wait. Wait also lets the
 * platform take pending events and run callbacks that fall due while it sleeps.
 */
#include <gtest/gtest.h>

#include "HeadlessPlatform.h"
#include "Time.h"

TEST(TTimer, PeriodIsWholeMillisecondsTruncated) {
  THeadlessScope platform;
  struct Case {
    float hertz;
    int period;
  };
  for (Case c :
       {Case{60.0f, 16}, Case{62.5f, 16}, Case{30.0f, 33}, Case{1000.0f, 1}, Case{5000.0f, 1}}) {
    // The period is 1000 / hertz truncated: 60 Hz gives 16.67, so 16; 62.5 Hz gives exactly 16; 30
    // Hz gives 33.3, so 33; 5000 Hz gives 0.2, yet the period is 1.
    EXPECT_EQ(TTimer::Create(c.hertz)->PeriodMillis(), c.period) << c.hertz;
  }
}

TEST(TTimer, FirstWaitReturnsOneTickAPeriodAfterCreation) {
  THeadlessScope platform;
  const int64_t start = platform->NowMicros();
  auto timer = TTimer::Create(60.0f);
  EXPECT_EQ(timer->Wait(), 1);
  EXPECT_EQ(platform->NowMicros() - start, 16'000);
  EXPECT_EQ(timer->Wait(), 1);
  EXPECT_EQ(platform->NowMicros() - start, 32'000);
}

// With a period of 16 ms rather than 16.67, eight seconds hold 8,000 / 16 = 500 ticks, which is
// 62.5 a second rather than 60.
TEST(TTimer, RunsSixtyTwoAndAHalfTicksASecond) {
  THeadlessScope platform;
  const int64_t start = platform->NowMicros();
  auto timer = TTimer::Create(60.0f);
  int ticks = 0;
  int waits = 0;
  while (platform->NowMicros() - start < 8'000'000) {
    ticks += timer->Wait();
    waits += 1;
  }
  EXPECT_EQ(ticks, 500);
  EXPECT_EQ(waits, 500) << "with nothing in the way, every wait takes one tick";
  EXPECT_EQ(platform->NowMicros() - start, 8'000'000);
}

TEST(TTimer, WaitReturnsEveryTickThatArrivedMeanwhile) {
  THeadlessScope platform;
  const int64_t start = platform->NowMicros();
  auto timer = TTimer::Create(60.0f);
  EXPECT_EQ(timer->Wait(), 1);

  // Ten seconds blocked elsewhere (a message box, a long update).
  platform->Advance(10'000'000);
  const int64_t before = platform->NowMicros();
  // Ten seconds past the last boundary are 10,000,000 / 16,000 = 625 whole periods.
  EXPECT_EQ(timer->Wait(), 625);
  EXPECT_EQ(platform->NowMicros(), before) << "ticks already due are returned without sleeping";

  // Time that is not a whole number of periods: the remainder carries over.
  platform->Advance(40'000);  // clock at 16 + 10000 + 40 ms: two more ticks, 8 ms into the next
  // The clock is 40 ms past the boundary at 10,016 ms. Two periods (32 ms) are due, and 8 ms of
  // the third have passed, so the next Wait sleeps only the remaining 8 ms.
  EXPECT_EQ(timer->Wait(), 2);
  EXPECT_EQ(timer->Wait(), 1);
  EXPECT_EQ(platform->NowMicros() - start, 16'000 + 10'000'000 + 48'000);
}

TEST(TTimer, NoticeOpenForTenSecondsYieldsAllItsTicks) {
  THeadlessScope platform;
  platform->SetNoticeDuration(10'000'000);
  auto timer = TTimer::Create(60.0f);
  timer->Wait();
  // The headless platform counts the notice's ten seconds on its clock, so the next Wait returns
  // the 625 periods it covered.
  CurrentPlatform().Notify("Varnotel", "You failed it", 0);
  EXPECT_EQ(timer->Wait(), 625);
}

TEST(TTimer, WaitTakesThePendingEvents) {
  THeadlessScope platform;
  int pumps = 0;
  platform->OnPump([&] { ++pumps; });
  auto timer = TTimer::Create(60.0f);
  timer->Wait();
  EXPECT_GT(pumps, 0);

  // Scheduled input due during the wait has been taken by the time it returns.
  bool ran = false;
  // A callback due 8 ms ahead falls inside the next 16 ms wait.
  platform->At(platform->NowMicros() + 8'000, [&] { ran = true; });
  timer->Wait();
  EXPECT_TRUE(ran);
}

TEST(ClockMillis, IsThePlatformClockInMilliseconds) {
  THeadlessScope platform;
  const int start = ClockMillis();
  // 2,500,999 µs are 2,500.999 ms, which ClockMillis truncates to 2,500.
  platform->Advance(2'500'999);
  EXPECT_EQ(ClockMillis() - start, 2'500);
}
