#pragma once

// The 2D drawing operations of the game, on the one software canvas that
// OpenGraphics creates. Drawing state (colour, alpha, blend, scale, origin)
// persists from call to call and frame to frame until it is set again.
//
// Colours are 0..255 a channel. The drawing colour multiplies image and glyph
// pixels; a rectangle is filled with exactly that colour. Alpha is clamped to
// 0..1. Blend 1 (mask) draws a pixel opaque where its alpha (art alpha after
// filtering, times the current alpha) is at least one half and not at all
// elsewhere; blend 3 is alpha blending. Scale scales images, text and
// rectangles about their drawing point; the origin is added to every drawing
// position after scaling.

#include <memory>
#include <string>
#include <vector>

class TImage;
class TImageFont;
class TCanvas;

// The title that names the window when it opens and captions every message box.
extern std::string ApplicationTitle;

// The graphics object: proof that a window and its canvas exist.
class TGraphics {
 public:
  TGraphics(int width, int height) : _width(width), _height(height) {}
  int Width() const { return _width; }
  int Height() const { return _height; }

 private:
  int _width;
  int _height;
};

// Opens the window (depth 0: windowed) and its canvas. Returns no object on
// failure; GraphicsError() then says why.
std::shared_ptr<TGraphics> OpenGraphics(int width, int height, int depth, int hertz, int flags);
const std::string& GraphicsError();
// Shows the frame, then sleeps until the next frame of the graphics mode's rate
// is due; a late frame is not slept for and the lost time is not made up.
// The platform is handed the canvas with the tiles changed since the last
// flip marked; only those need reach the window.
int FlipWithSync(int sync);

// The canvas with everything drawn so far on it, the drawing held back
// included (see the drawing calls below); OpenGraphics must have succeeded.
const TCanvas& CurrentCanvas();
bool HasCanvas();
// The next frame drawn after a flip is drawn whole, for measuring a full
// redraw or comparing one with the frame drawn only where it changed.
void RedrawWholeNextFrame();

// The drawing calls (Cls, DrawRect, DrawImage, DrawImageRect, DrawText)
// need not have drawn when they return: from a Cls after a flip, the frame's
// calls are recorded, and drawn into the canvas when FlipWithSync shows the
// frame or CurrentCanvas is asked for, and then only where it differs from
// the frame before; the picture is the same as drawn at once. Each call takes
// the drawing state and the image's pixels as they are at the call: setting
// the state afterwards does not reach it, and an image may be let go of as
// soon as it is drawn. Read the pixels through CurrentCanvas after drawing: a
// canvas reference taken before the calls does not yet show them.
void Cls();
void SetClsColor(int r, int g, int b);
void GetClsColor(int& r, int& g, int& b);
void SetColor(int r, int g, int b);
void GetColor(int& r, int& g, int& b);
void SetAlpha(float alpha);
float GetAlpha();
void SetBlend(int mode);
int GetBlend();
void SetScale(float sx, float sy);
void GetScale(float& sx, float& sy);
void SetOrigin(float x, float y);
void GetOrigin(float& x, float& y);

void DrawRect(float x, float y, float width, float height);
// Frame `frame` of the image with its top-left corner at (x, y); a missing image,
// or a frame it does not have, draws nothing.
void DrawImage(const TImage* image, float x, float y, int frame = 0);
// The frame stretched to width by height (before scaling). Blend modes other
// than 1 blend like 3; a box with no width or height draws nothing.
void DrawImageRect(const TImage* image, float x, float y, float width, float height, int frame = 0);
// A line of text in the current font with its top-left corner at (x, y).
void DrawText(const std::string& text, float x, float y);
// Makes the font current; no font selects the built-in 8 by 16 font.
void SetImageFont(std::shared_ptr<TImageFont> font);
// Width and height of a line of text in the current font, unscaled.
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);

// A record of drawing calls with the state in force, for tests that state what
// a view drew. Drawing still happens while a log is attached.
struct TDrawState {
  int r = 255, g = 255, b = 255;
  float alpha = 1.0f;
  int blend = 3;
  float scaleX = 1.0f, scaleY = 1.0f;
  float originX = 0.0f, originY = 0.0f;
};

// Positions and sizes are as passed, before scale and origin; an Image call
// gives the frame's size, a Text call the line's unscaled width and height.
struct TDrawCall {
  enum class Kind { Cls, Rect, Image, ImageRect, Text };
  Kind kind = Kind::Rect;
  float x = 0, y = 0, width = 0, height = 0;
  int frame = 0;
  const TImage* image = nullptr;
  std::string text;
  TDrawState state;
};

// Attaches a log (no object detaches it); the caller keeps it alive meanwhile.
void SetDrawLog(std::vector<TDrawCall>* log);
TDrawState CurrentDrawState();
