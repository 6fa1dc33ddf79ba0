#include "TCircularBuffer.h"

#include "TDomino.h"

// The well's ring of pieces is compiled once, here.
template class TCircularBuffer<TDomino>;
