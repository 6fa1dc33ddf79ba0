// The store of resampled and painted art: what it keeps between draws. The
// pixels it gives are checked through the canvas (PartialDrawingTest); here,
// how many paints it makes for a run of draws.

#include "ArtStore.h"

#include <gtest/gtest.h>

#include <vector>

#include "CanvasHelpers.h"

namespace {

// A tint of its own for each k.
uint64_t PaintKey(size_t k) {
  uint64_t key = 0;
  EXPECT_TRUE(TPaintKey::Of(TPaint{int(k * 9), 40, 200, 1.0f, TCanvas::AlphaBlend}, key));
  return key;
}

// One frame in which the art is drawn once with the paint, wholly on the
// canvas, as the canvas draws it.
void DrawFrame(TArtStore& store, const TArt& art, uint64_t paintKey) {
  TDrawBox box;
  ASSERT_TRUE(TDrawBox::Make(art, 10, 20, 32, 32, box));
  const TPaintedArt* painted = store.Kept(art, box, 32, 32, paintKey, true);
  if (painted == nullptr) painted = &store.Unkept(art, box, 0, 32, 0, 32, paintKey);
  EXPECT_EQ(painted->key, paintKey);
  store.EndFrame();
}

}  // namespace

TEST(ArtStore, PastItsRoomAPictureKeepsThePaintsItIsDrawnWithLately) {
  // A picture drawn with one paint more than it has room for, each paint in
  // two frames, so that it is kept; then only with the first and the last of
  // those paints, in turn. Once both are kept again no draw makes a paint,
  // and the paints not drawn lately that still have room stay kept.
  const TTestArt tile(8, 8, std::vector<uint32_t>(64, 0xC08040FF));
  TArtStore store(WidestSimd());
  constexpr size_t Last = TArtStore::MaxPaintsPerArt;
  // Art is kept from the second frame it is drawn in; the first only holds
  // it for its own frame.
  DrawFrame(store, tile.art, PaintKey(0));
  for (size_t k = 0; k <= Last; ++k) {
    DrawFrame(store, tile.art, PaintKey(k));
    DrawFrame(store, tile.art, PaintKey(k));
  }
  const auto inTurn = [&](int rounds) {
    for (int round = 0; round < rounds; ++round) {
      DrawFrame(store, tile.art, PaintKey(0));
      DrawFrame(store, tile.art, PaintKey(Last));
    }
  };
  inTurn(2);
  const size_t made = store.PaintsMade();
  inTurn(8);
  EXPECT_EQ(store.PaintsMade(), made) << "paints made again for two paints drawn in turn";
  for (size_t k = 2; k < Last; ++k) DrawFrame(store, tile.art, PaintKey(k));
  EXPECT_EQ(store.PaintsMade(), made) << "paints with room let go";
}
