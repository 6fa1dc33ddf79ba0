#pragma once

// The instruction sets the canvas's pixel loops are written for, narrowest
// first. A canvas draws with the widest the processor runs, chosen when it
// is made; every set gives the same pixels to the bit, which the tests show
// by drawing with each in turn.

#include <vector>

enum class TSimd { Plain, Sse2, Avx2 };

// The instruction sets this processor runs, narrowest first.
std::vector<TSimd> SimdAvailable();
// The widest of them.
TSimd WidestSimd();
