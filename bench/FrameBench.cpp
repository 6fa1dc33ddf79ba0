// One frame of the game (TGame::DrawGame) on the headless platform for the
// busiest scene, drawn whole and drawn from one frame to the next, and the
// same frame drawn by SDL2's own software renderer, in one run so that the
// figures make a ratio on one machine.
//
// The SDL side replays the frame's draw log: every image and glyph is a
// texture made once (straight alpha, linear scaling) and drawn with colour
// and alpha modulation, every rectangle a blended fill. SDL has no mask
// blend, so the board's tiles blend like the rest, which is the same work.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "BusyScene.h"
#include "Canvas.h"
#include "Graphics.h"
#include "Image.h"
#include "ImageFont.h"

namespace {

using TClock = std::chrono::steady_clock;

// Frames between fresh set-ups of the scene while it plays on: by then the
// poofs and slides are over.
constexpr int FramesPerScene = 12;

// A frame is drawn into the canvas when it is asked for; between frames the
// flip (not timed) shows it, as the main loop does.
double TimedFrame(TBusyScene& scene) {
  const auto start = TClock::now();
  scene.DrawFrame();
  benchmark::DoNotOptimize(CurrentCanvas().Pixels());
  benchmark::ClobberMemory();
  const std::chrono::duration<double> took = TClock::now() - start;
  FlipWithSync(0);
  return took.count();
}

// The whole busy frame drawn, every tile of it, as in the first frame.
void BM_DrawGameBusyFrame(benchmark::State& state) {
  TBusyScene scene;
  scene.FillFrame();
  for (auto _ : state) {
    RedrawWholeNextFrame();
    state.SetIterationTime(TimedFrame(scene));
  }
}

// The scene playing on, one tick between frames (the tick not timed): what a
// frame costs from one to the next while everything moves, drawn only where
// it changed.
void BM_DrawGameBusyPlaying(benchmark::State& state) {
  TBusyScene scene;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % FramesPerScene == 0) scene.FillFrame();
    scene.game.UpdateGame();
    state.SetIterationTime(TimedFrame(scene));
  }
}

uint8_t Byte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }
uint8_t AlphaByte(float a) {
  return static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The frame's draw calls replayed through an SDL software renderer.
class TSdlReplay {
 public:
  TSdlReplay(const std::vector<TDrawCall>& calls, std::shared_ptr<TImageFont> font)
      : _calls(calls), _font(std::move(font)) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    _renderer = _surface ? SDL_CreateSoftwareRenderer(_surface) : nullptr;
    if (!_renderer) {
      std::fprintf(stderr, "no SDL software renderer: %s\n", SDL_GetError());
      std::exit(1);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  }
  ~TSdlReplay() {
    for (auto& [id, texture] : _textures) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(_renderer);
    SDL_FreeSurface(_surface);
  }
  TSdlReplay(const TSdlReplay&) = delete;
  TSdlReplay& operator=(const TSdlReplay&) = delete;

  void Draw() {
    for (const TDrawCall& call : _calls) {
      switch (call.kind) {
        case TDrawCall::Kind::Cls:
          SDL_SetRenderDrawColor(_renderer, 25, 50, 100, 255);
          SDL_RenderClear(_renderer);
          break;
        case TDrawCall::Kind::Rect:
          FillRect(call);
          break;
        case TDrawCall::Kind::Image:
        case TDrawCall::Kind::ImageRect:
          if (call.image && call.frame >= 0 && call.frame < call.image->Frames()) {
            const TDrawState& d = call.state;
            Copy(call.image->Art(call.frame), call.state, call.x + d.originX, call.y + d.originY,
                 call.width * d.scaleX, call.height * d.scaleY);
          }
          break;
        case TDrawCall::Kind::Text:
          Text(call);
          break;
      }
    }
    SDL_RenderFlush(_renderer);
  }

  const SDL_Surface* Surface() const { return _surface; }

 private:
  void FillRect(const TDrawCall& call) {
    const TDrawState& d = call.state;
    const uint8_t alpha = d.blend == 1 ? (d.alpha >= 0.5f ? 255 : 0) : AlphaByte(d.alpha);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, Byte(d.r), Byte(d.g), Byte(d.b), alpha);
    const SDL_FRect box{call.x + d.originX, call.y + d.originY, call.width * d.scaleX,
                        call.height * d.scaleY};
    SDL_RenderFillRectF(_renderer, &box);
  }

  void Text(const TDrawCall& call) {
    const TDrawState& d = call.state;
    const float left = call.x + d.originX, top = call.y + d.originY;
    _font->Layout(call.text, [&](const TImageFont::TGlyph& glyph, float pen) {
      Copy(glyph.Art(), d, left + (pen + glyph.left) * d.scaleX,
           top + static_cast<float>(_font->Ascender() - glyph.top) * d.scaleY,
           glyph.width * d.scaleX, glyph.height * d.scaleY);
    });
  }

  void Copy(const TArt& art, const TDrawState& d, float x, float y, float w, float h) {
    SDL_Texture* texture = TextureOf(art);
    if (!texture) return;
    SDL_SetTextureColorMod(texture, Byte(d.r), Byte(d.g), Byte(d.b));
    SDL_SetTextureAlphaMod(texture, AlphaByte(d.alpha));
    const SDL_FRect box{x, y, w, h};
    SDL_RenderCopyF(_renderer, texture, nullptr, &box);
  }

  // Textures take straight alpha; the canvas's art is premultiplied.
  SDL_Texture* TextureOf(const TArt& art) {
    auto found = _textures.find(art.id);
    if (found != _textures.end()) return found->second;
    if (art.width <= 0 || art.height <= 0) return nullptr;
    std::vector<uint32_t> straight(size_t(art.width) * art.height);
    for (size_t i = 0; i < straight.size(); ++i) {
      const uint32_t p = art.pixels[i], a = p >> 24;
      const auto channel = [&](int shift) {
        const uint32_t c = (p >> shift) & 255;
        return a == 0 ? 0u : std::min<uint32_t>(255, (c * 255 + a / 2) / a);
      };
      straight[i] = (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, art.width, art.height);
    if (texture) {
      SDL_UpdateTexture(texture, nullptr, straight.data(), art.width * 4);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    _textures[art.id] = texture;
    return texture;
  }

  const std::vector<TDrawCall>& _calls;
  std::shared_ptr<TImageFont> _font;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::map<uint64_t, SDL_Texture*> _textures;
};

void BM_SdlSoftwareRendererBusyFrame(benchmark::State& state) {
  TBusyScene scene;
  scene.FillFrame();
  std::vector<TDrawCall> calls;
  SetDrawLog(&calls);
  scene.DrawFrame();
  SetDrawLog(nullptr);
  auto font = TImageFont::Load("Resources/Tavrenmoor.ttf", 32, TImageFont::SmoothFont);
  if (!font) {
    state.SkipWithError("no font");
    return;
  }
  TSdlReplay replay(calls, font);
  replay.Draw();
  for (auto _ : state) {
    replay.Draw();
    benchmark::DoNotOptimize(replay.Surface()->pixels);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_DrawGameBusyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawGameBusyPlaying)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlSoftwareRendererBusyFrame)->Unit(benchmark::kMicrosecond);
