// Thousands of moves of real play, seeded, on a real board with a real player
// and the real piece factory, with the board's invariants checked after every
// tick. The moves are chosen by the test's own generator; the game's generator
// deals the pieces and drives the infection.

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "BoardFixture.h"
#include "Random.h"
#include "Rotation.h"

namespace {

std::string Where(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// Empty when every invariant holds, else the first one broken.
std::string BrokenInvariant(const TGrid& grid, const TPlayer& player) {
  // Counted here and compared with _spacesFilled after the scan.
  int filled = 0;
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 8; ++y) {
      const int v = grid._values[x][y];
      // Cell values run from 0 (empty) to 7.
      if (v < 0 || v > 7) return "value out of range at " + Where(x, y);
      // A removal mark must not outlive the tick that set it.
      if (grid._marked[x][y] == TGrid::MARK_REMOVED) return "removal mark left at " + Where(x, y);
      if (grid._isNew[x][y] && v == 0) return "slide flag on an empty cell at " + Where(x, y);
      if (v == 0) continue;
      ++filled;
      // Only filled cells are checked for colour and partner; colours run 0 to 6.
      if (grid._colors[x][y] < 0 || grid._colors[x][y] > 6) return "bad colour at " + Where(x, y);
      const int a = grid._angles[x][y];
      // A single-tile cell has no partner to check.
      if (a == Rotation::SingleTile) continue;
      // The partner sits one cell toward the angle, and it must be on the board, filled and
      // pointing back with the opposite angle.
      const int px = x + Rotation::XOffset(a), py = y + Rotation::YOffset(a);
      if (a < 0 || a > 3 || px < 0 || px > 7 || py < 0 || py > 7)
        return "partner off the board at " + Where(x, y);
      if (grid._values[px][py] == 0) return "partner of " + Where(x, y) + " is empty";
      if (grid._angles[px][py] != Rotation::OppositeOf(a))
        return "partner of " + Where(x, y) + " points elsewhere";
    }
  }
  if (filled != grid._spacesFilled) {
    return std::to_string(filled) + " cells filled, _spacesFilled " +
           std::to_string(grid._spacesFilled);
  }
  // Both the current and the next check queue may only hold filled cells.
  for (const TList<TIntPair>* queue : {&grid._checkAt, &grid._nextCheckAt}) {
    for (const TIntPair& p : *queue) {
      if (grid._values[p.x][p.y] == 0) return "queued cell " + p.ToString() + " is empty";
    }
  }
  // A combo or a queued cascade step means a move is still resolving, which the player must know
  // about.
  if (player._isBusy == 0 && (grid._combo != 0 || !grid._nextCheckAt.IsEmpty())) {
    return "a move is resolving while the player is not busy";
  }
  // A piece is handed out only once the wait is over and nothing is left to check.
  if (player.active && (grid._wait > 0 || !grid._checkAt.IsEmpty()))
    return "piece in hand while the board is not ready";
  if (player._dominos != grid._level->_dominos) return "player and level credited differently";
  return "";
}

struct TPlacement {
  int x, y, angle;
};

}  // namespace

class RandomPlayTest : public BoardTest, public ::testing::WithParamInterface<int> {
 protected:
  // Tries every angle at every cell and keeps each valid one, grouped by angle.
  std::vector<TPlacement> ValidPlacements(const TDomino& piece) {
    std::vector<TPlacement> all;
    TDomino turned = piece;
    for (int angle = 0; angle < 4; ++angle) {
      turned.angle = angle;
      for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
          if (grid.IsValidPlacement(x, y, turned)) all.push_back({x, y, angle});
        }
      }
    }
    return all;
  }
};

TEST_P(RandomPlayTest, InvariantsHoldAfterEveryTick) {
  constexpr int Moves = 1000;
  // The game's generator is seeded with the parameter, while the test's choices come from its own
  // std::mt19937 below, so they use none of the game's draws.
  SeedRandom(GetParam());
  player = std::make_unique<TPlayer>();
  grid.SetPlayer(player.get());
  std::mt19937 choices(static_cast<unsigned>(GetParam()) * 7919u);

  int moves = 0, lost = 0, restarts = 0, bestCombo = 0, infected = 0, allClears = 0;
  int lastScore = 0, delay = -1;
  bool letItGo = false;
  // Runs until 1000 pieces are placed, with no limit on ticks.
  for (long tick = 0; moves < Moves; ++tick) {
    player->Update();
    if (player->_lostBlock) ++lost;
    grid.Update();
    bestCombo = std::max(bestCombo, grid._combo);

    if (player->active) {
      if (delay < 0) {
        // Once per piece in hand: a 1-in-40 chance to never place it, and a delay of 0 to 5 ticks.
        letItGo = choices() % 40 == 0;
        delay = static_cast<int>(choices() % 6);
      }
      // Post-decrement: a delay of 2 places the piece on the third tick with it in hand.
      if (!letItGo && delay-- == 0) {
        const auto places = ValidPlacements(*player->active);
        // No cell fits the piece, so the test leaves it to the player's own update.
        if (places.empty()) {
          letItGo = true;
        } else {
          const TPlacement p = places[choices() % places.size()];
          player->active->angle = p.angle;
          grid.PlaceDomino(p.x, p.y, *player->active);
          // Mirrors a real drop: the grid places the piece, then the player is told.
          player->SetPlacedDomino();
          ++moves;
          // The next piece draws its own chance and delay.
          delay = -1;
        }
      }
    } else if (grid.IsReady()) {
      // A full board is cleared here, and restarts counts how often.
      if (grid.DoLegalMovesExist() == 0) {
        grid.Clear();  // the game would go on losing pieces; start afresh instead
        ++restarts;
      }
      // Refills an empty life, so that the run keeps going.
      if (player->life == 0) player->life = TPlayer::DefaultLife;
      player->active = player->nextActive;
      delay = -1;
    }

    // Checks the invariants after every tick and prints the board on the first break.
    const std::string broken = BrokenInvariant(grid, *player);
    ASSERT_EQ(broken, "") << "seed " << GetParam() << ", move " << moves << ", tick " << tick
                          << "\n"
                          << board_picture::Picture(grid);
    // The score never goes down.
    ASSERT_GE(player->_score, lastScore);
    lastScore = player->_score;
    // Counts colour 5 cells on every tick, so one infected cell adds once per tick it stays.
    for (auto& column : grid._colors)
      infected += static_cast<int>(std::count(column.begin(), column.end(), 5));
  }
  allClears = static_cast<int>(std::count(sounds.plays.begin(), sounds.plays.end(), "allclear"));

  // The run must have reached the rules it is meant to exercise.
  EXPECT_GT(lost, 0);
  // Asks for a chain of at least three steps somewhere in the run.
  EXPECT_GE(bestCombo, 3);
  EXPECT_GT(infected, 0);
  // Counts saved with the test result, for looking at runs, not checked.
  RecordProperty("lost", lost);
  RecordProperty("bestCombo", bestCombo);
  RecordProperty("restarts", restarts);
  RecordProperty("allClears", allClears);
}

// Five seeds, five independent runs.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayTest, ::testing::Values(1, 2, 3, 4, 5));
