#pragma once

#include <string>

class TSystemDriver {
 public:
  // A modal message box with the text and an OK button, captioned with
  // ApplicationTitle; kind 0 shows the information icon. Returns when closed.
  // The timer goes on counting ticks meanwhile.
  static void Notify(const std::string& text, int kind);
};
