#include "banks/bankdesk/drawing/custom_slider.h"

#include "banks/bankdesk/drawing/drawing_resources.h"
#include "platform/gdi/gdi.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/controls/notify_types.h"
#include "platform/win/input/cursor.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <utility>

namespace {

// The timers of a held button: the first step's delay, then the repeats.
constexpr UINT_PTR kFirstDelayTimer = 1;
// Timer ids for a held press: the first fires once after the start delay, then OnTimer swaps it
// for the repeating one.
constexpr UINT_PTR kRepeatTimer = 2;

// A fixed colour, so unlike the other two it stays the same when the system colours change.
constexpr COLORREF kThumbColour = RGB(52, 0, 128);

// Half-open test: a point on the right or bottom edge is outside, matching how RECT extents are
// counted.
bool Contains(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

const MessageMap& CCustomSlider::ThisMessageMap()
{
    static const MessageMap map(&CWnd::ThisMessageMap,
                                {
                                    on::Create(&CCustomSlider::OnCreate),
                                    on::Size(&CCustomSlider::OnSize),
                                    on::EraseBkgnd(&CCustomSlider::OnEraseBkgnd),
                                    on::Paint(&CCustomSlider::OnPaint),
                                    on::Timer(&CCustomSlider::OnTimer),
                                    on::LButtonDown(&CCustomSlider::OnLButtonDown),
                                    on::LButtonUp(&CCustomSlider::OnLButtonUp),
                                    on::MouseMove(&CCustomSlider::OnMouseMove),
                                    on::KeyDown(&CCustomSlider::OnKeyDown),
                                    on::KeyUp(&CCustomSlider::OnKeyUp),
                                    on::SetFocus(&CCustomSlider::OnSetFocus),
                                    on::KillFocus(&CCustomSlider::OnKillFocus),
                                    on::Message(WM_SYSCOLORCHANGE, &CCustomSlider::OnSysColorChange),
                                    on::Message(WM_GETDLGCODE, &CCustomSlider::OnGetDlgCode),
                                });
    return map;
}

CCustomSlider::CCustomSlider()
{
    // Colours are read before any window exists, so they are set even if painting comes before the
    // first colour-change message.
    ReadColours();
}

CCustomSlider::~CCustomSlider()
{
    DestroyWindow();
}

BOOL CCustomSlider::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, AfxWndClassName(), "", style | WS_CHILD, rect, parent, id);
}

// Creation resets the range to 0..1 and the thumb to 10 pixels, so SetRange and SetThumbSize must
// be called after Create or their values are lost.
int CCustomSlider::OnCreate(CREATESTRUCT*)
{
    trackState_ = TrackIdle;
    minimum_ = 0;
    maximum_ = 1;
    value_ = std::clamp(value_, minimum_, maximum_);
    thumbSize_ = 10;
    return 0;
}

LRESULT CCustomSlider::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The window's last message still reaches the item's own class, which
    // frees what it keeps for the window then.
    if (msg == WM_NCDESTROY) return CWnd::DefWindowProc(msg, wParam, lParam);
    // Every other message goes straight to the system default, skipping CWnd's own default
    // handling.
    return ::DefWindowProc(GetSafeHwnd(), msg, wParam, lParam);
}

// --- settings ---------------------------------------------------------------

DWORD CCustomSlider::SetRange(int minimum, int maximum)
{
    // Returns the previous range packed as low word minimum and high word maximum, each cut to 16
    // bits; for 0..127 that is 0x007F0000. A maximum below the minimum pins the value at the
    // minimum.
    const DWORD old = MAKELONG(static_cast<WORD>(minimum_), static_cast<WORD>(maximum_));
    minimum_ = minimum;
    maximum_ = maximum;
    value_ = std::clamp(value_, minimum_, std::max(minimum_, maximum_));
    return old;
}

int CCustomSlider::SetPos(int value, BOOL repaint)
{
    const int old = value_;
    // Without a window or without repaint the value is only stored; SetPos never notifies the
    // parent.
    const int limited = std::clamp(value, minimum_, std::max(minimum_, maximum_));
    if (repaint && limited != old && GetSafeHwnd())
        MoveThumb(old, limited);
    else
        value_ = limited;
    return old;
}

