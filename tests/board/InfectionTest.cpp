/*
 * Drives the grid's infection rules through scripted random draws. SpreadInfection runs a sweep in
 * which each infected cell draws a start direction and takes one healthy neighbour.
 * InfectRandomTile probes cells for an outbreak, and ApplyGridEffects picks between the two from
 * the count of pieces placed. Each test installs a TScriptedRandom with TScopedRandomSource, then
 * compares the recorded draws, colours, marks and pictures. In these expectations colour 4 is a
 * newly infected cell and colour 5 an infected one: a cell taken ahead of the sweep's position
 * turns 5 when the sweep visits it, one taken behind it stays 4, and a newly infected cell never
 * spreads in the sweep that turns it.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "ScriptedRandom.h"

using board_picture::Board;
using TDraws = std::vector<TScriptedRandom::TDraw>;

namespace {
// The recorded form of one outbreak probe. Probes come in pairs, one draw per coordinate; as
// traced below, the pair {1, 1} lands on the corner (0, 0) and {3, 1} on (2, 0).
const TScriptedRandom::TDraw Probe{1, 8};
// The recorded form of the one draw an infected cell makes for its start direction. The scripts
// trace 0 as above, 1 as right, 2 as below and 3 as left, and a start that is off the board,
// empty, infected or already taken turns on in that order; for example, 3 tries left, then above,
// then right.
const TScriptedRandom::TDraw Direction{0, 3};
}  // namespace

// Adds colour and sound helpers to BoardTest; each test installs its own TScriptedRandom for the
// grid's draws.
class InfectionTest : public BoardTest {
 protected:
  int Colour(int x, int y) const { return grid._colors[x][y]; }
  // Each cell taken plays this sound once: one in the worked example, two in
  // TwoCellsReachingForOneNeighbour, and one per successful Infect call.
  int VirusPlays() const { return sounds.Count("virus"); }
  // Every match pass clears the marks first; an empty one does nothing else.
  void ClearMarksAsAMatchPassWould() { grid.CheckMatches(); }

  TScriptedRandom random;
};

TEST_F(InfectionTest, WorkedExampleEachStartDirection) {
  struct Case {
    int start;
    int takenX, takenY;
    int colourAfterSweep;  // 5 when the sweep reached the cell after taking it
  };
  // (3, 3) is the only infected cell with healthy neighbours, the 1 above at (3, 2) and the 3
  // below at (3, 4). Start 1 meets the empty right and turns to below, and start 3 meets the
  // infected (2, 3) and turns to above. The cell below is visited after (3, 3) and ends as 5; the
  // cell above was already passed and stays 4.
  for (Case c : {Case{1, 3, 4, 5}, Case{3, 3, 2, 4}, Case{2, 3, 4, 5}, Case{0, 3, 2, 4}}) {
    SetBoard({"", ". . . 21v", ". . . 10^", ". . 15- 25-", ". . . 31v", ". . . 40^"});
    sounds.plays.clear();
    TScriptedRandom r{0, c.start};  // (2, 3) comes first, boxed in, and still draws
    TScopedRandomSource guard(r);
    grid.SpreadInfection();

    // Two draws, one per infected cell, whether or not that cell takes anything.
    EXPECT_EQ(r.Draws(), (TDraws{Direction, Direction}));
    EXPECT_EQ(Colour(c.takenX, c.takenY), c.colourAfterSweep) << "start " << c.start;
    // The taken cell is marked checked, which keeps it from spreading in a further sweep until a
    // match pass clears the marks.
    EXPECT_EQ(grid._marked[c.takenX][c.takenY], TGrid::MARK_CHECKED);
    const int otherY = c.takenY == 2 ? 4 : 2;
    EXPECT_EQ(Colour(3, otherY), otherY == 2 ? 0 : 1) << "one neighbour per sweep";
    EXPECT_EQ(VirusPlays(), 1);
    EXPECT_EQ(grid._values[c.takenX][c.takenY], c.takenY == 2 ? 1 : 3) << "values untouched";
  }
}

TEST_F(InfectionTest, OutbreakAndSweepFollowTheCountOfPiecesPlaced) {
  struct Case {
    int placed;
    bool outbreak, sweep;
  };
  // The cases fit an outbreak when the count is a multiple of 13 and a sweep when it is a multiple
  // of 4, with 0 counting as both. When both run, the outbreak's two probes come before the
  // sweep's direction draw.
  const Case cases[] = {{1, false, false}, {4, false, true},  {8, false, true}, {12, false, true},
                        {13, true, false}, {26, true, false}, {52, true, true}, {0, true, true}};
  for (const Case& c : cases) {
    // A healthy lone 1 in the corner for the outbreak; an infected 2 under a healthy 3.
    SetBoard({"12-", "", "", "", "", "", ". . . . . . . 32-", ". . . . . . . 25-"});
    grid._placed = c.placed;
    TScriptedRandom r;
    // {1, 1} aims the outbreak at the corner's lone 1, and the sweep's 0 sends (7, 7) upward to
    // (7, 6).
    if (c.outbreak) r.Push({1, 1});
    if (c.sweep) r.Push(0);
    TScopedRandomSource guard(r);
    grid.ApplyGridEffects();

    TDraws expected;
    if (c.outbreak) expected.insert(expected.end(), {Probe, Probe});
    if (c.sweep) expected.push_back(Direction);
    EXPECT_EQ(r.Draws(), expected) << c.placed << " placed";
    // The corner stays 2 without an outbreak, is 4 once infected, and is 5 when a sweep also runs
    // and visits it. Being newly infected, it makes no draw, so the sweep draws only for (7, 7).
    const int corner = !c.outbreak ? 2 : c.sweep ? 5 : 4;
    EXPECT_EQ(Colour(0, 0), corner) << c.placed << " placed: an outbreak cell turns at its visit";
    EXPECT_EQ(Colour(7, 6), c.sweep ? 4 : 2) << c.placed << " placed: taken behind the sweep";
  }
}

TEST_F(InfectionTest, OutbreakStopsAtTheFirstFilledCellThatIsNotInfected) {
  struct Case {
    const char* name;
    std::vector<int> script;
    std::size_t draws;
    std::string after;
  };
  // A probe that finds an empty or already infected cell probes again. The first case misses the
  // empty (4, 4) and the infected (0, 0), then infects the 3 at (2, 0) on its sixth draw. A probe
  // landing on the newly infected (1, 0) ends the outbreak, and the last case expects probing to
  // stop after twenty misses.
  const Case cases[] = {
      {"past an empty and an infected cell to a healthy one",
       {5, 5, 1, 1, 3, 1},
       6,
       Board({"15- 24- 34-"})},
      {"a newly infected cell ends the probing, taking nothing", {2, 1}, 2, Board({"15- 24- 32-"})},
      {"twenty misses", std::vector<int>(40, 1), 40, Board({"15- 24- 32-"})},
  };
  for (const Case& c : cases) {
    SetBoard({"15- 24- 32-"});
    TScriptedRandom r;
    for (int v : c.script) r.Push(v);
    TScopedRandomSource guard(r);
    grid.InfectRandomTile();
    EXPECT_EQ(r.Draws().size(), c.draws) << c.name;
    EXPECT_EQ(Picture(), c.after) << c.name;
  }
}

TEST_F(InfectionTest, SweepWithoutInfectedCellsOnlyTurnsNewlyInfectedOnes) {
  // Only (1, 0), coloured 4, is newly infected, and no cell is infected. Nothing draws or spreads,
  // and the piece's 3 and 6 keep their colours.
  SetBoard({"12- 24- 33> 36<"});
  TScriptedRandom r;
  TScopedRandomSource guard(r);
  grid.SpreadInfection();
  EXPECT_TRUE(r.Draws().empty());
  EXPECT_EQ(Picture(), Board({"12- 25- 33> 36<"})) << "only the newly infected cell turned";
  EXPECT_EQ(VirusPlays(), 0);
}

TEST_F(InfectionTest, CornerCellTurnsPastTheEdges) {
  SetBoard({"25- 12-", "32-"});
  TScriptedRandom r{3};  // left, then above, both off the board, then right
  TScopedRandomSource guard(r);
  grid.SpreadInfection();
  // (1, 0) is taken and later visited, so it turns 5; the healthy (0, 1) below is never tried,
  // because the turn stopped at the right.
  EXPECT_EQ(Picture(), Board({"25- 15-", "32-"}));
}

TEST_F(InfectionTest, OutbreakCellSpreadsTwoSweepsLater) {
  SetBoard({"12- 22-"});
  TScriptedRandom r{1, 1};
  TScopedRandomSource guard(r);
  // 13 placed: only an outbreak runs, and its two probes infect the corner.
  grid._placed = 13;
  grid.ApplyGridEffects();
  EXPECT_EQ(Colour(0, 0), 4);

  ClearMarksAsAMatchPassWould();
  // 16 placed: only a sweep runs. The newly infected corner turns 5 but makes no draw.
  grid._placed = 16;
  grid.ApplyGridEffects();
  EXPECT_EQ(Colour(0, 0), 5);
  EXPECT_EQ(Colour(1, 0), 2) << "turned infected without spreading";
  EXPECT_EQ(r.Draws().size(), 2u);

  ClearMarksAsAMatchPassWould();
  r.Push(0);  // above: off the board; then right
  // 20 placed: another sweep, in which the corner now spreads and uses the pushed 0.
  grid._placed = 20;
  grid.ApplyGridEffects();
  EXPECT_EQ(Colour(1, 0), 5) << "taken ahead of the sweep, turned at its visit";
  EXPECT_EQ(r.Draws().size(), 3u);
}

TEST_F(InfectionTest, CellsTakenInASweepStayMarkedUntilTheNextMatchPass) {
  SetBoard({"25- 12-", "32-"});
  TScriptedRandom r{1, 1};
  TScopedRandomSource guard(r);
  grid.SpreadInfection();
  EXPECT_EQ(Picture(), Board({"25- 15-", "32-"}));
  // Again with no match pass between: the old cell spreads on, the new one is
  // still marked and does not.
  grid.SpreadInfection();
  EXPECT_EQ(Picture(), Board({"25- 15-", "35-"}));
  // One direction draw per sweep, both from (0, 0); the still-marked (1, 0) draws nothing.
  EXPECT_EQ(r.Draws().size(), 2u);
}

TEST_F(InfectionTest, TwoCellsReachingForOneNeighbour) {
  SetBoard({"25- 12- 25-", ". . 32-"});
  TScriptedRandom r{1, 3};
  TScopedRandomSource guard(r);
  grid.SpreadInfection();
  // (2, 0) finds (1, 0) taken and turns on: above is off the board, right is
  // empty, below is healthy.
  EXPECT_EQ(Picture(), Board({"25- 15- 25-", ". . 35-"}));
  // One sound per cell taken: (1, 0) by (0, 0), then (2, 1) by (2, 0).
  EXPECT_EQ(VirusPlays(), 2);
}

TEST_F(InfectionTest, InfectedBlockerMatchesAndInfectedBonusNoLongerRaisesTheCombo) {
  // Colour 3 at (1, 0) is the blocker colour of BlockerStaysOutUntilItSlides, and colour 6 at (2,
  // 0) is the bonus colour of BonusHalfRaisesTheComboOfItsOwnStep.
  SetBoard({"20> 53< 46-"});
  // Infect returns 1 when it turns a cell newly infected, and 0 for a cell already infected, an
  // empty cell or an off-board one.
  EXPECT_EQ(grid.Infect(1, 0), 1);
  EXPECT_EQ(grid.Infect(2, 0), 1);
  EXPECT_EQ(grid.Infect(1, 0), 0) << "no second infection";
  EXPECT_EQ(grid.Infect(3, 0), 0) << "empty";
  EXPECT_EQ(grid.Infect(-1, 0), 0);
  EXPECT_EQ(VirusPlays(), 2);

  // The 5 lands on (1, 1) under the infected former blocker, and the 4 on (2, 1) under the
  // infected former bonus. Both pairs match, and the combo stays 1 where a healthy bonus would
  // have made it 2.
  Drop(1, 1, Piece(5, 4, 1));
  grid.CheckMatches();
  EXPECT_EQ(Picture(), Board({". 22-"})) << "the former blocker and the former bonus went";
  EXPECT_EQ(grid._combo, 1);
  EXPECT_EQ(sounds.plays.back(), "match1");
}

TEST_F(InfectionTest, NewlyInfectedHalfThatSlidesIsHealed) {
  SetBoard({"30> 21<"});
  // (1, 0), partner of the 3 at (0, 0), becomes newly infected.
  grid.Infect(1, 0);
  // The dropped 3 at (0, 1) pairs with (0, 0). The lone (1, 0) slides into (0, 0) and ends
  // coloured 2 rather than 4, while the 6 from (0, 2) slides up into (0, 1).
  Drop(0, 1, Piece(3, 6, 2));
  grid.CheckMatches();
  EXPECT_EQ(Picture(), Board({"22-", "62-"}));
}
