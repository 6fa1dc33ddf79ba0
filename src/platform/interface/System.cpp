/*
 * Forwards a notice to the installed platform, captioned with ApplicationTitle.
 */
#include "System.h"

#include "Graphics.h"
#include "Platform.h"

void TSystemDriver::Notify(const std::string& text, int kind) {
  CurrentPlatform().Notify(ApplicationTitle, text, kind);
}
