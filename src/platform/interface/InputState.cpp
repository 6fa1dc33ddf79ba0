#include "InputState.h"

namespace {
bool ValidKey(int key) { return key >= 0 && key < TInputState::KeyCount; }
bool ValidButton(int button) { return button >= 0 && button < TInputState::ButtonCount; }
}  // namespace

void TInputState::KeyDown(int key) {
  if (!ValidKey(key)) return;
  if (!_keyDown[key]) _keyHits[key] += 1;
  _keyDown[key] = true;
}

void TInputState::KeyUp(int key) {
  if (ValidKey(key)) _keyDown[key] = false;
}

void TInputState::ButtonDown(int button) {
  if (!ValidButton(button)) return;
  if (!_buttonDown[button]) _buttonHits[button] += 1;
  _buttonDown[button] = true;
  _buttonPressedSinceLook[button] = true;
}

void TInputState::ButtonUp(int button) {
  if (ValidButton(button)) _buttonDown[button] = false;
}

void TInputState::MouseMoved(int x, int y) {
  _mouseX = x;
  _mouseY = y;
}

void TInputState::ResetKeysAndButtons() {
  _keyDown.fill(false);
  _keyHits.fill(0);
  _buttonDown.fill(false);
  _buttonHits.fill(0);
  _buttonPressedSinceLook.fill(false);
}

bool TInputState::IsKeyDown(int key) const { return ValidKey(key) && _keyDown[key]; }

bool TInputState::IsButtonDown(int button) {
  if (!ValidButton(button)) return false;
  const bool seen = _buttonDown[button] || _buttonPressedSinceLook[button];
  _buttonPressedSinceLook[button] = false;
  return seen;
}

int TInputState::TakeKeyHits(int key) {
  if (!ValidKey(key)) return 0;
  int hits = _keyHits[key];
  _keyHits[key] = 0;
  return hits;
}

int TInputState::TakeButtonHits(int button) {
  if (!ValidButton(button)) return 0;
  int hits = _buttonHits[button];
  _buttonHits[button] = 0;
  return hits;
}

bool TInputState::TakeTerminate() {
  bool requested = _terminate;
  _terminate = false;
  return requested;
}
