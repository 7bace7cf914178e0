#include "platform/win/testing/text_clearance.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace win_testing {
namespace {

// What `draw` leaves in a bitmap of `size` that starts grey.
BitmapPixels Drawn(SIZE size, const std::function<void(HDC)>& draw)
{
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader =
        BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP canvas = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(dc, canvas);
    RECT all{0, 0, size.cx, size.cy};
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    draw(dc);
    SelectObject(dc, old);
    BitmapPixels pixels = ReadBitmapPixels(canvas);
    DeleteObject(canvas);
    DeleteDC(dc);
    return pixels;
}

} // namespace

RECT InkBetween(const BitmapPixels& with, const BitmapPixels& without)
{
    RECT ink{with.width, with.height, 0, 0};
    if (with.width != without.width || with.height != without.height) return RECT{};
    for (LONG y = 0; y < with.height; ++y)
        for (LONG x = 0; x < with.width; ++x)
            if (with.At(x, y) != without.At(x, y)) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    return IsRectEmpty(&ink) ? RECT{} : ink;
}

namespace {

std::string Describe(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) +
           "," + std::to_string(r.bottom) + ")";
}

std::string ClassOf(HWND hwnd)
{
    char name[64] = {};
    GetClassName(hwnd, name, sizeof name);
    return name;
}

bool IsClass(HWND hwnd, std::string_view name)
{
    const std::string cls = ClassOf(hwnd);
    return std::equal(cls.begin(), cls.end(), name.begin(), name.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
}

bool IsGroupBox(HWND hwnd)
{
    return IsClass(hwnd, "BUTTON") && (StyleOf(hwnd) & BS_TYPEMASK) == BS_GROUPBOX;
}

// A window that draws only a frame around others: a group box, or a static
// drawn as a frame.
bool IsFrame(HWND hwnd)
{
    if (IsGroupBox(hwnd)) return true;
    if (!IsClass(hwnd, "STATIC")) return false;
    const DWORD kind = StyleOf(hwnd) & SS_TYPEMASK;
    // SS_BLACKFRAME, SS_GRAYFRAME and SS_WHITEFRAME follow one another.
    return (kind >= SS_BLACKFRAME && kind <= SS_BLACKFRAME + 2) || kind == SS_ETCHEDFRAME;
}

// A window's place in `parent`'s client coordinates.
RECT PlaceIn(HWND parent, HWND hwnd)
{
    RECT place{};
    GetWindowRect(hwnd, &place);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

bool Contains(const RECT& outer, const RECT& inner)
{
    RECT both{};
    return IntersectRect(&both, &outer, &inner) && EqualRect(&both, &inner);
}

// The height of a group box's title line, in its font.
LONG TitleHeight(HWND groupBox)
{
    HDC dc = GetDC(groupBox);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(groupBox, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(groupBox, dc);
    return metrics.tmHeight;
}

// What lies inside a frame's lines: its rectangle less them, and for a
// group box less its title's line at the top as well.
RECT InsideOfFrame(HWND parent, HWND frame)
{
    RECT inside = PlaceIn(parent, frame);
    InflateRect(&inside, -2, -2);
    if (IsGroupBox(frame))
        inside.top = std::max<LONG>(inside.top, PlaceIn(parent, frame).top + TitleHeight(frame));
    return inside;
}

// What lies inside a frame's lines alone: its rectangle less them (a group
// box's top line runs through the middle of its title's line; an etched
// line is two pixels wide, a black, grey or white one one).
RECT InsideOfLines(HWND parent, HWND frame)
{
    RECT inside = PlaceIn(parent, frame);
    const bool etched = IsGroupBox(frame) || (StyleOf(frame) & SS_TYPEMASK) == SS_ETCHEDFRAME;
    const LONG line = etched ? 2 : 1;
    InflateRect(&inside, -line, -line);
    if (IsGroupBox(frame)) inside.top += TitleHeight(frame) / 2;
    return inside;
}

// The controls whose own texts are looked at: statics showing text, and
// every kind of button.
bool ShowsOwnText(HWND control)
{
    if (IsClass(control, "BUTTON")) return true;
    if (!IsClass(control, "STATIC")) return false;
    const DWORD kind = StyleOf(control) & SS_TYPEMASK;
    return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE ||
           kind == SS_LEFTNOWORDWRAP || kind == SS_OWNERDRAW;
}

// Whether a control breaks its text into lines at its width.
bool BreaksLines(HWND control)
{
    const DWORD style = StyleOf(control);
    if (IsClass(control, "BUTTON")) return (style & BS_MULTILINE) != 0;
    const DWORD kind = style & SS_TYPEMASK;
    return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT;
}

bool IsOwnerDrawn(HWND control)
{
    const DWORD style = StyleOf(control);
    if (IsClass(control, "STATIC")) return (style & SS_TYPEMASK) == SS_OWNERDRAW;
    return IsClass(control, "BUTTON") && (style & BS_TYPEMASK) == BS_OWNERDRAW;
}

std::string TextOf(HWND hwnd)
{
    std::string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)), '\0');
    if (!text.empty()) GetWindowText(hwnd, text.data(), static_cast<int>(text.size()) + 1);
    return text;
}

