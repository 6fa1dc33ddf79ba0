#pragma once

// A ring of the last few objects added, oldest first. The well keeps its coming
// pieces in one. Slots are numbered so that the first object added lands in slot
// 1 and slot 0 is first written by the capacity-th addition; from then on
// At(0) is the oldest of the last `_capacity` objects and every addition
// replaces it. Before the ring has been filled once, At(0) still finds the
// untouched slot 0 and yields no object.

#include <cassert>
#include <memory>
#include <vector>

template <class T>
class TCircularBuffer {
 public:
  std::vector<std::shared_ptr<T>> _array;
  // Offset added to an index to find its slot.
  int _first = 0;
  // Additions so far; never goes down.
  int _length = 0;
  int _capacity = 0;

  virtual ~TCircularBuffer() = default;

  // A ring of `capacity` (at least 1) empty slots.
  static std::unique_ptr<TCircularBuffer> Create(int capacity) {
    assert(capacity >= 1);
    auto buffer = std::make_unique<TCircularBuffer>();
    buffer->_array.assign(static_cast<std::size_t>(capacity), nullptr);
    buffer->_length = 0;
    buffer->_capacity = capacity;
    return buffer;
  }

  virtual int Add(std::shared_ptr<T> object) {
    _length += 1;
    _array[Slot(_length)] = std::move(object);
    if (_length >= _capacity) _first += 1;
    return 0;
  }

  // The object at index i, 0 <= i < _capacity; the index is not checked.
  virtual std::shared_ptr<T> At(int i) const { return _array[Slot(_first + i)]; }

  virtual int IsEmpty() const { return _first == _length ? 1 : 0; }

 private:
  std::size_t Slot(int n) const { return static_cast<std::size_t>(n % _capacity); }
};

class TDomino;
extern template class TCircularBuffer<TDomino>;
