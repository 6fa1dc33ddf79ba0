#include "ChildrenDieWithUs.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Fork handlers take no argument. The thread's own flag is what the child,
// a copy of the forking thread, sees; other threads' forks see theirs unset.
thread_local bool childrenDie = false;
thread_local pid_t forkingParent = 0;

void NoteForkingParent() {
  if (childrenDie) forkingParent = getpid();
}

void DieWithForkingParent() {
  if (!childrenDie) return;
  // What the child runs is the box, not the game's own guard.
  childrenDie = false;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have ended before the line above took hold.
  if (getppid() != forkingParent) _exit(0);
}

void RegisterForkHandlersOnce() {
  static const bool registered =
      pthread_atfork(NoteForkingParent, nullptr, DieWithForkingParent) == 0;
  (void)registered;
}

}  // namespace

TChildrenDieWithUs::TChildrenDieWithUs() : _outer(!childrenDie) {
  RegisterForkHandlersOnce();
  childrenDie = true;
}

TChildrenDieWithUs::~TChildrenDieWithUs() {
  if (_outer) childrenDie = false;
}
