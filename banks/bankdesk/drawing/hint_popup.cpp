/*
 * Measures the held text in the stock variable-pitch font, places a top-most popup of that size
 * near a screen point without activating it, and paints a raised edge with the text centred.
 * ShowAt destroys any earlier window before making a new one, so one CHintPopup has at most one
 * window; the destructor destroys it too. Erasing is skipped and OnPaint covers the whole client
 * area.
 */
#include "banks/bankdesk/drawing/hint_popup.h"

#include "platform/gdi/gdi.h"
#include "platform/win/input/cursor.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/system_metrics.h"

#include <algorithm>

namespace {

// The hint's class: saves the bits under it, the arrow, no background brush.
const char* HintClassName()
{
    // CS_SAVEBITS lets the system restore what lay under the popup when it goes away.
    return AfxRegisterWndClass(CS_SAVEBITS, LoadCursor(nullptr, IDC_ARROW), nullptr);
}

HFONT HintFont()
{
    return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
}

} // namespace

const MessageMap& CHintPopup::ThisMessageMap()
{
    static const MessageMap map(&CWnd::ThisMessageMap, {
                                                           on::EraseBkgnd(&CHintPopup::OnEraseBkgnd),
                                                           on::Paint(&CHintPopup::OnPaint),
                                                       });
    return map;
}

CHintPopup::~CHintPopup()
{
    DestroyWindow();
}

SIZE CHintPopup::PopupSize() const
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, HintFont());
    // The two extra wide letters give side room for the edge and the 4-pixel inset OnPaint leaves.
    const std::string measured = text_ + "MM";
    SIZE size{};
    GetTextExtentPoint32(dc, measured.c_str(), static_cast<int>(measured.size()), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    // The height is doubled, so a 13-pixel line gives a 26-pixel popup.
    return SIZE{size.cx, 2 * size.cy};
}

BOOL CHintPopup::ShowAt(int x, int y, CWnd* owner)
{
    if (GetSafeHwnd()) DestroyWindow();
    const SIZE size = PopupSize();
    const int w = size.cx, h = size.cy / 2;
    // For example, x = 1000 with w = 80 on a 1024-wide screen becomes 944.
    if (x + w > GetSystemMetrics(SM_CXFULLSCREEN)) x = GetSystemMetrics(SM_CXFULLSCREEN) - w;
    if (x < 0) x = 0;
    if (y + 2 * h > GetSystemMetrics(SM_CYFULLSCREEN)) y = GetSystemMetrics(SM_CYFULLSCREEN) - h;
    if (y < 0) y = 0;
    // The popup starts w left of x; wherever that puts it, it stays inside
    // the work area.
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // Continuing the example, with the work area's right edge at 1024, min(864, 944) gives left =
    // 864.
    const int left = std::max<int>(work.left, std::min<int>(x - w, work.right - w));
    const int top = std::max<int>(work.top, std::min<int>(y, work.bottom - 2 * h));
    const RECT place{left, top, left + w, top + 2 * h};
    if (!CreateEx(WS_EX_TOPMOST, HintClassName(), "", WS_POPUP, place, owner, 0)) return FALSE;
    // The popup shows without taking the activation, so the focus stays where it was.
    ShowWindow(SW_SHOWNOACTIVATE);
    // The popup paints at once instead of waiting for a queued WM_PAINT.
    UpdateWindow();
    return TRUE;
}

void CHintPopup::Close()
{
    // The message is sent, so the window is closed before Close returns. Without a window, nothing
    // happens.
    if (GetSafeHwnd()) SendMessage(WM_CLOSE);
}

BOOL CHintPopup::OnEraseBkgnd(HDC)
{
    // Nothing is erased, because BF_MIDDLE in OnPaint fills the whole client area.
    return TRUE;
}

void CHintPopup::OnPaint()
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(GetSafeHwnd(), &ps);
    if (!dc) return;
    RECT client{};
    GetClientRect(&client);
    RECT edge = client;
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    HGDIOBJ old = SelectObject(dc, HintFont());
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetBkMode(dc, OPAQUE);
    RECT text = client;
    // The text is kept 4 pixels inside the raised edge.
    InflateRect(&text, -4, -4);
    DrawText(dc, text_.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    EndPaint(GetSafeHwnd(), &ps);
}
