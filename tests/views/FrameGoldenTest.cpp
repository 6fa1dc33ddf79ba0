// One whole frame as the game composes it (board, pieces in play, previews,
// heads-up display) with the game's own resources, compared with the picture
// kept beside this test. On a difference the frame drawn is written to the
// build tree's test-records folder, to be looked at and, if it is right, kept.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Canvas.h"
#include "Graphics.h"
#include "HeadlessPlatform.h"
#include "Image.h"
#include "ImageFont.h"
#include "PngWriter.h"
#include "Random.h"
#include "Rotation.h"
#include "TDominoView.h"
#include "TGrid.h"
#include "TGridView.h"
#include "THudView.h"
#include "TLifeMeter.h"
#include "TPlayer.h"
#include "TPlayerView.h"

#ifndef VARNOTEL_GOLDEN_FRAME
#error "VARNOTEL_GOLDEN_FRAME names the kept picture"
#endif
#ifndef VARNOTEL_TEST_RECORDS
#error "VARNOTEL_TEST_RECORDS names the folder for a differing frame"
#endif

namespace {
// A piece lying on the board: its first half at (x, y), the second toward the angle.
void Lay(TGrid& grid, int x, int y, int angle, int first, int second, int firstColor = 0,
         int secondColor = 1) {
  const int nx = x + Rotation::XOffset(angle);
  const int ny = y + Rotation::YOffset(angle);
  grid._values[x][y] = first;
  grid._colors[x][y] = firstColor;
  grid._angles[x][y] = angle;
  grid._values[nx][ny] = second;
  grid._colors[nx][ny] = secondColor;
  grid._angles[nx][ny] = Rotation::OppositeOf(angle);
}

void Lone(TGrid& grid, int x, int y, int value, int color) {
  grid._values[x][y] = value;
  grid._colors[x][y] = color;
  grid._angles[x][y] = Rotation::SingleTile;
}

// The lower half of a board in play: pieces of every kind, lone halves, a
// blocker, a bonus half, the infection, a joker.
void SetUpBoard(TGrid& grid) {
  Lay(grid, 0, 7, 1, 3, 5);
  Lay(grid, 2, 7, 1, 6, 2);
  Lay(grid, 4, 7, 1, 1, 4, 0, 6);
  Lay(grid, 6, 7, 1, 7, 3);
  Lay(grid, 0, 6, 1, 2, 1);
  Lone(grid, 2, 6, 4, 2);
  Lay(grid, 3, 6, 0, 5, 1);
  Lay(grid, 4, 6, 1, 3, 6, 0, 3);
  Lone(grid, 6, 6, 2, 5);
  Lay(grid, 7, 6, 0, 4, 6, 0, 4);
  Lay(grid, 0, 5, 0, 1, 6);
  Lone(grid, 1, 5, 3, 2);
  Lay(grid, 4, 5, 1, 2, 5);
  Lone(grid, 6, 5, 4, 5);
  // The pass that has just removed a pair of 2s at (1, 4) and (2, 4).
  grid._gridAnims->AddPoof(0, 2, 1, 4);
  grid._gridAnims->AddPoof(1, 2, 2, 4);
  for (TSlideTile& poof : grid._gridAnims->_clears) poof.life = 9;
  grid._gridAnims->AddScore(2, 240, 2, 3.6f);
}

uint8_t Channel(uint32_t pixel, int shift) { return static_cast<uint8_t>((pixel >> shift) & 0xFF); }

// A channel may differ by a step or two of rounding; anything more is a
// different picture.
int DifferingPixels(const TArt& want, const TCanvas& frame) {
  if (want.width != frame.Width() || want.height != frame.Height())
    return frame.Width() * frame.Height();
  int differing = 0;
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      const uint32_t kept = want.pixels[y * want.width + x];
      const uint32_t got = frame.PixelAt(x, y);
      for (int shift : {16, 8, 0}) {
        if (std::abs(Channel(kept, shift) - Channel(got, shift)) > 2) {
          ++differing;
          break;
        }
      }
    }
  }
  return differing;
}

// Writes the frame drawn beside the other tests' records in the build tree,
// named after this process so two runs at once keep their own.
std::string KeepDrawnFrame(const TCanvas& frame) {
  const std::filesystem::path folder = VARNOTEL_TEST_RECORDS;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const std::string drawn =
      (folder / ("composed_frame-" + std::to_string(getpid()) + ".png")).string();
  return SavePng(frame, drawn) ? drawn : "not written (" + drawn + ")";
}
}  // namespace

TEST(ComposedFrame, LooksAsKept) {
  THeadlessScope platform;
  TMersenneRandom random;
  random.Seed(20240611);
  TScopedRandomSource scripted(random);
  ASSERT_NE(OpenGraphics(800, 600, 0, 60, 0), nullptr);
  SetBlend(3);
  auto font = TImageFont::Load("Resources/Tavrenmoor.ttf", 32, TImageFont::SmoothFont);
  ASSERT_NE(font, nullptr);
  SetImageFont(font);
  BuildDominoPairs();
  PipImage = nullptr;
  MeterImage = nullptr;

  TPlayer player;
  auto cursor = std::make_unique<TMouseCursor>();
  cursor->SetOffset(32, 32);
  player.Cursor = std::move(cursor);
  TGrid grid;
  grid.SetPlayer(&player);
  const TDominoView dominoView;
  ASSERT_NE(PipImage, nullptr);
  TGridView gridView;
  gridView.Create(&grid, &dominoView);
  auto playerView = TPlayerView::Create(&player, &dominoView);
  THudView hud;
  hud._player = &player;
  hud._grid = &grid;
  SetClsColor(25, 50, 100);

  SetUpBoard(grid);
  player.active = player.nextActive;
  player.active->Rotate(1);
  platform->MoveMouse(32 + 210, 32 + 150);
  player.Cursor->Update();
  player._isValidPlay =
      grid.IsValidPlacement(player.Cursor->TileX, player.Cursor->TileY, *player.active);
  player._score = 12480;
  player._dominos = 13;
  grid._level->_dominos = 13;
  player.life = 41000;
  player.lives = 4;
  player._blockTimer = 290;
  for (int tick = 0; tick < 60; ++tick) {
    playerView->Update();
    hud.Update();
  }

  Cls();
  SetOrigin(32, 32);
  gridView.Draw();
  playerView->Draw();
  hud.Draw();

  const TCanvas& frame = CurrentCanvas();
  const auto kept = TImage::Load(VARNOTEL_GOLDEN_FRAME, 0);
  const int differing = kept ? DifferingPixels(kept->Art(0), frame) : -1;
  if (differing != 0) {
    const std::string drawn = KeepDrawnFrame(frame);
    ASSERT_NE(kept, nullptr) << "no kept frame; the frame drawn is " << drawn;
    EXPECT_EQ(differing, 0) << "pixels differ from " << VARNOTEL_GOLDEN_FRAME
                            << "; the frame drawn is " << drawn;
  }
  PipImage = nullptr;
  MeterImage = nullptr;
}
