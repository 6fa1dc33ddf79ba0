// The board's clock. A placement queues its two cells; the next tick runs the
// match pass; 29 ticks later the halves that slid are tested as the next step,
// or, with none, the move ends. The player is busy from the first pass to the
// end of the move.

#include <cassert>

#include "Sounds.h"
#include "TGrid.h"
#include "TPlayer.h"

namespace {
constexpr int AllClearBonus = 5000;
}

int TGrid::IsReady() { return _wait <= 0 ? 1 : 0; }

void TGrid::Update() {
  assert(_player && "the board is given its player before its first update");
  if (_player->_lostBlock) _wait = CascadeWait;
  if (_checkAt.IsEmpty()) {
    _wait -= 1;
    _gridAnims->Update();
    if (_wait == 1) AdvanceCombo();
  } else {
    _player->_isBusy = 1;
    CheckMatches();
  }
}

void TGrid::AdvanceCombo() {
  if (!_nextCheckAt.IsEmpty()) {
    _checkAt.Swap(_nextCheckAt);
    _wait = CascadeWait;
  } else if (_player->_isBusy != 0) {
    EndMove();
  }
  // Otherwise the wait was a lost piece's, with no move behind it: ending a
  // move again would pay the all-clear bonus twice and repeat the last
  // placement's infection step.
  for (auto& column : _isNew) column.fill(0);
  _gridAnims->Reset();
}

void TGrid::EndMove() {
  _player->_isBusy = 0;
  _combo = 0;
  if (IsEmpty() && _placed > 1) {
    PlaySound(SoundAllClear);
    _player->IncreaseScore(AllClearBonus);
  }
  ApplyGridEffects();
}
