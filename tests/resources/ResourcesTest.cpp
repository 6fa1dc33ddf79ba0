// The pictures and sounds that the build makes, loaded the way the game loads
// them, from the game's folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Image.h"
#include "Wav.h"

namespace {

constexpr int Cell = 64;

struct TPixel {
  int a, r, g, b;  // premultiplied, as the image keeps them
};

TPixel PixelAt(const TImage& image, int frame, int x, int y) {
  uint32_t p = image.Art(frame).pixels[y * image.Width() + x];
  return {int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

std::shared_ptr<TImage> LoadStrip() {
  return TImage::LoadAnim("Resources/Pips.png", Cell, Cell, 0, 16, -1);
}

// Pips are told apart as islands of pixels that show in mask mode.
int CountIslands(const TImage& image, int frame) {
  std::vector<int> seen(Cell * Cell, 0);
  int islands = 0;
  for (int start = 0; start < Cell * Cell; ++start) {
    if (seen[start] || PixelAt(image, frame, start % Cell, start / Cell).a < 128) continue;
    ++islands;
    std::vector<int> todo{start};
    seen[start] = 1;
    while (!todo.empty()) {
      int at = todo.back();
      todo.pop_back();
      int x = at % Cell, y = at / Cell;
      const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& step : steps) {
        int nx = x + step[0], ny = y + step[1];
        if (nx < 0 || ny < 0 || nx >= Cell || ny >= Cell) continue;
        int next = ny * Cell + nx;
        if (!seen[next] && PixelAt(image, frame, nx, ny).a >= 128) {
          seen[next] = 1;
          todo.push_back(next);
        }
      }
    }
  }
  return islands;
}

TEST(TileStrip, LoadsAsSixteenCellsOf64) {
  auto strip = LoadStrip();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->Frames(), 16);
  EXPECT_EQ(strip->Width(), Cell);
  EXPECT_EQ(strip->Height(), Cell);
}

// Each pip is a white face in a dark rim, all of it grey so that the
// number's tint shows on the face as it is and the rim stays dark.
TEST(TileStrip, PipFacesShowOneToSixWhitePipsInDarkRims) {
  auto strip = LoadStrip();
  ASSERT_NE(strip, nullptr);
  for (int number = 1; number <= 6; ++number) {
    int frame = number - 1;
    EXPECT_EQ(CountIslands(*strip, frame), number) << "frame " << frame;
    for (int y = 0; y < Cell; ++y) {
      for (int x = 0; x < Cell; ++x) {
        TPixel p = PixelAt(*strip, frame, x, y);
        ASSERT_TRUE(p.r == p.g && p.g == p.b) << "frame " << frame << " at " << x << "," << y;
      }
    }
  }
  // The one pip of 1 stands in the middle: white there, dark at its edge.
  auto grey = [&](int x, int y) {
    TPixel p = PixelAt(*strip, 0, x, y);
    return p.a == 0 ? -1 : p.r * 255 / p.a;
  };
  int right = Cell / 2;
  while (right + 1 < Cell && PixelAt(*strip, 0, right + 1, Cell / 2).a >= 128) ++right;
  EXPECT_GE(grey(Cell / 2, Cell / 2), 250) << "a white face";
  EXPECT_GE(right - Cell / 2, 5) << "a pip of some size";
  EXPECT_LE(grey(right, Cell / 2), 64) << "a dark rim at x = " << right;
  EXPECT_LE(grey(right - 1, Cell / 2), 64) << "a rim more than a pixel wide";
}

TEST(TileStrip, BackgroundsAreGreyWithAnOpaqueMiddle) {
  auto strip = LoadStrip();
  ASSERT_NE(strip, nullptr);
  for (int frame = 6; frame <= 10; ++frame) {
    EXPECT_EQ(PixelAt(*strip, frame, Cell / 2, Cell / 2).a, 255) << "frame " << frame;
    // Grey everywhere, so the half's tint alone gives the tile its colour.
    for (int y = 0; y < Cell; ++y) {
      for (int x = 0; x < Cell; ++x) {
        TPixel p = PixelAt(*strip, frame, x, y);
        ASSERT_TRUE(p.r == p.g && p.g == p.b) << "frame " << frame << " at " << x << "," << y;
      }
    }
  }
}

// A lone tile stands clear of the cell's edges, with rounded corners; a half
// whose partner lies in one direction runs right up to that edge only.
TEST(TileStrip, EachBackgroundReachesTheEdgeTowardItsPartnerAlone) {
  auto strip = LoadStrip();
  ASSERT_NE(strip, nullptr);
  struct TCase {
    int frame;
    bool top, right, bottom, left;  // whether the middle of that edge shows in mask mode
  };
  const TCase cases[] = {
      {6, false, false, false, false},  // lone half
      {7, true, false, false, false},   // partner above
      {8, false, true, false, false},   // partner to the right
      {9, false, false, true, false},   // partner below
      {10, false, false, false, true},  // partner to the left
  };
  auto shows = [&](int frame, int x, int y) { return PixelAt(*strip, frame, x, y).a >= 128; };
  for (const TCase& c : cases) {
    EXPECT_EQ(shows(c.frame, Cell / 2, 0), c.top) << "frame " << c.frame;
    EXPECT_EQ(shows(c.frame, Cell - 1, Cell / 2), c.right) << "frame " << c.frame;
    EXPECT_EQ(shows(c.frame, Cell / 2, Cell - 1), c.bottom) << "frame " << c.frame;
    EXPECT_EQ(shows(c.frame, 0, Cell / 2), c.left) << "frame " << c.frame;
  }
  // Corners round off on every side without a partner.
  EXPECT_EQ(PixelAt(*strip, 6, 3, 3).a, 0);
  EXPECT_EQ(PixelAt(*strip, 7, Cell - 4, Cell - 4).a, 0);
  EXPECT_TRUE(shows(7, 3, 0)) << "the joined side keeps its corners square";
}

TEST(TileStrip, FramesElevenToFifteenAreEmpty) {
  auto strip = LoadStrip();
  ASSERT_NE(strip, nullptr);
  for (int frame = 11; frame < 16; ++frame) {
    for (int y = 0; y < Cell; ++y) {
      for (int x = 0; x < Cell; ++x) {
        ASSERT_EQ(PixelAt(*strip, frame, x, y).a, 0) << "frame " << frame;
      }
    }
  }
}

TEST(MeterPicture, IsAnOpaqueGreyBarLighterAtTheTop) {
  auto meter = TImage::Load("Resources/Meter.png", -1);
  ASSERT_NE(meter, nullptr);
  ASSERT_EQ(meter->Frames(), 1);
  ASSERT_GE(meter->Height(), 2);
  for (int y = 0; y < meter->Height(); ++y) {
    for (int x = 0; x < meter->Width(); ++x) {
      TPixel p = PixelAt(*meter, 0, x, y);
      ASSERT_EQ(p.a, 255) << x << "," << y;
      ASSERT_TRUE(p.r == p.g && p.g == p.b) << x << "," << y;
    }
  }
  int mid = meter->Width() / 2;
  EXPECT_GT(PixelAt(*meter, 0, mid, 0).r, PixelAt(*meter, 0, mid, meter->Height() - 1).r);
  EXPECT_GE(PixelAt(*meter, 0, mid, 0).r, 230) << "white enough that the tint shows unchanged";
}

const char* const SoundFiles[] = {"place.wav", "blip1.wav", "match1.wav",  "match2.wav",
                                  "noway.wav", "virus.wav", "zenkesh.wav", "spill.wav"};

// Mono samples of a 16-bit sound, -1 .. 1 (channels averaged).
std::vector<double> Samples(const TPcmSound& sound) {
  std::vector<double> out;
  int frameBytes = 2 * sound.channels;
  for (std::size_t at = 0; at + frameBytes <= sound.data.size(); at += frameBytes) {
    double sum = 0;
    for (int c = 0; c < sound.channels; ++c) {
      auto lo = sound.data[at + 2 * c], hi = sound.data[at + 2 * c + 1];
      sum += static_cast<int16_t>(lo | (hi << 8)) / 32768.0;
    }
    out.push_back(sum / sound.channels);
  }
  return out;
}

std::vector<double> LoadSamples(const std::string& file) {
  TPcmSound sound;
  EXPECT_TRUE(LoadPcmWav("Resources/Sounds/" + file, sound)) << file;
  EXPECT_EQ(sound.bitsPerSample, 16) << file;
  EXPECT_EQ(sound.sampleRate, 44100) << file;
  EXPECT_TRUE(sound.channels == 1 || sound.channels == 2) << file;
  if (sound.bitsPerSample != 16 || sound.channels < 1) return {};
  return Samples(sound);
}

TEST(Sounds, EachIsAShortPcmSoundAtAComfortableLevel) {
  for (const char* file : SoundFiles) {
    std::vector<double> s = LoadSamples(file);
    ASSERT_FALSE(s.empty()) << file;
    double seconds = s.size() / 44100.0;
    EXPECT_GE(seconds, 0.05) << file;
    EXPECT_LE(seconds, 0.8) << file;
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    double decibels = 20 * std::log10(peak);
    EXPECT_GT(decibels, -20) << file << " is barely audible";
    EXPECT_LT(decibels, -3) << file << " is too loud to overlap";
    // Starting and ending at rest: no click at either end.
    EXPECT_LT(std::abs(s.front()), 0.01) << file;
    EXPECT_LT(std::abs(s.back()), 0.01) << file;
  }
}

double RmsDecibels(const std::vector<double>& s) {
  double sum = 0;
  for (double v : s) sum += v * v;
  return 10 * std::log10(sum / s.size());
}

// Levelled by RMS around the first match chime: none more than 2 dB above
// it, a refused drop, a lost piece and the infection no louder than it, and
// none touching full scale.
TEST(Sounds, StandAtOneLevelWithoutClipping) {
  std::vector<double> match1 = LoadSamples("match1.wav");
  ASSERT_FALSE(match1.empty());
  const double reference = RmsDecibels(match1);
  for (const char* file : SoundFiles) {
    std::vector<double> s = LoadSamples(file);
    ASSERT_FALSE(s.empty()) << file;
    EXPECT_LE(RmsDecibels(s), reference + 2.0) << file << " against match1.wav";
    EXPECT_GE(RmsDecibels(s), reference - 6.0) << file << " is lost under the others";
    int atFullScale = 0;
    for (double v : s) atFullScale += v >= 32767 / 32768.0 || v <= -1.0;
    EXPECT_EQ(atFullScale, 0) << file << " clips";
  }
  for (const char* punishing : {"noway.wav", "spill.wav", "virus.wav"}) {
    std::vector<double> s = LoadSamples(punishing);
    ASSERT_FALSE(s.empty()) << punishing;
    EXPECT_LE(RmsDecibels(s), reference) << punishing << " shouts over a match";
  }
}

TEST(Sounds, NoTwoAreTheSame) {
  std::vector<std::vector<double>> all;
  for (const char* file : SoundFiles) all.push_back(LoadSamples(file));
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      EXPECT_NE(all[i], all[j]) << SoundFiles[i] << " and " << SoundFiles[j];
    }
  }
}

