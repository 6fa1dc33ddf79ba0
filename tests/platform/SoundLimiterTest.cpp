// The mixer's limiter on sums made by hand: what stays under full scale is
// let through to the bit, what would reach it is scaled under it rather than
// cut off, and the gain comes back once the loud part has passed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "SoundLimiter.h"

namespace {

constexpr int Channels = 2;

// A stereo sine of `frames` frames at the given peak, the right channel at half.
std::vector<int32_t> Sine(std::size_t frames, double peak) {
  std::vector<int32_t> sums;
  for (std::size_t f = 0; f < frames; ++f) {
    const double v =
        peak * std::sin(2 * std::numbers::pi * 441.0 * static_cast<double>(f) / 44100.0);
    sums.push_back(static_cast<int32_t>(std::lround(v)));
    sums.push_back(static_cast<int32_t>(std::lround(v / 2)));
  }
  return sums;
}

std::vector<int16_t> Limited(TSoundLimiter& limiter, const std::vector<int32_t>& sums) {
  std::vector<int16_t> out(sums.size());
  limiter.Limit(sums.data(), out.data(), sums.size() / Channels, Channels);
  return out;
}

bool SameSamples(const std::vector<int32_t>& sums, const std::vector<int16_t>& out) {
  return std::equal(sums.begin(), sums.end(), out.begin(), out.end());
}

int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

}  // namespace

TEST(SoundLimiter, SumsUnderFullScalePassUnchanged) {
  TSoundLimiter limiter;
  for (double peak : {0.0, 1000.0, 20000.0, 32766.0}) {
    const auto sums = Sine(2048, peak);
    EXPECT_TRUE(SameSamples(sums, Limited(limiter, sums))) << peak;
  }
  const std::vector<int32_t> edges{32766, -32766, 0, 1, -1, 32000};
  EXPECT_TRUE(SameSamples(edges, Limited(limiter, edges)));
}

TEST(SoundLimiter, LoudSumsAreScaledUnderFullScaleNotClipped) {
  for (double peak : {32767.0, 40000.0, 100000.0, 64 * 32767.0}) {
    TSoundLimiter limiter;
    const auto sums = Sine(2048, peak);
    const auto out = Limited(limiter, sums);
    EXPECT_LT(Peak(out), 32767) << peak;
    EXPECT_GT(Peak(out), TSoundLimiter::Ceiling * 9 / 10) << "scaled, not silenced: " << peak;
    // A clipped sine stands flat at its peak for many samples in a row; a
    // scaled one is there for a sample or two at its crests.
    int run = 0, longestRun = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) {
      run = std::abs(static_cast<int>(out[i])) >= Peak(out) - 1 ? run + 1 : 0;
      longestRun = std::max(longestRun, run);
    }
    EXPECT_LE(longestRun, 2) << peak;
    // The gain is one for both channels of a frame: the right stays at half.
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
      ASSERT_NEAR(out[i + 1], out[i] / 2.0, 1.5) << peak << " at " << i;
    }
  }
}

TEST(SoundLimiter, GainFallsAheadOfALoudFrameAndComesBackAfterIt) {
  TSoundLimiter limiter;
  std::vector<int32_t> sums(2 * 2048, 10000);
  sums[2 * 1000] = sums[2 * 1000 + 1] = 60000;
  const auto out = Limited(limiter, sums);
  EXPECT_LT(Peak(out), 32767);
  EXPECT_LT(out[2 * 999], 10000) << "the frame before the loud one is already turned down";
  EXPECT_EQ(out[0], 10000) << "frames far ahead of it are not";
  EXPECT_LT(out[2 * 2047], 10000) << "the gain is still coming back at the buffer's end";

  // A tenth of a second later the sum passes unchanged again.
  const std::vector<int32_t> quiet(2 * 4410, 10000);
  Limited(limiter, quiet);
  EXPECT_TRUE(SameSamples(quiet, Limited(limiter, quiet)));
}
