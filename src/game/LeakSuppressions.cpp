// Built into the game only under the sanitizers. The leak check at exit would
// report what libraries below SDL keep until the process ends, and a normal
// quit would end with status 1: these are not the game's leaks, so the game
// carries their suppression itself, and a run shows only the game's own.

#include <sanitizer/lsan_interface.h>

extern "C" const char* __lsan_default_suppressions() {
  // libdbus keeps its connection's allocations to the end.
  return "leak:libdbus-1.so\n";
}

// A normal quit writes nothing on stderr, not even the list of what was suppressed.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
