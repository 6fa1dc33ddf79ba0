#pragma once

// Keeps the mixer's sum of the plays under way below full scale without hard
// clipping. A sum that would not reach full scale is let through unchanged,
// bit for bit, so one sound alone plays exactly as its file holds it; where
// the sum would reach it, the gain falls ahead of the loud stretch (within
// the buffer), scales the stretch as a whole under the ceiling, and comes
// back to one over about a tenth of a second. The gain is the same for every channel of a frame, so
// the stereo image stays put.

#include <cstddef>
#include <cstdint>
#include <vector>

class TSoundLimiter {
 public:
  // The loudest sample let out where the gain is below one: about -0.2 dBFS.
  static constexpr int32_t Ceiling = 32100;

  // Writes `frames` frames of `channels` interleaved samples from `sums` to `out`.
  void Limit(const int32_t* sums, int16_t* out, std::size_t frames, int channels);

 private:
  void HoldLeast();

  // The gain at the end of the previous buffer, where this one starts from.
  float _gain = 1.0f;
  // Per frame of the buffer in hand, kept so that mixing allocates nothing
  // after its first loud buffer: the gain each frame needs, the gain it gets,
  // and the frames HoldLeast still weighs.
  std::vector<float> _needed;
  std::vector<float> _gains;
  std::vector<std::size_t> _queue;
};