std::string NameOf(HWND control)
{
    const std::string text = TextOf(control);
    return ClassOf(control) + " " + std::to_string(GetDlgCtrlID(control)) +
           (text.empty() ? std::string() : " \"" + text + "\"");
}

// The parent of the control a CopyHost copies: it colours and draws the
// copy as it does the control itself.
HWND copiedParent = nullptr;

LRESULT CopyHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const bool asked =
        msg == WM_DRAWITEM || msg == WM_MEASUREITEM || (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC);
    if (asked && copiedParent) return SendMessage(copiedParent, msg, wParam, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A pop-up window, shown without being activated, holding a copy of a
// control with more room than the control has: as wide as the control and
// taller when it breaks its text into lines, else wider and taller too.
class CopyHost {
  public:
    explicit CopyHost(HWND control)
    {
        // Registered for each copy: a test may have reset the window system
        // since the last (a class registered already stays as it is).
        WNDCLASS wc{};
        wc.lpfnWndProc = CopyHostProc;
        wc.lpszClassName = kClassName;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
        RegisterClass(&wc);
        RECT place{};
        GetWindowRect(control, &place);
        const int width = RectWidth(place) + (BreaksLines(control) ? 0 : kRoom);
        const int height = RectHeight(place) + kRoom;
        copiedParent = GetParent(control);
        host_ = CreateWindowEx(WS_EX_TOOLWINDOW, kClassName, "", WS_POPUP, 0, 0, width, height, nullptr,
                               nullptr, nullptr, nullptr);
        const std::string text = TextOf(control);
        copy_ = CreateWindowEx(
            static_cast<DWORD>(GetWindowLongPtr(control, GWL_EXSTYLE)), ClassOf(control).c_str(),
            text.c_str(), StyleOf(control) & ~WS_DISABLED, 0, 0, width, height, host_,
            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(GetDlgCtrlID(control))), nullptr, nullptr);
        SendMessage(copy_, WM_SETFONT, static_cast<WPARAM>(SendMessage(control, WM_GETFONT, 0, 0)), FALSE);
        ShowWindow(host_, SW_SHOWNA);
    }
    ~CopyHost()
    {
        if (host_) DestroyWindow(host_);
        copiedParent = nullptr;
    }
    CopyHost(const CopyHost&) = delete;
    CopyHost& operator=(const CopyHost&) = delete;

    HWND Copy() const { return copy_; }

  private:
    static constexpr const char* kClassName = "ZarnTextClearanceHost";
    static constexpr int kRoom = 400;
    HWND host_ = nullptr;
    HWND copy_ = nullptr;
};

// Where a control's text shows in its top-level window's picture: the
// picture against the same picture with the text emptied.
RECT InkInPicture(HWND control)
{
    HWND top = GetAncestor(control, GA_ROOT);
    const std::string text = TextOf(control);
    if (!top || text.empty()) return RECT{};
    const BitmapPixels with = WindowPicture(top);
    SetWindowText(control, "");
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    const BitmapPixels without = WindowPicture(top);
    SetWindowText(control, text.c_str());
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    return InkBetween(with, without);
}

// The most two controls may overlap where they share a border.
constexpr LONG kSharedBorder = 2;

// A static without text that is no frame: the place of a window put over
// it, which draws nothing of its own.
bool IsPlaceHolder(HWND hwnd)
{
    return IsClass(hwnd, "STATIC") && ShowsOwnText(hwnd) && GetWindowTextLength(hwnd) == 0;
}

