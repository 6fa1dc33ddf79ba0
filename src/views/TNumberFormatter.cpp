/*
 * Formats an int as decimal text with commas: the digit string is split into a head of length
 * modulo three, followed by groups of three.
 */
#include "TNumberFormatter.h"

namespace {
std::string GroupDigits(const std::string& digits) {
  const std::size_t length = digits.size();
  if (length <= 3) return digits;
  // For 1234567 the head is "1", followed by ",234" and ",567". For 123456 the head is empty, and
  // the i > 0 check keeps a comma off the front.
  const std::size_t head = length % 3;
  std::string text = digits.substr(0, head);
  for (std::size_t i = head; i < length; i += 3) {
    if (i > 0) text += ",";
    text += digits.substr(i, 3);
  }
  return text;
}
}  // namespace

std::string TNumberFormatter::FormatNumber(int n) const {
  // The sign stays outside the groups, so -123456 reads -123,456 and not -,123,456.
  if (n < 0) return "-" + GroupDigits(std::to_string(-static_cast<long long>(n)));
  return GroupDigits(std::to_string(n));
}
