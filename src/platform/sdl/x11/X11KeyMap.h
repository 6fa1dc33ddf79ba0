#pragma once

// X keysyms as the Windows virtual-key codes the game reads, the same codes
// VirtualKeyOf gives SDL's events of the same keys.

// The virtual-key code of an X keysym, or 0. Letters and digits of other
// scripts give 0.
int VirtualKeyOfX11Keysym(unsigned long keysym);
