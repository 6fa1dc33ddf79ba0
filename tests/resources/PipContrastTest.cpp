// Every number on every kind of half, drawn from the game's tile strip the
// way the board and the pieces in play draw it: each pip must stand out from
// the tile around it, by its face or by its rim, at 3 to 1 or more in
// luminance contrast, the least that a small shape needs to be told apart at
// a glance.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "BoardGeometry.h"
#include "Canvas.h"
#include "Graphics.h"
#include "HeadlessPlatform.h"
#include "Image.h"
#include "TDominoView.h"
#include "TileTraits.h"

namespace {

constexpr int Cell = BoardGeometry::CellSize;
constexpr double LeastContrast = 3.0;

// Relative luminance of a 0x00RRGGBB pixel, from its linear sRGB channels.
double Luminance(uint32_t pixel) {
  auto linear = [](uint32_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear((pixel >> 16) & 0xFF) + 0.7152 * linear((pixel >> 8) & 0xFF) +
         0.0722 * linear(pixel & 0xFF);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One cell of the canvas, as 0x00RRGGBB pixels row by row.
using TCellPicture = std::vector<uint32_t>;

TCellPicture CellAt(int left, int top) {
  const TCanvas& canvas = CurrentCanvas();
  TCellPicture cell(Cell * Cell);
  for (int y = 0; y < Cell; ++y) {
    for (int x = 0; x < Cell; ++x)
      cell[y * Cell + x] = canvas.PixelAt(left + x, top + y) & 0xFFFFFF;
  }
  return cell;
}

bool Differs(uint32_t a, uint32_t b) {
  for (int shift : {16, 8, 0}) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
        8) {
      return true;
    }
  }
  return false;
}

// What the pip face changed on the tile, one island of pixels per pip; each
// pixel of an island with its depth, 1 on the island's outline.
struct TPip {
  std::vector<int> at;
  std::vector<int> depth;
};

std::vector<TPip> FindPips(const TCellPicture& tile, const TCellPicture& half) {
  std::vector<int> island(Cell * Cell, -1);
  std::vector<TPip> pips;
  const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  auto changed = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < Cell && y < Cell &&
           Differs(tile[y * Cell + x], half[y * Cell + x]);
  };
  for (int start = 0; start < Cell * Cell; ++start) {
    if (island[start] >= 0 || !changed(start % Cell, start / Cell)) continue;
    TPip pip;
    std::vector<int> todo{start};
    island[start] = static_cast<int>(pips.size());
    while (!todo.empty()) {
      const int at = todo.back();
      todo.pop_back();
      pip.at.push_back(at);
      for (const auto& step : steps) {
        const int nx = at % Cell + step[0], ny = at / Cell + step[1];
        if (changed(nx, ny) && island[ny * Cell + nx] < 0) {
          island[ny * Cell + nx] = island[start];
          todo.push_back(ny * Cell + nx);
        }
      }
    }
    pips.push_back(pip);
  }
  // Depth: steps to the nearest pixel outside the island, peeled ring by ring.
  for (std::size_t p = 0; p < pips.size(); ++p) {
    TPip& pip = pips[p];
    std::vector<int> depthAt(Cell * Cell, 0);
    for (int at : pip.at) depthAt[at] = -1;
    for (int ring = 1; std::count(depthAt.begin(), depthAt.end(), -1) > 0; ++ring) {
      std::vector<int> peeled;
      for (int at : pip.at) {
        if (depthAt[at] != -1) continue;
        for (const auto& step : steps) {
          const int nx = at % Cell + step[0], ny = at / Cell + step[1];
          const bool outside = nx < 0 || ny < 0 || nx >= Cell || ny >= Cell ||
                               (depthAt[ny * Cell + nx] != -1 && depthAt[ny * Cell + nx] < ring);
          if (outside) {
            peeled.push_back(at);
            break;
          }
        }
      }
      for (int at : peeled) depthAt[at] = ring;
    }
    for (int at : pip.at) pip.depth.push_back(depthAt[at]);
  }
  return pips;
}

// How a pip stands against the tile around it: by its face (the pixels
// inside its two outer rings) and by its rim (the better of those two rings,
// since an alpha-blended pip's outermost ring is half tile).
struct TStanding {
  double face = 0, rim = 0;
  double Best() const { return std::max(face, rim); }
};

