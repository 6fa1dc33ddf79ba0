#pragma once

// SDL shows its X11 message box from a forked child, and a window manager's
// "end process" or a `kill` reaches the game alone: the box would stay on
// screen, its process adopted by init. While a guard lives, every process
// that its own thread forks is killed by the kernel when the game ends,
// however it ends. Forks made by other threads, or outside a guard, are left
// as they are: a library's helper process is not the game's to end.

class TChildrenDieWithUs {
 public:
  TChildrenDieWithUs();
  ~TChildrenDieWithUs();
  TChildrenDieWithUs(const TChildrenDieWithUs&) = delete;
  TChildrenDieWithUs& operator=(const TChildrenDieWithUs&) = delete;

 private:
  bool _outer;
};
