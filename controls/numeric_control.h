#pragma once
// CNumericControl: a parameter's value shown as a number in a fixed format
// (numeric_format.h) with an optional unit, which the user changes in four
// ways: the arrow keys and the two spin buttons step it in display units
// (Shift and Ctrl choose finer steps), pressing on one digit and holding
// the pointer above or below it counts that digit up or down, faster the
// further away, and a double click opens an in-place edit box for typing a
// number. An optional taper turns the parameter's value into the number
// shown (a level 0..65535 in decibels, a pan in steps around the centre);
// steps land on the next number the display shows (numeric_stepping.h).
// The text is centred in the value area. Where the table font's stand-in
// face is too wide for the area to hold the widest text the parameter's
// range can show, the text is drawn in that face's narrower form
// (fitting_font.h); a text still too wide starts at the area's left edge,
// so that the unit is cut rather than the sign.
//
// The control observes its parameter and never keeps a copy of its value:
// a change that keeps the text's length redraws only the characters that
// changed. Its parts are the value area (0), the unit area (1; empty but in
// the level display) and the spin-button column (2); the focused part gets
// a raised edge while the control or a spin button has the focus. The
// mixer's strips, the stereo-mix strip, the insert panels and the effect
// editors use it. User-interface thread only; the digit's repeat is a
// window timer.

#include "controls/dib.h"
#include "controls/in_place_edit.h"
#include "controls/numeric_format.h"
#include "controls/parameter_control.h"
#include "controls/skin_layout.h"
#include "controls/spin_button.h"

#include <memory>
#include <string>

struct ControlTestAccess;

// Copied into the control by SetStyle.
struct NumericControlStyle {
    int width = 290; // the window's size
    int height = 80;
    int font = FontArial32Bold;
    int backgroundBitmapId = 0; // 0: none
    int disabledBackgroundBitmapId = 0;
    int backgroundBrush = ColorBlack;
    int disabledBackgroundBrush = ColorBlack;
    int textColor = ColorGreen;
    int disabledTextColor = ColorGrey;
    int dragColor = ColorBlue; // a held digit, and the text while the value is dragged elsewhere
    int interactive = 1;       // keys, clicks and spin buttons act only when set
    int spinButtons = 1;
    int decimals = 3;
    int digits = 3; // integer digits
    int leadingZeros = 1;
    int keepTrailingZeros = 1;
    int unused = 1;                     // a flag the control does not read
    double steps[3] = {1.0, 0.1, 0.01}; // plain, Shift, Ctrl (display units)
    std::string unit;                   // drawn after a blank (a ratio's ":1" without); empty: none
    int edge = 10;                      // 10 (EDGE_SUNKEN) sunken, 5 (EDGE_RAISED) raised, other: none
    int focusFrame = 1;                 // a raised edge around the focused part
    int backgroundThroughDib = 0;       // 1: the background bitmap drawn as a DIB with the palette
    int showPlus = 0;                   // "+" before positive values
    int skin = 0;                       // 1: the background is the skin's rectangle at (skinX, skinY)
    CDib* skinDib = nullptr;
    int skinX = 0;
    int skinY = 0;
};

class CNumericControl : public CParameterControl {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // The parts of the control.
    static constexpr int kNoPart = -1;
    static constexpr int kValuePart = 0;
    static constexpr int kUnitPart = 1;
    static constexpr int kSpinPart = 2;
    static constexpr UINT_PTR kDigitTimer = 1;
    static constexpr UINT kSlowestRepeatMs = 500;
    static constexpr UINT kFastestRepeatMs = 10;

    // The spin buttons' pictures (up normal, up pressed, down normal, down
    // pressed) for every control of the program; set once by the main
    // frame. Until all four are set no control has spin buttons.
    static void SetSpinBitmaps(int upNormal, int upPressed, int downNormal, int downPressed);

    CNumericControl();
    // Closes the edit box and the spin buttons, leaves the parameter and
    // destroys the window.
    ~CNumericControl() override;

    // Copies the record (null keeps the current style); a skin flag other
    // than 0 or 1, or one without a skin bitmap, becomes 0.
    void SetStyle(const NumericControlStyle* style);
    const NumericControlStyle& GetStyle() const { return style_; }
    // A child window of the style's size at (x, y), WS_CHILD | WS_VISIBLE |
    // extraStyle, with the framework's default window class.
    BOOL Create(CWnd* parent, int x, int y, UINT id, DWORD extraStyle = 0);