void CoveringFaults(HWND window, const std::vector<HWND>& children, std::vector<std::string>& faults)
{
    for (std::size_t i = 0; i < children.size(); ++i)
        for (std::size_t j = i + 1; j < children.size(); ++j) {
            if (IsPlaceHolder(children[i]) || IsPlaceHolder(children[j])) continue;
            const RECT a = PlaceIn(window, children[i]), b = PlaceIn(window, children[j]);
            RECT both{};
            if (!IntersectRect(&both, &a, &b)) continue;
            // Two controls may share a border (a spin beside its edit).
            if (RectWidth(both) <= kSharedBorder || RectHeight(both) <= kSharedBorder) continue;
            // A frame may hold another window, which draws over its lines
            // when it lies on them.
            const bool iHolds = IsFrame(children[i]) && Contains(a, b);
            if (iHolds || (IsFrame(children[j]) && Contains(b, a))) {
                const HWND frame = iHolds ? children[i] : children[j],
                           held = iHolds ? children[j] : children[i];
                if (!Contains(InsideOfLines(window, frame), iHolds ? b : a))
                    faults.push_back(NameOf(held) + " at " + Describe(iHolds ? b : a) +
                                     " lies on the lines of " + NameOf(frame) + " at " +
                                     Describe(iHolds ? a : b));
                continue;
            }
            faults.push_back(NameOf(children[i]) + " at " + Describe(a) + " and " + NameOf(children[j]) +
                             " at " + Describe(b) + " cover each other");
        }
}

} // namespace

RECT InkOfDrawing(SIZE size, const std::function<void(HDC)>& draw, const std::function<void(HDC)>& blank)
{
    return InkBetween(Drawn(size, draw), Drawn(size, blank));
}

RECT ControlTextInk(HWND control)
{
    HWND top = GetAncestor(control, GA_ROOT);
    HWND parent = GetParent(control);
    RECT ink = top && parent ? InkInPicture(control) : RECT{};
    if (IsRectEmpty(&ink)) return RECT{};
    // From the top-level window's corner to the parent's client area.
    RECT window{};
    GetWindowRect(top, &window);
    OffsetRect(&ink, window.left, window.top);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&ink), 2);
    return ink;
}

namespace {

// The size of a control's text drawn whole: by a copy of the control with
// room to spare.
SIZE WholeTextSize(HWND control)
{
    CopyHost host(control);
    const RECT ink = host.Copy() ? InkInPicture(host.Copy()) : RECT{};
    return SIZE{RectWidth(ink), RectHeight(ink)};
}

} // namespace

std::vector<std::string> ClearanceFaults(HWND parent, const DrawnText& text)
{
    std::vector<std::string> faults;
    const std::string name = text.what + " at " + Describe(text.ink);
    if (IsRectEmpty(&text.ink)) {
        faults.push_back(text.what + " draws nothing");
        return faults;
    }
    if (!Contains(text.field, text.ink))
        faults.push_back(name + " crosses the border of its field " + Describe(text.field));
    const RECT drawer = text.window ? PlaceIn(parent, text.window) : text.field;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == text.window || !IsWindowVisible(child)) continue;
        const RECT place = PlaceIn(parent, child);
        RECT both{};
        if (!IntersectRect(&both, &place, &text.ink)) continue;
        if (IsFrame(child) && Contains(place, drawer)) {
            if (!Contains(InsideOfFrame(parent, child), text.ink))
                faults.push_back(name + " crosses the lines of the frame at " + Describe(place));
            continue;
        }
        faults.push_back(name + " lies under the window at " + Describe(place));
    }
    return faults;
}

std::vector<std::string> LayoutFaults(HWND window)
{
    std::vector<std::string> faults;
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child)) children.push_back(child);
    for (HWND child : children) {
        if (GetWindow(child, GW_CHILD) && IsClass(child, WC_DIALOG)) {
            for (std::string& fault : LayoutFaults(child))
                faults.push_back(std::move(fault));
            continue;
        }
        if (!ShowsOwnText(child) || GetWindowTextLength(child) == 0) continue;
        const DrawnText text{NameOf(child), ControlTextInk(child), PlaceIn(window, child), child};
        // An owner may draw something else than the window's text.
        if (IsRectEmpty(&text.ink) && IsOwnerDrawn(child)) continue;
        const SIZE whole = WholeTextSize(child);
        if (whole.cx == 0 && !IsOwnerDrawn(child))
            faults.push_back(text.what + ": a copy of it with room to spare draws no text");
        if (whole.cx > RectWidth(text.ink) || whole.cy > RectHeight(text.ink))
            faults.push_back(text.what + " is cut: it shows " + std::to_string(RectWidth(text.ink)) + " x " +
                             std::to_string(RectHeight(text.ink)) + " pixels of its " +
                             std::to_string(whole.cx) + " x " + std::to_string(whole.cy));
        for (std::string& fault : ClearanceFaults(window, text))
            faults.push_back(std::move(fault));
    }
    CoveringFaults(window, children, faults);
    return faults;
}

} // namespace win_testing
