#pragma once
// CKnob: a parameter shown as one frame of a horizontal strip of N pictures
// of a turning knob (31 in every use), drawn over the picture behind it
// through a mask so that its corners stay transparent.
//
// The knob is not dragged itself: a press opens a popup fader
// (popup_fader.h) beside it, and the mouse, held captured by the knob,
// drives that fader until the release. The drag ends on the release or when
// the knob loses the capture (WM_CAPTURECHANGED, WM_CANCELMODE); either way
// the popup closes and every observer of the parameter is told DragEnd. A
// double click can set the centre frame. Knobs follow the moves of the
// other members of an observer group (the analog strips' ganged gain
// knobs). User-interface thread only.

#include "controls/dib.h"
#include "controls/parameter_control.h"
#include "controls/popup_fader.h"
#include "controls/skin_layout.h"

#include <memory>

struct ControlTestAccess;

// Kept by pointer: the record must outlive the knob.
struct KnobStyle {
    int frames = kKnobFrames;
    int popupOrientation = 1; // 1: a horizontal popup fader, 0: vertical
    int popupTrackBitmapId = 0;
    int popupThumbBitmapId = 0;
    int popupThumbX = 0; // the popup fader's thumb offsets
    int popupThumbY = 0;
    int popupSide = 1; // 1: above (horizontal) or left (vertical) of the knob; else below or right
    int skin = 0;      // SetStyle turns any value but 0 or 1 into 0
    int maskBitmapId = 0;
    int keyIndex = SkinKeyIndex;
    int framesBitmapId = 0;     // a bitmap holding the N frames side by side
    int backgroundBitmapId = 0; // the picture behind the knob, as a bitmap
    CDib* skinDib = nullptr;    // the skin, holding the frames at framesRect
    RECT framesRect{};
    CDib* skinBackground = nullptr; // the picture behind the knob, as a DIB
    // The popup fader's skin part (copied into its fader style).
    int popupSkin = 0;
    RECT popupTrackRect{};
    RECT popupThumbRect{};
};

class CKnob : public CParameterControl {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CKnob();
    // Closes an open popup, leaves the parameter, destroys the window.
    ~CKnob() override;

    // Ignored once the window exists; a skin flag other than 0 or 1 becomes 0.
    void SetStyle(KnobStyle* style);
    // A visible child window of one frame's size at (x, y); (backgroundX,
    // backgroundY) is where the knob sits in the picture behind it. FALSE
    // for a style of no frames.
    BOOL Create(CWnd* parent, int x, int y, int backgroundX, int backgroundY, UINT id);

    // Set by the owner after Create: a double click sets the centre frame.
    void EnableDoubleClick(BOOL enable) { doubleClick_ = enable; }
    // While disabled presses are ignored.
    void SetDisabled(BOOL disabled) { disabled_ = disabled; }
    BOOL IsDisabled() const { return disabled_; }

    int GetFrame() const { return frame_; }
    // Shows frame f (no value is written).
    void SetFrame(int frame);
    // Moves by delta frames, held within 0..N - 1, and writes the new frame's
    // value without being told of it.
    void MoveBy(int delta);

    // A change of frame is told to the knob's observer group.
    void OnParamEvent(CObservable* subject, ParamEvent event, void* extra) override;
    // Follows the group's move (group flag 1).
    void OnGroupDelta(CObserver* source, int delta, int groupFlag) override;

  protected:
    BOOL OnEraseBkgnd(HDC dc);
    void OnPaint();
    void OnLButtonDown(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    void OnRButtonDown(UINT flags, POINT point);

    bool IsDragging() const override { return popup_ != nullptr; }
    // Ends a drag: the capture released, the pointer on the knob's centre,
    // the popup closed, the focus taken when asked, DragEnd told.
    void EndDrag(bool takeFocus) override;

  private:
    friend struct ControlTestAccess;

    int FrameCount() const { return style_->frames; }
    int ValueToFrame() const;
    // Where the popup goes, screen coordinates, beside the knob's client area.
    POINT PopupOrigin() const;
    void Draw(HDC dc) const;
    void DrawNow();

    KnobStyle* style_;
    int frame_ = 15;
    int frameWidth_ = 10;
    int frameHeight_ = 10;
    int backgroundX_ = 0;
    int backgroundY_ = 0;
    BOOL doubleClick_ = FALSE;
    BOOL disabled_ = FALSE;
    std::unique_ptr<CPopupFader> popup_;
};
