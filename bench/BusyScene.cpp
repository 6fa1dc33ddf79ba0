#include "BusyScene.h"

#include <cstdio>
#include <cstdlib>

#include "BoardGeometry.h"
#include "Graphics.h"
#include "Rotation.h"
#include "Sounds.h"
#include "TDomino.h"
#include "TDominoView.h"
#include "TGrid.h"
#include "TGridAnimations.h"
#include "THudView.h"
#include "TLifeMeter.h"
#include "TPlayer.h"
#include "TPlayerView.h"
#include "TileTraits.h"

namespace {
// Half of a piece: the first or second half's kind as dealt, now and then a
// bonus half or a blocker, as the factory mixes them in.
int HalfColor(int half, int roll) {
  if (roll == 0) return TileTraits::BonusColor;
  if (roll == 1) return TileTraits::BlockerColor;
  return half == 0 ? TileTraits::FirstHalfColor : TileTraits::SecondHalfColor;
}
}  // namespace

TBusyScene::TBusyScene() {
  // The scene's own generator is the current one: the start-up seeds it.
  const TStartUp startUp = StartGame(game, 20261216);
  if (startUp == TStartUp::NoWindow) {
    std::fprintf(stderr, "cannot open the headless window: %s\n", GraphicsError().c_str());
    std::exit(1);
  }
  if (!SoundPlace || startUp != TStartUp::Ready) {
    std::fprintf(stderr, "Resources/ not found: run the benchmark from the game's folder\n");
    std::exit(1);
  }
}

TBusyScene::~TBusyScene() { UnloadSounds(); }

// Every cell filled: two pieces lying across in each pair of columns, with a
// joker now and then.
void TBusyScene::FillBoard() {
  TGrid& grid = *game._grid;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; x += 2) {
      for (int half = 0; half < 2; ++half) {
        const int value = random.Next(1, 12) == 12 ? TileTraits::Joker : random.Next(1, 6);
        grid._values[x + half][y] = value;
        grid._colors[x + half][y] = HalfColor(half, random.Next(0, 9));
        grid._angles[x + half][y] = half == 0 ? Rotation::RightHalf : Rotation::LeftHalf;
      }
    }
  }
  grid._spacesFilled = 64;
  grid._placed = 20;
}

// Every lost piece stays in the view's list for good; the scene keeps ten
// in flight over the board, as after a few time-outs in a row. Each set-up
// starts them a little apart from the last, as pieces are lost wherever the
// pointer happens to be: no set-up repeats the positions of an earlier one.
void TBusyScene::SetLostPieces() {
  TLostDominos& lost = *game._playerView->_lostDominos;
  lost._list.Clear();
  const float shift = 0.0137f * static_cast<float>(_setUps++ % 1000);
  for (int k = 0; k < 10; ++k) {
    auto piece = std::make_shared<TDomino>();
    piece->numbers = {1 + k % 6, 1 + (k + 2) % 6};
    piece->angle = k % 4;
    lost.Add(piece, 0.8f * static_cast<float>(k) + shift, 1.0f + 0.4f * static_cast<float>(k));
  }
  for (TLostDomino& entry : lost._list) entry.my = 0.05f;
}

void TBusyScene::StartCascade() {
  TGrid& grid = *game._grid;
  grid._checkAt.Clear();
  grid._nextCheckAt.Clear();
  grid._gridAnims->Reset();
  grid._combo = 0;
  FillBoard();
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) grid._checkAt.AddLast(TIntPair::Create(x, y));
  }
  grid._wait = 30;
  TPlayer& player = *game._player;
  player.active = nullptr;
  player._isBusy = 0;
  player.life = TPlayer::DefaultLife;
  SetLostPieces();
}

void TBusyScene::FillFrame() {
  TGrid& grid = *game._grid;
  TPlayer& player = *game._player;
  TPlayerView& playerView = *game._playerView;
  grid._checkAt.Clear();
  grid._nextCheckAt.Clear();
  FillBoard();

  // A pass has just removed four cells and four halves are sliding into
  // the cells their partners left.
  TGridAnimations& anims = *grid._gridAnims;
  anims.Reset();
  for (int k = 0; k < 4; ++k) {
    const int x = 2 * k, y = 3;
    anims.AddPoof(grid._colors[x][y], grid._values[x][y], static_cast<float>(x),
                  static_cast<float>(y));
    grid._values[x][y] = 0;
    grid._spacesFilled -= 1;
    grid._isNew[x + 1][y] = 1;
    anims.AddSlider(TileTraits::LoneHalfColor, grid._values[x + 1][y], static_cast<float>(x + 1),
                    static_cast<float>(y), Rotation::LeftHalf);
    grid._angles[x + 1][y] = Rotation::SingleTile;
  }
  for (int step = 0; step < 6; ++step) {
    for (TSlideTile& tile : anims._sliders) tile.Update();
    for (TSlideTile& tile : anims._clears) tile.Update();
  }
  anims._scores.Clear();
  for (int k = 0; k < 20; ++k) {
    anims.AddScore(1 + k % 5, 40 * (k + 1), static_cast<float>(k % 7),
                   static_cast<float>(k % 6) + 0.5f);
  }

  // The piece in hand over the board, its ghost under it.
  player.active = player.nextActive;
  platform->MoveMouse(BoardGeometry::BoardLeft + BoardGeometry::CellSize * 3 + 20,
                      BoardGeometry::BoardTop + BoardGeometry::CellSize * 2 + 30);
  player.Cursor->Update();
  player._isValidPlay = 0;
  playerView._dominoAlpha = 1.0f;
  playerView._wellTop = 40.0f;

  SetLostPieces();

  player._score = 1234567;
  player._dominos = 321;
  player.life = 37000;
  player.lives = 5;
  player._blockTimer = 200;
  grid._level->_dominos = 13;
  THudView& hud = *game._hudView;
  hud._scoreToShow = 1200000;
  // The bars as they stand once eased to their values.
  dynamic_cast<TLifeMeter&>(*hud._healthMeter)._value = static_cast<float>(player.life);
  dynamic_cast<TLifeMeter&>(*hud._progressMeter)._value = 65.0f;
  hud._healthMeter->SetValue(player.life);
  hud._progressMeter->SetValue(65);
}

void TBusyScene::DrawFrame() {
  Cls();
  SetOrigin(BoardGeometry::BoardLeft, BoardGeometry::BoardTop);
  game.DrawGame();
}
