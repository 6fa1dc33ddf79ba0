#pragma once

// The key and button codes the input queries take: Windows virtual-key codes,
// with the left and right Shift keys told apart, and mouse buttons 1 to 3.

constexpr int KeyEscape = 27;
constexpr int KeySpace = 32;
constexpr int KeyP = 80;
constexpr int KeyX = 88;
constexpr int KeyZ = 90;
constexpr int KeyLeftShift = 160;
constexpr int KeyRightShift = 161;

constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int MiddleButton = 3;
