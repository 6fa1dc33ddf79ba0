#pragma once

// Draws what belongs to the player's hand rather than to the board: the piece
// held at the pointer, fading in and dimmed where it does not fit; its ghost
// in the two cells a drop would fill; between pieces, the next piece on its
// curved way from the first preview slot to the pointer; a three-tick glide of
// a piece that has just left the hand; the column of previews, which slides up
// behind a panel whenever the well gives out a piece; and the lost pieces.
//
// It only reads the player, its cursor and its well; its state is its own
// fields. Update runs once per unpaused tick, Draw once per frame after the
// board view. Draw leaves alpha 1, the tile scale and the panel's colour.

#include <memory>

#include "TLostDominos.h"

class TDomino;
class TDominoView;
class TPlayer;

class TPlayerView {
 public:
  // Vertical pitch of the preview slots, and the length of the well slide.
  static constexpr int DominoHeight = 123;
  static constexpr int PreviewLeft = 650;
  static constexpr int PreviewTop = 74;
  // The panel that hides the slot below the last preview: from 20 pixels
  // left of the column, its top where the upper half of that slot begins,
  // this large before the tile scale.
  static constexpr int PanelLeft = PreviewLeft - 20;
  static constexpr int PanelWidth = 108;
  static constexpr int PanelHeight = 177;

  // Fade of the piece in hand: 0.4 when a piece leaves the hand, then 0.1 more
  // per tick with a piece in hand, up to 1.
  float _dominoAlpha = 0.0f;
  // The piece the glide shows: the piece in hand, as last noted while no glide ran.
  std::shared_ptr<TDomino> _placingDomino;
  // Glide step per tick and position (first half's top-left), pixels.
  float _placingXM = 0.0f;
  float _placingYM = 0.0f;
  float _placingX = 0.0f;
  float _placingY = 0.0f;
  // Glide ticks left; the glide is drawn while above 0.
  float _placingTime = 0.0f;
  const TPlayer* _player = nullptr;
  const TDominoView* _dominoView = nullptr;
  // How far below its rest the preview column stands: 123 when the well has
  // just given out a piece, then 4 less per tick down to 0.
  float _wellTop = 0.0f;
  std::unique_ptr<TLostDominos> _lostDominos;

  // A view must be made here: the bare constructor leaves the references unset.
  static std::unique_ptr<TPlayerView> Create(const TPlayer* player, const TDominoView* dominoView);
  // One tick: fade, lost pieces, glide and well slide.
  void Update();
  // Starts the well slide and the placing glide.
  void ResetAfterPlacingDomino();
  // One frame; notes the piece in hand for the glide.
  void Draw();
  // The preview column and the panel that hides the slot below it.
  void DrawPreviews() const;

 private:
  // The first half of the piece in hand is centred on the pointer.
  float HandX() const;
  float HandY() const;
  // The first half's top-left corner in the cell under the pointer, where a
  // drop puts it, on the board or off it.
  float DropX() const;
  float DropY() const;
  void NoteHeldPiece();
  void DrawHeldPiece() const;
  void DrawIncomingPiece() const;
};
