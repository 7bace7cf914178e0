#pragma once
// What the controls' tests read of a control's state besides what it shows:
// the controls name this struct their friend. Header only; for tests.

#include "controls/bar_slider.h"
#include "controls/bitmap_fader.h"
#include "controls/knob.h"
#include "controls/level_display.h"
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

    // The numeric control: the focused part (CNumericControl::kValuePart,
    // kUnitPart, kSpinPart or kNoPart), the selected digit (its index in the
    // value's text without the sign; -1), the held digit's repeat, and
    // where each character of the drawn text lies.
    static int FocusedPart(const CNumericControl& control) { return control.focusedPart_; }
    static int SelectedDigit(const CNumericControl& control) { return control.selectedDigit_; }
    static bool HoldsDigit(const CNumericControl& control) { return control.digitCapture_; }
    static bool Repeating(const CNumericControl& control) { return control.repeating_; }
    static UINT RepeatInterval(const CNumericControl& control) { return control.repeatInterval_; }
    static int Direction(const CNumericControl& control) { return control.direction_; }
    static RECT Part(const CNumericControl& control, int part) { return control.parts_[part]; }
    static RECT TextRect(const CNumericControl& control) { return control.TextRect(); }
    static RECT CharacterCell(const CNumericControl& control, int index)
    {
        return control.CharacterCell(control.DrawnText(), index);
    }
    static CInPlaceEdit& EditBox(CNumericControl& control) { return control.edit_; }
    static CSpinButton* SpinButton(const CNumericControl& control, bool up)
    {
        return up ? control.spinUp_.get() : control.spinDown_.get();
    }
};
