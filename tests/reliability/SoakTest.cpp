// A long game: a scripted player plays more than a million ticks of the real
// game on the headless platform, dropping pieces where they fit and where they
// do not, turning them every way, letting some run out of time, pausing, and
// filling the board until the end-of-play notice comes back again and again.
// After every tick the board's invariants are checked; a frame is drawn every
// few ticks. Memory stays bounded: the queues and the animation lists stay
// small, the only thing that grows is the list of lost pieces (which the player
// view keeps on purpose), and the live heap grows by no more than they take.

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>

#include "GameDriver.h"
#include "ImageFont.h"
#include "Rotation.h"
#include "TGridAnimations.h"
#include "TLostDominos.h"
#include "TPlayerView.h"

#if defined(__SANITIZE_ADDRESS__)
#define VARNOTEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNOTEL_ASAN 1
#endif
#endif

#ifdef VARNOTEL_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr long SoakTicks = 1'000'000;
constexpr int FrameEvery = 16;

// Bytes the program has allocated and not yet freed. glibc maps a large block
// (the canvas) on its own or takes it from the heap, as its threshold has
// moved by then, so both count.
int64_t LiveHeap() {
#ifdef VARNOTEL_ASAN
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}

// The parts of a message, written one after the other.
template <class... Parts>
std::string Why(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

bool OnBoard(int x, int y) { return x >= 0 && x < 8 && y >= 0 && y < 8; }

// The first broken rule of the board, or nothing.
std::string BoardViolation(TGrid& grid) {
  int filled = 0;
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) {
      const int value = grid._values[x][y], color = grid._colors[x][y], angle = grid._angles[x][y];
      if (value < 0 || value > 7) return Why("value ", value, " at ", x, ",", y);
      if (value == 0) continue;
      filled += 1;
      if (color < 0 || color > 6) return Why("colour ", color, " at ", x, ",", y);
      if (angle == Rotation::SingleTile) continue;
      if (angle < 0 || angle > 3) return Why("angle ", angle, " at ", x, ",", y);
      const int px = x + Rotation::XOffset(angle), py = y + Rotation::YOffset(angle);
      if (!OnBoard(px, py) || grid._values[px][py] == 0 ||
          grid._angles[px][py] != Rotation::OppositeOf(angle)) {
        return Why("the half at ", x, ",", y, " has no partner pointing back");
      }
    }
  }
  if (filled != grid._spacesFilled)
    return Why(filled, " filled cells, _spacesFilled ", grid._spacesFilled);
  for (const TIntPair& at : grid._checkAt) {
    if (!OnBoard(at.x, at.y) || grid._values[at.x][at.y] == 0)
      return Why("queued cell ", at.x, ",", at.y, " is empty");
  }
  // Bounded by the board: no cell is queued twice, nor vanishes or slides twice in a step.
  if (grid._checkAt.Count() > 64 || grid._nextCheckAt.Count() > 64)
    return Why("queues of ", grid._checkAt.Count(), " and ", grid._nextCheckAt.Count());
  const TGridAnimations& anims = *grid._gridAnims;
  if (anims._clears.Count() > 64 || anims._sliders.Count() > 64)
    return Why(anims._clears.Count(), " poofs, ", anims._sliders.Count(), " slides");
  // A floating score lives 60 updates and a scoring step comes at most every 30 ticks.
  if (anims._scores.Count() > 4) return Why(anims._scores.Count(), " floating scores");
  return {};
}

std::string PlayerViolation(TPlayer& player, const TPlayerView& view, int startLives) {
  if (player.active && player.active != player.nextActive)
    return "the piece in hand is not the one handed over";
  if (player.Well->Count() != 3) return Why("a well of ", player.Well->Count());
  const size_t lost = view._lostDominos->_list.Count();
  if (lost != static_cast<size_t>(startLives - player.lives))
    return Why(lost, " lost pieces kept, ", startLives - player.lives, " lives lost");
  return {};
}

// What a paused tick must leave alone.
struct TSnapshot {
  TCellArray values;
  int score, life, blockTimer, wait, lostPieces;
  bool operator==(const TSnapshot&) const = default;
};

TSnapshot Snap(TGameDriver& d) {
  return {d.grid()._values, d.player().Score(),
          d.player().life,  d.player()._blockTimer,
          d.grid()._wait,   static_cast<int>(d.game._playerView->_lostDominos->_list.Count())};
}

class Soak : public ::testing::Test {
 protected:
  Soak() : d(7771) {}

