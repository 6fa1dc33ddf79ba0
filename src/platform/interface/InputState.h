#pragma once

// Held states and press counts of keys and mouse buttons, as the platform has
// seen them so far. The backend feeds events in; the input queries read it.
//
// A mouse button's press is kept until the reader forgets it: a press that
// came and went between two reads still reads as held, until ForgetClick.
// Without that, a click whose press and release both arrive between two of
// the game's updates (synthetic input, a remote desktop, a pass that ran late)
// would never be seen held, and would do nothing. Keys are read as they are:
// Escape must really be held to quit.
//
// A key or button already down when the window gains activation belongs to
// what had it before (Escape that closed another program's dialog): the
// backend tells which, and each reads up and counts no press until it has been
// released and pressed again.
// Keys are Windows virtual-key codes (27 Escape, 32 Space, 'A'..'Z', '0'..'9',
// 160/161 left/right Shift); mouse buttons are 1 left, 2 right, 3 middle.

#include <array>

class TInputState {
 public:
  static constexpr int KeyCount = 256;
  static constexpr int ButtonCount = 5;

  // A press counts only on a change from up to down, so key repeat adds nothing.
  void KeyDown(int key);
  void KeyUp(int key);
  void ButtonDown(int button);
  void ButtonUp(int button);
  void MouseMoved(int x, int y);
  void TerminateRequested() { _terminate = true; }
  // Activation lost or regained: every held state and count is forgotten.
  void ResetKeysAndButtons();
  // Down since before the window gained activation: reads up, and coming
  // down again adds no press, until released. The next reset forgets it.
  void IgnoreKeyUntilReleased(int key);
  void IgnoreButtonUntilReleased(int button);
  // Forgets a press of the button that has already been released, so that it
  // no longer reads held; a button still held stays held.
  void ForgetClick(int button);

  bool IsKeyDown(int key) const;
  // Held now, or pressed since the last ForgetClick for this button.
  bool IsButtonDown(int button) const;
  // The presses since the previous take, then reset to 0.
  int TakeKeyHits(int key);
  int TakeButtonHits(int button);
  bool TakeTerminate();
  int MouseX() const { return _mouseX; }
  int MouseY() const { return _mouseY; }

 private:
  std::array<bool, KeyCount> _keyDown{};
  std::array<int, KeyCount> _keyHits{};
  std::array<bool, ButtonCount> _buttonDown{};
  std::array<int, ButtonCount> _buttonHits{};
  std::array<bool, ButtonCount> _buttonPressedSinceForget{};
  std::array<bool, KeyCount> _keyIgnored{};
  std::array<bool, ButtonCount> _buttonIgnored{};
  int _mouseX = 0;
  int _mouseY = 0;
  bool _terminate = false;
};