int CCustomSlider::SetLineSize(int size)
{
    return std::exchange(lineSize_, size);
}

int CCustomSlider::SetPageSize(int size)
{
    return std::exchange(pageSize_, size);
}

int CCustomSlider::SetThumbSize(int pixels)
{
    return std::exchange(thumbSize_, pixels);
}

HCURSOR CCustomSlider::SetThumbCursor(HCURSOR cursor)
{
    return std::exchange(thumbCursor_, cursor);
}

// The pointer is kept as given and read on every erase, so the skin must stay valid for as long as
// the window can paint.
void CCustomSlider::SetSkin(CDib* skin, int x, int y)
{
    skin_ = skin;
    skinX_ = x;
    skinY_ = y;
}

void CCustomSlider::ReadColours()
{
    highlightColour_ = GetSysColor(COLOR_BTNHIGHLIGHT);
    thumbColour_ = kThumbColour;
    shadowColour_ = GetSysColor(COLOR_BTNSHADOW);
}

bool CCustomSlider::HasFocus() const
{
    return GetSafeHwnd() && GetFocus() == GetSafeHwnd();
}

// --- geometry ---------------------------------------------------------------

void CCustomSlider::TakeChannelSize()
{
    // Records the first non-empty client size once; later resizes keep that channel size, centred
    // across the slider. First 14 wide, later 20 wide: the channel runs from (20-14)/2 = 3 to 17.
    if (channelWidth_ > 0 || !GetSafeHwnd()) return;
    RECT client{};
    GetClientRect(&client);
    if (client.right <= 0 || client.bottom <= 0) return;
    channelWidth_ = client.right;
    channelHeight_ = client.bottom;
}

int CCustomSlider::Length() const
{
    RECT client{};
    GetClientRect(&client);
    return IsVertical() ? client.bottom : client.right;
}

// The thumb's travel: a 64-pixel length with a 10-pixel thumb gives 54, and 0 when the thumb fills
// the length.
int CCustomSlider::Span() const
{
    return std::max(0, Length() - GetThumbSize());
}

int CCustomSlider::Range() const
{
    // At least 1, so a range with minimum equal to maximum does not divide by zero in ThumbRect
    // and Drag.
    return std::max(1, maximum_ - minimum_);
}

RECT CCustomSlider::ChannelRect() const
{
    // The channel size is captured lazily here, hence the cast away from const.
    const_cast<CCustomSlider*>(this)->TakeChannelSize();
    RECT client{};
    GetClientRect(&client);
    RECT channel = client;
    if (IsVertical() && channelWidth_ > 0) {
        channel.left = (client.right - channelWidth_) / 2;
        channel.right = channel.left + channelWidth_;
    } else if (!IsVertical() && channelHeight_ > 0) {
        channel.top = (client.bottom - channelHeight_) / 2;
        channel.bottom = channel.top + channelHeight_;
    }
    return channel;
}

RECT CCustomSlider::ThumbRect(int value) const
{
    RECT client{};
    GetClientRect(&client);
    const int t = GetThumbSize(), span = Span();
    // The product is taken in 64 bits so a wide span times a large value cannot overflow. Example:
    // span 54, range 0..127, value 64 gives 3456/127 = 27.
    const int offset = static_cast<int>(static_cast<long long>(span) * (value - minimum_) / Range());
    if (IsVertical()) {
        // Vertical sliders run upward, so the minimum sits at the bottom and the offset is counted
        // back from the top end of the span.
        const int centre = client.top + t / 2 + span - offset;
        return RECT{client.left, centre - t / 2, client.right, centre + t / 2};
    }
    // Continuing the example with a 10-pixel thumb: centre 0 + 5 + 27 = 32, so the thumb spans
    // 27..37.
    const int centre = client.left + t / 2 + offset;
    return RECT{centre - t / 2, client.top, centre + t / 2, client.bottom};
}

