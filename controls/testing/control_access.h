#pragma once
// What the controls' tests read of a control's state besides what it shows:
// the controls name this struct their friend. Header only; for tests.

#include "controls/bar_slider.h"
#include "controls/bitmap_fader.h"
#include "controls/knob.h"
#include "controls/peak_meter.h"
#include "platform/win/windows/window_geometry.h"

struct ControlTestAccess {
    static int Position(const CBitmapFader& fader) { return fader.position_; }
    static bool Dragging(const CBitmapFader& fader) { return fader.dragging_ != 0; }

    static int Position(const CBarSlider& bar) { return bar.position_; }
    static bool Dragging(const CBarSlider& bar) { return bar.dragging_ != 0; }

    static int Frame(const CKnob& knob) { return knob.frame_; }
    static CPopupFader* Popup(const CKnob& knob) { return knob.popup_.get(); }
    // The open popup's fader position; -1 without a popup.
    static int PopupPosition(const CKnob& knob) { return knob.popup_ ? knob.popup_->slider_.position_ : -1; }
    // The open popup's window rectangle on the screen; empty without one.
    static RECT PopupScreenRect(const CKnob& knob)
    {
        RECT r{};
        if (knob.popup_) ::GetWindowRect(knob.popup_->GetSafeHwnd(), &r);
        return r;
    }

    static int Level(const CPeakMeter& meter) { return meter.level_; }
    static int Held(const CPeakMeter& meter) { return meter.held_; }
    static int Marker(const CPeakMeter& meter) { return meter.marker_; }
    static DWORD HoldStart(const CPeakMeter& meter) { return meter.holdStart_; }
    static DWORD LastChange(const CPeakMeter& meter) { return meter.lastChange_; }
};
