// Makes the game's pictures and sounds: the tile strip, the meter fill and the
// eight sound effects, written into the Resources folder given on the command
// line, and the desktop's icons, drawn from the tiles, into the icons folder in
// the sizes asked for, with a Windows icon file of them beside. Everything is
// drawn and synthesised here, with fixed seeds, so every build writes the
// same files.
//
// The pictures are white and grey because the game tints them: every pixel is
// multiplied by the colour of the half or of the meter. The board draws its
// tiles in mask mode (a pixel shows, opaque, where its alpha is at least one
// half), so a tile's alpha crosses one half exactly on its outline, and the
// colour of a see-through pixel is that of the nearest art so that bilinear
// filtering brings in no dark fringe.

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "BoardGeometry.h"
#include "TileTints.h"
#include "TileTraits.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// ---------------------------------------------------------------------------
// Pictures

// A cell of the strip holds one tile's art, drawn on the board at the tile scale.
constexpr int TileArtSize = BoardGeometry::TileArtSize;
constexpr int StripCells = 4;  // the strip is 4 by 4 cells
constexpr int Supersampling = 8;

struct TSample {
  double grey = 0.0;  // 0 black .. 1 white
  bool covered = false;
};

using TArt = std::function<TSample(double x, double y)>;

class TPicture {
 public:
  TPicture(int width, int height)
      : width(width), height(height), rgba(static_cast<std::size_t>(width) * height * 4, 0) {}

  void Set(int x, int y, double grey, double alpha) { Set(x, y, {grey, grey, grey}, alpha); }

  void Set(int x, int y, const std::array<double, 3>& colour, double alpha) {
    std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    for (std::size_t channel = 0; channel < 3; ++channel)
      rgba[at + channel] = ToByte(colour[channel]);
    rgba[at + 3] = ToByte(alpha);
  }

  int width;
  int height;
  std::vector<uint8_t> rgba;

 private:
  static uint8_t ToByte(double v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
  }
};

// Paints one cell of the strip from art sampled on an 8 by 8 grid per pixel:
// alpha is the covered share, the colour the mean of the covered samples.
void PaintCell(TPicture& strip, int frame, const TArt& art) {
  int left = (frame % StripCells) * TileArtSize;
  int top = (frame / StripCells) * TileArtSize;
  constexpr int samples = Supersampling * Supersampling;
  for (int y = 0; y < TileArtSize; ++y) {
    for (int x = 0; x < TileArtSize; ++x) {
      int covered = 0;
      double coveredGrey = 0.0, allGrey = 0.0;
      for (int sy = 0; sy < Supersampling; ++sy) {
        for (int sx = 0; sx < Supersampling; ++sx) {
          TSample s = art(x + (sx + 0.5) / Supersampling, y + (sy + 0.5) / Supersampling);
          allGrey += s.grey;
          if (s.covered) {
            ++covered;
            coveredGrey += s.grey;
          }
        }
      }
      double grey = covered > 0 ? coveredGrey / covered : allGrey / samples;
      strip.Set(left + x, top + y, grey, static_cast<double>(covered) / samples);
    }
  }
}

bool WritePng(const std::filesystem::path& path, const TPicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.string().c_str(), 0, picture.rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "make_resources: cannot write %s: %s\n", path.string().c_str(),
                 image.message);
    return false;
  }
  return true;
}

