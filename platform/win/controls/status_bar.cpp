// Status bars: a row of parts along the bottom (or top) of the parent, each
// with its text in a sunken frame, or one simple part over the whole width;
// an optional size grip in the corner. The bar places itself along its
// parent's edge when created and on every WM_SIZE the parent passes on.
#include "platform/win/controls/common_control_procs.h"
#include "platform/win/controls/control_common.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace win_controls {
namespace {

// SetParts refuses a count of zero or one above this cap.
constexpr int kMaxParts = 256;
constexpr int kBorderY = 2;   // above and below the part frames
constexpr int kGap = 2;       // between two parts
constexpr int kTextInset = 3; // from a part's frame to its text

struct Part {
    // PartRect clamps a negative edge, or one past the grip, to the grip's left edge.
    int right = -1; // client x of the right edge, -1: to the end
    std::string text;
    WPARAM type = 0; // SBT_* of the text
};

struct StatusState {
    HFONT font = nullptr;
    // Starts with one part, so part 0 exists for WM_CREATE and WM_SETTEXT before any SB_SETPARTS.
    std::vector<Part> parts{Part{}};
    // Drawn instead of the parts while simple is set. SB_SIMPLEID reaches it in either mode, and
    // the parts keep their text meanwhile.
    Part simplePart;
    bool simple = false;
    // Read only when the bar is placed, so a new minimum shows at the next WM_SIZE.
    int minHeight = 0;
};

int BarHeight(const StatusState& s)
{
    // A line height of 16 gives an inner height of 16 + 6 - 2 = 20, unless minHeight is larger,
    // and a bar 20 + 4 = 24 high.
    int inner = std::max(LineHeightOf(s.font) + 2 * kTextInset - 2, s.minHeight);
    return inner + 2 * kBorderY;
}

int GripSize(HWND hwnd)
{
    // The grip is a square as tall as the client area; PartRect keeps the parts to its left.
    if (!(StyleOf(hwnd) & SBARS_SIZEGRIP)) return 0;
    RECT box;
    GetClientRect(hwnd, &box);
    return box.bottom - box.top;
}

// Along the parent's bottom (or top with CCS_TOP), the full width.
void PlaceOnParent(HWND hwnd, const StatusState& s)
{
    DWORD style = StyleOf(hwnd);
    HWND parent = GetParent(hwnd);
    if (!parent || (style & (CCS_NOPARENTALIGN | CCS_NORESIZE))) return;
    RECT area;
    GetClientRect(parent, &area);
    int height = BarHeight(s);
    // The low two bits hold the alignment. CCS_BOTTOM sets both bits, so only CCS_TOP itself puts
    // the bar at the top.
    bool top = (style & 0x3) == CCS_TOP;
    int y = top ? 0 : area.bottom - height;
    SetWindowPos(hwnd, nullptr, 0, y, area.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT PartRect(HWND hwnd, const StatusState& s, int index)
{
    RECT box;
    GetClientRect(hwnd, &box);
    RECT r{0, kBorderY, box.right, box.bottom - kBorderY};
    // The simple part spans the full width, grip included; Paint draws the grip over it.
    if (s.simple) return r;
    int grip = GripSize(hwnd);
    int left = 0;
    // Each part starts kGap after the previous part's right edge, so the loop walks parts 0 to
    // index, and index must be below the part count. With width 300, a grip of 20 and edges {100,
    // 200, -1}, part 1 runs from 102 to 200 and part 2 from 202 to 280.
    for (int i = 0; i <= index; ++i) {
        int right = s.parts[static_cast<std::size_t>(i)].right;
        if (right < 0 || right > box.right - grip) right = box.right - grip;
        // An edge left of the part's start gives an empty part at that edge, never an inverted
        // one.
        r.left = std::min(left, right);
        r.right = right;
        left = right + kGap;
    }
    return r;
}

void DrawPart(HDC hdc, const Part& part, RECT r)
{
    // SBT_NOBORDERS drops the frame; SBT_POPOUT raises it.
    if (!(part.type & SBT_NOBORDERS))
        DrawEdge(hdc, &r, (part.type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    InflateRect(&r, -kTextInset, 0);
    // Leading tabs centre (one) or right-align (two) the text.
    std::size_t tabs = 0;
    // At most two tabs are taken. "\t\tReady" is drawn right-aligned as "Ready", and a third tab
    // stays in the text.
    while (tabs < 2 && tabs < part.text.size() && part.text[tabs] == '\t')
        ++tabs;
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                  (tabs == 1   ? DT_CENTER
                   : tabs == 2 ? DT_RIGHT
                               : 0);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    std::string text = part.text.substr(tabs);
    DrawText(hdc, text.c_str(), -1, &r, format);
}

// Three pairs of diagonal lines in the bottom-right corner.
void DrawGrip(HDC hdc, RECT box)
{
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ old = SelectObject(hdc, dark);
    // The offsets are 3, 7 and 11 from the corner. Each is a shadow line with a highlight line one
    // pixel further out.
    for (int d = 3; d <= 11; d += 4) {
        for (int k = 0; k < 2; ++k) {
            SelectObject(hdc, k == 0 ? dark : light);
            int off = d + k;
            MoveToEx(hdc, box.right - 1, box.bottom - 1 - off, nullptr);
            LineTo(hdc, box.right - 1 - off, box.bottom - 1);
        }
    }
    // The old pen is restored before the pens are deleted, as a pen still selected into a DC
    // cannot be deleted.
    SelectObject(hdc, old);
    DeleteObject(light);
    DeleteObject(dark);
}

void Paint(HWND hwnd, StatusState& s)
{
    PaintControl(hwnd, s.font, [&](HDC hdc) {
        RECT box;
        GetClientRect(hwnd, &box);
        // WM_ERASEBKGND returns 1, so this fill is the only background.
        FillSys(hdc, box, COLOR_BTNFACE);
        if (s.simple) {
            DrawPart(hdc, s.simplePart, PartRect(hwnd, s, 0));
        } else {
            for (std::size_t i = 0; i < s.parts.size(); ++i)
                DrawPart(hdc, s.parts[i], PartRect(hwnd, s, static_cast<int>(i)));
        }
        if (StyleOf(hwnd) & SBARS_SIZEGRIP) DrawGrip(hdc, box);
    });
}

Part* PartAt(StatusState& s, WPARAM index)
{
    if (index == SB_SIMPLEID) return &s.simplePart;
    if (index >= s.parts.size()) return nullptr;
    return &s.parts[index];
}

LRESULT TextAnswer(const Part& part)
{
    // The low word is the length capped at 0xFFFF and the high word is the SBT_* type: a
    // 70000-character text reports 65535.
    return MAKELRESULT(static_cast<WORD>(std::min<std::size_t>(part.text.size(), 0xFFFF)),
                       static_cast<WORD>(part.type));
}

LRESULT SetParts(HWND hwnd, StatusState& s, WPARAM count, const int* rights)
{
    if (count == 0 || count > kMaxParts || !rights) return FALSE;
    std::vector<Part> parts(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Remaining parts keep their text and type and get the new edges. New parts start empty,
        // and dropped parts lose their text.
        if (i < s.parts.size()) parts[i] = std::move(s.parts[i]);
        parts[i].right = rights[i];
    }
    s.parts = std::move(parts);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT SetText(HWND hwnd, StatusState& s, WPARAM wParam, const char* text)
{
    // The low byte selects the part, so 255 is SB_SIMPLEID; the higher bits carry the type.
    Part* part = PartAt(s, wParam & 0xFF);
    // Owner-drawn parts (0x1000) carry data, not text; they are not built.
    if (!part || (wParam & 0x1000)) return FALSE;
    part->text = text ? text : "";
    // Only the two border flags are kept from the type bits.
    part->type = wParam & (SBT_NOBORDERS | SBT_POPOUT);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

} // namespace

LRESULT StatusBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* s = TrackState<StatusState>(hwnd, msg);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The creation text becomes part 0's text.
        if (cs->lpszName) s->parts[0].text = cs->lpszName;
        PlaceOnParent(hwnd, *s);
        return 0;
    }
    case WM_SIZE:
        // The parent passes its own WM_SIZE on: follow the parent's edge.
        PlaceOnParent(hwnd, *s);
        // Part rectangles depend on the width, so the whole bar is redrawn.
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        Paint(hwnd, *s);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    // The bar's height follows only at the next placement; LOWORD(lParam) asks for a redraw.
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT:
        // Sets part 0, and the default procedure also stores the window text.
        SetText(hwnd, *s, 0, reinterpret_cast<const char*>(lParam));
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case SB_SETTEXT:
        return SetText(hwnd, *s, wParam, reinterpret_cast<const char*>(lParam));
    case SB_GETTEXT:
    case SB_GETTEXTLENGTH: {
        const Part* part = PartAt(*s, wParam & 0xFF);
        if (!part) return 0;
        if (msg == SB_GETTEXT && lParam)
            std::memcpy(reinterpret_cast<char*>(lParam), part->text.c_str(), part->text.size() + 1);
        return TextAnswer(*part);
    }
    case SB_SETPARTS:
        return SetParts(hwnd, *s, wParam, reinterpret_cast<const int*>(lParam));
    case SB_GETPARTS: {
        auto* out = reinterpret_cast<int*>(lParam);
        // Writes at most wParam edges but returns the full count, so a null array asks for the
        // count alone.
        for (std::size_t i = 0; out && i < std::min<std::size_t>(wParam, s->parts.size()); ++i)
            out[i] = s->parts[i].right;
        return static_cast<LRESULT>(s->parts.size());
    }
    case SB_GETBORDERS: {
        auto* out = reinterpret_cast<int*>(lParam);
        if (!out) return FALSE;
        out[0] = 0;
        out[1] = kBorderY;
        out[2] = kGap;
        return TRUE;
    }
    case SB_SETMINHEIGHT:
        s->minHeight = static_cast<int>(wParam);
        return 0;
    case SB_SIMPLE:
        s->simple = wParam != 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case SB_ISSIMPLE:
        return s->simple ? TRUE : FALSE;
    case SB_GETRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        // In simple mode any index gets the one full-width rectangle.
        if (!out || (!s->simple && wParam >= s->parts.size())) return FALSE;
        *out = PartRect(hwnd, *s, static_cast<int>(wParam));
        return TRUE;
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace win_controls

HWND CreateStatusWindow(LONG style, const char* text, HWND parent, UINT id)
{
    RegisterStandardControls();
    // The zero size is replaced when WM_CREATE places the bar. The id travels as the menu handle,
    // which a child window takes as its control id.
    return CreateWindowEx(0, STATUSCLASSNAME, text, static_cast<DWORD>(style) | WS_CHILD, 0, 0, 0, 0, parent,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}
