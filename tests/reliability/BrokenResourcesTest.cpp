// The whole game started on a broken install: each resource file in turn
// missing, empty, cut short, replaced by noise or by another kind of file, or
// damaged in the ways its format allows (a picture of absurd size or too few
// cells, a sound that is not PCM or whose chunk sizes lie, a font of garbage
// or of glyphs far too big to keep).
// Each case copies the game's Resources into a folder of its own, damages one
// file, starts the game there and plays a scripted tour that sounds all eight
// sounds, fills the board and shows the end-of-play notice, drawing as it goes.
// A broken sound is silent and the rest play; a broken font leaves the built-in
// one; a broken meter picture leaves plain bars; a broken tile strip makes
// InitGame return 1. Nothing crashes and nothing reads out of bounds (the
// sanitizers watch).

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Canvas.h"
#include "GameDriver.h"
#include "ImageFont.h"
#include "PngWriter.h"
#include "TinyTrueType.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

enum class Damage {
  None,
  Missing,
  Empty,
  Truncated,
  RandomBytes,
  WrongKind,
  Directory,
  // Pictures.
  AbsurdSize,
  HugeSizeShortData,
  BadChecksum,
  TooFewRows,
  TooFewColumns,
  // Sounds.
  NotPcm,
  DataSizeLies,
  RiffSizeLies,
  FormatSizeLies,
  // The font.
  GarbageTables,
  EnormousGlyphs,
};

const char* NameOf(Damage d) {
  switch (d) {
    case Damage::None:
      return "Intact";
    case Damage::Missing:
      return "Missing";
    case Damage::Empty:
      return "Empty";
    case Damage::Truncated:
      return "Truncated";
    case Damage::RandomBytes:
      return "RandomBytes";
    case Damage::WrongKind:
      return "WrongKind";
    case Damage::Directory:
      return "Directory";
    case Damage::AbsurdSize:
      return "AbsurdSize";
    case Damage::HugeSizeShortData:
      return "HugeSizeShortData";
    case Damage::BadChecksum:
      return "BadChecksum";
    case Damage::TooFewRows:
      return "TooFewRows";
    case Damage::TooFewColumns:
      return "TooFewColumns";
    case Damage::NotPcm:
      return "NotPcm";
    case Damage::DataSizeLies:
      return "DataSizeLies";
    case Damage::RiffSizeLies:
      return "RiffSizeLies";
    case Damage::FormatSizeLies:
      return "FormatSizeLies";
    case Damage::GarbageTables:
      return "GarbageTables";
    case Damage::EnormousGlyphs:
      return "EnormousGlyphs";
  }
  return "?";
}

struct TSoundFile {
  const char* file;
  std::shared_ptr<TSound>* global;
};

const std::vector<TSoundFile>& SoundFiles() {
  static const std::vector<TSoundFile> files = {
      {"place.wav", &SoundPlace},      {"blip1.wav", &SoundBlip},  {"match1.wav", &SoundMatch1},
      {"match2.wav", &SoundMatch2},    {"noway.wav", &SoundNoWay}, {"virus.wav", &SoundVirus},
      {"zenkesh.wav", &SoundAllClear}, {"spill.wav", &SoundSpill}};
  return files;
}

struct TBrokenCase {
  std::string file;  // relative to Resources/, empty for the intact install
  Damage damage;
};

bool IsSound(const std::string& file) { return file.rfind("Sounds/", 0) == 0; }
bool IsPicture(const std::string& file) { return file == "Pips.png" || file == "Meter.png"; }

