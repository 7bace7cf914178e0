#pragma once
// CPopupFader: the small borderless popup a knob (knob.h) shows beside
// itself while it is dragged: a sunken frame around a 128-position fader
// (CPopupFaderSlider) on the knob's parameter, 150 pixels long and 16 across.
// The knob keeps the mouse captured and hands its moves on here; one pixel
// of motion is one position, and each move writes the position's value to
// the parameter, which turns the knob.
//
// Lives from the knob's press to its release: created, driven, destroyed and
// deleted by the knob. User-interface thread only.

#include "controls/bitmap_fader.h"
#include "controls/parameter_control.h"

struct ControlTestAccess;
struct KnobStyle;

// The fader inside the popup; a fader like any other.
class CPopupFaderSlider : public CBitmapFader {};

class CPopupFader : public CWnd {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    static constexpr int kLength = 150;
    static constexpr int kBreadth = 16;
    static constexpr int kPositions = 128;

    // The fader's style comes from the knob style's popup part: vertical
    // when the knob asks for a vertical popup (popup orientation 0), 128
    // positions, its bitmaps or skin rectangles and thumb offsets.
    CPopupFader(CParameter* parameter, const KnobStyle* knobStyle);
    ~CPopupFader() override;

    // A popup (owned by parent's window) at screen point (x, y), shown
    // without being activated; the fader inside is bound to the parameter
    // without notification and sits at (3, 3).
    BOOL Create(CWnd* parent, int x, int y);

    // The fader inside; the knob gives it its taper before Create.
    CPopupFaderSlider* GetSlider() { return &slider_; }

    // The knob's press, moves and release, in the knob's client
    // coordinates; the pointer is hidden from the press to the release.
    void BeginDrag(int x, int y);
    void DragTo(int x, int y);
    void EndDrag(int x, int y);

  protected:
    int OnCreate(CREATESTRUCT* cs);
    void OnPaint();

  private:
    friend struct ControlTestAccess;

    CParameter* parameter_;
    FaderStyle style_;
    CPopupFaderSlider slider_;
    CDragPointer pointer_;
    int anchor_ = 0;
};
