/*
 * Provides bar meters. Update eases the shown value toward the value last set. Draw fills a share
 * of the bar's width in a colour chosen by a policy, using the shared meter picture over that
 * width or, without the picture, a plain rectangle.
 */
#include "TLifeMeter.h"

#include <algorithm>

#include "Graphics.h"
#include "Image.h"

std::shared_ptr<TImage> MeterImage;

int HealthMeterColorPolicy::SetColorForValue(float value, float maximum) const {
  // The bands are compared in double so that a value exactly at 60 % or 30 %
  // of the maximum falls into the lower band.
  const double v = value;
  const double m = maximum;
  // With a maximum of 50000, a value of 30000 is drawn yellow, not green.
  if (v > static_cast<double>(0.6f) * m) {
    SetColor(0, 192, 0);
  } else if (v > static_cast<double>(0.3f) * m) {
    SetColor(192, 192, 0);
  } else {
    SetColor(192, 0, 0);
  }
  return 0;
}

int ConstantColorPolicy::SetColorForValue(float, float) const {
  ::SetColor(r, g, b);
  return 0;
}

ConstantColorPolicy& ConstantColorPolicy::SetColor(int red, int green, int blue) {
  r = red;
  g = green;
  b = blue;
  return *this;
}

TLifeMeter::TLifeMeter() {
  if (!MeterImage) MeterImage = TImage::Load("Resources/Meter.png", -1);
  width = 400;
  height = 16;
}

int TLifeMeter::SetValue(int value) {
  _newValue = static_cast<float>(value);
  return 0;
}

int TLifeMeter::SetMaximum(int maximum) {
  _maximum = static_cast<float>(maximum);
  return 0;
}

int TLifeMeter::Draw() const {
  ::SetColor(32, 32, 32);
  // This is a dark frame one pixel larger on every side, drawn behind the fill.
  DrawRect(static_cast<float>(x - 1), static_cast<float>(y - 1), static_cast<float>(width + 2),
           static_cast<float>(height + 2));
  ColorPolicy->SetColorForValue(_value, _maximum);
  // A value of 25000 out of 50000 fills 200 of the 400 pixels.
  const auto fill = static_cast<float>(static_cast<double>(_value) / _maximum * width);
  if (MeterImage) {
    DrawImageRect(MeterImage.get(), static_cast<float>(x), static_cast<float>(y), fill,
                  static_cast<float>(height), 0);
  } else {
    // Without the picture the bar is still worth seeing: a plain fill in the
    // policy's colour.
    DrawRect(static_cast<float>(x), static_cast<float>(y), fill, static_cast<float>(height));
  }
  return 0;
}

int TLifeMeter::Update() {
  // Each call covers 1/Speed of the remaining gap. The clamp keeps the shown value from passing
  // the target in either direction.
  const double step = _value + (static_cast<double>(_newValue) - _value) / Speed;
  if (_value < _newValue) {
    _value = static_cast<float>(std::min(static_cast<double>(_newValue), step));
  } else {
    _value = static_cast<float>(std::max(static_cast<double>(_newValue), step));
  }
  return 0;
}

TLifeMeter& TLifeMeter::SetColorPolicy(std::shared_ptr<IMeterColorPolicy> policy) {
  ColorPolicy = std::move(policy);
  return *this;
}

int TLifeMeter::SetValues(int value, int maximum) {
  SetValue(value);
  SetMaximum(maximum);
  return 0;
}