TStanding Measure(const TPip& pip, const TCellPicture& tile, const TCellPicture& half) {
  std::vector<double> face, outline, inner, around;
  for (std::size_t i = 0; i < pip.at.size(); ++i) {
    const double luminance = Luminance(half[pip.at[i]]);
    (pip.depth[i] == 1 ? outline : pip.depth[i] == 2 ? inner : face).push_back(luminance);
  }
  if (face.empty()) face = inner.empty() ? outline : inner;
  if (inner.empty()) inner = outline;
  // The tile beside the pip: the tile alone, in a band two pixels wide around it.
  std::vector<bool> inPip(Cell * Cell, false);
  for (int at : pip.at) inPip[at] = true;
  for (int at : pip.at) {
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const int x = at % Cell + dx, y = at / Cell + dy;
        if (x < 0 || y < 0 || x >= Cell || y >= Cell || inPip[y * Cell + x]) continue;
        inPip[y * Cell + x] = true;  // counted once
        around.push_back(Luminance(tile[y * Cell + x]));
      }
    }
  }
  const double tileLuminance = Median(around);
  return {Contrast(Median(face), tileLuminance), std::max(Contrast(Median(outline), tileLuminance),
                                                          Contrast(Median(inner), tileLuminance))};
}

class PipContrast : public ::testing::Test {
 protected:
  void SetUp() override {
    _graphics = OpenGraphics(800, 600, 0, 60, 0);
    ASSERT_NE(_graphics, nullptr);
    PipImage = nullptr;
    const TDominoView loader;
    ASSERT_NE(PipImage, nullptr) << "the game's tile strip, Resources/Pips.png";
    SetClsColor(0, 32, 64);  // the board's own blue, which shows between tiles
  }
  void TearDown() override { PipImage = nullptr; }

  // The tile of a half without its face, and the whole half, side by side.
  void Draw(int blend, int value, int angle, int kind) {
    Cls();
    SetOrigin(0, 0);
    SetBlend(blend);
    TDominoView::SetDominoScale();
    TDominoView::DrawPart(0, 0, TileTraits::Joker, angle, kind);
    TDominoView::DrawPart(2 * Cell, 0, value, angle, kind);
    SetScale(1, 1);
    tile = CellAt(0, 0);
    half = CellAt(2 * Cell, 0);
  }

  TCellPicture tile, half;

 private:
  THeadlessScope _platform;
  std::shared_ptr<TGraphics> _graphics;
};

std::string Figure(double contrast) {
  std::ostringstream figure;
  figure.precision(3);
  figure << contrast;
  return figure.str();
}

// The board draws its tiles in mask mode (blend 1), where a pip covers the
// pixels in which its alpha reaches one half; the pips found there are then
// measured there and alpha blended (blend 3), as slides, poofs and the pieces
// in play are drawn. The weakest figure of each kind is kept with the result.
TEST_F(PipContrast, EveryPipReadsOnEveryKindOfHalf) {
  for (int kind = 0; kind < TileTraits::ColorCount; ++kind) {
    double least[2] = {1e9, 1e9};
    for (int value = 1; value <= 6; ++value) {
      for (int angle = -1; angle <= 3; ++angle) {
        Draw(1, value, angle, kind);
        const std::vector<TPip> pips = FindPips(tile, half);
        ASSERT_EQ(pips.size(), static_cast<std::size_t>(value))
            << "kind " << kind << ", number " << value << ", angle " << angle
            << ": the pips do not stand apart";
        for (int mode = 0; mode < 2; ++mode) {
          if (mode == 1) Draw(3, value, angle, kind);
          for (const TPip& pip : pips) {
            const TStanding standing = Measure(pip, tile, half);
            least[mode] = std::min(least[mode], standing.Best());
            EXPECT_GE(standing.Best(), LeastContrast)
                << "blend " << (mode == 0 ? 1 : 3) << ", kind " << kind << ", number " << value
                << ", angle " << angle << ": face " << standing.face << ", rim " << standing.rim;
          }
        }
      }
    }
    RecordProperty("kind" + std::to_string(kind) + "_mask", Figure(least[0]));
    RecordProperty("kind" + std::to_string(kind) + "_blended", Figure(least[1]));
  }
}

// The measure itself: where the face leaves the tile as it was, nothing stands out.
TEST_F(PipContrast, APipThatChangesNothingStandsAtOneToOne) {
  Draw(1, 1, -1, 0);
  const std::vector<TPip> pips = FindPips(tile, half);
  ASSERT_EQ(pips.size(), 1u);
  const TStanding standing = Measure(pips[0], tile, tile);
  EXPECT_LT(standing.Best(), 1.1);
  EXPECT_GE(Measure(pips[0], tile, half).Best(), LeastContrast) << "the real face, for comparison";
}

}  // namespace