std::vector<TBrokenCase> AllCases() {
  const std::vector<Damage> everyFile = {Damage::Missing,     Damage::Empty,     Damage::Truncated,
                                         Damage::RandomBytes, Damage::WrongKind, Damage::Directory};
  std::vector<TBrokenCase> cases = {{"", Damage::None}};
  std::vector<std::string> files = {"Pips.png", "Meter.png", "Tavrenmoor.ttf"};
  for (const TSoundFile& s : SoundFiles()) files.push_back(std::string("Sounds/") + s.file);
  for (const std::string& file : files) {
    for (Damage d : everyFile) cases.push_back({file, d});
    if (IsPicture(file)) {
      for (Damage d : {Damage::AbsurdSize, Damage::HugeSizeShortData, Damage::BadChecksum})
        cases.push_back({file, d});
    }
    if (IsSound(file)) {
      for (Damage d :
           {Damage::NotPcm, Damage::DataSizeLies, Damage::RiffSizeLies, Damage::FormatSizeLies})
        cases.push_back({file, d});
    }
  }
  cases.push_back({"Pips.png", Damage::TooFewRows});
  cases.push_back({"Pips.png", Damage::TooFewColumns});
  cases.push_back({"Tavrenmoor.ttf", Damage::GarbageTables});
  cases.push_back({"Tavrenmoor.ttf", Damage::EnormousGlyphs});
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<TBrokenCase>& info) {
  if (info.param.damage == Damage::None) return "Intact";
  std::string name =
      fs::path(info.param.file).filename().string() + "_" + NameOf(info.param.damage);
  for (char& c : name) {
    if (c == '.') c = '_';
  }
  return name;
}

// --- damaging files -----------------------------------------------------------

Bytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

Bytes Noise(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
void PutBe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}
void PutLe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
}

// The offset of the first PNG chunk of this type (its length field).
size_t FindPngChunk(const Bytes& png, const char* type) {
  for (size_t at = 8; at + 12 <= png.size(); at += 12 + Be32(&png[at])) {
    if (std::equal(type, type + 4, png.begin() + static_cast<std::ptrdiff_t>(at + 4))) return at;
  }
  ADD_FAILURE() << "no " << type << " chunk";
  return 8;
}

// A picture whose header names another size, with a checksum that agrees.
Bytes WithSize(Bytes png, uint32_t width, uint32_t height) {
  const size_t ihdr = FindPngChunk(png, "IHDR");
  PutBe32(&png[ihdr + 8], width);
  PutBe32(&png[ihdr + 12], height);
  const uint32_t crc = static_cast<uint32_t>(crc32(0, &png[ihdr + 4], 4 + 13));
  PutBe32(&png[ihdr + 8 + 13], crc);
  return png;
}

// A well-formed picture of this size (an RGB one, grey all over).
Bytes PictureOfSize(const fs::path& scratch, int width, int height) {
  TCanvas canvas(width, height);
  canvas.Clear(0x808080);
  EXPECT_TRUE(SavePng(canvas, scratch.string()));
  Bytes bytes = ReadAll(scratch);
  fs::remove(scratch);
  return bytes;
}

// The offset of a RIFF chunk's header, searched after the RIFF/WAVE header.
size_t FindWavChunk(const Bytes& wav, const char* tag) {
  for (size_t at = 12; at + 8 <= wav.size();) {
    if (std::equal(tag, tag + 4, wav.begin() + static_cast<std::ptrdiff_t>(at))) return at;
    const uint32_t size = uint32_t{wav[at + 4]} | (uint32_t{wav[at + 5]} << 8) |
                          (uint32_t{wav[at + 6]} << 16) | (uint32_t{wav[at + 7]} << 24);
    at += 8 + size + (size & 1);
  }
  ADD_FAILURE() << "no " << tag << " chunk";
  return 12;
}

// Another resource of another kind: what a careless copy might put under the name.
fs::path OtherKind(const fs::path& resources, const std::string& file) {
  if (IsSound(file)) return resources / "Pips.png";
  if (IsPicture(file)) return resources / "Sounds" / "place.wav";
  return resources / "Meter.png";
}

