/*
 * Implements the drawing calls on one process-wide state: the frame recorder that OpenGraphics
 * makes, the current draw settings, the clear colour, the font, an optional log of calls and frame
 * pacing. Each draw first logs itself when a log is set, even with no window open, then adds the
 * origin, applies the scale and hands the paint to the frame recorder. FlipWithSync presents the
 * canvas, forgets its changes and, when a refresh rate was given, sleeps until the next frame is
 * due. Without a successful OpenGraphics, draws are only logged.
 */
#include "Graphics.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "Canvas.h"
#include "FrameRecorder.h"
#include "Image.h"
#include "ImageFont.h"
#include "Platform.h"

std::string ApplicationTitle;

namespace {

struct TGraphicsState {
  std::unique_ptr<TFrameRecorder> frame;
  std::string error;
  TDrawState draw;
  int clsR = 0, clsG = 0, clsB = 0;
  std::shared_ptr<TImageFont> font;
  // Not owned: the caller's vector must outlive the logging until SetDrawLog replaces it.
  std::vector<TDrawCall>* log = nullptr;
  // Frame pacing, in the platform's microseconds; no period means no pacing.
  double framePeriod = 0.0;
  // An absolute time on the platform's clock at which the next paced frame is due.
  double nextFrameDue = 0.0;
};

// Made on first use and shared by every call in the process.
TGraphicsState& State() {
  static TGraphicsState state;
  return state;
}

TPaint CurrentPaint() {
  const TDrawState& d = State().draw;
  return TPaint{d.r, d.g, d.b, d.alpha, d.blend};
}

// Logs the arguments as the caller passed them, before origin and scale, together with a copy of
// the draw state at that moment.
void Record(TDrawCall::Kind kind, float x, float y, float width, float height, int frame = 0,
            const TImage* image = nullptr, const std::string& text = std::string()) {
  std::vector<TDrawCall>* log = State().log;
  if (!log) return;
  TDrawCall call;
  call.kind = kind;
  call.x = x, call.y = y, call.width = width, call.height = height;
  call.frame = frame;
  call.image = image;
  call.text = text;
  call.state = State().draw;
  log->push_back(std::move(call));
}

// Falls back to the built-in font while none is set.
const TImageFont& CurrentFont() {
  const std::shared_ptr<TImageFont>& font = State().font;
  return font ? *font : *TImageFont::Builtin();
}

// A null image, or a frame outside 0 to Frames() - 1, draws nothing.
bool HasFrame(const TImage* image, int frame) {
  return image && frame >= 0 && frame < image->Frames();
}

}  // namespace

std::shared_ptr<TGraphics> OpenGraphics(int width, int height, int, int hertz, int) {
  TGraphicsState& state = State();
  if (width <= 0 || height <= 0) {
    state.error = "the window size must be positive";
    return nullptr;
  }
  std::string error;
  if (!CurrentPlatform().OpenWindow(width, height, ApplicationTitle, error)) {
    state.error = error.empty() ? "the window could not be opened" : error;
    return nullptr;
  }
  state.error.clear();
  state.frame = std::make_unique<TFrameRecorder>(width, height);
  state.draw = TDrawState();
  state.clsR = state.clsG = state.clsB = 0;
  state.font = nullptr;
  state.framePeriod = hertz > 0 ? 1e6 / hertz : 0.0;
  state.nextFrameDue = static_cast<double>(CurrentPlatform().NowMicros()) + state.framePeriod;
  return std::make_shared<TGraphics>(width, height);
}

const std::string& GraphicsError() { return State().error; }

int FlipWithSync(int sync) {
  TGraphicsState& state = State();
  if (!state.frame) return 0;
  IPlatform& platform = CurrentPlatform();
  TCanvas& canvas = state.frame->Canvas();
  // Changes are forgotten only after presenting, so the next Present copies just what is drawn
  // from here on.
  platform.Present(canvas);
  canvas.ForgetChanges();
  state.frame->FrameShown();
  if (sync == 0 || state.framePeriod <= 0.0) return 0;
  const double now = static_cast<double>(platform.NowMicros());
  // Example: with a period of 16666.7, a frame due at 1016666.7 and now at 1010000, it sleeps
  // ceil(6666.7) = 6667 and moves the due time one period on, so frames keep to the same grid.
  if (now < state.nextFrameDue) {
    platform.SleepMicros(static_cast<int64_t>(std::ceil(state.nextFrameDue - now)));
    state.nextFrameDue += state.framePeriod;
  } else {
    // Late: show it now and count the next period from here, without catching up.
    state.nextFrameDue = now + state.framePeriod;
  }
  return 0;
}

const TCanvas& CurrentCanvas() {
  assert(State().frame && "OpenGraphics has not succeeded");
  return State().frame->Canvas();
}

bool HasCanvas() { return State().frame != nullptr; }

void RedrawWholeNextFrame() {
  if (State().frame) State().frame->RedrawEverything();
}

// Logged even without a window; the clear colour is clamped to 0..255 only here and packed as
// 0x00RRGGBB.
void Cls() {
  TGraphicsState& state = State();
  Record(TDrawCall::Kind::Cls, 0, 0, 0, 0);
  if (!state.frame) return;
  const auto byte = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  state.frame->Clear((byte(state.clsR) << 16) | (byte(state.clsG) << 8) | byte(state.clsB));
}

