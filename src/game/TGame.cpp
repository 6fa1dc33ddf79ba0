#include "TGame.h"

#include "Graphics.h"
#include "Input.h"
#include "Time.h"

namespace {
constexpr int KeyEscape = 27;
constexpr int KeyP = 80;
}  // namespace

TGame::TGame() = default;
TGame::~TGame() = default;

int TGame::InitGame() {
  SetClsColor(25, 50, 100);
  return 0;
}

int TGame::MainLoop() {
  auto timer = TTimer::Create(60.0f);
  for (;;) {
    const int ticks = timer->Wait();
    for (int i = 0; i < ticks; ++i) UpdateGame();
    // Read once per pass, after its updates: several presses toggle once.
    if (TakeKeyHits(KeyP) > 0) _isPaused = _isPaused == 0 ? 1 : 0;
    Cls();
    SetOrigin(32, 32);
    DrawGame();
    FlipWithSync(-1);
    if (IsKeyDown(KeyEscape)) break;
    if (TakeTerminateRequest()) break;
  }
  return 0;
}

int TGame::DrawGame() { return 0; }

int TGame::UpdateGame() {
  if (_isPaused != 0) return 0;
  return 0;
}