RECT CCustomSlider::LowSideRect() const
{
    // The channel part on the minimum's side of the thumb, below it when vertical, left of it
    // otherwise, with a one-pixel gap; clicks here step down.
    RECT area = ChannelRect();
    const RECT thumb = ThumbRect(value_);
    if (IsVertical())
        area.top = thumb.bottom + 1;
    else
        area.right = thumb.left - 1;
    return area;
}

RECT CCustomSlider::HighSideRect() const
{
    // The channel part on the maximum's side of the thumb; clicks here step up.
    RECT area = ChannelRect();
    const RECT thumb = ThumbRect(value_);
    if (IsVertical())
        area.bottom = thumb.top - 1;
    else
        area.left = thumb.right + 1;
    return area;
}

// --- moving -----------------------------------------------------------------

void CCustomSlider::Notify(WORD code, int value) const
{
    CWnd* parent = GetParent();
    if (!parent) return;
    // Same layout as a standard scroll message: the code in the low word and the value, cut to 16
    // bits, in the high word, with the slider's handle as lParam.
    const WPARAM wParam = MAKELONG(code, static_cast<WORD>(value));
    parent->SendMessage(IsVertical() ? WM_VSCROLL : WM_HSCROLL, wParam,
                        static_cast<LPARAM>(HwndValue(GetSafeHwnd())));
}

void CCustomSlider::Step(int direction)
{
    const int old = value_;
    // Moves by the line size and stops at the ends; at an end nothing changes, so no notification
    // is sent.
    const int stepped = std::clamp(value_ + direction * lineSize_, minimum_, std::max(minimum_, maximum_));
    if (stepped == old) return;
    MoveThumb(old, stepped);
    Notify(SB_THUMBTRACK, value_);
}

void CCustomSlider::MoveThumb(int oldValue, int newValue)
{
    // A hook that returns true takes the move over entirely: nothing below runs, not even storing
    // newValue in value_.
    if (OnThumbMoved(oldValue, newValue)) return;
    const RECT before = ThumbRect(oldValue);
    // The old thumb area is erased to the background; the new one is only invalidated, since the
    // thumb is drawn over it. UpdateWindow then paints both at once.
    InvalidateRect(GetSafeHwnd(), &before, TRUE);
    value_ = newValue;
    const RECT after = ThumbRect(newValue);
    InvalidateRect(GetSafeHwnd(), &after, FALSE);
    if (HasFocus()) {
        OnFocusState(kHideFocus);
        OnFocusState(kShowFocus);
    }
    UpdateWindow();
}

// --- mouse ------------------------------------------------------------------

void CCustomSlider::StartTimer()
{
    // Clearing both timers first makes a new press start again from the first delay.
    StopTimers();
    SetTimer(kFirstDelayTimer, kFirstDelay);
}

void CCustomSlider::StopTimers()
{
    KillTimer(kFirstDelayTimer);
    KillTimer(kRepeatTimer);
}

// Decides what a press, a timer tick or a move over the slider does, returning true while the
// press should keep acting. An idle press steps once toward the side it hit and starts the timers;
// later calls record the side under the pointer and return true only when it matches the one
// recorded before. Once the thumb reaches a held pointer the pointer lies on the thumb, which
// returns false, so the stepping stops there.
bool CCustomSlider::TrackPointer(POINT point)
{
    const int was = trackState_;
    const auto stepFrom = [&](int state, int direction) {
        trackState_ = state;
        if (was == TrackIdle) {
            Step(direction);
            repeating_ = 1;
            StartTimer();
            return true;
        }
        return was == state;
    };
    if (Contains(HighSideRect(), point)) return stepFrom(TrackStepUp, +1);
    if (Contains(LowSideRect(), point)) return stepFrom(TrackStepDown, -1);
    if (GetThumbSize() != 0 && Contains(ThumbRect(value_), point)) {
        if (was != TrackIdle) return false;
        previousCursor_ = GetCursor();
        SetCursor(thumbCursor_);
        trackState_ = TrackDrag;
        const RECT thumb = ThumbRect(value_);
        // The pointer's distance into the thumb, so a drag keeps the thumb at the same grip
        // instead of snapping its edge to the pointer.
        dragOffset_ = IsVertical() ? point.y - thumb.top : point.x - thumb.left;
        OnFocusState(kHideFocus);
        dragging_ = 1;
        Notify(SB_THUMBTRACK, value_);
        return true;
    }
    if (repeating_) return false; // a held button pauses while the pointer is off its side
    trackState_ = TrackIdle;
    if (was != TrackIdle && was != TrackDrag) StopTimers();
    return false;
}