double SmoothStep(double edge0, double edge1, double v) {
  double t = std::clamp((v - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// --- Pip faces -------------------------------------------------------------

// The board draws a cell at the tile scale, 27/32 of the art's size. There
// every pip centre lands on a pixel corner and the radius stays clear of
// single-pixel tips, so in mask mode each pip comes out as the same round
// spot, one pixel clear of its neighbours.
constexpr double PipSpacing = 13.0 / BoardGeometry::TileScale;
constexpr double PipRadius = 6.9;

// Each pip is a white face in a dark rim. The tints multiply both, so the
// face keeps its number's colour while the rim stays dark under every tint:
// the face stands out on a dark half, the rim on a light one (the blocker's
// grey is as light as the palest faces).
constexpr double PipFaceRadius = 4.9;
constexpr double PipRimGrey = 0.12;

struct TPipSpot {
  int column;  // -1, 0, 1 from the centre
  int row;
};

// The classic die layouts; two and three run from the top right to the
// bottom left, six stands in two columns.
std::vector<TPipSpot> PipLayout(int number) {
  switch (number) {
    case 1:
      return {{0, 0}};
    case 2:
      return {{1, -1}, {-1, 1}};
    case 3:
      return {{1, -1}, {0, 0}, {-1, 1}};
    case 4:
      return {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    case 5:
      return {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}};
    default:
      return {{-1, -1}, {-1, 0}, {-1, 1}, {1, -1}, {1, 0}, {1, 1}};
  }
}

TArt PipFace(int number) {
  std::vector<TPipSpot> spots = PipLayout(number);
  return [spots](double x, double y) {
    constexpr double centre = TileArtSize / 2.0;
    for (const TPipSpot& spot : spots) {
      double dx = x - (centre + spot.column * PipSpacing);
      double dy = y - (centre + spot.row * PipSpacing);
      double distance = std::hypot(dx, dy);
      if (distance <= PipFaceRadius) return TSample{1.0, true};
      if (distance <= PipRadius) return TSample{PipRimGrey, true};
    }
    return TSample{PipRimGrey, false};
  };
}

// --- Tile backgrounds ------------------------------------------------------

// Where a half's partner lies; the order is that of the strip's frames 7..10.
enum class TSide { None = -1, Above = 0, Right = 1, Below = 2, Left = 3 };

constexpr double TileMargin = 2.0;  // the gap between neighbouring lone tiles, per side
constexpr double CornerRadius = 10.0;
constexpr double BevelWidth = 6.0;
constexpr double RimWidth = 1.2;
constexpr double JoinLineWidth = 1.1;  // per half: the two halves make one line
constexpr double JoinShadeWidth = 2.2;

struct TBox {
  double left, top, right, bottom;
};

// The tile's outline. Toward a partner the box runs on far past the cell edge,
// so that side stays straight, without corners or bevel, up to the join.
TBox TileBox(TSide side) {
  constexpr double far = CornerRadius + 16.0;
  TBox box{TileMargin, TileMargin, TileArtSize - TileMargin, TileArtSize - TileMargin};
  switch (side) {
    case TSide::Above:
      box.top = -far;
      break;
    case TSide::Right:
      box.right = TileArtSize + far;
      break;
    case TSide::Below:
      box.bottom = TileArtSize + far;
      break;
    case TSide::Left:
      box.left = -far;
      break;
    case TSide::None:
      break;
  }
  return box;
}

// Signed distance to a rounded box: negative inside.
double RoundedBoxDistance(const TBox& box, double x, double y) {
  double qx =
      std::abs(x - (box.left + box.right) / 2) - ((box.right - box.left) / 2 - CornerRadius);
  double qy =
      std::abs(y - (box.top + box.bottom) / 2) - ((box.bottom - box.top) / 2 - CornerRadius);
  double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - CornerRadius;
}

// Distance from the edge that the half shares with its partner.
double JoinDistance(TSide side, double x, double y) {
  switch (side) {
    case TSide::Above:
      return y;
    case TSide::Right:
      return TileArtSize - x;
    case TSide::Below:
      return TileArtSize - y;
    case TSide::Left:
      return x;
    case TSide::None:
      break;
  }
  return TileArtSize;
}

// The flat top of the tile: a little lighter toward the upper left, where
// the light comes from.
double FaceGrey(double x, double y) {
  double fromLight = (x + 1.6 * y) / (2.6 * TileArtSize);
  return 0.94 - 0.09 * fromLight;
}

// The bevel slopes down to the outline; a slope that faces the light (up and
// to the left) is lit, one that faces away is shaded.
double BevelLight(const TBox& box, double x, double y, double depth) {
  if (depth >= BevelWidth) return 0.0;
  constexpr double h = 0.01;
  double nx = RoundedBoxDistance(box, x + h, y) - RoundedBoxDistance(box, x - h, y);
  double ny = RoundedBoxDistance(box, x, y + h) - RoundedBoxDistance(box, x, y - h);
  double length = std::hypot(nx, ny);
  if (length == 0.0) return 0.0;
  constexpr double lightX = -0.5, lightY = -0.866;
  double facing = (nx * lightX + ny * lightY) / length;
  double slope = std::pow(1.0 - depth / BevelWidth, 1.6);
  return slope * (facing > 0 ? 0.16 * facing : 0.36 * facing);
}

// The line that parts the two halves of one piece: dark at the edge, with a
// short shadow into the half, so two halves read as one piece in two fields.
double JoinShade(TSide side, double x, double y) {
  if (side == TSide::None) return 1.0;
  double e = JoinDistance(side, x, y);
  if (e < JoinLineWidth) return 0.42;
  return 0.80 + 0.20 * SmoothStep(JoinLineWidth, JoinLineWidth + JoinShadeWidth, e);
}

TArt TileBackground(TSide side) {
  TBox box = TileBox(side);
  return [side, box](double x, double y) {
    double distance = RoundedBoxDistance(box, x, y);
    double depth = std::max(0.0, -distance);
    double grey = FaceGrey(x, y) + BevelLight(box, x, y, depth);
    // A slightly darker rim keeps the outline crisp against the board.
    grey *= 0.70 + 0.30 * SmoothStep(0.0, RimWidth, depth);
    grey *= JoinShade(side, x, y);
    return TSample{std::clamp(grey, 0.0, 1.0), distance < 0.0};
  };
}

TPicture MakePipStrip() {
  TPicture strip(TileArtSize * StripCells, TileArtSize * StripCells);
  for (int number = 1; number <= 6; ++number) PaintCell(strip, number - 1, PipFace(number));
  PaintCell(strip, 6, TileBackground(TSide::None));
  for (int angle = 0; angle < 4; ++angle) {
    PaintCell(strip, 7 + angle, TileBackground(static_cast<TSide>(angle)));
  }
  // Frames 11 to 15 stay fully transparent.
  return strip;
}

// --- Meter -----------------------------------------------------------------

constexpr int MeterWidth = 256;
constexpr int MeterHeight = 16;

// A glassy bar: a bright upper half over a deeper lower half, soft between
// them. It is the same all along, since the game stretches it to any width.
double MeterGrey(double v) {
  double upper = 1.0 - 0.10 * v;
  double lower = 0.86 - 0.30 * (v - 0.5);
  double grey = upper + (lower - upper) * SmoothStep(0.42, 0.58, v);
  if (v > 15.0 / 16) grey *= 0.82;  // a darker bottom edge
  return grey;
}

TPicture MakeMeter() {
  TPicture meter(MeterWidth, MeterHeight);
  for (int y = 0; y < MeterHeight; ++y) {
    double grey = MeterGrey((y + 0.5) / MeterHeight);
    for (int x = 0; x < MeterWidth; ++x) meter.Set(x, y, grey, 1.0);
  }
  return meter;
}

// --- Icons -----------------------------------------------------------------

// The desktop's icon: a corner of the board, two upright pieces side by side
// drawn from the tiles' own art in the game's colours, with smooth edges.
struct TIconHalf {
  int number;
  int kind;
  TSide partner;
};
constexpr TIconHalf IconHalves[2][2] = {  // [row][column]
    {{5, TileTraits::FirstHalfColor, TSide::Below}, {3, TileTraits::FirstHalfColor, TSide::Below}},
    {{2, TileTraits::SecondHalfColor, TSide::Above}, {6, TileTraits::BonusColor, TSide::Above}}};
constexpr int IconSupersampling = 4;

std::array<double, 3> Tinted(double grey, const TTint& tint) {
  return {grey * tint.r / 255.0, grey * tint.g / 255.0, grey * tint.b / 255.0};
}

// One half of the icon: its pips over its background, each tinted as the
// tile view tints them; nothing where the background does not cover.
class TIconTile {
 public:
  explicit TIconTile(const TIconHalf& half)
      : _half(half), _background(TileBackground(half.partner)), _pips(PipFace(half.number)) {}

  bool Sample(double x, double y, std::array<double, 3>& colour) const {
    TSample background = _background(x, y);
    if (!background.covered) return false;
    TSample pip = _pips(x, y);
    colour = pip.covered ? Tinted(pip.grey, PipTints[_half.number - 1])
                         : Tinted(background.grey, BackgroundTints[_half.kind]);
    return true;
  }

 private:
  TIconHalf _half;
  TArt _background;
  TArt _pips;
};

TPicture MakeIcon(int size) {
  std::vector<TIconTile> tiles;
  for (const auto& row : IconHalves) {
    for (const TIconHalf& half : row) tiles.emplace_back(half);
  }
  TPicture icon(size, size);
  const double cell = size / 2.0;
  const double toArt = TileArtSize / cell;
  constexpr int samples = IconSupersampling * IconSupersampling;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int covered = 0;
      std::array<double, 3> sum{}, colour{};
      for (int sy = 0; sy < IconSupersampling; ++sy) {
        for (int sx = 0; sx < IconSupersampling; ++sx) {
          double px = x + (sx + 0.5) / IconSupersampling, py = y + (sy + 0.5) / IconSupersampling;
          int column = px < cell ? 0 : 1, row = py < cell ? 0 : 1;
          const TIconTile& tile = tiles[row * 2 + column];
          if (!tile.Sample((px - column * cell) * toArt, (py - row * cell) * toArt, colour))
            continue;
          ++covered;
          for (std::size_t c = 0; c < 3; ++c) sum[c] += colour[c];
        }
      }
      if (covered == 0) continue;
      for (double& c : sum) c /= covered;
      icon.Set(x, y, sum, static_cast<double>(covered) / samples);
    }
  }
  return icon;
}

// The icons in the given sizes, as SIZExSIZE/apps/varnotel.png under the
// folder, the layout of an icon theme.
bool WriteIcons(const std::filesystem::path& folder, const std::vector<int>& sizes) {
  for (int size : sizes) {
    std::string name = std::to_string(size) + "x" + std::to_string(size);
    std::filesystem::path apps = folder / name / "apps";
    std::error_code error;
    std::filesystem::create_directories(apps, error);
    if (error) {
      std::fprintf(stderr, "make_resources: cannot create %s: %s\n", apps.string().c_str(),
                   error.message().c_str());
      return false;
    }
    if (!WritePng(apps / "varnotel.png", MakeIcon(size))) return false;
  }
  return true;
}

// The icons as one Windows icon file, varnotel.ico in the folder, for the
// executable to carry: every size up to 256 pixels, each entry the PNG file
// written for it (Windows reads PNG entries since Vista).
bool WriteWindowsIcon(const std::filesystem::path& folder, const std::vector<int>& sizes) {
  std::vector<std::string> images;
  std::vector<int> kept;
  for (int size : sizes) {
    if (size > 256) continue;
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path png = folder / name / "apps" / "varnotel.png";
    std::ifstream in(png, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "make_resources: cannot read %s\n", png.string().c_str());
      return false;
    }
    images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    kept.push_back(size);
  }
  std::string file;
  const auto put16 = [&](unsigned v) { file += char(v & 0xFF), file += char(v >> 8 & 0xFF); };
  const auto put32 = [&](std::size_t v) { put16(unsigned(v & 0xFFFF)), put16(unsigned(v >> 16)); };
  // The header, then one directory entry of 16 bytes per image, then the images.
  put16(0), put16(1), put16(static_cast<unsigned>(images.size()));
  std::size_t offset = 6 + 16 * images.size();
  for (std::size_t i = 0; i < images.size(); ++i) {
    const unsigned side = kept[i] == 256 ? 0 : static_cast<unsigned>(kept[i]);
    file += char(side), file += char(side), file += char(0), file += char(0);
    put16(1), put16(32), put32(images[i].size()), put32(offset);
    offset += images[i].size();
  }
  for (const std::string& image : images) file += image;
  std::ofstream out(folder / "varnotel.ico", std::ios::binary);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  if (!out) {
    std::fprintf(stderr, "make_resources: cannot write %s\n",
                 (folder / "varnotel.ico").string().c_str());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Sounds

constexpr int SampleRate = 44100;

using TWave = std::vector<double>;

TWave Silence(double seconds) { return TWave(static_cast<std::size_t>(seconds * SampleRate), 0.0); }

double TimeOf(std::size_t i) { return static_cast<double>(i) / SampleRate; }

std::size_t IndexOf(double seconds) {
  return static_cast<std::size_t>(std::max(0.0, seconds) * SampleRate);
}

// A fixed-seed generator, so noise is the same in every build.
class TNoise {
 public:
  double Next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return _state / 2147483648.0 - 1.0;
  }

 private:
  uint32_t _state = 0x2545F491u;
};

// One overtone of a struck sound: its frequency as a multiple of the
// fundamental, its loudness and the time in which it dies to 1/e.
struct TPartial {
  double ratio;
  double amplitude;
  double decay;
};

// A struck note (bell, bar, block): partials that start together after a
// short attack and die away exponentially.
void AddStrike(TWave& wave, double start, double frequency,
               std::initializer_list<TPartial> partials, double attack, double gain = 1.0) {
  for (std::size_t i = IndexOf(start); i < wave.size(); ++i) {
    double t = TimeOf(i) - start;
    double rise = SmoothStep(0.0, attack, t);
    double sum = 0.0;
    for (const TPartial& p : partials) {
      sum += p.amplitude * std::exp(-t / p.decay) * std::sin(2 * Pi * frequency * p.ratio * t);
    }
    wave[i] += gain * rise * sum;
  }
}

// A held tone whose pitch and loudness follow functions of time. Pitch is
// integrated into the phase, so sweeps stay smooth. harmonics[k] is the
// loudness of harmonic k + 1.
void AddVoice(TWave& wave, double start, double duration,
              const std::function<double(double)>& frequency,
              const std::function<double(double)>& envelope,
              std::initializer_list<double> harmonics) {
  double phase = 0.0;
  std::size_t end = std::min(wave.size(), IndexOf(start + duration));
  for (std::size_t i = IndexOf(start); i < end; ++i) {
    double t = TimeOf(i) - start;
    double sum = 0.0;
    int k = 1;
    for (double h : harmonics) sum += h * std::sin(phase * k++);
    wave[i] += envelope(t) * sum;
    phase += 2 * Pi * frequency(t) / SampleRate;
  }
}

// Rises over `attack`, holds, and falls over `release` to end at `duration`.
std::function<double(double)> Gate(double duration, double attack, double release) {
  return [=](double t) {
    return SmoothStep(0.0, attack, t) * (1.0 - SmoothStep(duration - release, duration, t));
  };
}

void LowPass(TWave& wave, double cutoff) {
  double a = 1.0 - std::exp(-2 * Pi * cutoff / SampleRate);
  double y = 0.0;
  for (double& x : wave) x = y += a * (x - y);
}

// Whatever a sound does, it starts and ends at rest: no click at either end.
void FadeEnds(TWave& wave, double fadeIn, double fadeOut) {
  double length = TimeOf(wave.size());
  for (std::size_t i = 0; i < wave.size(); ++i) {
    double t = TimeOf(i);
    wave[i] *= SmoothStep(0.0, fadeIn, t) * (1.0 - SmoothStep(length - fadeOut, length, t));
  }
}

// Scales the whole sound to an RMS level, in decibels of full scale. The
// sounds are levelled by RMS rather than by peak: a short strike and a held
// buzz with the same peak differ by several decibels in how loud they sound.
void Level(TWave& wave, double rmsDecibels) {
  double sum = 0.0;
  for (double x : wave) sum += x * x;
  if (sum == 0.0) return;
  double rms = std::sqrt(sum / static_cast<double>(wave.size()));
  double scale = std::pow(10.0, rmsDecibels / 20.0) / rms;
  for (double& x : wave) x *= scale;
}

TWave Finish(TWave wave, double rmsDecibels) {
  FadeEnds(wave, 0.002, 0.02);
  Level(wave, rmsDecibels);
  return wave;
}

// The levels of the eight, around the first match chime: the rewards at or a
// little above it (the all-clear the loudest), the refused drop and the lost
// piece below it so that a mistake never shouts over a match, and the sounds
// that play on every turn and drop, or many at once, softer still.
constexpr double MatchLevel = -19.5;
constexpr double ComboMatchLevel = -20.0;
constexpr double AllClearLevel = -18.5;
constexpr double NoWayLevel = -20.5;
constexpr double SpillLevel = -20.5;
constexpr double PlaceLevel = -21.0;
constexpr double BlipLevel = -21.0;
constexpr double VirusLevel = -21.0;

// Placing a piece: a soft wooden knock, a low body with a falling pitch and
// a short muffled tap on top.
TWave PlaceSound() {
  TWave wave = Silence(0.18);
  AddVoice(
      wave, 0.0, 0.18, [](double t) { return 150.0 + 110.0 * std::exp(-t / 0.012); },
      [](double t) { return SmoothStep(0.0, 0.0015, t) * std::exp(-t / 0.032); }, {1.0, 0.25});
  AddStrike(wave, 0.0, 430.0, {{1.0, 0.35, 0.018}, {2.3, 0.12, 0.008}}, 0.001);
  TWave tap = Silence(0.18);
  TNoise noise;
  for (std::size_t i = 0; i < tap.size(); ++i) {
    tap[i] = 0.6 * noise.Next() * std::exp(-TimeOf(i) / 0.004);
  }
  LowPass(tap, 1800.0);
  for (std::size_t i = 0; i < wave.size(); ++i) wave[i] += tap[i];
  return Finish(wave, PlaceLevel);
}

// Turning a piece: a short, bright tick.
TWave BlipSound() {
  TWave wave = Silence(0.06);
  AddVoice(
      wave, 0.0, 0.06, [](double t) { return 1500.0 + 700.0 * std::exp(-t / 0.006); },
      [](double t) { return SmoothStep(0.0, 0.001, t) * std::exp(-t / 0.011); }, {1.0, 0.2, 0.08});
  return Finish(wave, BlipLevel);
}

// A chime: a glockenspiel-like bar struck twice, the second a fifth higher.
TWave ChimeSound(double frequency, double level) {
  TWave wave = Silence(0.7);
  auto bar = {TPartial{1.0, 1.0, 0.22}, TPartial{2.0, 0.22, 0.10}, TPartial{2.76, 0.18, 0.07},
              TPartial{5.40, 0.06, 0.03}};
  AddStrike(wave, 0.0, frequency, bar, 0.002);
  AddStrike(wave, 0.07, frequency * 1.5, bar, 0.002, 0.8);
  return Finish(wave, level);
}

// A match, and a match within a combo: the same chime, a fourth higher.
TWave MatchSound() { return ChimeSound(783.99, MatchLevel); }             // G5
TWave ComboMatchSound() { return ChimeSound(1046.50, ComboMatchLevel); }  // C6

// A refused drop: a low, soft buzz in two falling pulses.
TWave NoWaySound() {
  TWave wave = Silence(0.32);
  auto buzz = Gate(0.12, 0.008, 0.03);
  // Odd harmonics with falling loudness: a rounded square wave.
  auto square = {1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14, 0.0, 0.11, 0.0, 0.09};
  AddVoice(
      wave, 0.02, 0.12, [](double) { return 123.5; }, buzz, square);
  AddVoice(
      wave, 0.18, 0.12, [](double) { return 98.0; }, buzz, square);
  LowPass(wave, 1400.0);
  return Finish(wave, NoWayLevel);
}

// The infection takes a cell: a wobbling, sinking tone. A spreading sweep can
// start many of these at once, so it is kept soft.
TWave VirusSound() {
  constexpr double length = 0.42;
  TWave wave = Silence(length);
  AddVoice(
      wave, 0.0, length,
      [](double t) {
        return 480.0 * (1.0 - 0.35 * t / length) + 70.0 * std::sin(2 * Pi * 13.0 * t);
      },
      [](double t) {
        return SmoothStep(0.0, 0.015, t) * (1.0 - SmoothStep(0.15, length, t) * 0.9) *
               (1.0 - SmoothStep(length - 0.06, length, t));
      },
      {1.0, 0.35, 0.15});
  return Finish(wave, VirusLevel);
}

// The board is empty: a quick rising arpeggio of chimes, C major up two octaves.
TWave AllClearSound() {
  TWave wave = Silence(0.8);
  const double notes[] = {523.25, 659.26, 783.99, 1046.50, 1318.51, 1567.98};
  double start = 0.0;
  for (double note : notes) {
    AddStrike(wave, start, note, {{1.0, 1.0, 0.16}, {2.0, 0.25, 0.07}, {3.0, 0.08, 0.04}}, 0.002);
    start += 0.07;
  }
  return Finish(wave, AllClearLevel);
}

// A piece is lost: a sweep falling from high to low, as if it dropped away.
TWave SpillSound() {
  constexpr double length = 0.6;
  TWave wave = Silence(length);
  AddVoice(
      wave, 0.0, length,
      [](double t) {
        double fall = 1000.0 * std::pow(140.0 / 1000.0, t / length);
        return fall * (1.0 + 0.03 * std::sin(2 * Pi * 7.0 * t));
      },
      [](double t) {
        return SmoothStep(0.0, 0.006, t) * (1.0 - 0.6 * t / length) *
               (1.0 - SmoothStep(length - 0.15, length, t));
      },
      {1.0, 0.0, 0.11, 0.0, 0.04});
  return Finish(wave, SpillLevel);
}

void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// 16-bit PCM, mono, 44100 Hz.
bool WriteWav(const std::filesystem::path& path, const TWave& wave) {
  constexpr uint32_t blockAlign = 2;
  uint32_t dataSize = static_cast<uint32_t>(wave.size() * blockAlign);
  std::string bytes = "RIFF";
  PutLittleEndian(bytes, 36 + dataSize, 4);
  bytes += "WAVEfmt ";
  PutLittleEndian(bytes, 16, 4);  // the format chunk's size
  PutLittleEndian(bytes, 1, 2);   // PCM
  PutLittleEndian(bytes, 1, 2);   // one channel
  PutLittleEndian(bytes, SampleRate, 4);
  PutLittleEndian(bytes, SampleRate * blockAlign, 4);
  PutLittleEndian(bytes, blockAlign, 2);
  PutLittleEndian(bytes, 16, 2);
  bytes += "data";
  PutLittleEndian(bytes, dataSize, 4);
  for (double x : wave) {
    auto sample = static_cast<int16_t>(std::lround(std::clamp(x, -1.0, 1.0) * 32767.0));
    PutLittleEndian(bytes, static_cast<uint16_t>(sample), 2);
  }
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    std::fprintf(stderr, "make_resources: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

struct TSoundFile {
  const char* name;
  TWave (*make)();
};

bool WriteSounds(const std::filesystem::path& folder) {
  const TSoundFile sounds[] = {
      {"place.wav", PlaceSound},       {"blip1.wav", BlipSound},  {"match1.wav", MatchSound},
      {"match2.wav", ComboMatchSound}, {"noway.wav", NoWaySound}, {"virus.wav", VirusSound},
      {"zenkesh.wav", AllClearSound},  {"spill.wav", SpillSound},
  };
  for (const TSoundFile& sound : sounds) {
    if (!WriteWav(folder / sound.name, sound.make())) return false;
  }
  return true;
}

// The icons' sizes from the command line: whole numbers of pixels, at least 2.
bool ReadSizes(int count, char** arguments, std::vector<int>& sizes) {
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    long size = std::strtol(arguments[i], &end, 10);
    if (end == arguments[i] || *end != '\0' || size < 2 || size > 4096) {
      std::fprintf(stderr, "make_resources: not an icon size: %s\n", arguments[i]);
      return false;
    }
    sizes.push_back(static_cast<int>(size));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> iconSizes;
  if (argc < 3 || !ReadSizes(argc - 3, argv + 3, iconSizes)) {
    std::fprintf(stderr,
                 "usage: make_resources <Resources folder> <icons folder> <icon size>...\n");
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder / "Sounds", error);
  if (error) {
    std::fprintf(stderr, "make_resources: cannot create %s: %s\n", folder.string().c_str(),
                 error.message().c_str());
    return 1;
  }
  bool written = WritePng(folder / "Pips.png", MakePipStrip()) &&
                 WritePng(folder / "Meter.png", MakeMeter()) && WriteSounds(folder / "Sounds") &&
                 WriteIcons(argv[2], iconSizes) && WriteWindowsIcon(argv[2], iconSizes);
  return written ? 0 : 1;
}
