/*
 * Draws a list of parsed credit lines in a child window and, while scrolling is on, rolls them
 * upward one pixel per timer tick. A paint measures the line height from the first line, draws
 * each row at its index times that height, and stores each line's drawn span in text coordinates.
 * The timer, hit test and cursor code all read those stored spans and the shared offsetY_, so
 * nothing is hit or scrolled until one paint has happened. The mouse handlers pause the timer
 * while the button is down and open the link under the release point.
 */
#include "credits/scroll_text_wnd.h"

#include "credits/credit_fonts.h"
#include "platform/afx/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/input/cursor.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/painting/paint.h"
#include "platform/win/shell/shell_execute.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdio>
#include <cstring>

namespace {

// Maps the stored alignment to DrawText flags: 0 is left, 2 is right, and 1 or any other value
// centres.
UINT AlignmentFormat(int alignment)
{
    switch (alignment) {
    case 0:
        return DT_LEFT;
    case 2:
        return DT_RIGHT;
    default:
        return DT_CENTER;
    }
}

} // namespace

// The tool-tip entry takes every notification id from 0 to 0xFFFF, so any tip the window asks for
// reaches OnToolTipText.
const MessageMap& CScrollTextWnd::ThisMessageMap()
{
    static const MessageMap map(&CWnd::ThisMessageMap,
                                {
                                    on::Create(&CScrollTextWnd::OnCreate),
                                    on::Destroy(&CScrollTextWnd::OnDestroy),
                                    on::EraseBkgnd(&CScrollTextWnd::OnEraseBkgnd),
                                    on::Paint(&CScrollTextWnd::OnPaint),
                                    on::Timer(&CScrollTextWnd::OnTimer),
                                    on::LButtonDown(&CScrollTextWnd::OnLButtonDown),
                                    on::LButtonUp(&CScrollTextWnd::OnLButtonUp),
                                    on::Message(WM_SETCURSOR, &CScrollTextWnd::OnSetCursor),
                                    on::NotifyExRange(TTN_NEEDTEXT, 0, 0xFFFF, &CScrollTextWnd::OnToolTipText),
                                });
    return map;
}

// If Create fails, the unique_ptr still owns the object and deletes it on return. Once adopted,
// the window owns it, and PostNcDestroy ends its life.
CScrollTextWnd* CScrollTextWnd::Make(const char* name, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    auto window = std::make_unique<CScrollTextWnd>();
    // WS_CHILD is always added, whatever style the caller passes.
    if (!window->Create(nullptr, name, style | WS_CHILD, rect, parent, id)) return nullptr;
    CScrollTextWnd* made = window.get();
    AfxAdoptWindowObject(std::move(window));
    return made;
}

// Create sends WM_CREATE, so these defaults are in place before Make returns; setters called
// afterwards override them.
int CScrollTextWnd::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    lineHeight_ = 0;
    backColor_ = 0x808080;
    alignment_ = 1;
    textColor_ = 0;
    normalCursor_ = LoadCursor(nullptr, IDC_ARROW);
    // A link cursor set before creation is kept; otherwise links use the arrow as well.
    if (!linkCursor_) linkCursor_ = normalCursor_;
    EnableToolTips(TRUE);
    return 0;
}

BOOL CScrollTextWnd::OnToolTipText(UINT, NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMTTDISPINFO*>(header);
    // The text is the same for every tool id; snprintf cuts it to the size of szText and always
    // ends it with a terminator.
    std::snprintf(info->szText, sizeof info->szText, "%s", "Tool Tips");
    *result = 0;
    return TRUE;
}

void CScrollTextWnd::OnDestroy()
{
    // Stops the timer before the base handler runs, so no tick arrives for a window being
    // destroyed.
    KillTimer(kScrollTimer);
    CWnd::OnDestroy();
}

void CScrollTextWnd::PostNcDestroy()
{
    ReleaseFrameworkOwnership(); // deletes this object
}

void CScrollTextWnd::AddText(std::string_view text)
{
    AddCreditText(text, lines_);
}

// Turning scrolling on arms the timer at once. Turning it off kills the timer, and OnTimer and
// OnLButtonUp then no longer re-arm it.
void CScrollTextWnd::EnableScrolling(bool scrolling)
{
    scrolling_ = scrolling;
    if (scrolling)
        SetTimer(kScrollTimer, kScrollMs);
    else
        KillTimer(kScrollTimer);
}

void CScrollTextWnd::ResetScroll(bool top)
{
    RECT client{};
    GetClientRect(&client);
    // With a 190-pixel client area, bottom-up gives -190: the window origin sits 190 pixels above
    // the text, so the first line starts at the window's bottom edge.
    offsetY_ = top ? 0 : -(client.bottom - client.top);
}

BOOL CScrollTextWnd::OnEraseBkgnd(HDC dc)
{
    RECT client{};
    GetClientRect(&client);
    // A brush is made and deleted on each erase, so no GDI object outlives the call.
    HBRUSH brush = CreateSolidBrush(backColor_);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    return TRUE;
}