void Break(const fs::path& resources, const TBrokenCase& c) {
  if (c.damage == Damage::None) return;
  const fs::path target = resources / c.file;
  Bytes bytes = ReadAll(target);
  switch (c.damage) {
    case Damage::None:
    case Damage::Missing:
      fs::remove(target);
      return;
    case Damage::Empty:
      bytes.clear();
      break;
    case Damage::Truncated:
      bytes.resize(bytes.size() / 2);
      break;
    case Damage::RandomBytes:
      bytes = Noise(bytes.size(), 1234);
      break;
    case Damage::WrongKind:
      bytes = ReadAll(OtherKind(resources, c.file));
      break;
    case Damage::Directory:
      fs::remove(target);
      fs::create_directory(target);
      fs::create_directory(target / "inside");
      return;
    case Damage::AbsurdSize:
      bytes = WithSize(bytes, 0x7FFFFFFF, 0x7FFFFFFF);
      break;
    case Damage::HugeSizeShortData:
      // Within the loader's limits, so the rows are made, but the data runs out.
      bytes = WithSize(bytes, TImage::MaxSide, TImage::MaxSide);
      break;
    case Damage::BadChecksum: {
      const size_t idat = FindPngChunk(bytes, "IDAT");
      bytes[idat + 8 + Be32(&bytes[idat]) / 2] ^= 0x5A;
      break;
    }
    case Damage::TooFewRows:
      bytes = PictureOfSize(resources / "scratch.png", 256, 192);
      break;
    case Damage::TooFewColumns:
      bytes = PictureOfSize(resources / "scratch.png", 255, 256);
      break;
    case Damage::NotPcm:
      // MPEG layer 3 in place of PCM; everything else as it was.
      bytes[FindWavChunk(bytes, "fmt ") + 8] = 0x55;
      break;
    case Damage::DataSizeLies:
      PutLe32(&bytes[FindWavChunk(bytes, "data") + 4], 0x7FFFFFF0u);
      break;
    case Damage::RiffSizeLies:
      PutLe32(&bytes[4], static_cast<uint32_t>(bytes.size() + 4096));
      break;
    case Damage::FormatSizeLies:
      PutLe32(&bytes[FindWavChunk(bytes, "fmt ") + 4], 0xFFFFFFF0u);
      break;
    case Damage::GarbageTables: {
      // The real sfnt header and table count, then noise where the table directory was.
      Bytes garbage = Noise(bytes.size(), 99);
      std::copy(bytes.begin(), bytes.begin() + 12, garbage.begin());
      bytes = garbage;
      break;
    }
    case Damage::EnormousGlyphs: {
      // Well formed, but every character is a glyph of six ems: 192 pixels
      // high and wide at the game's size.
      std::map<int, int> everyCharacter;
      for (int code = 32; code <= 255; ++code) everyCharacter[code] = 1;
      bytes = tiny_ttf::Build({tiny_ttf::Box(0, 0, 400, 700), tiny_ttf::Box(0, 0, 6000, 6000)},
                              everyCharacter, 1000);
      break;
    }
  }
  WriteAll(target, bytes);
}

// A copy of the game's folder (Resources/ only: the game needs nothing else)
// in a folder of this process's own, entered for the case's lifetime.
class TBrokenInstall {
 public:
  explicit TBrokenInstall(const TBrokenCase& c) : _home(fs::current_path()) {
    static int made = 0;
    _dir = fs::temp_directory_path() /
           ("varnotel-broken-" + std::to_string(getpid()) + "-" + std::to_string(++made));
    fs::remove_all(_dir);
    fs::create_directories(_dir);
    fs::copy(_home / "Resources", _dir / "Resources", fs::copy_options::recursive);
    Break(_dir / "Resources", c);
    fs::current_path(_dir);
  }
  ~TBrokenInstall() {
    fs::current_path(_home);
    std::error_code ignored;
    fs::remove_all(_dir, ignored);
  }
  TBrokenInstall(const TBrokenInstall&) = delete;
  TBrokenInstall& operator=(const TBrokenInstall&) = delete;

 private:
  fs::path _home;
  fs::path _dir;
};

// --- the tour -----------------------------------------------------------------

