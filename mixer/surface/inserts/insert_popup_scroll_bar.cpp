/*
 * Draws and drives a hand-made vertical scroll bar for the insert view. Sync copies the view's
 * content height, visible height and scroll position into the bar and repaints it. Each click or
 * drag computes a target with the window layer's scroll-bar helpers, scrolls the view through
 * ScrollViewTo and syncs again. The bar's fields follow the view and are never the source of the
 * position.
 */
#include "mixer/surface/inserts/insert_popup_scroll_bar.h"

#include "platform/afx/dc.h"
#include "platform/afx/message_entries.h"
#include "platform/afx/view.h"
#include "platform/win/controls/plain_scroll_bar.h"
#include "platform/win/input/focus.h"

namespace {

// An arrow moves the chain by this many pixels.
constexpr int kLine = 20;

win_controls::ScrollBarLayout LayOut(const RECT& client, int total, int page, int pos)
{
    // The layout is rebuilt from the client rect and the last synced numbers in every handler;
    // nothing is cached between messages.
    return win_controls::LayOutScrollBar(client, win_controls::ScrollRange{total, page, pos});
}

} // namespace

const MessageMap& CInsertPopupScrollBar::ThisMessageMap()
{
    static const MessageMap map(&CWnd::ThisMessageMap,
                                {
                                    on::Paint(&CInsertPopupScrollBar::OnPaint),
                                    on::EraseBkgnd(&CInsertPopupScrollBar::OnEraseBkgnd),
                                    on::LButtonDown(&CInsertPopupScrollBar::OnLButtonDown),
                                    on::MouseMove(&CInsertPopupScrollBar::OnMouseMove),
                                    on::LButtonUp(&CInsertPopupScrollBar::OnLButtonUp),
                                });
    return map;
}

BOOL CInsertPopupScrollBar::Create(CWnd* frame, CScrollView* view)
{
    view_ = view;
    return CreateEx(0, AfxWndClassName(), nullptr, WS_CHILD, RECT{0, 0, 0, 0}, frame, 0);
}

void CInsertPopupScrollBar::Sync()
{
    if (!view_) return;
    RECT client{};
    view_->GetClientRect(&client);
    // total is the view's scroll size height, which the view sets to its content height; page is
    // its visible client height.
    total_ = view_->GetTotalSize().cy;
    page_ = client.bottom - client.top;
    pos_ = view_->GetScrollPosition().y;
    Invalidate(FALSE);
}

void CInsertPopupScrollBar::ScrollViewTo(int top)
{
    if (!view_) return;
    // No clamping happens here; Sync reads back the position the view actually took.
    view_->ScrollToPosition(POINT{0, top});
    Sync();
}

void CInsertPopupScrollBar::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    // The last argument enables the bar only while the content is taller than the page.
    win_controls::DrawScrollBar(dc.GetSafeHdc(), LayOut(client, total_, page_, pos_), total_ > page_);
}

void CInsertPopupScrollBar::OnLButtonDown(UINT, POINT point)
{
    RECT client{};
    GetClientRect(&client);
    const auto layout = LayOut(client, total_, page_, pos_);
    const win_controls::ScrollHit hit = win_controls::HitScrollBar(layout, point);
    if (hit == win_controls::ScrollHit::LineUp || hit == win_controls::ScrollHit::LineDown) {
        // An arrow moves by kLine; for example, pos 40 goes to 20 on the up arrow and to 60 on the
        // down arrow.
        ScrollViewTo(pos_ + (hit == win_controls::ScrollHit::LineUp ? -kLine : kLine));
        return;
    }
    const win_controls::ScrollPress press = win_controls::PressOnScrollBar(layout, pos_, page_, point);
    // A single press may both move the view and grab the thumb. The capture keeps mouse moves
    // arriving while the pointer is outside the bar.
    if (press.moveTo) ScrollViewTo(*press.moveTo);
    if (press.grab) {
        grab_ = *press.grab;
        ::SetCapture(GetSafeHwnd());
    }
}

void CInsertPopupScrollBar::OnMouseMove(UINT, POINT point)
{
    if (grab_ < 0) return;
    RECT client{};
    GetClientRect(&client);
    const auto layout = LayOut(client, total_, page_, pos_);
    // point.y - grab_ is where the thumb's top should now be, so the thumb keeps the same spot
    // under the pointer.
    ScrollViewTo(win_controls::PositionForThumb(layout, win_controls::ScrollRange{total_, page_, pos_},
                                                point.y - grab_));
}

void CInsertPopupScrollBar::OnLButtonUp(UINT, POINT)
{
    if (grab_ < 0) return;
    grab_ = -1;
    ::ReleaseCapture();
}