void CCustomSlider::OnLButtonDown(UINT, POINT point)
{
    // While a key is held, mouse presses are ignored. Capture is taken only when the press started
    // stepping or a drag, so moves and the release outside the window still arrive.
    if (keyHeld_) return;
    if (TrackPointer(point)) SetCapture(GetSafeHwnd());
}

void CCustomSlider::OnTimer(UINT_PTR id)
{
    if (id != kFirstDelayTimer && id != kRepeatTimer) {
        CWnd::OnTimer(id);
        return;
    }
    POINT point{};
    // A timer message carries no position, so the pointer is read from the cursor and converted
    // into client coordinates.
    GetCursorPos(&point);
    ScreenToClient(GetSafeHwnd(), &point);
    if (TrackPointer(point)) {
        if (trackState_ == TrackStepUp) Step(+1);
        if (trackState_ == TrackStepDown) Step(-1);
    }
    if (id == kFirstDelayTimer) {
        KillTimer(kFirstDelayTimer);
        // After the first delay the one-shot timer becomes the repeating one.
        SetTimer(kRepeatTimer, kRepeatInterval);
    }
}

// Moves can change which side a held press is over, and they drive the drag.
void CCustomSlider::OnMouseMove(UINT, POINT point)
{
    if (repeating_) TrackPointer(point);
    if (dragging_) Drag(point);
}

// Turns a pointer position into a value. Example, horizontal: length 64, span 54, grip 3, pointer
// at 30 gives edge 27, and range 0..127 gives 0 + int(27 * 127 / 54 + 0.5) = 64, the value
// ThumbRect puts at 27.
void CCustomSlider::Drag(POINT point)
{
    const int length = Length(), span = Span();
    const int pointer = IsVertical() ? point.y : point.x;
    // The thumb's leading edge, pinned to an end while the pointer is beyond it.
    int edge = pointer - dragOffset_;
    if (pointer < 0) edge = 0;
    if (pointer >= length) edge = span;
    // An edge outside the travel while the pointer is still inside the window moves nothing.
    if (edge < 0 || edge > span || span == 0) return;
    const double along = IsVertical() ? span - edge : edge;
    const int value = minimum_ + static_cast<int>(along * Range() / span + 0.5);
    if (value == value_) return;
    SetPos(value, TRUE);
    Notify(SB_THUMBTRACK, value_);
}

