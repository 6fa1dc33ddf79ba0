#pragma once

// A doubly linked list of values with stable links. AddLast hands back the new
// element's link, by which that element can later be removed. Iteration runs
// from first to last; the element just handed out may be removed (by its link)
// before the iteration moves on, and the next element is still visited.
// Removing any other element during an iteration is not allowed.

#include <cassert>
#include <cstddef>
#include <utility>

template <class T>
class TList;

template <class T>
class TLink {
 public:
  // Removes this element from its list and destroys it (and the link).
  void Remove() { _list->RemoveLink(this); }
  T& Value() { return _value; }
  const T& Value() const { return _value; }

 private:
  friend class TList<T>;
  template <class... Args>
  explicit TLink(TList<T>* list, Args&&... args)
      : _list(list), _value(std::forward<Args>(args)...) {}

  TList<T>* _list;
  TLink* _prev = nullptr;
  TLink* _next = nullptr;
  T _value;
};

template <class T>
class TList {
 public:
  TList() = default;
  ~TList() { Clear(); }
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;

  TLink<T>* AddLast(T value) {
    auto* link = new TLink<T>(this, std::move(value));
    link->_prev = _last;
    if (_last) {
      _last->_next = link;
    } else {
      _first = link;
    }
    _last = link;
    ++_count;
    return link;
  }

  void Clear() {
    TLink<T>* link = _first;
    while (link) {
      TLink<T>* next = link->_next;
      delete link;
      link = next;
    }
    _first = _last = nullptr;
    _count = 0;
  }

  bool IsEmpty() const { return _first == nullptr; }
  std::size_t Count() const { return _count; }

  // Exchanges the contents of the two lists.
  void Swap(TList& other) {
    std::swap(_first, other._first);
    std::swap(_last, other._last);
    std::swap(_count, other._count);
    for (TLink<T>* l = _first; l; l = l->_next) l->_list = this;
    for (TLink<T>* l = other._first; l; l = l->_next) l->_list = &other;
  }

  T& First() {
    assert(_first);
    return _first->_value;
  }

  template <class V, class L>
  class Iterator {
   public:
    explicit Iterator(L* link) : _link(link), _next(link ? link->_next : nullptr) {}
    V& operator*() const { return _link->_value; }
    V* operator->() const { return &_link->_value; }
    // The link of the element handed out, for removal during the iteration.
    L* Link() const { return _link; }
    Iterator& operator++() {
      _link = _next;
      _next = _link ? _link->_next : nullptr;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return _link != other._link; }
    bool operator==(const Iterator& other) const { return _link == other._link; }

   private:
    L* _link;
    L* _next;  // taken before the element is handed out, so removing it is safe
  };

  using iterator = Iterator<T, TLink<T>>;
  using const_iterator = Iterator<const T, const TLink<T>>;
  iterator begin() { return iterator(_first); }
  iterator end() { return iterator(nullptr); }
  const_iterator begin() const { return const_iterator(_first); }
  const_iterator end() const { return const_iterator(nullptr); }

 private:
  friend class TLink<T>;
  void RemoveLink(TLink<T>* link) {
    assert(link->_list == this);
    if (link->_prev) {
      link->_prev->_next = link->_next;
    } else {
      _first = link->_next;
    }
    if (link->_next) {
      link->_next->_prev = link->_prev;
    } else {
      _last = link->_prev;
    }
    --_count;
    delete link;
  }

  TLink<T>* _first = nullptr;
  TLink<T>* _last = nullptr;
  std::size_t _count = 0;
};
