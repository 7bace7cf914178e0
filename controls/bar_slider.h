#pragma once
// CBarSlider: a thin coloured bar over a brush, bitmap or skin background
// whose length shows a parameter (the strips' send amounts). A press jumps
// the bar's end to the pointer and a drag moves it one position per pixel;
// positions run from -1 (value 0, no bar) to the style's width - 1.
//
// Like the fader (bitmap_fader.h) it is a child window of the control window
// class and an observer of its parameter, captures the mouse while dragged,
// and ends a drag on the button's release or when it loses the capture. It
// tells nobody DragBegin or DragEnd. User-interface thread only.

#include "controls/parameter_control.h"

struct ControlTestAccess;

// Kept by pointer: the record must outlive the slider.
struct BarSliderStyle {
    int width = 32; // the window is (width - 1) x height
    int height = 8;
    int thickness = 2;   // the bar's band, centred: top = (height - thickness) / 2
    int growsLeft = 1;   // 1: the bar covers 0..position; 0: width - position..width
    int activeBrush = 8; // brush table indices (gdi_tables.h)
    int inactiveBrush = 1;
    int backgroundBrush = 14;
    int backgroundBitmapId = -1; // -1: the background brush; else a bitmap (or the skin)
    int skin = 0;                // with a bitmap id: the background from the skin at (skinX, skinY)
    int skinX = 0;
    int skinY = 0;
};

class CBarSlider : public CParameterControl {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CBarSlider();
    // Leaves the parameter, then destroys the window.
    ~CBarSlider() override;

    // Ignored once the window exists; a skin flag other than 0 or 1 becomes 0.
    void SetStyle(BarSliderStyle* style);
    // A visible child window of (width - 1) x height at (x, y).
    BOOL Create(CWnd* parent, int x, int y, UINT id);

    // The active or the inactive bar brush; repaints the whole slider.
    void SetActive(BOOL active);
    BOOL IsActive() const { return active_; }
    void SetDisabled(BOOL disabled) { disabled_ = disabled; }
    BOOL IsDisabled() const { return disabled_; }

    int GetPosition() const { return position_; }
    // Shows position p; a bar growing from the left repaints only the band
    // that changed.
    void SetBarPosition(int position);
    // Moves by delta, held within -1..width - 1, and writes the value without
    // being told of it.
    void MoveBy(int delta);

    // Tells its group of its own moves but does not follow the group's.
    void OnParamEvent(CObservable* subject, ParamEvent event, void* extra) override;

  protected:
    BOOL OnEraseBkgnd(HDC dc);
    void OnPaint();
    void OnLButtonDown(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);

    bool IsDragging() const override { return dragging_ != 0; }
    // Ends a drag: the capture released, the pointer at the bar's end, the
    // focus taken when asked.
    void EndDrag(bool takeFocus) override;

  private:
    friend struct ControlTestAccess;

    int ValueToPosition() const;
    double PositionToValue(int position) const;
    int BandTop() const { return (style_->height - style_->thickness) / 2; }
    HBRUSH BarBrush() const;
    // The background over the columns left..right, over the bar's band only
    // or over the whole height.
    void DrawBackground(HDC dc, int left, int right, bool bandOnly) const;
    void DrawBar(HDC dc) const;

    BarSliderStyle* style_;
    int position_ = 0;
    BOOL active_ = TRUE;
    BOOL disabled_ = FALSE;
    BOOL dragging_ = FALSE;
    int anchor_ = 0;
};
