#pragma once

// The bars of the heads-up display: a dark frame with the meter picture
// stretched inside it from the left edge to value / maximum of its width. A
// bar never jumps: each Update covers a fixed share of the distance to its
// target. The fill colour comes from a colour policy, so one bar class serves
// the life bar (green, yellow or red by fullness) and the progress bar (grey).
//
// The owner sets the maximum (never 0 when drawn), the policy and the position
// after creation; then, every tick, SetValue and Update; every frame, Draw.

#include <memory>

class TImage;

// The fill picture, shared by every meter; loaded by the first meter that
// finds it unset. Without it a bar is filled as a plain rectangle.
extern std::shared_ptr<TImage> MeterImage;

class IMeter {
 public:
  // Top-left corner of the fill, from the drawing origin; the frame lies one
  // pixel outside it. The owner positions a meter by writing x and y.
  int x = 0;
  int y = 0;
  // The size of a full fill.
  int width = 0;
  int height = 0;

  virtual ~IMeter() = default;
  virtual int SetValue(int value) = 0;
  virtual int SetMaximum(int maximum) = 0;
  virtual int Draw() const = 0;
  virtual int Update() = 0;
};

class IMeterColorPolicy {
 public:
  virtual ~IMeterColorPolicy() = default;
  // Sets the drawing colour for a bar showing `value` of `maximum`.
  virtual int SetColorForValue(float value, float maximum) const = 0;
};

// Green above 60 % of the maximum, yellow above 30 %, red at or below it.
class HealthMeterColorPolicy : public IMeterColorPolicy {
 public:
  int SetColorForValue(float value, float maximum) const override;
};

// One colour whatever the value.
class ConstantColorPolicy : public IMeterColorPolicy {
 public:
  int r = 0;
  int g = 0;
  int b = 0;

  int SetColorForValue(float value, float maximum) const override;
  // Stores the colour (without touching the drawing colour) and returns the policy.
  virtual ConstantColorPolicy& SetColor(int r, int g, int b);
};

class TLifeMeter : public IMeter {
 public:
  // Each Update covers 1 / Speed of the distance to the target.
  float Speed = 10.0f;
  std::shared_ptr<IMeterColorPolicy> ColorPolicy = std::make_shared<HealthMeterColorPolicy>();
  float _value = 0.0f;     // shown now
  float _newValue = 0.0f;  // the target
  float _maximum = 0.0f;   // the value of a full bar

  // Loads MeterImage if it is unset; a bar of 400 by 16 with the health colours.
  TLifeMeter();

  // Sets the target; the shown value eases toward it in Update.
  int SetValue(int value) override;
  // Changes only the scale of the fill, not the shown value or the target.
  int SetMaximum(int maximum) override;
  // Draws frame and fill under the caller's scale and alpha; leaves the drawing
  // colour at the policy's colour.
  int Draw() const override;
  // One step toward the target, never past it.
  int Update() override;
  virtual TLifeMeter& SetColorPolicy(std::shared_ptr<IMeterColorPolicy> policy);
  virtual int SetValues(int value, int maximum);
};
