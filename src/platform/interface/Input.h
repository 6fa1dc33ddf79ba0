#pragma once

// Mouse and keyboard queries. Each takes the window's pending events first.
// Keys are Windows virtual-key codes; mouse buttons 1 left, 2 right.

// The pointer's last known position in window client pixels; (0, 0) before it
// has moved over the window.
int MousePosX();
int MousePosY();
// 1 while the button is held, or when it was pressed since the last
// ForgetMouseClick for it: a quick click reads held until it is forgotten.
int IsMouseButtonDown(int button);
// Forgets a press of the button that has already been released; a button
// still held stays held. Its reader calls it once it has seen the click.
void ForgetMouseClick(int button);
int IsKeyDown(int key);
// Presses since the previous take for that button or key; the count is reset.
int TakeMouseHits(int button);
int TakeKeyHits(int key);
// 1 once after the window's close box was used (or the process was asked to end).
int TakeTerminateRequest();
