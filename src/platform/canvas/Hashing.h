#pragma once

// The mixing the canvas's hashes share: the store's keys of resampled art
// and the frame recorder's sums of what each tile shows. A hash of a few
// fields spreads each by an odd multiplier of its own and adds them up
// bitwise; a hash that must change all over when any bit does is then
// scrambled.

#include <cstdint>
#include <cstring>
#include <initializer_list>

// The bits of a float or a double as a number.
inline uint64_t BitsOf(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

inline uint64_t BitsOf(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

// Odd multipliers, the first 2^64 over the golden ratio.
inline constexpr uint64_t Spreaders[] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full,
                                         0x165667B19E3779F9ull, 0xD6E8FEB86659FD93ull,
                                         0xFF51AFD7ED558CCDull, 0xC4CEB9FE1A85EC53ull};

// The fields, at most one for each spreader, each times its own, added up
// bitwise.
inline uint64_t SpreadFields(std::initializer_list<uint64_t> fields) {
  uint64_t sum = 0;
  const uint64_t* spreader = Spreaders;
  for (uint64_t field : fields) sum ^= field * *spreader++;
  return sum;
}

// Every bit of the result depends on every bit of x.
inline uint64_t Scramble(uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