void SetClsColor(int r, int g, int b) {
  TGraphicsState& state = State();
  state.clsR = r, state.clsG = g, state.clsB = b;
}

void GetClsColor(int& r, int& g, int& b) {
  const TGraphicsState& state = State();
  r = state.clsR, g = state.clsG, b = state.clsB;
}

// Stored as given; CurrentPaint passes the components on without clamping.
void SetColor(int r, int g, int b) {
  TDrawState& d = State().draw;
  d.r = r, d.g = g, d.b = b;
}

void GetColor(int& r, int& g, int& b) {
  const TDrawState& d = State().draw;
  r = d.r, g = d.g, b = d.b;
}

// Keeps alpha within 0..1: 1.5 becomes 1 and -0.2 becomes 0.
void SetAlpha(float alpha) {
  // NaN counts as below 0.
  State().draw.alpha = alpha >= 0.0f ? std::min(alpha, 1.0f) : 0.0f;
}

float GetAlpha() { return State().draw.alpha; }
void SetBlend(int mode) { State().draw.blend = mode; }
int GetBlend() { return State().draw.blend; }

void SetScale(float sx, float sy) {
  TDrawState& d = State().draw;
  d.scaleX = sx, d.scaleY = sy;
}

void GetScale(float& sx, float& sy) {
  const TDrawState& d = State().draw;
  sx = d.scaleX, sy = d.scaleY;
}

void SetOrigin(float x, float y) {
  TDrawState& d = State().draw;
  d.originX = x, d.originY = y;
}

void GetOrigin(float& x, float& y) {
  const TDrawState& d = State().draw;
  x = d.originX, y = d.originY;
}

// The origin moves the position and the scale multiplies only the size, so a rectangle at x 10
// with scale 2 still starts at x 10 plus the origin.
void DrawRect(float x, float y, float width, float height) {
  TGraphicsState& state = State();
  Record(TDrawCall::Kind::Rect, x, y, width, height);
  if (!state.frame) return;
  const TDrawState& d = state.draw;
  state.frame->FillRect(x + d.originX, y + d.originY, width * d.scaleX, height * d.scaleY,
                        CurrentPaint());
}

// Draws at the image's own size times the scale; a null image is logged as 0 by 0.
void DrawImage(const TImage* image, float x, float y, int frame) {
  TGraphicsState& state = State();
  const float width = image ? static_cast<float>(image->Width()) : 0.0f;
  const float height = image ? static_cast<float>(image->Height()) : 0.0f;
  Record(TDrawCall::Kind::Image, x, y, width, height, frame, image);
  if (!state.frame || !HasFrame(image, frame)) return;
  const TDrawState& d = state.draw;
  state.frame->DrawArt(image->Art(frame), x + d.originX, y + d.originY, width * d.scaleX,
                       height * d.scaleY, CurrentPaint());
}

// Stretches the frame to width by height, then scales that size.
void DrawImageRect(const TImage* image, float x, float y, float width, float height, int frame) {
  TGraphicsState& state = State();
  Record(TDrawCall::Kind::ImageRect, x, y, width, height, frame, image);
  if (!state.frame || !HasFrame(image, frame)) return;
  const TDrawState& d = state.draw;
  state.frame->DrawArt(image->Art(frame), x + d.originX, y + d.originY, width * d.scaleX,
                       height * d.scaleY, CurrentPaint());
}

void DrawText(const std::string& text, float x, float y) {
  TGraphicsState& state = State();
  const TImageFont& font = CurrentFont();
  Record(TDrawCall::Kind::Text, x, y, font.Width(text), static_cast<float>(font.LineHeight()), 0,
         nullptr, text);
  if (!state.frame) return;
  const TDrawState& d = state.draw;
  const TPaint paint = CurrentPaint();
  const float left = x + d.originX, top = y + d.originY;
  // Each glyph's pen offset and bearing are scaled, and its top lies (ascender - glyph top) below
  // the line's top so glyphs share a baseline: with ascender 12, glyph top 9 and scale 2, it is
  // drawn 6 pixels down.
  font.Layout(text, [&](const TImageFont::TGlyph& glyph, float pen) {
    state.frame->DrawArt(glyph.Art(), left + (pen + glyph.left) * d.scaleX,
                         top + static_cast<float>(font.Ascender() - glyph.top) * d.scaleY,
                         glyph.width * d.scaleX, glyph.height * d.scaleY, paint);
  });
}

void SetImageFont(std::shared_ptr<TImageFont> font) { State().font = std::move(font); }

// Rounds the font's fractional width to the nearest whole pixel.
int TextWidth(const std::string& text) {
  return static_cast<int>(std::lround(CurrentFont().Width(text)));
}

// The text is ignored: every string is one line high.
int TextHeight(const std::string&) { return CurrentFont().LineHeight(); }

// Passing nullptr stops logging.
void SetDrawLog(std::vector<TDrawCall>* log) { State().log = log; }

TDrawState CurrentDrawState() { return State().draw; }
