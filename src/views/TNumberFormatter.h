#pragma once

// Decimal text with a comma between groups of three digits: 1234567 gives
// "1,234,567". A negative number is grouped like its magnitude, after the sign.

#include "INumberFormatter.h"

class TNumberFormatter : public INumberFormatter {
 public:
  std::string FormatNumber(int n) const override;
};
