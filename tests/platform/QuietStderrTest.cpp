// Stderr kept quiet around SDL's start-up: what its back ends print is not
// shown, unless the process dies while it is quiet; then everything written
// meanwhile, and the crash's own report, reach the real stderr. Each case
// runs in a child whose stderr is a pipe read here.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "QuietStderr.h"

namespace {

struct TChildEnd {
  std::string stderrText;
  int status = 0;
};

TChildEnd RunInChild(const std::function<void()>& body) {
  TChildEnd end;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return end;
  std::fflush(stderr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    body();
    _exit(0);
  }
  close(pipeEnds[1]);
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    end.stderrText.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  waitpid(child, &end.status, 0);
  return end;
}

void Say(const char* text) {
  (void)!write(STDERR_FILENO, text, std::char_traits<char>::length(text));
}

bool DiedBadly(int status) {
  return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif
#else
constexpr bool UnderAddressSanitizer = false;
#endif

}  // namespace

TEST(QuietStderr, WhatIsWrittenMeanwhileIsNotShownAndStderrComesBack) {
  const TChildEnd end = RunInChild([] {
    Say("before\n");
    {
      const TQuietStderr quiet;
      Say("ALSA lib: cannot find card\n");
      const TQuietStderr inner;
      Say("more of it\n");
    }
    Say("after\n");
  });
  EXPECT_EQ(end.stderrText, "before\nafter\n");
  EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0);
}

TEST(QuietStderr, ACrashMeanwhileIsShownWithWhatCameBefore) {
  struct Case {
    const char* name;
    std::function<void()> crash;
    // Only the sanitizer's report names what happened; without it, the signal does.
    const char* report;
  };
  const Case cases[] = {
      {"a fault",
       [] {
         // An address the compiler cannot see through.
         volatile uintptr_t nowhere = 16;
         *reinterpret_cast<volatile int*>(nowhere) = 1;
       },
       "SEGV"},
      {"an abort", [] { std::abort(); }, nullptr},
      {"a signal sent", [] { std::raise(SIGBUS); }, nullptr},
  };
  for (const Case& c : cases) {
    const TChildEnd end = RunInChild([&] {
      const TQuietStderr quiet;
      Say("the back end's last words\n");
      c.crash();
      Say("not reached\n");
    });
    EXPECT_TRUE(DiedBadly(end.status)) << c.name;
    EXPECT_NE(end.stderrText.find("the back end's last words\n"), std::string::npos)
        << c.name << ": " << end.stderrText;
    EXPECT_EQ(end.stderrText.find("not reached"), std::string::npos) << c.name;
    if (UnderAddressSanitizer && c.report != nullptr) {
      EXPECT_NE(end.stderrText.find(c.report), std::string::npos)
          << c.name << ": " << end.stderrText;
    }
  }
}

// A sanitizer reports a fault of its own without a signal, then ends the
// process: the report and what came before it are shown.
TEST(QuietStderr, ASanitizersReportMeanwhileIsShown) {
  if (!UnderAddressSanitizer) GTEST_SKIP() << "a build without the sanitizers";
  const TChildEnd end = RunInChild([] {
    const TQuietStderr quiet;
    Say("the back end's last words\n");
    int* volatile freed = new int[4];
    delete[] freed;
    volatile int read = freed[1];
    (void)read;
  });
  EXPECT_TRUE(DiedBadly(end.status));
  EXPECT_NE(end.stderrText.find("the back end's last words\n"), std::string::npos)
      << end.stderrText;
  EXPECT_NE(end.stderrText.find("heap-use-after-free"), std::string::npos) << end.stderrText;
}