void CCustomSlider::OnLButtonUp(UINT, POINT)
{
    if (dragging_) {
        // With no thumb cursor set, the pointer is put back on the thumb's centre, since the thumb
        // may have stopped short of where the pointer was released.
        if (!thumbCursor_) {
            const RECT thumb = ThumbRect(value_);
            POINT centre{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
            ClientToScreen(GetSafeHwnd(), &centre);
            SetCursorPos(centre.x, centre.y);
        }
        SetCursor(previousCursor_);
    }
    // A release that started neither stepping nor a drag sends nothing.
    if (!repeating_ && !dragging_) return;
    const bool dragged = dragging_ != 0;
    trackState_ = TrackIdle;
    if (repeating_) {
        repeating_ = 0;
        StopTimers();
    }
    dragging_ = 0;
    ReleaseCapture();
    // Only a drag reports a final position; every tracked press ends with SB_ENDSCROLL.
    if (dragged) Notify(SB_THUMBPOSITION, value_);
    Notify(SB_ENDSCROLL, value_);
    // A click gives the slider focus, or redraws the focus mark that the drag hid.
    if (HasFocus())
        OnFocusState(kShowFocus);
    else
        SetFocus();
}

// --- keys -------------------------------------------------------------------

void CCustomSlider::OnKeyDown(UINT key, UINT, UINT)
{
    // Each key-down, including the keyboard's own repeats, moves once. Left and Up raise a
    // vertical slider but lower a horizontal one; Page Up lowers and Page Down raises whatever the
    // orientation.
    if (dragging_) return;
    const int low = minimum_, high = std::max(minimum_, maximum_);
    int target = value_;
    switch (static_cast<int>(key)) {
    case VK_SPACE:
        keyHeld_ = 1;
        OnFocusState(kHideFocus);
        // Space moves nothing itself: it sends a reset request with value 0, and the parent
        // decides what to do with it.
        Notify(kSliderResetRequest, 0);
        return;
    case VK_LEFT:
    case VK_UP:
        keyHeld_ = 1;
        OnFocusState(kHideFocus);
        Step(IsVertical() ? +1 : -1);
        return;
    case VK_RIGHT:
    case VK_DOWN:
        keyHeld_ = 1;
        OnFocusState(kHideFocus);
        Step(IsVertical() ? -1 : +1);
        return;
    case VK_PRIOR:
        target = value_ - pageSize_;
        break;
    case VK_NEXT:
        target = value_ + pageSize_;
        break;
    case VK_END:
        target = high;
        break;
    case VK_HOME:
        target = low;
        break;
    default:
        // Any other key clears the held flag, so its key-up sends nothing.
        keyHeld_ = 0;
        return;
    }
    // keyHeld_ blocks mouse presses until key-up and makes OnKeyUp send the closing SB_ENDSCROLL.
    keyHeld_ = 1;
    OnFocusState(kHideFocus);
    target = std::clamp(target, low, high);
    if (target == value_) return;
    MoveThumb(value_, target);
    Notify(SB_THUMBTRACK, value_);
}

void CCustomSlider::OnKeyUp(UINT, UINT, UINT)
{
    if (!keyHeld_) return;
    OnFocusState(kShowFocus);
    keyHeld_ = 0;
    Notify(SB_ENDSCROLL, value_);
}

// --- focus, colours, dialog keys --------------------------------------------

void CCustomSlider::OnSetFocus(HWND)
{
    OnFocusState(kShowFocus);
}

void CCustomSlider::OnKillFocus(HWND)
{
    OnFocusState(kHideFocus);
    // The whole window is repainted so the focus mark is cleared along with the focus.
    Invalidate(TRUE);
}

LRESULT CCustomSlider::OnSysColorChange(WPARAM, LPARAM)
{
    // Only the highlight and shadow colours follow the system; the thumb keeps its fixed colour.
    ReadColours();
    return 0;
}

LRESULT CCustomSlider::OnGetDlgCode(WPARAM, LPARAM)
{
    // Asking for the arrow keys keeps the dialog from using them to move focus away from the
    // slider.
    return DLGC_WANTARROWS;
}

// --- painting ---------------------------------------------------------------

void CCustomSlider::OnSize(UINT, int, int)
{
    TakeChannelSize();
}

void CCustomSlider::DrawBackground(HDC dc) const
{
    RECT client{};
    GetClientRect(&client);
    // Copies a piece of the skin the size of the client area, starting at the skin point, to the
    // window's top-left corner.
    DrawSkinRegion(dc, skinX_, skinY_, client.right, client.bottom, 0, 0, skin_);
}

BOOL CCustomSlider::OnEraseBkgnd(HDC dc)
{
    DrawBackground(dc);
    // TRUE tells the system the background has been drawn.
    return TRUE;
}

void CCustomSlider::OnPaint()
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(GetSafeHwnd(), &ps);
    if (!dc) return;
    const RECT channel = ChannelRect();
    const RECT thumb = ThumbRect(value_);
    // The channel is painted first so the thumb lies over it.
    DrawChannel(dc, channel);
    DrawThumb(dc, thumb);
    EndPaint(GetSafeHwnd(), &ps);
}

// These drawing and focus hooks draw nothing here.
void CCustomSlider::DrawThumb(HDC, const RECT&) {}

void CCustomSlider::DrawChannel(HDC, const RECT&) {}

void CCustomSlider::OnFocusState(int) {}

bool CCustomSlider::OnThumbMoved(int, int)
{
    // Returning false lets MoveThumb store the value and repaint by itself.
    return false;
}
