// SDL's Windows back ends write nothing on stderr when a device or display
// cannot be opened, and a program started from Explorer has no stderr anyone
// reads: there is nothing to keep quiet.

#include "QuietStderr.h"

TQuietStderr::TQuietStderr() = default;
TQuietStderr::~TQuietStderr() = default;
