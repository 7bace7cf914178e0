// Statics: text, icons, pictures (bitmaps), filled and etched rectangles and
// frames, and owner-drawn statics the parent draws on WM_DRAWITEM.
#include "platform/win/controls/control_common.h"
#include "platform/win/icon_objects.h"
#include "platform/win/paint.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window_geometry.h"

namespace win_controls {
namespace {

struct StaticState {
    HFONT font = nullptr;
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
};

void DrawImage(HDC hdc, const StaticState& s, RECT box, bool center)
{
    if (s.icon) {
        int size = GetSystemMetrics(SM_CXICON);
        int x = center ? box.left + (box.right - box.left - size) / 2 : box.left;
        int y = center ? box.top + (box.bottom - box.top - size) / 2 : box.top;
        DrawIcon(hdc, x, y, s.icon);
    }
    if (s.bitmap) {
        BITMAP info{};
        if (!GetObjectW(s.bitmap, sizeof info, &info)) return;
        HDC source = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(source, s.bitmap);
        int x = center ? box.left + (box.right - box.left - info.bmWidth) / 2 : box.left;
        int y = center ? box.top + (box.bottom - box.top - info.bmHeight) / 2 : box.top;
        BitBlt(hdc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    }
}

void Paint(HWND hwnd, StaticState& s)
{
    DWORD style = StyleOf(hwnd);
    DWORD kind = style & SS_TYPEMASK;
    PaintControl(hwnd, s.font, [&](HDC hdc) {
        RECT box;
        GetClientRect(hwnd, &box);
        if (kind == SS_OWNERDRAW) {
            DRAWITEMSTRUCT item{};
            item.CtlType = ODT_STATIC;
            item.CtlID = static_cast<UINT>(GetWindowLongPtr(hwnd, GWLP_ID));
            item.itemAction = ODA_DRAWENTIRE;
            item.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
            item.hwndItem = hwnd;
            item.hDC = hdc;
            item.rcItem = box;
            SendMessage(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
            return;
        }
        switch (kind) {
        case SS_BLACKRECT:
            FillSys(hdc, box, COLOR_WINDOWFRAME);
            return;
        case SS_GRAYRECT:
            FillSys(hdc, box, COLOR_BTNSHADOW);
            return;
        case SS_WHITERECT:
            FillSys(hdc, box, COLOR_WINDOW);
            return;
        case SS_BLACKFRAME:
            FillSys(hdc, box, COLOR_BTNFACE);
            FrameRect(hdc, &box, GetSysColorBrush(COLOR_WINDOWFRAME));
            return;
        case SS_ETCHEDHORZ:
            FillSys(hdc, box, COLOR_BTNFACE);
            DrawEdge(hdc, &box, EDGE_ETCHED, BF_TOP);
            return;
        case SS_ETCHEDFRAME:
            FillSys(hdc, box, COLOR_BTNFACE);
            DrawEdge(hdc, &box, EDGE_ETCHED, BF_RECT);
            return;
        default:
            break;
        }
        FillSys(hdc, box, COLOR_BTNFACE);
        if (style & SS_SUNKEN) DrawEdge(hdc, &box, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        if (kind == SS_ICON || kind == SS_BITMAP) {
            DrawImage(hdc, s, box, (style & SS_CENTERIMAGE) != 0);
            return;
        }
        UINT format = DT_WORDBREAK | DT_EXPANDTABS;
        if (kind == SS_CENTER) format |= DT_CENTER;
        if (kind == SS_RIGHT) format |= DT_RIGHT;
        if (kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP) format = DT_SINGLELINE | DT_EXPANDTABS;
        if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
        if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
        DrawLabel(hdc, TextOf(hwnd), box, format, IsWindowEnabled(hwnd));
    });
}

} // namespace

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* s = TrackState<StaticState>(hwnd, msg);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT:
        Paint(hwnd, *s);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        // Only a static that notifies takes the mouse; others let it through.
        if (!(StyleOf(hwnd) & SS_NOTIFY)) return HTTRANSPARENT;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
        if (StyleOf(hwnd) & SS_NOTIFY) NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case STM_SETICON: {
        HICON previous = s->icon;
        s->icon = reinterpret_cast<HICON>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(s->icon);
    case STM_SETIMAGE: {
        LRESULT previous = 0;
        if (wParam == IMAGE_ICON) {
            previous = reinterpret_cast<LRESULT>(s->icon);
            s->icon = reinterpret_cast<HICON>(lParam);
        } else if (wParam == IMAGE_BITMAP) {
            previous = reinterpret_cast<LRESULT>(s->bitmap);
            s->bitmap = reinterpret_cast<HBITMAP>(lParam);
        } else {
            return 0;
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return previous;
    }
    case STM_GETIMAGE:
        if (wParam == IMAGE_ICON) return reinterpret_cast<LRESULT>(s->icon);
        if (wParam == IMAGE_BITMAP) return reinterpret_cast<LRESULT>(s->bitmap);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace win_controls
