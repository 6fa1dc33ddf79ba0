/*
 * Forwards each mouse and keyboard query to the current platform's TInputState after pumping its
 * pending events, turning booleans into 1 or 0.
 */
#include "Input.h"

#include "Platform.h"

namespace {
// Every query pumps anew, so MousePosX and MousePosY called in turn can see positions from
// different pumps.
TInputState& PumpedInput() {
  IPlatform& platform = CurrentPlatform();
  platform.PumpEvents();
  return platform.Input();
}
}  // namespace

int MousePosX() { return PumpedInput().MouseX(); }
int MousePosY() { return PumpedInput().MouseY(); }
int IsMouseButtonDown(int button) { return PumpedInput().IsButtonDown(button) ? 1 : 0; }
void ForgetMouseClick(int button) { PumpedInput().ForgetClick(button); }
int IsKeyDown(int key) { return PumpedInput().IsKeyDown(key) ? 1 : 0; }
int TakeMouseHits(int button) { return PumpedInput().TakeButtonHits(button); }
int TakeKeyHits(int key) { return PumpedInput().TakeKeyHits(key); }
int TakeTerminateRequest() { return PumpedInput().TakeTerminate() ? 1 : 0; }
