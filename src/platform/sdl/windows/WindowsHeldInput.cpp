#include "WindowsHeldInput.h"

#include <windows.h>

#include "VirtualKeys.h"

namespace {

bool IsHeld(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

// The mouse buttons and the Shift, Ctrl and Alt of either side have codes of
// their own; the game gets the sided ones.
bool IsKeyCodeTheGameGets(int virtualKey) {
  switch (virtualKey) {
    case VK_LBUTTON:
    case VK_RBUTTON:
    case VK_CANCEL:
    case VK_MBUTTON:
    case VK_XBUTTON1:
    case VK_XBUTTON2:
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
      return false;
    default:
      return true;
  }
}

}  // namespace

std::vector<int> TWindowsHeldInput::HeldKeys() const {
  std::vector<int> held;
  for (int key = 1; key < 255; ++key) {
    if (IsKeyCodeTheGameGets(key) && IsHeld(key)) held.push_back(key);
  }
  return held;
}

std::vector<int> TWindowsHeldInput::HeldButtons() const {
  // GetAsyncKeyState reads the physical buttons.
  const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
  std::vector<int> held;
  if (IsHeld(swapped ? VK_RBUTTON : VK_LBUTTON)) held.push_back(LeftButton);
  if (IsHeld(swapped ? VK_LBUTTON : VK_RBUTTON)) held.push_back(RightButton);
  if (IsHeld(VK_MBUTTON)) held.push_back(MiddleButton);
  return held;
}
