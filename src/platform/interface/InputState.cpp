/*
 * Keeps held flags and press counts for keys and mouse buttons. The backend's event calls feed
 * them and the Take calls drain them. Every call that takes a key or button drops an out-of-range
 * index, and queries read it as up or zero.
 */
#include "InputState.h"

namespace {
bool ValidKey(int key) { return key >= 0 && key < TInputState::KeyCount; }
bool ValidButton(int button) { return button >= 0 && button < TInputState::ButtonCount; }
}  // namespace

void TInputState::KeyDown(int key) {
  // An ignored key stays up until KeyUp clears the flag. Only an up-to-down change counts a press,
  // so repeats add nothing.
  if (!ValidKey(key) || _keyIgnored[key]) return;
  if (!_keyDown[key]) _keyHits[key] += 1;
  _keyDown[key] = true;
}

void TInputState::KeyUp(int key) {
  if (!ValidKey(key)) return;
  _keyDown[key] = false;
  _keyIgnored[key] = false;
}

void TInputState::ButtonDown(int button) {
  if (!ValidButton(button) || _buttonIgnored[button]) return;
  if (!_buttonDown[button]) _buttonHits[button] += 1;
  _buttonDown[button] = true;
  // Suppose a press and release both come between two reads. _buttonDown ends false but this flag
  // stays true, so IsButtonDown reads held, with one hit, until ForgetClick.
  _buttonPressedSinceForget[button] = true;
}

void TInputState::ButtonUp(int button) {
  if (!ValidButton(button)) return;
  _buttonDown[button] = false;
  // Releasing clears the ignore, so the next press counts.
  _buttonIgnored[button] = false;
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
  _buttonPressedSinceForget.fill(false);
  _keyIgnored.fill(false);
  _buttonIgnored.fill(false);
}

void TInputState::IgnoreKeyUntilReleased(int key) {
  if (!ValidKey(key)) return;
  _keyIgnored[key] = true;
  _keyDown[key] = false;
  _keyHits[key] = 0;
}

void TInputState::IgnoreButtonUntilReleased(int button) {
  if (!ValidButton(button)) return;
  _buttonIgnored[button] = true;
  _buttonDown[button] = false;
  _buttonHits[button] = 0;
  // This is cleared too, so a press from before activation never reads held.
  _buttonPressedSinceForget[button] = false;
}

void TInputState::ForgetClick(int button) {
  if (ValidButton(button)) _buttonPressedSinceForget[button] = false;
}

bool TInputState::IsKeyDown(int key) const { return ValidKey(key) && _keyDown[key]; }

bool TInputState::IsButtonDown(int button) const {
  return ValidButton(button) && (_buttonDown[button] || _buttonPressedSinceForget[button]);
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
