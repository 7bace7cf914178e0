#pragma once
// CLevelDisplay: the numeric value control (numeric_control.h) as the read-
// out of a strip level in decibels (CDecibelTaper). At silence, a level of
// 0 that the taper shows as kSilenceDecibels, it shows a picture in place
// of the number: "-" in its sign place, the infinity sign of bitmap
// IDB_SILENCE and the unit text, the picture swapped for IDB_SILENCE_DRAGGING
// while the level's fader or knob is dragged. User-interface thread only.

#include "controls/control_bitmap_ids.h"
#include "controls/numeric_control.h"

class CLevelDisplay : public CNumericControl {
  public:
    static constexpr RECT kSignRect{3, 0, 7, 14};
    static constexpr RECT kUnitRect{20, 0, 38, 14};
    // Where the picture goes, from the value area's top-left corner.
    static constexpr int kSilenceX = 7;
    static constexpr int kSilenceY = 1;

    CLevelDisplay();

    void OnParamEvent(CObservable* subject, ParamEvent event, void* extra) override;

    BOOL IsShowingSilence() const { return showingSilence_; }
    UINT GetSilenceBitmap() const { return silenceBitmap_; }

  private:
    bool AtSilence() const;
    void DrawSilence(HDC dc);

    UINT silenceBitmap_ = IDB_SILENCE;
    BOOL showingSilence_ = FALSE;
};
