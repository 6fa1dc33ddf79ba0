#pragma once

// Mouse and keyboard queries. Each takes the window's pending events first.
// Keys are Windows virtual-key codes; mouse buttons 1 left, 2 right.

// The pointer's last known position in window client pixels; (0, 0) before it
// has moved over the window.
int MousePosX();
int MousePosY();
// 1 while the button is held, and at the first look after a press that has
// already been released: a quick click is seen held once.
int IsMouseButtonDown(int button);
int IsKeyDown(int key);
// Presses since the previous take for that button or key; the count is reset.
int TakeMouseHits(int button);
int TakeKeyHits(int key);
// 1 once after the window's close box was used (or the process was asked to end).
int TakeTerminateRequest();
