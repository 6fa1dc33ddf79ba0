#include "TCursor.h"

#include <cassert>

#include "BoardGeometry.h"
#include "Input.h"
#include "VirtualKeys.h"

std::array<int, 5> WasDown{};

TMouseCursor& TMouseCursor::SetOffset(int x, int y) {
  _offset_x = x;
  _offset_y = y;
  return *this;
}

int TMouseCursor::Update() {
  X = MousePosX() - _offset_x;
  Y = MousePosY() - _offset_y;
  TileX = X / BoardGeometry::CellSize;
  TileY = Y / BoardGeometry::CellSize;
  WouldPlace = MouseUp(LeftButton);

  const int shift = ShiftHeld();
  int clockwise = TakeClockwiseHits();
  const int counterClockwise = TakeKeyHits(KeyZ);
  // Shift turns the clockwise controls around, so that Shift with the right
  // button, X or Space turns the other way; Z turns counter-clockwise either way.
  if (shift != 0) clockwise = -clockwise;

  // A turn asked for while one is pending is lost: the piece control applies one
  // request at a time.
  if (Rotate == 0) Rotate = clockwise - counterClockwise;
  return 0;
}

int TMouseCursor::MouseUp(int button) {
  assert(button >= 0 && button < static_cast<int>(WasDown.size()));
  const int heldNow = IsMouseButtonDown(button);
  // Seen once: a quick click reads up from the next call.
  ForgetMouseClick(button);
  const int result = heldNow == 0 ? WasDown[button] : 0;
  WasDown[button] = heldNow;
  return result;
}

int TMouseCursor::ShiftHeld() {
  if (IsKeyDown(KeyLeftShift) != 0) return 1;
  return IsKeyDown(KeyRightShift);
}

// The first control with presses gives the count; the ones after it keep their
// presses for a later tick.
int TMouseCursor::TakeClockwiseHits() {
  int hits = TakeMouseHits(RightButton);
  if (hits == 0) hits = TakeKeyHits(KeyX);
  if (hits == 0) hits = TakeKeyHits(KeySpace);
  return hits;
}
