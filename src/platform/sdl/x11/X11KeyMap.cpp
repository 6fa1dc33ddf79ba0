#include "X11KeyMap.h"

#include <X11/keysym.h>

#include "VirtualKeys.h"

namespace {

struct TKeysymCode {
  unsigned long keysym;
  int virtualKey;
};

// The X keysyms of the keys KeyMap.cpp names, with the same codes.
constexpr TKeysymCode NamedKeysyms[] = {
    {XK_BackSpace, 8},
    {XK_Tab, 9},
    {XK_Return, 13},
    {XK_KP_Enter, 13},
    {XK_Pause, 19},
    {XK_Caps_Lock, 20},
    {XK_Escape, KeyEscape},
    {XK_space, KeySpace},
    {XK_Page_Up, 33},
    {XK_Page_Down, 34},
    {XK_End, 35},
    {XK_Home, 36},
    {XK_Left, 37},
    {XK_Up, 38},
    {XK_Right, 39},
    {XK_Down, 40},
    {XK_Insert, 45},
    {XK_Delete, 46},
    {XK_KP_0, 96},
    {XK_KP_1, 97},
    {XK_KP_2, 98},
    {XK_KP_3, 99},
    {XK_KP_4, 100},
    {XK_KP_5, 101},
    {XK_KP_6, 102},
    {XK_KP_7, 103},
    {XK_KP_8, 104},
    {XK_KP_9, 105},
    {XK_KP_Multiply, 106},
    {XK_KP_Add, 107},
    {XK_KP_Subtract, 109},
    {XK_KP_Decimal, 110},
    {XK_KP_Divide, 111},
    {XK_F1, 112},
    {XK_F2, 113},
    {XK_F3, 114},
    {XK_F4, 115},
    {XK_F5, 116},
    {XK_F6, 117},
    {XK_F7, 118},
    {XK_F8, 119},
    {XK_F9, 120},
    {XK_F10, 121},
    {XK_F11, 122},
    {XK_F12, 123},
    {XK_Shift_L, KeyLeftShift},
    {XK_Shift_R, KeyRightShift},
    {XK_Control_L, 162},
    {XK_Control_R, 163},
    {XK_Alt_L, 164},
    {XK_Alt_R, 165},
};

}  // namespace

int VirtualKeyOfX11Keysym(unsigned long keysym) {
  for (const TKeysymCode& named : NamedKeysyms) {
    if (named.keysym == keysym) return named.virtualKey;
  }
  if (keysym >= XK_a && keysym <= XK_z) return 'A' + static_cast<int>(keysym - XK_a);
  if (keysym >= XK_A && keysym <= XK_Z) return 'A' + static_cast<int>(keysym - XK_A);
  if (keysym >= XK_0 && keysym <= XK_9) return '0' + static_cast<int>(keysym - XK_0);
  return 0;
}
