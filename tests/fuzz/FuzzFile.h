#pragma once

// The loaders read files: each input is written to one scratch file of this
// process (libFuzzer's workers are processes of their own) before it is loaded.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

inline const std::string& ScratchPath(const char* suffix) {
  static const std::string path = [&] {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/varnotel-fuzz-" + std::to_string(getpid()) +
           suffix;
  }();
  // Each process has its own file; it goes when the process ends.
  static const bool removedAtExit = std::atexit([] { std::remove(path.c_str()); }) == 0;
  (void)removedAtExit;
  return path;
}

inline const std::string& WriteScratch(const char* suffix, const uint8_t* data, size_t size) {
  const std::string& path = ScratchPath(suffix);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  return path;
}

// What the loaders promised and broke: a crash libFuzzer reports with the input.
#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "broken promise: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (0)