// Plays a game that sounds every one of the eight sounds: a turn each way, a
// refused drop, a plain drop, a drop that empties the board, a drop with a
// second step that empties it again, and the last free pair filled as the 13th
// piece, so that the infection breaks out, the full board brings the notice,
// and the piece handed over after it is lost on time-out.
void PlayTour(TGameDriver& d) {
  ASSERT_TRUE(d.TickUntilPieceInHand());
  d.ShapePieceInHand(5, 6);
  d.PointAt(5, 7);
  d.platform->TapKey(KeyX);
  d.Tick();
  d.platform->TapKey(KeyZ);
  d.Tick();
  ASSERT_EQ(d.player().active->angle, 0) << "turned one way and back";

  d.PointAt(9, 4);
  d.Click();
  ASSERT_TRUE(d.player().active) << "a drop off the board is refused";

  d.PointAt(5, 7);
  d.Click();
  ASSERT_EQ(d.grid()._spacesFilled, 2);
  ASSERT_TRUE(d.TickUntilPieceInHand());

  // Beside the first piece: both numbers meet their twins and the board empties.
  d.ShapePieceInHand(5, 6);
  d.PointAt(6, 7);
  d.Click();
  ASSERT_TRUE(d.TickUntilPieceInHand());
  ASSERT_EQ(d.grid()._spacesFilled, 0);

  // The 3 vanishes with its twin; the 4 above it slides down beside the
  // other 4 and vanishes in the second step.
  d.PutLoneHalf(0, 7, 3);
  d.PutLoneHalf(2, 7, 4);
  d.ShapePieceInHand(3, 4);
  d.PointAt(1, 7);
  d.Click();
  ASSERT_TRUE(d.TickUntilPieceInHand());
  ASSERT_EQ(d.grid()._spacesFilled, 0);

  // A board of 1s and 2s that never match, but for one free pair.
  d.PutChequer({{3, 3}, {3, 4}});
  d.grid()._placed = 12;
  d.ShapePieceInHand(3, 4);
  d.PointAt(3, 4);
  d.Click();
  ASSERT_EQ(d.grid()._spacesFilled, 64);
  const int lives = d.player().lives;
  d.Tick(400);
  ASSERT_FALSE(d.platform->Notices().empty()) << "the full board brings the notice";
  ASSERT_EQ(d.player().lives, lives - 1) << "the piece after the notice is lost on time-out";
}

int Plays(TGameDriver& d, const std::string& file) { return d.platform->CountPlays("/" + file); }

// The draw calls of one frame.
std::vector<TDrawCall> FrameLog(TGameDriver& d) {
  std::vector<TDrawCall> log;
  SetDrawLog(&log);
  d.Frame();
  SetDrawLog(nullptr);
  return log;
}

// --- the cases -----------------------------------------------------------------

class BrokenResources : public ::testing::TestWithParam<TBrokenCase> {};

TEST_P(BrokenResources, TheGameDoesWhatItsFilesAllowAndNeverCrashes) {
  const TBrokenCase& c = GetParam();
  ASSERT_TRUE(fs::exists("Resources/Pips.png")) << "run from the game's folder";
  TBrokenInstall install(c);
  TGameDriver d(20261216);
  ASSERT_NE(d.startUp, TStartUp::NoWindow);
  PlayTour(d);
  const std::vector<TDrawCall> log = FrameLog(d);
  EXPECT_GT(d.frames, 100);

  // The tile strip: without it InitGame says so and nothing is drawn of a tile.
  if (c.file == "Pips.png") {
    EXPECT_EQ(d.startUp, TStartUp::NoTileStrip);
    EXPECT_FALSE(PipImage);
  } else {
    EXPECT_EQ(d.startUp, TStartUp::Ready);
    ASSERT_TRUE(PipImage);
    EXPECT_EQ(PipImage->Frames(), 16);
  }

  // The meters: the picture, or plain bars in the policies' colours.
  int pictureFills = 0, plainFills = 0;
  for (const TDrawCall& call : log) {
    const bool lifeBar = call.x == 10 && call.y == 506 && call.width > 0;
    if (lifeBar && call.kind == TDrawCall::Kind::ImageRect) pictureFills += 1;
    if (lifeBar && call.kind == TDrawCall::Kind::Rect) plainFills += 1;
  }
  if (c.file == "Meter.png") {
    EXPECT_FALSE(MeterImage);
    EXPECT_EQ(pictureFills, 0);
    EXPECT_EQ(plainFills, 1) << "the life bar is still drawn, as a plain bar";
  } else {
    EXPECT_TRUE(MeterImage);
    EXPECT_EQ(pictureFills, 1);
    EXPECT_EQ(plainFills, 0);
  }

  // The font: the built-in one is 16 pixels a line, the game's font twice that.
  if (c.file == "Tavrenmoor.ttf") {
    EXPECT_EQ(TextHeight("0"), 16) << "the built-in 8 by 16 font";
  } else {
    EXPECT_GT(TextHeight("0"), 30);
  }

  // The sounds: the broken one stays unset and never plays; the others play.
  for (const TSoundFile& s : SoundFiles()) {
    SCOPED_TRACE(s.file);
    if (c.file == std::string("Sounds/") + s.file) {
      EXPECT_FALSE(*s.global);
      EXPECT_EQ(Plays(d, s.file), 0);
    } else {
      EXPECT_TRUE(*s.global);
      EXPECT_GT(Plays(d, s.file), 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryResource, BrokenResources, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
