#pragma once
// CCustomSlider: the bank manager's own slider, drawn over its skin instead
// of the system's track bar: the octave slider beside the keyboard (vertical,
// its maximum at the top) and the four controller sliders (horizontal). It
// holds the behaviour: a range and a value always inside it, small and
// large steps, a thumb dragged with the mouse (the mouse captured, the
// pointer hidden or shown as the thumb cursor, put back on the thumb when no
// thumb cursor was set), a button held beside the thumb stepping at once,
// again after 500 ms and then every 125 ms (window timers, so a test clock
// drives them), the keys, and the parent told of every change as a scroll
// bar tells it: WM_HSCROLL or WM_VSCROLL with the slider as lParam and the
// code and value (low 16 bits) in wParam:
//   SB_THUMBTRACK (5)    after every change of the value by a step, a key or a drag
//   SB_THUMBPOSITION (4) when a drag ends, before
//   SB_ENDSCROLL (8)     when a mouse interaction ends, and when a handled key is released
//   kSliderResetRequest  the space bar (the value unchanged, the high word 0)
// Its background is the skin's region at its skin point (DrawSkinRegion);
// CSkinSlider draws the thumb and the focus frame. Bit 0 of the window style
// makes it vertical.
//
// The bank manager attaches its sliders to the track bar items of its main
// dialog (SubclassDlgItem); messages the slider does not handle go to the
// system's default window procedure, never to the track bar's (but for the
// window's last, WM_NCDESTROY, on which the track bar frees what it keeps
// for the window). A range whose
// maximum is not above its minimum counts as one step wide; a slider no
// longer than its thumb keeps the thumb at its start. User-interface thread.

#include "controls/dib.h"
#include "platform/afx/wnd.h"

// The code a slider sends for the space bar: its owner may reset the value.
constexpr WORD kSliderResetRequest = 32;

class CCustomSlider : public CWnd {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CCustomSlider();
    ~CCustomSlider() override;

    // A slider child `id` of parent (WS_CHILD added), with range 0..1 and a
    // thumb of 10 pixels.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The old range: its minimum in the low 16 bits, its maximum in the high
    // 16. The value is pulled into the new range without repainting.
    DWORD SetRange(int minimum, int maximum);
    // The old value. The value is limited to the range; with repaint the
    // thumb moves on the screen (MoveThumb) when it changed.
    int SetPos(int value, BOOL repaint);
    // Each answers the old setting.
    int SetLineSize(int size);
    int SetPageSize(int size);
    int SetThumbSize(int pixels); // only the low 16 bits count; 0: no thumb
    HCURSOR SetThumbCursor(HCURSOR cursor);
    // The skin and the point of it that lies under the slider's top-left corner.
    void SetSkin(CDib* skin, int x, int y);

    int GetPos() const { return value_; }
    int GetRangeMin() const { return minimum_; }
    int GetRangeMax() const { return maximum_; }
    int GetLineSize() const { return lineSize_; }
    int GetPageSize() const { return pageSize_; }
    int GetThumbSize() const { return thumbSize_ & 0xFFFF; }
    bool IsVertical() const { return (GetStyle() & 1) != 0; }

    // What the mouse is doing: idle, a button held on the low or the high
    // side of the thumb, the thumb dragged.
    enum TrackState { TrackIdle = 0, TrackStepDown = 1, TrackStepUp = 2, TrackDrag = 3 };
    int GetTrackState() const { return trackState_; }
    bool IsRepeating() const { return repeating_ != 0; }
    bool IsDragging() const { return dragging_ != 0; }

    // Geometry in client coordinates: the channel (the client area narrowed
    // across the slider to the size taken at the first layout, centred), the
    // thumb of a value, and the areas beside the thumb that a held button
    // steps down or up from.
    RECT ChannelRect() const;
    RECT ThumbRect(int value) const;
    RECT LowSideRect() const;
    RECT HighSideRect() const;

    // The auto-repeat's timing in milliseconds.
    static constexpr UINT kFirstDelay = 500;
    static constexpr UINT kRepeatInterval = 125;
    // The focus indication's states for OnFocusState.
    static constexpr int kShowFocus = 7;
    static constexpr int kHideFocus = 8;

  protected:
    // Drawing and moving, for derived looks. The base draws neither thumb
    // nor channel, shows no focus, and lets MoveThumb move the thumb
    // (OnThumbMoved answers false; true takes the move over).
    virtual void DrawThumb(HDC dc, const RECT& thumb);
    virtual void DrawChannel(HDC dc, const RECT& channel);
    virtual void OnFocusState(int state);
    virtual bool OnThumbMoved(int oldValue, int newValue);

    // Messages the slider does not handle: the system's default procedure
    // (WM_NCDESTROY: the item's own class's).
    LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    int OnCreate(CREATESTRUCT* cs);
    void OnSize(UINT kind, int width, int height);
    BOOL OnEraseBkgnd(HDC dc);
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnSetFocus(HWND previous);
    void OnKillFocus(HWND next);
    LRESULT OnSysColorChange(WPARAM, LPARAM);
    LRESULT OnGetDlgCode(WPARAM, LPARAM);

    // The skin's region under the client area at the client origin.
    void DrawBackground(HDC dc) const;
    // Reads the highlight, thumb and shadow colours again.
    void ReadColours();
    // Tells the parent (see the header).
    void Notify(WORD code, int value) const;
    void Step(int direction);
    void MoveThumb(int oldValue, int newValue);

    CDib* Skin() const { return skin_; }
    COLORREF HighlightColour() const { return highlightColour_; }
    COLORREF ThumbColour() const { return thumbColour_; }
    COLORREF ShadowColour() const { return shadowColour_; }
    bool HasFocus() const;

  private:
    // The pointer at a client point: starts or goes on stepping or starts a
    // drag; false when it changes nothing (Part of the mouse's rules).
    bool TrackPointer(POINT point);
    void Drag(POINT point);
    void StartTimer();
    void StopTimers();
    // The length along the slider and the distance the thumb can travel.
    int Length() const;
    int Span() const;
    int Range() const;
    // Takes the channel's size from the client area, once.
    void TakeChannelSize();

    HCURSOR previousCursor_ = nullptr;
    HCURSOR thumbCursor_ = nullptr;
    int minimum_ = 0;
    int value_ = 0;
    int maximum_ = 1;
    int lineSize_ = 1;
    int pageSize_ = 1;
    int thumbSize_ = 0;
    int trackState_ = TrackIdle;
    int channelHeight_ = 0;
    int channelWidth_ = 0;
    int dragOffset_ = 0;
    CDib* skin_ = nullptr;
    int skinX_ = 0;
    int skinY_ = 0;
    COLORREF highlightColour_ = 0;
    COLORREF thumbColour_ = 0;
    COLORREF shadowColour_ = 0;
    int repeating_ = 0;
    int dragging_ = 0;
    int keyHeld_ = 0;
};
