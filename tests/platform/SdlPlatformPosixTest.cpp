// The SDL backend's ties to a POSIX system and to X: the working directory
// from /proc/self/exe, the children of the end-of-play box, SIGTERM and SIGINT,
// no display at all, and X keysyms read in the game's key codes.

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "ChildrenDieWithUs.h"
#include "KeyMap.h"
#include "SdlPlatformFixture.h"
#include "X11KeyMap.h"

TEST(SdlPlatformPrepare, MakesTheExecutablesFolderTheWorkingDirectory) {
  const auto before = std::filesystem::current_path();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto platform = TSdlPlatform::Prepare("/nowhere/varnotel", error);
  ASSERT_NE(platform, nullptr) << error;
  EXPECT_EQ(std::filesystem::current_path(),
            std::filesystem::canonical("/proc/self/exe").parent_path());
  platform.reset();
  std::filesystem::current_path(before);
  unsetenv("SDL_AUDIODRIVER");
}

// A process forked under the guard (as SDL forks its X11 message box) is
// killed when the game is: here the game is a forked stand-in, killed once
// its child is running, and this test adopts the orphan to see how it ended.
TEST(ChildrenDieWithUs, ABoxForkedUnderTheGuardEndsWithTheGame) {
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    const TChildrenDieWithUs guard;
    if (fork() == 0) {
      const pid_t box = getpid();
      (void)!write(pipeEnds[1], &box, sizeof box);
    }
    for (;;) pause();
  }
  close(pipeEnds[1]);
  pid_t box = -1;
  ASSERT_EQ(read(pipeEnds[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
  close(pipeEnds[0]);
  ASSERT_GT(box, 0);
  int status = 0;
  kill(game, SIGKILL);
  ASSERT_EQ(waitpid(game, &status, 0), game);
  // The orphan comes to this process. The kernel kills it as its parent ends,
  // so it is gone at once; the long limit only keeps a failure from hanging.
  pid_t ended = 0;
  for (int i = 0; i < 1000 && ended == 0; ++i) {
    ended = waitpid(box, &status, WNOHANG);
    if (ended == 0) usleep(10'000);
  }
  if (ended == 0) {
    kill(box, SIGKILL);
    waitpid(box, &status, 0);
  }
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  ASSERT_EQ(ended, box) << "the child outlived the game";
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

namespace {
// Forks a child that reports the signal it gets when its parent ends, and
// whether it ran on at all (a child that the guard ends reports nothing).
int DeathSignalOfAChild() {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -2;
  const pid_t child = fork();
  if (child == 0) {
    int signal = 0;
    prctl(PR_GET_PDEATHSIG, &signal);
    (void)!write(pipeEnds[1], &signal, sizeof signal);
    _exit(0);
  }
  close(pipeEnds[1]);
  int signal = -1;
  if (read(pipeEnds[0], &signal, sizeof signal) != static_cast<ssize_t>(sizeof signal)) signal = -1;
  close(pipeEnds[0]);
  waitpid(child, nullptr, 0);
  return signal;
}
}  // namespace

// Only the guard's own thread, while the guard lives, forks children that
// die with the game; any other fork in the process is a library's business.
TEST(ChildrenDieWithUs, OtherForksInTheProcessAreLeftAlone) {
  EXPECT_EQ(DeathSignalOfAChild(), 0) << "before any guard";
  {
    const TChildrenDieWithUs guard;
    EXPECT_EQ(DeathSignalOfAChild(), SIGKILL) << "under the guard";
    {
      const TChildrenDieWithUs inner;
      EXPECT_EQ(DeathSignalOfAChild(), SIGKILL) << "under a guard inside another";
    }
    EXPECT_EQ(DeathSignalOfAChild(), SIGKILL) << "the outer guard still holds";
    int fromOtherThread = -3;
    std::thread([&] { fromOtherThread = DeathSignalOfAChild(); }).join();
    EXPECT_EQ(fromOtherThread, 0) << "a fork by another thread meanwhile";
  }
  EXPECT_EQ(DeathSignalOfAChild(), 0) << "after the guard";
}

// What the X server reports held is read in the same codes as SDL's keys.
TEST(KeyMap, X11KeysymsGiveTheCodesOfTheSameKeys) {
  struct Case {
    unsigned long keysym;
    SDL_Keycode sdl;
    int key;
  };
  const Case cases[] = {
      {0xff1b, SDLK_ESCAPE, 27},  {0x20, SDLK_SPACE, 32},     {0x70, SDLK_p, 80},
      {0x58, SDLK_x, 88},         {0x7a, SDLK_z, 90},         {0x35, SDLK_5, 53},
      {0xffe1, SDLK_LSHIFT, 160}, {0xffe2, SDLK_RSHIFT, 161}, {0xff8d, SDLK_KP_ENTER, 13},
      {0xff51, SDLK_LEFT, 37},    {0xffc9, SDLK_F12, 123},
  };
  for (const Case& c : cases) {
    SDL_Keysym sdl{};
    sdl.sym = c.sdl;
    EXPECT_EQ(VirtualKeyOfX11Keysym(c.keysym), c.key) << std::hex << c.keysym;
    EXPECT_EQ(VirtualKeyOf(sdl), c.key) << std::hex << c.keysym;
  }
  EXPECT_EQ(VirtualKeyOfX11Keysym(0x6d1), 0) << "a Cyrillic letter";
  EXPECT_EQ(VirtualKeyOfX11Keysym(0), 0);
}

TEST(SdlPlatformSignals, TermAndIntRequestTerminationInsteadOfKilling) {
  for (int signal : {SIGTERM, SIGINT}) {
    // As from a terminal: a shell may start background jobs with SIGINT
    // ignored, and SDL then leaves it so.
    std::signal(signal, SIG_DFL);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto platform = TSdlPlatform::Prepare(nullptr, error);
    ASSERT_NE(platform, nullptr) << error;
    platform->PumpEvents();
    ASSERT_FALSE(platform->Input().TakeTerminate());

    std::raise(signal);  // the process dies here if nobody turned it into a request
    platform->PumpEvents();
    EXPECT_TRUE(platform->Input().TakeTerminate()) << strsignal(signal);
    platform.reset();
    std::signal(signal, SIG_DFL);
  }
  unsetenv("SDL_AUDIODRIVER");
}

TEST_F(SdlPlatformTest, WithoutADisplayTheWindowIsRefusedInOneLine) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  std::string error;
  EXPECT_FALSE(_platform->OpenWindow(800, 600, "Varnotel", error));
  EXPECT_EQ(error.rfind("no display: ", 0), 0u) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  if (display) setenv("DISPLAY", saved.c_str(), 1);
}
