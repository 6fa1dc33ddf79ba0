#include "TDominoFactory.h"

#include <cassert>

#include "Random.h"
#include "TileTraits.h"

TDominoFactoryIntervalAction::TDominoFactoryIntervalAction() {
  _next = 0;
  _frequency.Set(8, 16);
  _next = RandomInt(_frequency.x, _frequency.y);
}

int TDominoFactoryIntervalAction::Advance() {
  _next -= 1;
  return _next == 0 ? 1 : 0;
}

int TDominoFactoryIntervalAction::Action(TDomino&) {
  _next = RandomInt(_frequency.x, _frequency.y);
  return 0;
}

TDominoFactorySpecialColor::TDominoFactorySpecialColor() { _color = 0; }

int TDominoFactorySpecialColor::Action(TDomino& piece) {
  piece.colors[1] = _color;
  return TDominoFactoryIntervalAction::Action(piece);
}

TDominoFactorySpecialColor& TDominoFactorySpecialColor::Create(int color, int least, int greatest) {
  _color = color;
  _frequency.Set(static_cast<float>(least), greatest);
  return *this;
}

TDominoFactory::TDominoFactory() {
  _produced = 0;
  // Each constructor draws its action's first countdown, bonus first.
  auto bonus = std::make_unique<TDominoFactorySpecialColor>();
  bonus->Create(TileTraits::BonusColor, 10, 16);
  _actions.AddLast(std::move(bonus));
  auto blocker = std::make_unique<TDominoFactorySpecialColor>();
  blocker->Create(TileTraits::BlockerColor, 6, 12);
  _actions.AddLast(std::move(blocker));
}

std::shared_ptr<TDomino> TDominoFactory::CreateDomino() {
  auto piece = std::make_shared<TDomino>();
  DealNumbers(*piece);
  // Doubles are broken before jokers are replaced, so a replaced joker can
  // still make a double.
  if (piece->numbers[0] == piece->numbers[1]) BreakDouble(*piece);
  ReplaceJokers(*piece);
  ApplyFirstDueAction(*piece);
  _produced += 1;
  return piece;
}

void TDominoFactory::DealNumbers(TDomino& piece) {
  assert(DominoPairCount > 0 && "the pair table is built before any piece is made");
  const TIntPair& pair = *DominoPairs[RandomInt(1, DominoPairCount) - 1];
  piece.numbers = {pair.x, pair.y};
}

// A double survives one time in three, and never on the first piece. The
// replacement moves the number up 1 to 5 steps, wrapping from 6 to 1.
void TDominoFactory::BreakDouble(TDomino& piece) {
  const int keep = RandomInt(0, 2);
  if (keep != 0 || _produced == 0) {
    const int k = RandomInt(1, 5);
    piece.numbers[1] = (piece.numbers[1] + k - 1) % 6 + 1;
  }
}

// A joker survives one time in three; otherwise it becomes any of 1 to 6.
void TDominoFactory::ReplaceJokers(TDomino& piece) {
  for (int& number : piece.numbers) {
    if (number == TileTraits::Joker && RandomInt(0, 2) != 0) number = RandomInt(1, 6);
  }
}

// Only the first due action applies: the ones after it are not advanced for
// this piece.
void TDominoFactory::ApplyFirstDueAction(TDomino& piece) {
  for (auto& action : _actions) {
    if (action->Advance() != 0) {
      action->Action(piece);
      return;
    }
  }
}
