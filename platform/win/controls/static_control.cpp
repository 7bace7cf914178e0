// Statics: text, icons, pictures (bitmaps), filled and etched rectangles and
// frames, and owner-drawn statics the parent draws on WM_DRAWITEM.
//
// An icon or picture static whose text names a resource ("#132" or "132")
// loads that icon or bitmap from the module it was created for and frees it
// with itself. A static takes its image's size unless SS_CENTERIMAGE (the
// image centred in the static) or SS_REALSIZECONTROL (the image stretched to
// the static) keeps the static's own; an icon is drawn at the standard icon
// size, or at its own with SS_REALSIZEIMAGE.
#include "platform/win/controls/control_common.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/resource_bitmaps.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <charconv>
#include <optional>
#include <vector>

namespace win_controls {
namespace {

// icon and bitmap are the images currently shown, whether they came from the template or from STM_
// messages; only the images in the two vectors are freed by the static.
struct StaticState {
    HFONT font = nullptr;
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
    // Images the static loaded from its template text; freed with it.
    std::vector<HICON> ownIcons;
    std::vector<HBITMAP> ownBitmaps;
};

// The resource id a template text names: "#132" or "132".
std::optional<UINT> ResourceIdOf(std::string_view text)
{
    // "#132" and "132" both give 132. An empty text, "#", "12a", "0" and anything above 0xFFFF
    // give nullopt, and then the text names no resource.
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    UINT id = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || id == 0 || id > 0xFFFF)
        return std::nullopt;
    return id;
}

// The image's own size; {0, 0} for none.
SIZE ImageSize(const StaticState& s, DWORD style)
{
    if ((style & SS_TYPEMASK) == SS_ICON && s.icon) {
        if (!(style & SS_REALSIZEIMAGE))
            return SIZE{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
        // The bitmaps GetIconInfo returns belong to the caller, hence both DeleteObject calls. If
        // GetObjectW fills nothing, bm stays zeroed and the size is {0, 0}.
        ICONINFO info{};
        if (!GetIconInfo(s.icon, &info)) return SIZE{};
        BITMAP bm{};
        GetObjectW(info.hbmColor, sizeof bm, &bm);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        return SIZE{bm.bmWidth, bm.bmHeight};
    }
    if ((style & SS_TYPEMASK) == SS_BITMAP && s.bitmap) {
        BITMAP bm{};
        if (!GetObjectW(s.bitmap, sizeof bm, &bm)) return SIZE{};
        return SIZE{bm.bmWidth, bm.bmHeight};
    }
    return SIZE{};
}

// Fits the static to its new image unless its style keeps its size.
void FitToImage(HWND hwnd, const StaticState& s)
{
    DWORD style = StyleOf(hwnd);
    // Either flag keeps the static's own size, and so does an image with no size. Otherwise
    // SetWindowPos gives the whole window the image's size.
    if (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL)) return;
    SIZE size = ImageSize(s, style);
    if (size.cx <= 0 || size.cy <= 0) return;
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void LoadFromTemplate(HWND hwnd, StaticState& s, const CREATESTRUCT& create)
{
    // Only icon and bitmap statics with a name look for a resource; any other text stays a plain
    // caption.
    DWORD kind = create.style & SS_TYPEMASK;
    if ((kind != SS_ICON && kind != SS_BITMAP) || !create.lpszName) return;
    auto id = ResourceIdOf(create.lpszName);
    if (!id) return;
    if (kind == SS_ICON) {
        // Only images loaded here are recorded, so FreeOwnImages never frees one handed in through
        // STM_SETICON or STM_SETIMAGE.
        s.icon = LoadIcon(create.hInstance, *id);
        if (s.icon) s.ownIcons.push_back(s.icon);
    } else {
        s.bitmap = LoadBitmap(create.hInstance, *id);
        if (s.bitmap) s.ownBitmaps.push_back(s.bitmap);
    }
    FitToImage(hwnd, s);
}

void FreeOwnImages(StaticState& s)
{
    for (HICON icon : s.ownIcons)
        DestroyIcon(icon);
    for (HBITMAP bitmap : s.ownBitmaps)
        DeleteObject(bitmap);
}

// SS_REALSIZECONTROL replaces the image size with the box's, and SS_CENTERIMAGE puts the image in
// the box's middle, reaching past its edges when larger: a 48-pixel image in a 32-pixel box starts
// 8 pixels left of box.left. Without either flag the image sits at the top left at its own size.
void DrawImage(HDC hdc, const StaticState& s, RECT box, DWORD style)
{
    const bool stretch = (style & SS_REALSIZECONTROL) != 0;
    const bool center = (style & SS_CENTERIMAGE) != 0;
    SIZE size = ImageSize(s, style);
    if (stretch) size = SIZE{box.right - box.left, box.bottom - box.top};
    if (size.cx <= 0 || size.cy <= 0) return;
    int x = center ? box.left + (box.right - box.left - size.cx) / 2 : box.left;
    int y = center ? box.top + (box.bottom - box.top - size.cy) / 2 : box.top;
    if ((style & SS_TYPEMASK) == SS_ICON) {
        DrawIconEx(hdc, x, y, s.icon, size.cx, size.cy, 0, nullptr, 0);
        return;
    }
    BITMAP info{};
    if (!GetObjectW(s.bitmap, sizeof info, &info)) return;
    HDC source = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(source, s.bitmap);
    // The whole bitmap is scaled into `size`; at the bitmap's own size this is a plain copy.
    StretchBlt(hdc, x, y, size.cx, size.cy, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

void Paint(HWND hwnd, StaticState& s)
{
    DWORD style = StyleOf(hwnd);
    DWORD kind = style & SS_TYPEMASK;
    PaintControl(hwnd, s.font, [&](HDC hdc) {
        RECT box;
        GetClientRect(hwnd, &box);
        // The parent paints the whole client area on WM_DRAWITEM and learns only whether the
        // static is disabled.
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
        // The rectangle, frame and etched kinds fill their shape and draw no text.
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
        // Text and image statics take the parent's colours (WM_CTLCOLORSTATIC).
        HBRUSH brush = AskParentForColors(hwnd, WM_CTLCOLORSTATIC, hdc);
        FillBackground(hdc, box, brush, COLOR_BTNFACE);
        if (style & SS_SUNKEN) DrawEdge(hdc, &box, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        if (kind == SS_ICON || kind == SS_BITMAP) {
            DrawImage(hdc, s, box, style);
            return;
        }
        // Text wraps by default, with centre or right alignment from the kind. SS_SIMPLE and
        // SS_LEFTNOWORDWRAP replace the format with a single line, and SS_CENTERIMAGE turns any
        // text into one line centred vertically.
        UINT format = DT_WORDBREAK | DT_EXPANDTABS;
        if (kind == SS_CENTER) format |= DT_CENTER;
        if (kind == SS_RIGHT) format |= DT_RIGHT;
        if (kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP) format = DT_SINGLELINE | DT_EXPANDTABS;
        if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
        if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
        DrawLabel(hdc, TextOf(hwnd), box, format, IsWindowEnabled(hwnd), brush != nullptr);
    });
}

} // namespace

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The loaded images are freed before TrackState sees WM_NCDESTROY, reading the state through
    // StateOf.
    if (msg == WM_NCDESTROY)
        if (auto* own = StateOf<StaticState>(hwnd)) FreeOwnImages(*own);
    auto* s = TrackState<StaticState>(hwnd, msg);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE:
        // lParam of WM_CREATE points to the CREATESTRUCT, whose text and module name the resource
        // to load.
        LoadFromTemplate(hwnd, *s, *reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case WM_PAINT:
        Paint(hwnd, *s);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam asks for a repaint.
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
        // Clicks are reported only with SS_NOTIFY, the same test the hit test above uses.
        if (StyleOf(hwnd) & SS_NOTIFY) NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
        // Default processing stores the new text or state first, and then the static repaints with
        // it.
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case STM_SETICON: {
        // The previous icon is returned, not freed; only the icons in ownIcons are destroyed with
        // the static.
        HICON previous = s->icon;
        s->icon = reinterpret_cast<HICON>(wParam);
        FitToImage(hwnd, *s);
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
            // Image types other than icon and bitmap change nothing and return 0.
            return 0;
        }
        FitToImage(hwnd, *s);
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