    // Disables the window with the flag (the read-only look), redrawing
    // when asked.
    void SetDisabled(BOOL disabled, BOOL redraw);
    BOOL IsDisabled() const { return disabled_; }
    // The text colours (colour indices); the next paint uses them.
    void SetTextColors(int normal, int disabled);

    // One step up or down (the arrow keys, the spin buttons): only with the
    // value or the spin column focused and a parameter bound.
    void StepUp();
    void StepDown();

    // The texts as drawn: the value with its sign (the width limited), and
    // with the unit after it; "-" when unbound.
    std::string ValueText() const;
    std::string DrawnText() const;
    // Where the drawn text lies in the control (the value area's height),
    // measured in the font it is drawn with; empty without a window.
    RECT TextRect() const;

    void OnParamEvent(CObservable* subject, ParamEvent event, void* extra) override;

  protected:
    int OnCreate(CREATESTRUCT* cs);
    void OnPaint();
    BOOL OnEraseBkgnd(HDC dc);
    void OnSetFocus(HWND previous);
    void OnKillFocus(HWND next);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnTimer(UINT_PTR id);
    void OnEditKillFocus();
    void OnSpinUp();
    void OnSpinDown();
    LRESULT OnAutoRepeatStep(WPARAM button, LPARAM);
    LRESULT OnNcMouseMove(WPARAM, LPARAM);
    LRESULT OnSysCommand(WPARAM, LPARAM);

    // Digit editing holds the mouse; losing the capture ends it.
    bool IsDragging() const override { return digitCapture_; }
    void EndDrag(bool takeFocus) override;

    // The whole control drawn into a DC (the paint request, event 4).
    virtual void Paint(HDC dc);
    void DrawBackground(HDC dc) const;
    void DrawBorder(HDC dc) const;
    void SetUnitRect(const RECT& rect) { parts_[kUnitPart] = rect; }
    const RECT& ValueArea() const { return parts_[kValuePart]; }
    int CurrentTextColor() const;
    // The display value: the parameter's value through the taper.
    double Display() const;
    bool IsBound() const { return GetParameter() != nullptr; }

  private:
    friend struct ControlTestAccess;

    NumericFormat Format() const;
    std::string FormattedValue(double display, bool limitWidth) const;
    std::string SignedText(double display) const;
    // The value's text followed by the unit, after a blank unless the unit
    // is a ratio's (":1").
    std::string WithUnit(const std::string& value) const;
    // The widest text the parameter's range can show: the most integer
    // digits its ends have (within the format's), every decimal, a sign
    // where one can stand, the unit; empty when the range has no finite ends.
    std::string WidestRangeText() const;
    // The table font, or its narrower form that holds the drawn text and
    // the range's widest in the value area.
    HFONT DrawFont(HDC dc) const;
    // Where a text drawn centred in the value area starts, and the cell of
    // its character `index` (2 pixels wider each side, clipped to the window).
    int TextStart(HDC dc, const std::string& text) const;
    RECT CharacterCell(const std::string& text, int index) const;
    // The index (in the signed text) of the digit under a point; -1.
    int DigitAt(POINT point) const;
    int PartAt(POINT point) const;
    void FocusPart(int part);
    bool HasFocusFrame() const;

    void Step(int direction);
    void ApplyStep(double step);
    void RedrawChangedCells(double oldDisplay, double newDisplay);
    void SwapDragColor();

    // Digit editing.
    int SelectedDigitInText() const; // index in the signed text; -1
    void SetRepeat(UINT interval, int direction);
    void StopRepeat();
    void CountDigit();
    void EndDigitEditing();

    void OpenEditBox();
    void CreateSpinButtons();

    NumericControlStyle style_;
    BOOL disabled_ = FALSE;
    double oldDisplay_ = 0.0;
    RECT parts_[3]{};
    int focusedPart_ = kNoPart;
    // The selected digit: its index in the value's text without the sign.
    int selectedDigit_ = -1;
    bool digitCapture_ = false;
    bool repeating_ = false;
    UINT repeatInterval_ = kSlowestRepeatMs;
    int direction_ = 0; // +1 up, -1 down
    CInPlaceEdit edit_;
    std::unique_ptr<CSpinButton> spinUp_;
    std::unique_ptr<CSpinButton> spinDown_;
};
