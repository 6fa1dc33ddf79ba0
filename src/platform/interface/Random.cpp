#include "Random.h"

#include <utility>

namespace {
TMersenneRandom defaultSource;
IRandomSource* current = &defaultSource;
}  // namespace

void TMersenneRandom::Seed(int seed) { _engine.seed(static_cast<uint32_t>(seed)); }

int TMersenneRandom::Next(int low, int high) {
  // Bounds given the wrong way round still mean the same range.
  if (high < low) std::swap(low, high);
  const uint64_t span = static_cast<uint64_t>(int64_t{high} - int64_t{low}) + 1;
  if (span > 0xFFFFFFFFull) return static_cast<int>(int64_t{low} + _engine());
  // Reject the top partial bucket so every value is equally likely.
  const uint64_t limit = (0x100000000ull / span) * span;
  uint64_t draw;
  do {
    draw = _engine();
  } while (draw >= limit);
  return static_cast<int>(int64_t{low} + static_cast<int64_t>(draw % span));
}

void SeedRandom(int seed) { current->Seed(seed); }
int RandomInt(int low, int high) { return current->Next(low, high); }

TScopedRandomSource::TScopedRandomSource(IRandomSource& source) : _previous(current) {
  current = &source;
}

TScopedRandomSource::~TScopedRandomSource() { current = _previous; }
