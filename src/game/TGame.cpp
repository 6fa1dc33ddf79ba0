#include "TGame.h"

#include "BoardGeometry.h"
#include "Graphics.h"
#include "ImageFont.h"
#include "Input.h"
#include "Random.h"
#include "Sounds.h"
#include "System.h"
#include "TDomino.h"
#include "TDominoView.h"
#include "TGrid.h"
#include "TGridView.h"
#include "THudView.h"
#include "TPlayer.h"
#include "TPlayerView.h"
#include "Time.h"
#include "VirtualKeys.h"

TStartUp StartGame(TGame& game, int seed) {
  // The game's static data: the pair table first, then the sounds.
  BuildDominoPairs();
  LoadSounds();
  SeedRandom(seed);
  ApplicationTitle = "Varnotel";
  if (!OpenGraphics(800, 600, 0, 60, 0)) return TStartUp::NoWindow;
  SetBlend(3);
  return game.InitGame() == 0 ? TStartUp::Ready : TStartUp::NoTileStrip;
}

TGame::TGame() = default;
TGame::~TGame() = default;

int TGame::InitGame() {
  // Without the font file the built-in 8 by 16 font draws every text.
  SetImageFont(TImageFont::Load("Resources/Tavrenmoor.ttf", 32, TImageFont::SmoothFont));

  _player = std::make_unique<TPlayer>();
  // The cursor reads the pointer relative to the board's top-left corner,
  // where the drawing origin puts it.
  auto cursor = std::make_unique<TMouseCursor>();
  cursor->SetOffset(BoardGeometry::BoardLeft, BoardGeometry::BoardTop);
  _player->Cursor = std::move(cursor);

  _grid = std::make_unique<TGrid>();
  _grid->SetPlayer(_player.get());

  _dominoView = std::make_unique<TDominoView>();
  _gridView = std::make_unique<TGridView>();
  _gridView->Create(_grid.get(), _dominoView.get());
  _playerView = TPlayerView::Create(_player.get(), _dominoView.get());
  _hudView = std::make_unique<THudView>();
  _hudView->_player = _player.get();
  _hudView->_grid = _grid.get();

  SetClsColor(25, 50, 100);
  return PipImage ? 0 : 1;
}

int TGame::MainLoop() {
  auto timer = TTimer::Create(60.0f);
  for (;;) {
    const int ticks = timer->Wait();
    const int pausedBefore = _isPaused;
    for (int i = 0; i < ticks; ++i) UpdateGame();
    // Read once per pass, after its updates: several presses toggle once.
    if (TakeKeyHits(KeyP) > 0) _isPaused = _isPaused == 0 ? 1 : 0;
    // The cursor reads nothing while paused. A click made then, up to the
    // press that resumes, is forgotten here, so that it drops nothing on resuming.
    if (pausedBefore != 0 || _isPaused != 0) ForgetMouseClick(LeftButton);
    Cls();
    SetOrigin(BoardGeometry::BoardLeft, BoardGeometry::BoardTop);
    DrawGame();
    FlipWithSync(-1);
    if (IsKeyDown(KeyEscape)) break;
    if (TakeTerminateRequest()) break;
  }
  return 0;
}

int TGame::DrawGame() {
  _gridView->Draw();
  _playerView->Draw();
  _hudView->Draw();
  return 0;
}

int TGame::UpdateGame() {
  if (_isPaused != 0) return 0;
  _player->Update();
  _grid->Update();
  if (_player->active) {
    UpdateActiveDomino();
  } else if (_grid->IsReady()) {
    CheckGameOver();
    // The hand-over: nextActive goes on naming the piece in hand.
    _player->active = _player->nextActive;
  }
  _playerView->Update();
  _hudView->Update();
  return 0;
}

int TGame::CheckGameOver() {
  if (!_grid->DoLegalMovesExist() || _player->life == 0) {
    TSystemDriver::Notify("You failed it", 0);
    _player->life = TPlayer::DefaultLife;
  }
  return 0;
}

int TGame::UpdateActiveDomino() {
  TCursor& cursor = *_player->Cursor;
  TDomino& piece = *_player->active;
  // Taken before this tick's turn; the player view draws with it.
  _player->_isValidPlay = _grid->IsValidPlacement(cursor.TileX, cursor.TileY, piece);

  if (cursor.Rotate != 0) {
    piece.Rotate(cursor.Rotate);
    cursor.Rotate = 0;
    PlaySound(SoundBlip);
  }

  if (cursor.WouldPlace != 0) {
    if (_grid->IsValidPlacement(cursor.TileX, cursor.TileY, piece)) {
      // The board copies the piece; the hand lets go of it.
      _grid->PlaceDomino(cursor.TileX, cursor.TileY, piece);
      _player->SetPlacedDomino();
      PlaySound(SoundPlace);
    } else {
      PlaySound(SoundNoWay);
    }
  }
  return 0;
}
