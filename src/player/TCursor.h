#pragma once

// The record of one tick's mouse and keyboard input that the rest of the game
// reads: the pointer relative to the board's top-left corner, the board cell
// under it, whether the piece in hand is dropped (left button released) and the
// pending quarter turns of that piece. Only the cursor reads the turning and
// dropping input; the pause and quit keys belong to the main loop.

#include <array>

class TCursor {
 public:
  // Board cell under the pointer: X / 54 and Y / 54 truncated toward zero and
  // not clamped, so the margin left of and above the board counts as column and
  // row 0, and a pointer beyond the board gives cells outside 0 to 7.
  int TileX = 0;
  int TileY = 0;
  // Pointer in pixels from the board's top-left corner.
  int X = 0;
  int Y = 0;
  // 1 on the tick the left button is seen up after having been seen held.
  int WouldPlace = 0;
  // Pending quarter turns, positive clockwise; 0 when none is pending. Only
  // Update sets it from 0, and only the piece control clears it.
  int Rotate = 0;

  virtual ~TCursor() = default;
  // Reads one tick's input into the fields.
  virtual int Update() = 0;
};

class TMouseCursor : public TCursor {
 public:
  // Window position of the board's top-left corner.
  int _offset_x = 0;
  int _offset_y = 0;

  int Update() override;
  TMouseCursor& SetOffset(int x, int y);
  // 1 when the button (0 to 4) is up now but was held at the previous call for
  // it; then remembers its state now. The states are shared by every cursor.
  virtual int MouseUp(int button);

 private:
  static int ShiftHeld();
  static int TakeClockwiseHits();
};

// Each mouse button's held state as the previous MouseUp call for it saw it.
extern std::array<int, 5> WasDown;
