#pragma once

// The angle of a piece's half says where its partner lies: 0 above, 1 to the
// right, 2 below, 3 to the left (y grows downward); -1 a half with no partner.
// Raising an angle by one turns a piece a quarter turn clockwise on screen, and
// the two halves of a piece always have opposite angles.

class Rotation {
 public:
  static constexpr int SingleTile = -1;
  static constexpr int BottomHalf = 0;
  static constexpr int LeftHalf = 1;
  static constexpr int TopHalf = 2;
  static constexpr int RightHalf = 3;

  static int IsOrientationVertical(int angle) { return angle % 2 == 0 ? 1 : 0; }
  // The remainder keeps the sign of angle: -1 for negative odd angles.
  static int IsOrientationHorizontal(int angle) { return angle % 2; }
  static int XOffset(int angle) { return angle == 1 ? 1 : angle == 3 ? -1 : 0; }
  static int YOffset(int angle) { return angle == 0 ? -1 : angle == 2 ? 1 : 0; }
  static int OppositeOf(int angle) { return (angle + 2) % 4; }
};
