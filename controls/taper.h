#pragma once
// Tapers convert between a parameter's value and the scale a control works
// in: the 0..1 travel of a fader, knob or meter, or the unit a numeric
// display shows (decibels, pan steps). Controls call ToScale when they show
// a value and FromScale when the user moves them; a control without a taper
// uses the value unchanged.
//
// Tapers keep no state but the linear kind's range: each source file that
// needs one keeps its own static instance. They are called on every paint
// and mouse move, allocate nothing and have no side effects.
//
// The 16-bit kinds' FromScale adds 0.5, so that a word parameter, which
// truncates (parameter.h), stores the rounded value.

#include "platform/afx/runtime_class.h"

class CTaper : public CObject {
  public:
    // Value to control scale.
    virtual double ToScale(double value) const = 0;
    // Control scale to value.
    virtual double FromScale(double scale) const = 0;
};

// A straight line over [minimum, maximum] (effect parameters' knobs and
// displays; the owner copies the bound parameter's range in when it creates
// the control). ToScale holds the value within the range first, FromScale
// holds its result within it. A range of no width (or an inverted one)
// shows everything at 0 and gives back the minimum.
class CLinearTaper : public CTaper {
  public:
    CLinearTaper() = default;
    CLinearTaper(double minimum, double maximum) : minimum_(minimum), maximum_(maximum) {}
    void SetRange(double minimum, double maximum)
    {
        minimum_ = minimum;
        maximum_ = maximum;
    }
    double GetMinimum() const { return minimum_; }
    double GetMaximum() const { return maximum_; }

    double ToScale(double value) const override;
    double FromScale(double scale) const override;

  private:
    double minimum_ = 0.0;
    double maximum_ = 0.0;
};

// A level 0..65535 in decibels of full scale: 0 (silence) shows as
// kSilenceDecibels, any other level as 20 log10(level / 65535).
class CDecibelTaper : public CTaper {
  public:
    static constexpr double kSilenceDecibels = -10000.0;
    double ToScale(double value) const override;   // a level at or below 0 is silence
    double FromScale(double scale) const override; // silence (or below) gives 0
};

// A pan 0..65535 as steps -64..64 around the centre. Values 32512..33025
// (the engine's centre 32768 among them) show as 0; positive steps come back
// with one step of extra offset, so ToScale(FromScale(p)) is about p + 1 for
// p in 1..63 and about p for p in -64..0.
class CPanTaper : public CTaper {
  public:
    static constexpr double kDeadZoneLow = 32512.0;
    static constexpr double kDeadZoneHigh = 33025.0;
    static constexpr double kCentre = 32768.0;
    double ToScale(double value) const override;
    double FromScale(double scale) const override;
};

// The level fader's curve (curve_table.h: kFaderCurve) over 0..65535.
class CFaderCurveTaper : public CTaper {
  public:
    double ToScale(double value) const override;
    double FromScale(double scale) const override;
};

// The analog gain knob's curve (curve_table.h: kKnobCurve) over 0..65535.
class CKnobCurveTaper : public CTaper {
  public:
    double ToScale(double value) const override;
    double FromScale(double scale) const override;
};

// 0..65535 straight onto 0..1 (the record level knob).
class CUnitTaper : public CTaper {
  public:
    double ToScale(double value) const override;
    double FromScale(double scale) const override;
};

// Meter kinds: a reading in decibels to a fraction of the meter's length.
// They have no inverse: FromScale answers 0.

// -62 dB .. 0 dB (the master meters): the reading + 12, held within
// -50..12, over 62; exactly 0 at the bottom and exactly 1 at the top.
class CMeterDecibelTaper : public CTaper {
  public:
    double ToScale(double value) const override;
    double FromScale(double scale) const override;
};

// -90 dB .. 0 dB (the compressor's input meter): 1 + reading / 90.
class CInputMeterTaper : public CTaper {
  public:
    double ToScale(double value) const override;
    double FromScale(double scale) const override;
};

// 0 .. 60 dB of gain reduction (the compressor's reduction meter): reading / 60.
class CReductionMeterTaper : public CTaper {
  public:
    double ToScale(double value) const override;
    double FromScale(double scale) const override;
};
