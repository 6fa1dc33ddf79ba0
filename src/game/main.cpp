// Varnotel: start-up, then the timed main loop, then the end.

#include <memory>
#include <string>

#include "Graphics.h"
#include "SdlPlatform.h"
#include "Sounds.h"
#include "TGame.h"
#include "Time.h"

int main(int argc, char** argv) {
  std::string error;
  auto platform = TSdlPlatform::Prepare(argc > 0 ? argv[0] : nullptr, error);
  if (!platform) {
    TSdlPlatform::ReportStartUpError(error);
    return 1;
  }
  InstallPlatform(platform.get());

  auto game = std::make_unique<TGame>();
  switch (StartGame(*game, ClockMillis())) {
    case TStartUp::NoWindow:
      // Without a window there is nothing to play; say why once and stop.
      TSdlPlatform::ReportStartUpError("cannot open the window: " + GraphicsError());
      return 1;
    case TStartUp::NoTileStrip:
      // No tile can be drawn without the strip: the install is broken.
      TSdlPlatform::ReportStartUpError("cannot read the tile strip Resources/Pips.png");
      return 1;
    case TStartUp::Ready:
      break;
  }
  game->MainLoop();
  game.reset();
  // The sounds go before the audio device they play on.
  UnloadSounds();
  return 0;
}