  // One tick, then the rules checked, and every few ticks a frame; false (with
  // a failure) once a rule breaks.
  bool Step() {
    d.game.UpdateGame();
    ticks += 1;
    std::string why = BoardViolation(d.grid());
    if (why.empty()) why = PlayerViolation(d.player(), *d.game._playerView, startLives);
    if (!why.empty()) {
      ADD_FAILURE() << "tick " << ticks << ": " << why;
      return false;
    }
    if (ticks % FrameEvery == 0) d.Frame();
    return true;
  }
  bool Steps(int n) {
    for (int i = 0; i < n; ++i) {
      if (!Step()) return false;
    }
    return true;
  }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(choice); }

  // Turns the piece by one of the four controls, one tick a turn.
  bool TurnBy(int quarterTurns) {
    for (; quarterTurns > 0; --quarterTurns) {
      switch (Between(0, 2)) {
        case 0:
          d.platform->TapKey(KeyX);
          break;
        case 1:
          d.platform->TapKey(KeySpace);
          break;
        default:
          d.platform->PressButton(RightButton);
          d.platform->ReleaseButton(RightButton);
      }
      if (!Step()) return false;
    }
    for (; quarterTurns < 0; ++quarterTurns) {
      d.platform->TapKey(KeyZ);
      if (!Step()) return false;
    }
    return true;
  }
  bool Drop() {
    d.platform->PressButton(LeftButton);
    if (!Step()) return false;
    d.platform->ReleaseButton(LeftButton);
    return Step();
  }
  // Equal numbers around the half `value` would have at (x, y), its partner's cell aside.
  int Neighbours(int x, int y, int value, int px, int py) {
    int same = 0;
    for (int dir = 0; dir < 4; ++dir) {
      const int nx = x + Rotation::XOffset(dir), ny = y + Rotation::YOffset(dir);
      if (OnBoard(nx, ny) && (nx != px || ny != py) && d.grid()._values[nx][ny] == value) same += 1;
    }
    return same;
  }
  // Where the piece fits, turned there the short way round: mostly where its
  // halves meet their twins, as a player would, else anywhere it fits. False
  // (with nothing chosen) when it fits nowhere.
  bool FindFit(bool greedy, int& x, int& y, int& turns) {
    TDomino piece = *d.player().active;
    const int from = piece.angle;
    int fits = 0, best = -1;
    for (int angle = 0; angle < 4; ++angle) {
      piece.angle = angle;
      for (int cx = 0; cx < 8; ++cx) {
        for (int cy = 0; cy < 8; ++cy) {
          if (!d.grid().IsValidPlacement(cx, cy, piece)) continue;
          const int px = cx + Rotation::XOffset(angle), py = cy + Rotation::YOffset(angle);
          const int worth = greedy ? Neighbours(cx, cy, piece.numbers[0], px, py) +
                                         Neighbours(px, py, piece.numbers[1], cx, cy)
                                   : 0;
          if (worth > best) best = worth, fits = 0;
          // Reservoir sampling among the best: each equally likely.
          if (worth == best && Between(0, fits++) == 0) {
            x = cx, y = cy, turns = (angle - from + 4) % 4;
          }
        }
      }
    }
    if (turns == 3) turns = Between(0, 1) == 0 ? 3 : -1;
    return fits > 0;
  }
  // How the scripted player plays for a while: well (mostly where the halves
  // meet their twins), carelessly (anywhere they fit, until the board is full
  // and the notice comes at every hand-over), or not at all (every piece runs
  // out of time and the life drains to nothing).
  enum class Mode { Skilled, Careless, Idle };

  bool DropSomewhere(bool greedy) {
    int x = 0, y = 0, turns = 0;
    if (!FindFit(greedy, x, y, turns)) return Refuse();
    d.PointAt(x, y);
    return TurnBy(turns) && Drop();
  }
  // Off the board, or wherever the pointer happens to be on a crowded one.
  bool Refuse() {
    if (Between(0, 1) == 0) {
      d.PointAt(Between(-2, 9), Between(8, 10));
    } else {
      d.PointAt(Between(0, 7), Between(0, 7));
    }
    return TurnBy(Between(-1, 2)) && Drop();
  }
  bool Pause() {
    const TSnapshot before = Snap(d);
    d.game._isPaused = 1;
    const int paused = Between(1, 120);
    for (int i = 0; i < paused; ++i) {
      d.platform->MoveMouse(Between(0, 799), Between(0, 599));
      if (!Step()) return false;
    }
    d.game._isPaused = 0;
    pauses += 1;
    if (!(Snap(d) == before)) {
      ADD_FAILURE() << "tick " << ticks << ": a paused game changed";
      return false;
    }
    return true;
  }
  bool Wander() {
    d.platform->MoveMouse(Between(0, 799), Between(0, 599));
    return Steps(Between(1, 40));
  }
  // A piece in hand, and one thing done with it.
  bool Act(Mode mode) {
    const int roll = Between(0, 99);
    if (roll < 4) return Pause();
    if (mode == Mode::Idle) return Wander();
    if (mode == Mode::Careless) return roll < 90 ? DropSomewhere(false) : Refuse();
    if (roll < 70) return DropSomewhere(Between(0, 9) < 8);
    if (roll < 80) return Refuse();
    // Waits out the time limit: the piece is lost, and a life with it.
    if (roll < 83) return Steps(Between(305, 360));
    return Wander();
  }

  TGameDriver d;
  std::mt19937 choice{424242};
  int startLives = d.player().lives;
  long ticks = 0;
  long pauses = 0;
};

