// Whole-game scenarios on the headless platform: the real game objects, a fixed
// seed, scripted mouse and keys, ticks run one by one (or through the main loop
// where the loop's catch-up is the point).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDriver.h"

namespace {

// The game, watched: how many frames showed a piece in hand, and how many had
// been shown when the first piece was lost.
class TWatchedGame : public TGame {
 public:
  int framesWithPieceInHand = 0;
  int framesAtFirstLoss = -1;

  int UpdateGame() override {
    TGame::UpdateGame();
    if (_player->_lostBlock && framesAtFirstLoss < 0) framesAtFirstLoss = framesWithPieceInHand;
    return 0;
  }
  int DrawGame() override {
    if (_player->active) framesWithPieceInHand += 1;
    return TGame::DrawGame();
  }
};

// Ticks are run one by one without frames; where frames count, the main loop
// draws them.
class GameScenario : public ::testing::Test, protected TBasicGameDriver<TWatchedGame> {
 protected:
  GameScenario() : TBasicGameDriver(20261216) { frameEvery = 0; }

  void SetUp() override {
    ASSERT_TRUE(SoundPlace && SoundNoWay && SoundBlip) << "run from the game's folder";
    ASSERT_EQ(startUp, TStartUp::Ready);
  }

  // A piece that matches nothing on an empty board.
  void GiveNextPiece(int a, int b) { ShapePiece(*player().nextActive, a, b); }
  std::vector<std::string> SoundFiles() {
    std::vector<std::string> files;
    for (const auto& play : platform->SoundPlays()) {
      files.push_back(play.path.substr(play.path.rfind('/') + 1));
    }
    return files;
  }
};

TEST_F(GameScenario, FirstTickHandsTheFirstPieceOverWithoutANotice) {
  auto first = player().nextActive;
  ASSERT_TRUE(first);
  EXPECT_FALSE(player().active);
  Tick();
  EXPECT_EQ(player().active, first);
  EXPECT_EQ(player().nextActive, first) << "nextActive goes on naming the piece in hand";
  EXPECT_TRUE(platform->Notices().empty());
}

TEST_F(GameScenario, DropOnTheBoardPlacesThePieceUnderTheGhost) {
  GiveNextPiece(1, 2);
  PointAt(3, 4);
  Tick();
  auto piece = player().active;
  Click();
  // Angle 0: the first half under the pointer, the second above it.
  EXPECT_EQ(grid()._values[3][4], 1);
  EXPECT_EQ(grid()._values[3][3], 2);
  EXPECT_EQ(grid()._spacesFilled, 2);
  EXPECT_FALSE(player().active);
  EXPECT_NE(player().nextActive, piece);
  EXPECT_EQ(player().Score(), 5);
  EXPECT_EQ(SoundFiles(), std::vector<std::string>{"place.wav"});
}

// A press and a release that both come between two ticks drop the piece at
// the tick after the first, and only once.
TEST_F(GameScenario, QuickClickBetweenTwoTicksDropsOnce) {
  GiveNextPiece(1, 2);
  PointAt(3, 4);
  Tick();
  ASSERT_TRUE(player().active);
  platform->PressButton(LeftButton);
  platform->ReleaseButton(LeftButton);
  Tick();
  EXPECT_TRUE(player().active) << "the first tick sees the click as a hold";
  Tick();
  EXPECT_FALSE(player().active);
  EXPECT_EQ(grid()._values[3][4], 1);
  EXPECT_EQ(grid()._spacesFilled, 2);

  ASSERT_TRUE(TickUntilPieceInHand());
  Tick(10);
  EXPECT_TRUE(player().active) << "the next piece is not dropped by the same click";
  EXPECT_EQ(grid()._spacesFilled, 2);
  EXPECT_EQ(SoundFiles(), std::vector<std::string>{"place.wav"});
}

// The main loop: a click made while paused drops nothing when play resumes,
// whether it comes in a pass of its own or in the same gap as the resuming P.
TEST_F(GameScenario, ClickDuringThePauseDropsNothingOnResuming) {
  for (bool withResume : {false, true}) {
    const int filled = grid()._spacesFilled;
    PointAt(3, 4);
    const int64_t start = platform->NowMicros();
    platform->At(start + 500'000, [&] { platform->TapKey(KeyP); });
    platform->At(start + 800'000, [&] {
      platform->PressButton(LeftButton);
      platform->ReleaseButton(LeftButton);
      if (withResume) platform->TapKey(KeyP);
    });
    if (!withResume) platform->At(start + 1'100'000, [&] { platform->TapKey(KeyP); });
    // Well within the piece's time limit after resuming.
    platform->At(start + 2'000'000, [&] { platform->RequestTerminate(); });
    game.MainLoop();
    EXPECT_EQ(game._isPaused, 0) << withResume;
    EXPECT_TRUE(player().active) << withResume;
    EXPECT_EQ(grid()._spacesFilled, filled) << withResume;
  }
  EXPECT_TRUE(SoundFiles().empty());

  // Unpaused, the same click drops.
  const int64_t start = platform->NowMicros();
  platform->At(start + 300'000, [&] {
    platform->PressButton(LeftButton);
    platform->ReleaseButton(LeftButton);
  });
  platform->At(start + 600'000, [&] { platform->RequestTerminate(); });
  game.MainLoop();
  EXPECT_EQ(grid()._spacesFilled, 2);
}

TEST_F(GameScenario, RefusedDropsPlayNoWayAndChangeNothing) {
  struct Case {
    const char* what;
    int x, y;
  };
  GiveNextPiece(1, 2);
  PointAt(3, 4);
  Tick();
  Click();
  Tick(31);  // the move resolves and the next piece comes to hand
  ASSERT_TRUE(player().active);
  const auto board = grid()._values;

  for (Case c : {Case{"on an occupied cell", 3, 4}, Case{"second half off the top", 5, 0},
                 Case{"off the board to the right", 9, 4}, Case{"below the board", 2, 8}}) {
    SCOPED_TRACE(c.what);
    platform->ClearSoundPlays();
    auto piece = player().active;
    const int score = player().Score();
    PointAt(c.x, c.y);
    Click();
    EXPECT_EQ(SoundFiles(), std::vector<std::string>{"noway.wav"});
    EXPECT_EQ(player().active, piece) << "the piece stays in hand";
    EXPECT_EQ(grid()._values, board);
    EXPECT_EQ(player().Score(), score);
  }
}

TEST_F(GameScenario, TurnAndReleaseInOneTickTurnFirstThenDrop) {
  GiveNextPiece(1, 2);
  // Row 0: at angle 0 the second half would stand above the board; turned
  // clockwise once (angle 1) it lies to the right and fits.
  PointAt(2, 0);
  Tick();
  platform->PressButton(LeftButton);
  Tick();
  platform->ReleaseButton(LeftButton);
  platform->TapKey(KeyX);
  Tick();
  EXPECT_EQ(SoundFiles(), (std::vector<std::string>{"blip1.wav", "place.wav"}));
  EXPECT_EQ(grid()._values[2][0], 1);
  EXPECT_EQ(grid()._values[3][0], 2);
  EXPECT_EQ(grid()._angles[2][0], 1);
}

TEST_F(GameScenario, ValidityIsTakenBeforeTheTurnOfTheTick) {
  GiveNextPiece(1, 2);
  PointAt(2, 0);
  Tick();
  Tick();
  EXPECT_EQ(player()._isValidPlay, 0) << "angle 0 in row 0 does not fit";
  platform->TapKey(KeyX);
  Tick();
  EXPECT_EQ(player().active->angle, 1);
  EXPECT_EQ(player()._isValidPlay, 0) << "still the angle before the turn";
  Tick();
  EXPECT_EQ(player()._isValidPlay, 1);
}

TEST_F(GameScenario, LifeRunOutShowsTheNoticeAtTheNextHandOverAndRefills) {
  GiveNextPiece(1, 2);
  PointAt(3, 4);
  Tick();
  player().life = 0;
  Tick(5);
  EXPECT_TRUE(platform->Notices().empty()) << "nothing while a piece is in hand";
  Click();
  Tick(30);
  ASSERT_FALSE(player().active);
  Tick();  // the hand-over
  ASSERT_EQ(platform->Notices().size(), 1u);
  EXPECT_EQ(platform->Notices()[0].text, "You failed it");
  EXPECT_EQ(platform->Notices()[0].caption, "Varnotel");
  EXPECT_EQ(player().life, TPlayer::DefaultLife);
  EXPECT_TRUE(player().active) << "play goes on";
}

TEST_F(GameScenario, FullBoardShowsTheNoticeAtEveryHandOverAndPlayGoesOn) {
  PutChequer();  // full, and no group of equal numbers
  Tick();
  EXPECT_EQ(platform->Notices().size(), 1u);
  ASSERT_TRUE(player().active);
  // The piece cannot go anywhere; it is lost on time-out with a life, and
  // 29 ticks later the next hand-over brings the notice again.
  Tick(299);
  EXPECT_EQ(player().lives, 5);
  Tick();
  EXPECT_EQ(player().lives, 4);
  EXPECT_FALSE(player().active);
  Tick(28);
  EXPECT_EQ(platform->Notices().size(), 1u);
  Tick();
  EXPECT_EQ(platform->Notices().size(), 2u);
  EXPECT_TRUE(player().active);
  EXPECT_EQ(grid()._spacesFilled, 64) << "the board stays as it is";
}

TEST_F(GameScenario, NoticeOpenLongerThanTheTimeLimitLosesTheNextPieceInTheCatchUp) {
  PutChequer();  // full, and no group of equal numbers
  // The box stays open five seconds, longer than 300 ticks (4.8 s).
  platform->SetNoticeDuration(5'000'000);
  int livesAtSecondNotice = -1;
  platform->OnNotice([&] {
    if (platform->Notices().size() == 2) {
      livesAtSecondNotice = player().lives;
      platform->PressKey(KeyEscape);
    }
  });
  game.MainLoop();
  ASSERT_EQ(platform->Notices().size(), 2u);
  EXPECT_EQ(livesAtSecondNotice, 4) << "the piece handed over after the first notice was lost";
  // The piece came to hand in the notice's pass and was drawn in one frame;
  // the next pass's catch-up (about 312 ticks) lost it before drawing again.
  EXPECT_EQ(game.framesAtFirstLoss, 1);
}

}  // namespace
