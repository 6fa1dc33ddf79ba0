#include "SoundLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t FullScale = 32767;
// In frames at 44100 Hz. Every frame takes the least gain that any frame
// within ten milliseconds of it needs, so a loud stretch is scaled as a
// whole and its crests keep their shape instead of standing flat at the
// ceiling; around that the gain falls from one to zero over ten milliseconds
// and rises back over a tenth of a second.
constexpr std::size_t HoldFrames = 441;
constexpr float AttackStep = 1.0f / 441.0f;
constexpr float ReleaseStep = 1.0f / 4410.0f;

// The gain that brings the frame's loudest sample under full scale: one for a
// frame that stays under it.
float GainNeeded(const int32_t* frame, int channels) {
  int32_t peak = 0;
  for (int c = 0; c < channels; ++c) peak = std::max(peak, std::abs(frame[c]));
  if (peak < FullScale) return 1.0f;
  return static_cast<float>(TSoundLimiter::Ceiling) / static_cast<float>(peak);
}

}  // namespace

void TSoundLimiter::Limit(const int32_t* sums, int16_t* out, std::size_t frames, int channels) {
  if (frames == 0 || channels <= 0) return;
  const std::size_t width = static_cast<std::size_t>(channels);
  _needed.resize(frames);
  bool anyLoud = false;
  for (std::size_t f = 0; f < frames; ++f) {
    _needed[f] = GainNeeded(sums + f * width, channels);
    anyLoud = anyLoud || _needed[f] < 1.0f;
  }
  if (!anyLoud && _gain >= 1.0f) {
    // The usual case: nothing near full scale, nothing to come back from.
    for (std::size_t i = 0; i < frames * width; ++i) out[i] = static_cast<int16_t>(sums[i]);
    return;
  }

  HoldLeast();
  // Backwards, the gain falls ahead of each loud stretch; forwards, it rises
  // back slowly from where the last buffer left it. Neither pass raises a
  // gain above what its frame needs.
  for (std::size_t f = frames - 1; f-- > 0;) {
    _gains[f] = std::min(_gains[f], _gains[f + 1] + AttackStep);
  }
  float previous = _gain;
  for (float& gain : _gains) {
    gain = std::min(gain, previous + ReleaseStep);
    previous = gain;
  }
  _gain = std::min(previous, 1.0f);

  for (std::size_t f = 0; f < frames; ++f) {
    const float gain = _gains[f];
    for (std::size_t c = 0; c < width; ++c) {
      const std::size_t i = f * width + c;
      if (gain >= 1.0f) {
        out[i] = static_cast<int16_t>(sums[i]);  // under full scale, as it was
      } else {
        // Under the gain a frame needs, no sample comes near full scale; the
        // clamp only guards against rounding.
        const long scaled = std::lround(static_cast<float>(sums[i]) * gain);
        out[i] = static_cast<int16_t>(std::clamp<long>(scaled, -(FullScale - 1), FullScale - 1));
      }
    }
  }
}

// _gains[f] := the least of _needed within HoldFrames of f, in one pass: the
// queue holds the frames that may still be the least of a window, their
// needs rising from front to back.
void TSoundLimiter::HoldLeast() {
  const std::size_t frames = _needed.size();
  _gains.resize(frames);
  _queue.resize(frames);
  std::size_t front = 0, back = 0;
  for (std::size_t i = 0; i < frames + HoldFrames; ++i) {
    if (i < frames) {
      while (back > front && _needed[_queue[back - 1]] >= _needed[i]) --back;
      _queue[back++] = i;
    }
    if (i < HoldFrames) continue;
    const std::size_t f = i - HoldFrames;
    while (_queue[front] + HoldFrames < f) ++front;
    _gains[f] = _needed[_queue[front]];
  }
}