// The live heap with the canvas's cache of resampled art (which fills up to a
// cap of its own and then starts afresh) emptied: the window's canvas is made
// anew, the game's drawing state and font set again as start-up sets them,
// and one frame drawn.
int64_t SettledHeap(TGameDriver& d) {
  EXPECT_TRUE(OpenGraphics(800, 600, 0, 60, 0));
  SetBlend(3);
  SetClsColor(25, 50, 100);
  SetImageFont(TImageFont::Load("Resources/Tavrenmoor.ttf", 32, TImageFont::SmoothFont));
  d.Frame();
  return LiveHeap();
}

TEST_F(Soak, AMillionTicksKeepTheBoardWholeAndTheMemoryBounded) {
  ASSERT_EQ(d.startUp, TStartUp::Ready) << "run from the game's folder";
  long refused = 0, placed = 0, scoringSteps = 0, allClears = 0, infections = 0, fullBoards = 0;
  size_t lostAtWarmUp = 0, noticesAtWarmUp = 0;
  int64_t heapAtWarmUp = 0;
  Mode mode = Mode::Skilled;
  long modeEnds = Between(10'000, 30'000);
  bool idleNext = true;
  size_t noticesWhenFull = 0;
  while (ticks < SoakTicks) {
    const size_t notices = d.platform->Notices().size();
    if (mode == Mode::Careless) {
      if (noticesWhenFull == 0 && !d.grid().DoLegalMovesExist()) noticesWhenFull = notices;
      // The game has no end, and a full board stays full: after a few notices
      // the script takes a fresh board, between two moves.
      if (noticesWhenFull > 0 && notices >= noticesWhenFull + 5 && d.grid()._checkAt.IsEmpty() &&
          d.grid()._nextCheckAt.IsEmpty()) {
        d.grid().Clear();
        fullBoards += 1;
        noticesWhenFull = 0;
        mode = Mode::Skilled;
        modeEnds = ticks + Between(10'000, 30'000);
      }
    } else if (ticks >= modeEnds) {
      mode = mode == Mode::Idle ? Mode::Skilled : idleNext ? Mode::Idle : Mode::Careless;
      if (mode != Mode::Skilled) idleNext = !idleNext;
      // Long enough to drain a full life (50000 at 15 a tick) and see the notice.
      modeEnds = ticks + (mode == Mode::Idle ? Between(3'500, 5'000) : Between(10'000, 30'000));
    }

    if (d.player().active) {
      if (!Act(mode)) return;
    } else if (!Step()) {
      return;
    }
    // The platform's record of plays is the test's, not the game's: count and drop it.
    refused += d.platform->CountPlays("noway.wav");
    placed += d.platform->CountPlays("place.wav");
    scoringSteps += d.platform->CountPlays("match1.wav") + d.platform->CountPlays("match2.wav");
    allClears += d.platform->CountPlays("zenkesh.wav");
    infections += d.platform->CountPlays("virus.wav");
    d.platform->ClearSoundPlays();
    // From here on growth is what the game keeps; before, the platform's
    // records and the game's lists had their first growth.
    if (heapAtWarmUp == 0 && ticks > 20'000) {
      heapAtWarmUp = SettledHeap(d);
      lostAtWarmUp = d.game._playerView->_lostDominos->_list.Count();
      noticesAtWarmUp = d.platform->Notices().size();
    }
  }

  const size_t lost = d.game._playerView->_lostDominos->_list.Count();
  const size_t notices = d.platform->Notices().size();
  std::printf(
      "%ld ticks, %ld frames: %ld drops placed, %ld refused, %ld scoring steps, "
      "%ld all-clears, %ld infections, %zu pieces lost, %ld pauses, %zu notices, "
      "%ld full boards, score %d\n",
      ticks, d.frames, placed, refused, scoringSteps, allClears, infections, lost, pauses, notices,
      fullBoards, d.player().Score());
  EXPECT_GT(placed, 10'000);
  EXPECT_GT(refused, 1000);
  EXPECT_GT(scoringSteps, 1000);
  EXPECT_GT(infections, 100);
  EXPECT_GT(lost, 100u);
  EXPECT_GT(pauses, 100);
  EXPECT_GT(notices, 100u);
  EXPECT_GT(fullBoards, 2);

  // A lost piece keeps its list entry and its piece; a notice is recorded by
  // the platform. Growth beyond a generous share for those is a leak.
  const int64_t heapAtEnd = SettledHeap(d);
  const int64_t perLostPiece = 512, perNotice = 256, slack = 1 << 20;
  const int64_t allowed = heapAtWarmUp + static_cast<int64_t>(lost - lostAtWarmUp) * perLostPiece +
                          static_cast<int64_t>(notices - noticesAtWarmUp) * perNotice + slack;
  std::printf("live heap after warm-up %lld bytes, at the end %lld (allowed %lld)\n",
              static_cast<long long>(heapAtWarmUp), static_cast<long long>(heapAtEnd),
              static_cast<long long>(allowed));
  EXPECT_LE(heapAtEnd, allowed);
}

}  // namespace