// Sign changes per second over a stretch: rises and falls with the pitch.
double Crossings(const std::vector<double>& s, double from, double to) {
  std::size_t begin = static_cast<std::size_t>(from * s.size());
  std::size_t end = static_cast<std::size_t>(to * s.size());
  int count = 0;
  for (std::size_t i = begin + 1; i < end; ++i) count += (s[i - 1] < 0) != (s[i] < 0);
  return count / ((end - begin) / 44100.0);
}

TEST(Sounds, PitchMovesTheWayEachSoundMeans) {
  std::vector<double> match1 = LoadSamples("match1.wav"), match2 = LoadSamples("match2.wav");
  std::vector<double> allClear = LoadSamples("zenkesh.wav"), spill = LoadSamples("spill.wav");
  ASSERT_FALSE(match1.empty() || match2.empty() || allClear.empty() || spill.empty());
  EXPECT_GT(Crossings(match2, 0, 1), Crossings(match1, 0, 1)) << "the combo chime is higher";
  EXPECT_GT(Crossings(allClear, 0.5, 0.8), Crossings(allClear, 0, 0.1)) << "the arpeggio rises";
  EXPECT_LT(Crossings(spill, 0.6, 0.9), Crossings(spill, 0, 0.3)) << "the sweep falls";
}

}  // namespace

namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned Little(const std::string& bytes, size_t at, int size) {
  unsigned value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
  return value;
}

}  // namespace

// The Windows executable's icon: one file with every size of the desktop's
// icons up to 256 pixels, each entry the very PNG file of that size.
TEST(WindowsIcon, HoldsEachDesktopIconAsItsPng) {
  const std::string folder = VARNOTEL_ICON_DIR;
  const std::string ico = FileBytes(folder + "/varnotel.ico");
  ASSERT_GE(ico.size(), 6u) << "no icon file in " << folder;
  EXPECT_EQ(Little(ico, 0, 2), 0u);
  EXPECT_EQ(Little(ico, 2, 2), 1u) << "an icon, not a cursor";
  const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
  ASSERT_EQ(Little(ico, 4, 2), std::size(sizes));
  size_t next = 6 + 16 * std::size(sizes);
  for (size_t i = 0; i < std::size(sizes); ++i) {
    const size_t entry = 6 + 16 * i;
    const int side = sizes[i] == 256 ? 0 : sizes[i];
    EXPECT_EQ(Little(ico, entry, 1), unsigned(side)) << sizes[i];
    EXPECT_EQ(Little(ico, entry + 1, 1), unsigned(side)) << sizes[i];
    EXPECT_EQ(Little(ico, entry + 4, 2), 1u) << "planes, " << sizes[i];
    EXPECT_EQ(Little(ico, entry + 6, 2), 32u) << "bits a pixel, " << sizes[i];
    const size_t length = Little(ico, entry + 8, 4), offset = Little(ico, entry + 12, 4);
    EXPECT_EQ(offset, next) << "the images follow one another, " << sizes[i];
    ASSERT_LE(offset + length, ico.size()) << sizes[i];
    const std::string side_name = std::to_string(sizes[i]);
    EXPECT_EQ(ico.substr(offset, length),
              FileBytes(folder + "/" + side_name + "x" + side_name + "/apps/varnotel.png"))
        << sizes[i];
    next = offset + length;
  }
  EXPECT_EQ(next, ico.size()) << "nothing after the last image";
}
