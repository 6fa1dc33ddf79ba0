#pragma once

// What every view test stands on: a headless platform with an 800 by 600
// canvas, a draw log attached, the drawing state a frame starts with, and
// small pictures of known content in place of the game's tile strip and meter
// picture, so that a pixel can be predicted exactly.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Graphics.h"
#include "HeadlessPlatform.h"
#include "Image.h"
#include "PngWriter.h"
#include "TDominoView.h"
#include "TLifeMeter.h"

// The fixture strip: 16 cells of 64 by 64. Backgrounds (frames 6 to 10) are
// white with an 8-pixel transparent border, so a filtered tile has soft
// edges; pip faces (frames 0 to 5) are a white 16-pixel square in the middle
// of a transparent cell. Black is transparent in a picture without alpha.
inline std::shared_ptr<TImage> FixtureStrip() {
  static std::shared_ptr<TImage> strip = [] {
    TCanvas canvas(256, 256);
    canvas.Clear(0x000000);
    for (int frame = 0; frame < 16; ++frame) {
      const float left = 64.0f * static_cast<float>(frame % 4);
      const float top = 64.0f * static_cast<float>(frame / 4);
      if (frame <= 5) {
        canvas.FillRect(left + 24, top + 24, 16, 16, TPaint{});
      } else if (frame <= 10) {
        canvas.FillRect(left + 8, top + 8, 48, 48, TPaint{});
      }
    }
    // Tests run in parallel processes: each writes a picture of its own.
    const std::string path =
        ::testing::TempDir() + "views_fixture_strip_" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(SavePng(canvas, path));
    auto image = TImage::LoadAnim(path, 64, 64, 0, 16, -1);
    std::remove(path.c_str());
    return image;
  }();
  return strip;
}

// A plain white meter picture.
inline std::shared_ptr<TImage> FixtureMeterPicture() {
  static std::shared_ptr<TImage> picture = [] {
    TCanvas canvas(8, 8);
    canvas.Clear(0xFFFFFF);
    const std::string path =
        ::testing::TempDir() + "views_fixture_meter_" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(SavePng(canvas, path));
    auto image = TImage::Load(path, -1);
    std::remove(path.c_str());
    return image;
  }();
  return picture;
}

struct TRgb {
  int r, g, b;
  bool operator==(const TRgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TRgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline TRgb ColorOf(const TDrawCall& call) { return {call.state.r, call.state.g, call.state.b}; }

inline TRgb CurrentColor() {
  TRgb c{};
  GetColor(c.r, c.g, c.b);
  return c;
}

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(FixtureStrip(), nullptr);
    ASSERT_NE(FixtureMeterPicture(), nullptr);
    _graphics = OpenGraphics(800, 600, 0, 60, 0);
    ASSERT_NE(_graphics, nullptr);
    PipImage = FixtureStrip();
    MeterImage = FixtureMeterPicture();
    // The state every frame begins with, with the game's origin and clear colour.
    SetBlend(3);
    SetOrigin(32, 32);
    SetClsColor(25, 50, 100);
    Cls();
    SetDrawLog(&log);
  }

  void TearDown() override {
    SetDrawLog(nullptr);
    PipImage = nullptr;
    MeterImage = nullptr;
  }

  std::vector<TDrawCall> Calls(TDrawCall::Kind kind) const {
    std::vector<TDrawCall> found;
    for (const TDrawCall& call : log) {
      if (call.kind == kind) found.push_back(call);
    }
    return found;
  }

  // The pixel at window position (x, y).
  TRgb Pixel(int x, int y) const {
    const uint32_t p = CurrentCanvas().PixelAt(x, y);
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
  }

  THeadlessScope platform;
  std::vector<TDrawCall> log;

 private:
  std::shared_ptr<TGraphics> _graphics;
};

// Colour channels within `tolerance` of each other.
inline ::testing::AssertionResult Near(const TRgb& actual, const TRgb& expected, int tolerance) {
  const bool close = std::abs(actual.r - expected.r) <= tolerance &&
                     std::abs(actual.g - expected.g) <= tolerance &&
                     std::abs(actual.b - expected.b) <= tolerance;
  if (close) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual << " is not within " << tolerance << " of " << expected;
}
