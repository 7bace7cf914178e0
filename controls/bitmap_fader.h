#pragma once
// CBitmapFader: a track picture with a thumb picture that moves one position
// per pixel of mouse motion, showing and moving one parameter (the strip and
// stereo-mix level faders; the knob's popup fader holds one too, see
// popup_fader.h). Track and thumb come from the skin (skin_drawing.h) or
// from bitmap resources of the current resource module.
//
// A fader is a child window of the control window class and an observer of
// its parameter: it draws from the parameter's value (travel.h maps value
// and position), changes it only through it, and is told of every change.
// Dragging the thumb captures the mouse and tells every observer of the
// parameter DragBegin and DragEnd; the drag ends on the button's release or
// when the fader loses the capture (WM_CAPTURECHANGED, WM_CANCELMODE). A
// fader in an observer group moves the group's other members by the
// positions it moves, limited so that none passes its end.
// User-interface thread only.

#include "controls/parameter_control.h"

struct ControlTestAccess;

// Kept by pointer, not copied: the record must outlive the fader.
struct FaderStyle {
    int vertical = 1;      // 1 vertical (position 0 at the bottom), 0 horizontal (0 at the left)
    int positionsKind = 0; // 0: 256 positions, 1: 128, 2: 64, 3: customCount
    int customCount = 0;
    int trackBitmapId = 0; // bitmap resources, used when skin is 0
    int thumbBitmapId = 0;
    int thumbX = 0; // the thumb's offsets inside the track (see ThumbOrigin)
    int thumbY = 0;
    int unused = 1; // a field the fader does not read
    int skin = 0;   // 1: track and thumb from the skin rectangles below
    RECT skinTrack{};
    RECT skinThumb{};
};

// The number of positions of a style: 256, 128, 64 or the custom count (at
// least 1).
int FaderPositionCount(const FaderStyle& style);

class CBitmapFader : public CParameterControl {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CBitmapFader();
    // Leaves the parameter, then destroys the window.
    ~CBitmapFader() override;

    // Ignored once the window exists; a skin flag other than 0 or 1 becomes 0.
    void SetStyle(FaderStyle* style);
    // A visible child window of the track's size at (x, y) in the parent,
    // showing the parameter's position.
    BOOL Create(CWnd* parent, int x, int y, UINT id);

    // While disabled the mouse is ignored.
    void SetDisabled(BOOL disabled) { disabled_ = disabled; }
    BOOL IsDisabled() const { return disabled_; }

    int GetPosition() const { return position_; }
    int GetPositionCount() const { return FaderPositionCount(*style_); }
    // Shows position p (no value is written); only what changed is redrawn.
    void SetPosition(int position);
    // Moves by delta positions, held within the travel, and writes the new
    // position's value to the parameter without being told of it. 1 when it
    // moved, 0 when it stayed (or is unbound).
    int MoveBy(int delta);

    void OnParamEvent(CObservable* subject, ParamEvent event, void* extra) override;
    // Follows the group's move (group flag 1) and repaints at once.
    void OnGroupDelta(CObserver* source, int delta, int groupFlag) override;
    // The part of the delta that keeps the thumb inside its travel.
    int LimitGroupDelta(CObserver* source, int delta, int groupFlag) override;

  protected:
    BOOL OnEraseBkgnd(HDC dc);
    void OnPaint();
    void OnLButtonDown(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnRButtonDown(UINT flags, POINT point);

    bool IsDragging() const override { return dragging_ != 0; }
    // Ends a drag: the capture released, the pointer on the thumb's centre,
    // the focus taken when asked, DragEnd told.
    void EndDrag(bool takeFocus) override;

  private:
    friend struct ControlTestAccess;

    int ValueToPosition() const;
    // The thumb's origin at a position, window coordinates; the thumb is drawn
    // one pixel left of it, and is hit from it over the thumb's size.
    POINT ThumbOrigin(int position) const;
    RECT ThumbHitRect() const;
    void DrawTrack(HDC dc) const;
    void DrawTrackRows(HDC dc, int top, int bottom) const;
    void DrawThumb(HDC dc) const;
    void DrawWhole();

    FaderStyle* style_;
    BOOL disabled_ = FALSE;
    BOOL dragging_ = FALSE;
    int position_ = 0;
    int anchor_ = 0;
    int trackHeight_ = 0;
    int thumbWidth_ = 0;
    int thumbHeight_ = 0;
};
