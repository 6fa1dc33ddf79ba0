#pragma once

// The one pseudo-random generator of the game. Its sequence for a seed is the
// same on every machine: a 32-bit Mersenne Twister mapped to the range without
// bias by rejection, not a standard library distribution.

#include <cstdint>
#include <random>

class IRandomSource {
 public:
  virtual ~IRandomSource() = default;
  virtual void Seed(int seed) = 0;
  // A uniform integer from low to high, both inclusive (in either order).
  virtual int Next(int low, int high) = 0;
};

class TMersenneRandom : public IRandomSource {
 public:
  void Seed(int seed) override;
  int Next(int low, int high) override;

 private:
  std::mt19937 _engine{5489u};
};

void SeedRandom(int seed);
int RandomInt(int low, int high);

// Replaces the generator for the lifetime of the guard (tests script draws with it).
class TScopedRandomSource {
 public:
  explicit TScopedRandomSource(IRandomSource& source);
  ~TScopedRandomSource();
  TScopedRandomSource(const TScopedRandomSource&) = delete;
  TScopedRandomSource& operator=(const TScopedRandomSource&) = delete;

 private:
  IRandomSource* _previous;
};