void CScrollTextWnd::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    const int width = client.right - client.left;
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetBkMode(dc, TRANSPARENT);
    // The origin moves only while scrolling. A still window draws from its top, but HitTest always
    // adds offsetY_.
    if (scrolling_) SetWindowOrgEx(dc, 0, offsetY_, nullptr);

    HGDIOBJ oldFont = SelectObject(dc, GetCreditFont(CreditFontText));
    // Every row uses the height of the first line in the normal text font, even rows drawn in the
    // heading or link font.
    if (!lines_.empty()) {
        SIZE first{};
        GetTextExtentPoint32(dc, lines_.front().text.c_str(), static_cast<int>(lines_.front().text.size()),
                             &first);
        lineHeight_ = first.cy;
    }
    for (std::size_t j = 0; j < lines_.size(); ++j) {
        CreditLine& line = lines_[j];
        if (line.link) {
            SelectObject(dc, GetCreditFont(CreditFontLink));
            ::SetTextColor(dc, kCreditLinkColor);
        } else {
            SelectObject(dc, GetCreditFont(line.heading ? CreditFontHeading : CreditFontText));
            ::SetTextColor(dc, textColor_);
        }
        SIZE extent{};
        GetTextExtentPoint32(dc, line.text.c_str(), static_cast<int>(line.text.size()), &extent);
        // Rows are stacked by index in text coordinates; with 20-pixel lines, row 3 spans 60 to
        // 80.
        RECT box{0, static_cast<LONG>(j) * lineHeight_, width, static_cast<LONG>(j + 1) * lineHeight_};
        DrawText(dc, line.text.c_str(), static_cast<int>(line.text.size()), &box,
                 AlignmentFormat(alignment_) | DT_NOPREFIX | DT_SINGLELINE);
        // The span is stored for hit testing: centred text 100 wide in a 400-pixel client becomes
        // 150 to 250.
        const TextSpan span = PlaceCreditLine(alignment_, width, extent.cx);
        line.left = span.left;
        line.right = span.right;
        line.top = box.top;
        line.bottom = box.bottom;
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
}

void CScrollTextWnd::OnTimer(UINT_PTR id)
{
    if (id != kScrollTimer) return CWnd::OnTimer(id);
    // The timer is rearmed only at the end, and only while scrolling_ holds, so ticks never pile
    // up behind a slow paint.
    KillTimer(kScrollTimer);
    if (!lines_.empty() && lineHeight_ > 0) {
        RECT client{};
        GetClientRect(&client);
        // For 100 lines of 20 pixels in a 190-pixel window, this goes from -190 to -189 per tick,
        // and from 2000 back to -190.
        const int next = NextScrollOffset(offsetY_, lineHeight_, static_cast<int>(lines_.size()),
                                          client.bottom - client.top);
        if (next < offsetY_) { // wrapped: the text starts again below the window
            offsetY_ = next;
            Invalidate();
            UpdateWindow();
        } else {
            offsetY_ = next;
            // Moves the drawn text up one pixel and invalidates only the uncovered bottom row,
            // which UpdateWindow then paints.
            ScrollWindowEx(*this, 0, -1, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
            UpdateWindow();
        }
        // The text moved under a still pointer, so the cursor is chosen again.
        UpdateCursor();
    } else if (!lines_.empty()) {
        // The first paint has not measured the lines yet.
        Invalidate();
    }
    if (scrolling_) SetTimer(kScrollTimer, kScrollMs);
}

int CScrollTextWnd::HitTest(POINT point) const
{
    const int y = point.y + offsetY_;
    for (std::size_t j = 0; j < lines_.size(); ++j) {
        const CreditLine& line = lines_[j];
        if (point.x >= line.left && point.x < line.right && y >= line.top && y < line.bottom)
            return static_cast<int>(j);
    }
    return -1;
}

void CScrollTextWnd::UpdateCursor()
{
    POINT point{};
    GetCursorPos(&point);
    ::ScreenToClient(*this, &point);
    RECT client{};
    GetClientRect(&client);
    // A pointer outside the client area leaves the cursor as it is.
    if (point.x < client.left || point.y < client.top || point.x >= client.right || point.y >= client.bottom)
        return;
    const int line = HitTest(point);
    SetCursor(line >= 0 && lines_[line].link ? linkCursor_ : normalCursor_);
}

LRESULT CScrollTextWnd::OnSetCursor(WPARAM, LPARAM)
{
    UpdateCursor();
    // Returning TRUE keeps the default handling from setting the class cursor over the one just
    // chosen.
    return TRUE;
}

void CScrollTextWnd::OnLButtonDown(UINT flags, POINT point)
{
    KillTimer(kScrollTimer); // the text stands still while the button is held
    CWnd::OnLButtonDown(flags, point);
}

void CScrollTextWnd::OnLButtonUp(UINT flags, POINT point)
{
    // The hit test uses the release point, so a link opens only if the button comes up over it.
    const int line = HitTest(point);
    if (line >= 0 && lines_[line].link) OpenLink(lines_[line]);
    if (scrolling_) SetTimer(kScrollTimer, kScrollMs);
    CWnd::OnLButtonUp(flags, point);
}

void CScrollTextWnd::OpenLink(const CreditLine& line)
{
    // The target goes to the desktop's opener as one argument, never through a shell.
    ShellExecute(*this, nullptr, line.target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
