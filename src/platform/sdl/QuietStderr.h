#pragma once

// Keeps what is written on stderr for the guard's lifetime from being shown.
// SDL's back ends (ALSA, libwayland) print their own reasons there when a
// device or display cannot be opened; a machine without a sound card or a
// display is an ordinary case that the game reports in its own words, once,
// or not at all.
//
// What is written meanwhile is kept, not thrown away at once: should the
// process die before the guard ends (a fatal signal, or a sanitizer's report
// that ends it), stderr is given back and everything kept is written to it
// first, so that no crash goes unseen. Otherwise it is dropped as the guard
// ends. One guard is in force at a time; one made inside another does nothing.

class TQuietStderr {
 public:
  TQuietStderr();
  ~TQuietStderr();
  TQuietStderr(const TQuietStderr&) = delete;
  TQuietStderr& operator=(const TQuietStderr&) = delete;

 private:
  bool _quiet = false;
};
