#pragma once

// Turns a number into the text the heads-up display shows.

#include <string>

class INumberFormatter {
 public:
  virtual ~INumberFormatter() = default;
  virtual std::string FormatNumber(int n) const = 0;
};
