// Tooltips: a list of tools (a window, or a rectangle of one) and one small
// topmost popup that shows a tool's text once the mouse has rested on it
// for the initial delay of the message clock. The tooltip learns of the
// mouse from TTM_RELAYEVENT, or by watching the tool's window itself
// (TTF_SUBCLASS). The tip hides when the mouse leaves the tool (checked on
// a timer, as nothing tells a window that the mouse left it), on a click or
// a key, and after the automatic-pop delay; after a click, a key or that
// delay it stays away until the mouse has left the tool. A tool whose text
// is LPSTR_TEXTCALLBACK is asked for it each time with TTN_GETDISPINFO.
#include "platform/resources/resources.h"
#include "platform/win/controls/common_control_procs.h"
#include "platform/win/controls/control_common.h"
#include "platform/win/core/text_util.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace win_controls {
namespace {

// Each timer id is used on the tooltip window itself. kShowTimer waits out the initial or reshow
// delay, kPopTimer waits out the automatic-pop delay, and kLeaveTimer repeats every kLeaveCheck
// milliseconds to ask whether the cursor is still on the current tool.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
constexpr UINT_PTR kLeaveTimer = 3;
constexpr UINT kLeaveCheck = 100;
constexpr int kMarginX = 4;
constexpr int kMarginY = 2;
// Without TTF_CENTERTIP, the tip's top edge sits this many pixels below the cursor's hot spot,
// before being clamped to the screen.
constexpr int kBelowCursor = 20;
constexpr std::size_t kTextCapacity = 80; // of NMTTDISPINFO::szText and of TTM_GETTEXT without a size

// One registered tool, known by its (hwnd, id) pair as FindTool matches it. With TTF_IDISHWND the
// id holds the tool window's handle and the rect plays no part in hit testing.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE hinst = nullptr;
    // Set when the text was LPSTR_TEXTCALLBACK; text then stays empty and AskText fetches the real
    // text each time the tip shows.
    bool callback = false;
    // Already resolved at add time, so a string resource id has been loaded through hinst by then.
    std::string text;
    LPARAM lParam = 0;
};

struct TooltipState {
    HFONT font = nullptr;
    std::vector<Tool> tools;
    bool active = true;
    UINT initial = 0; // 0: the double-click time
    UINT autopop = 0; // 0: ten times the initial delay
    UINT reshow = 0;  // 0: a fifth of the initial delay
    // Zero or negative means one line of any width; a positive value wraps words at that many
    // pixels.
    int maxWidth = -1;
    // current and suppressed are indices into tools, and DeleteTool moves them down when an
    // earlier tool is erased; -1 matches no tool.
    int current = -1;    // the tool under the mouse
    int suppressed = -1; // no tip for this tool until the mouse leaves it
    // Lets Hide skip ShowWindow when the popup is already hidden, and lets TTM_UPDATETIPTEXT
    // redraw only a visible tip.
    bool shown = false;
};

// Windows watched for the tooltips of TTF_SUBCLASS tools; one map per
// thread, as a window and its tooltips live on one thread.
struct Watched {
    WNDPROC previous = nullptr;
    std::vector<HWND> tooltips;
};
// Maps a watched window to the procedure it had before WatchProc and to the tooltips that relay
// its input; an entry goes on WM_NCDESTROY or in Unwatch.
thread_local std::unordered_map<HWND, Watched> t_watched;

// A stored zero means "derive". With a double-click time of 500 ms, the derived delays are 500
// initial, 5000 autopop and 100 reshow.
UINT InitialDelay(const TooltipState& s)
{
    return s.initial ? s.initial : GetDoubleClickTime();
}
UINT AutopopDelay(const TooltipState& s)
{
    return s.autopop ? s.autopop : InitialDelay(s) * 10;
}
UINT ReshowDelay(const TooltipState& s)
{
    // The floor of 1 covers tiny initial delays: an initial of 4 gives 4/5 = 0, raised to 1.
    return s.reshow ? s.reshow : std::max(1u, InitialDelay(s) / 5);
}

bool IsStringId(const char* text)
{
    // Values below 0x10000 are taken as string resource ids in the MAKEINTRESOURCE manner, not as
    // pointers.
    return reinterpret_cast<std::uintptr_t>(text) < 0x10000;
}

// The text a TOOLINFO or a TTN_GETDISPINFO answer stands for.
std::string TextFrom(HINSTANCE hinst, const char* text)
{
    // Null and the callback marker both give empty text; the caller records the callback case
    // separately.
    if (!text || text == LPSTR_TEXTCALLBACK) return {};
    if (IsStringId(text)) {
        if (!hinst) return {};
        // LoadString truncates longer strings to this buffer, and a zero or negative length yields
        // empty text.
        char buffer[1024];
        int length = LoadString(hinst, static_cast<UINT>(reinterpret_cast<std::uintptr_t>(text)), buffer,
                                static_cast<int>(sizeof buffer));
        return std::string(buffer, static_cast<std::size_t>(std::max(length, 0)));
    }
    return text;
}

HWND ToolWindow(const Tool& t)
{
    return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
}

// Returns the first tool whose hwnd and uId both match, or -1; AddTool replaces a match instead of
// appending, so at most one exists.
int FindTool(const TooltipState& s, const TOOLINFO* info)
{
    if (!info) return -1;
    for (std::size_t i = 0; i < s.tools.size(); ++i)
        if (s.tools[i].hwnd == info->hwnd && s.tools[i].id == info->uId) return static_cast<int>(i);
    return -1;
}

// A window tool's place in the client coordinates of `in`.
RECT WindowToolRect(const Tool& t, HWND in)
{
    RECT r{};
    GetWindowRect(reinterpret_cast<HWND>(t.id), &r);
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    MapWindowPoints(nullptr, in, corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// The tool at a point of a window's client area. A window tool is found by
// its own messages, or by those of the window holding it (hwnd) over its
// place there, as a disabled control's mouse goes to its parent.
int ToolAt(const TooltipState& s, HWND hwnd, POINT p)
{
    for (std::size_t i = 0; i < s.tools.size(); ++i) {
        const Tool& t = s.tools[i];
        if (t.flags & TTF_IDISHWND) {
            if (reinterpret_cast<HWND>(t.id) == hwnd) return static_cast<int>(i);
            RECT place = WindowToolRect(t, hwnd);
            if (t.hwnd == hwnd && IsWindowVisible(reinterpret_cast<HWND>(t.id)) && PtInRect(&place, p))
                return static_cast<int>(i);
        } else if (t.hwnd == hwnd && PtInRect(&t.rect, p)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Reads the live cursor, not a message point, so the leave timer can poll it. A cursor over the
// tip itself counts as on the tool.
bool CursorOnTool(HWND tooltip, const Tool& t)
{
    POINT p{};
    GetCursorPos(&p);
    HWND under = WindowFromPoint(p);
    if (under == tooltip) return true;
    HWND window = ToolWindow(t);
    if (!window || !under) return false;
    if (t.flags & TTF_IDISHWND) {
        RECT place{};
        GetWindowRect(window, &place);
        bool inside = PtInRect(&place, p) != 0;
        // A window tool holds the cursor over its window, any descendant of it, or its holder
        // window within the tool's screen rectangle (the disabled-control case).
        return under == window || IsChild(window, under) || (under == t.hwnd && inside);
    }
    // A rectangle tool needs the cursor directly over its window, and then inside rect in that
    // window's client coordinates.
    if (under != window) return false;
    ScreenToClient(window, &p);
    return PtInRect(&t.rect, p) != 0;
}

// Without TTS_ALWAYSTIP tips show only while the tool's window is active.
bool MayShow(HWND tooltip, const TooltipState& s, const Tool& t)
{
    if (!s.active) return false;
    if (StyleOf(tooltip) & TTS_ALWAYSTIP) return true;
    HWND window = ToolWindow(t);
    // The tool window's top-level ancestor must be the active window.
    return window && GetAncestor(window, GA_ROOT) == GetActiveWindow();
}

// Sends TTN_GETDISPINFO synchronously to the tool's window. The handler may write into szText,
// point lpszText at its own string, or give a string id together with hinst.
std::string AskText(HWND tooltip, const Tool& t)
{
    NMTTDISPINFO info{};
    info.hdr.hwndFrom = tooltip;
    info.hdr.idFrom = t.id;
    info.hdr.code = TTN_GETDISPINFO;
    info.lpszText = info.szText;
    info.uFlags = t.flags;
    info.lParam = t.lParam;
    SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&info));
    // An untouched or null pointer means the answer is in szText; strnlen bounds the read at the
    // buffer's size in case no terminator was written.
    if (info.lpszText == info.szText || !info.lpszText)
        return std::string(info.szText, strnlen(info.szText, sizeof info.szText));
    return TextFrom(info.hinst, info.lpszText);
}

// TTS_NOPREFIX draws '&' literally; otherwise DT_HIDEPREFIX drops it and hides the underline. A
// positive maxWidth turns on word wrapping.
UINT TextFormat(HWND tooltip, const TooltipState& s)
{
    UINT format = (StyleOf(tooltip) & TTS_NOPREFIX) ? DT_NOPREFIX : DT_HIDEPREFIX;
    return format | (s.maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
}

SIZE Measure(HWND tooltip, const TooltipState& s, const std::string& text)
{
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, s.font ? s.font : DefaultControlFont());
    // 0x7FFF stands for unbounded width when no maximum is set.
    RECT r{0, 0, s.maxWidth > 0 ? s.maxWidth : 0x7FFF, 0};
    DrawText(hdc, text.c_str(), -1, &r, TextFormat(tooltip, s) | DT_CALCRECT);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    // Adds both margins plus 2 for the one-pixel frame Paint draws on each side: text measured at
    // 60x13 gives a 70x19 window.
    return SIZE{r.right - r.left + 2 * kMarginX + 2, r.bottom - r.top + 2 * kMarginY + 2};
}

// Both timers are killed even when nothing is shown, so a pending show is cancelled. The leave
// timer keeps running.
void Hide(HWND tooltip, TooltipState& s)
{
    KillTimer(tooltip, kShowTimer);
    KillTimer(tooltip, kPopTimer);
    if (!s.shown) return;
    s.shown = false;
    ShowWindow(tooltip, SW_HIDE);
}

// The mouse is on no tool any more: everything starts over.
void Leave(HWND tooltip, TooltipState& s)
{
    Hide(tooltip, s);
    KillTimer(tooltip, kLeaveTimer);
    s.current = -1;
    s.suppressed = -1;
}

void Show(HWND tooltip, TooltipState& s)
{
    // The index is read before AskText runs its notification.
    Tool t = s.tools[static_cast<std::size_t>(s.current)]; // a copy: the answer may change the tools
    std::string text = t.callback ? AskText(tooltip, t) : t.text;
    // Empty text shows nothing and starts no pop timer.
    if (s.current < 0 || text.empty()) return;
    SetWindowText(tooltip, text.c_str());
    SIZE size = Measure(tooltip, s, text);
    POINT at{};
    GetCursorPos(&at);
    at.y += kBelowCursor;
    // TTF_CENTERTIP centres the tip under the tool, 2 pixels below its bottom. A window tool uses
    // its window rectangle; a rectangle tool's client rect is moved to screen coordinates.
    if (t.flags & TTF_CENTERTIP) {
        RECT r{};
        GetWindowRect(ToolWindow(t), &r);
        if (!(t.flags & TTF_IDISHWND)) {
            POINT corner{t.rect.left, t.rect.top};
            ClientToScreen(t.hwnd, &corner);
            r = RECT{corner.x, corner.y, corner.x + t.rect.right - t.rect.left,
                     corner.y + t.rect.bottom - t.rect.top};
        }
        // For a tool spanning x 100 to 200 and a tip 60 wide, the left edge is (300 - 60) / 2 =
        // 120.
        at = POINT{(r.left + r.right - size.cx) / 2, r.bottom + 2};
    }
    // The tip is kept on the primary screen's area. max(0, …) keeps the range valid when the tip
    // is larger than the screen, pinning it at 0.
    at.x = std::clamp<int>(at.x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - size.cx));
    at.y = std::clamp<int>(at.y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - size.cy));
    SetWindowPos(tooltip, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(tooltip, nullptr, TRUE);
    s.shown = true;
    // The automatic-pop countdown starts afresh with each show.
    SetTimer(tooltip, kPopTimer, AutopopDelay(s), nullptr);
}

// Moving within the same tool does nothing, so the show delay counts from entering the tool. A
// tool suppressed by a click, key or pop is ignored until the mouse leaves it.
void MouseMoved(HWND tooltip, TooltipState& s, int hit)
{
    if (hit < 0) {
        Leave(tooltip, s);
        return;
    }
    if (hit == s.suppressed) return;
    if (hit != s.current) {
        bool wasShown = s.shown;
        Hide(tooltip, s);
        s.current = hit;
        s.suppressed = -1;
        if (MayShow(tooltip, s, s.tools[static_cast<std::size_t>(hit)]))
            SetTimer(tooltip, kShowTimer, wasShown ? ReshowDelay(s) : InitialDelay(s), nullptr);
        // The leave check starts even when MayShow refuses, so leaving still resets state.
        // SetTimer with an existing id replaces that timer.
        SetTimer(tooltip, kLeaveTimer, kLeaveCheck, nullptr);
    }
}

// Only WM_MOUSEMOVE is hit-tested. The listed clicks and keys hide the tip and suppress the
// current tool, and other messages are ignored.
void Relay(HWND tooltip, TooltipState& s, const MSG* m)
{
    if (!m) return;
    switch (m->message) {
    case WM_MOUSEMOVE:
        MouseMoved(tooltip, s, ToolAt(s, m->hwnd, POINT{GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)}));
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        Hide(tooltip, s);
        // With no current tool, suppressed becomes -1, which matches nothing.
        s.suppressed = s.current;
        return;
    default:
        return;
    }
}

// Installed as the procedure of each watched window. It relays mouse and key input to every
// tooltip registered for that window, then forwards to the saved procedure; a window with no entry
// falls back to DefWindowProc.
LRESULT WatchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto it = t_watched.find(hwnd);
    if (it == t_watched.end()) return DefWindowProc(hwnd, msg, wParam, lParam);
    WNDPROC previous = it->second.previous;
    bool input = (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
    if (input) {
        // A window procedure sees no MSG, so one is built from the message clock and the current
        // cursor position.
        MSG m{hwnd, msg, wParam, lParam, GetMessageClock(), POINT{}};
        GetCursorPos(&m.pt);
        // A tooltip handling the relay may call Watch or Unwatch, which edit this list.
        std::vector<HWND> tooltips = it->second.tooltips; // relaying may change the list
        for (HWND tooltip : tooltips)
            if (IsWindow(tooltip)) SendMessage(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    }
    // The previous procedure was saved above, so erasing the entry before forwarding WM_NCDESTROY
    // leaves it usable.
    if (msg == WM_NCDESTROY) t_watched.erase(hwnd);
    return CallWindowProc(previous, hwnd, msg, wParam, lParam);
}

// Subclasses a window only the first time; later tooltips are appended, each at most once.
void Watch(HWND tooltip, HWND window)
{
    if (!window || !IsWindow(window)) return;
    auto it = t_watched.find(window);
    if (it == t_watched.end()) {
        auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC));
        if (!previous) return;
        it = t_watched.emplace(window, Watched{previous, {}}).first;
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchProc));
    }
    auto& list = it->second.tooltips;
    if (std::find(list.begin(), list.end(), tooltip) == list.end()) list.push_back(tooltip);
}

// Stops watching for this tooltip; gives a window its own procedure back
// when no tooltip watches it and nobody subclassed it after us.
void Unwatch(HWND tooltip)
{
    for (auto it = t_watched.begin(); it != t_watched.end();) {
        auto& list = it->second.tooltips;
        list.erase(std::remove(list.begin(), list.end(), tooltip), list.end());
        // If another procedure replaced WatchProc after it was installed, restoring the old one
        // would drop that subclass. The entry stays with an empty list, and WatchProc then only
        // forwards.
        bool ours = reinterpret_cast<WNDPROC>(GetWindowLongPtr(it->first, GWLP_WNDPROC)) == WatchProc;
        if (list.empty() && ours) {
            SetWindowLongPtr(it->first, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
            it = t_watched.erase(it);
        } else {
            ++it;
        }
    }
}

void SetToolText(Tool& t, HINSTANCE hinst, const char* text)
{
    t.hinst = hinst;
    t.callback = text == LPSTR_TEXTCALLBACK;
    t.text = TextFrom(hinst, text);
}

// Needs cbSize of at least sizeof(TOOLINFO) and a window. An existing (hwnd, id) is overwritten in
// place, keeping its index, so current, suppressed and the TTM_ENUMTOOLS order stay valid.
LRESULT AddTool(HWND tooltip, TooltipState& s, const TOOLINFO* info)
{
    if (!info || info->cbSize < sizeof(TOOLINFO) || !info->hwnd) return FALSE;
    Tool t;
    t.flags = info->uFlags;
    t.hwnd = info->hwnd;
    t.id = info->uId;
    t.rect = info->rect;
    t.lParam = info->lParam;
    SetToolText(t, info->hinst, info->lpszText);
    int existing = FindTool(s, info);
    if (existing >= 0)
        s.tools[static_cast<std::size_t>(existing)] = t;
    else
        s.tools.push_back(t);
    // Watch ignores a tooltip already listed, so re-adding a tool does not subclass twice.
    if (t.flags & TTF_SUBCLASS) Watch(tooltip, ToolWindow(t));
    return TRUE;
}

// Deleting the current tool first calls Leave, so no timer acts on a missing tool. Indices above
// the erased one then drop by one: with current 3, deleting 1 makes current 2.
void DeleteTool(HWND tooltip, TooltipState& s, int index)
{
    if (index < 0) return;
    if (index == s.current) Leave(tooltip, s);
    s.tools.erase(s.tools.begin() + index);
    auto shift = [index](int& i) {
        if (i > index) --i;
    };
    shift(s.current);
    shift(s.suppressed);
}

// Callback tools give back LPSTR_TEXTCALLBACK; other text goes into the caller's lpszText with a
// buffer count of kTextCapacity.
void FillInfo(const Tool& t, TOOLINFO* info)
{
    info->uFlags = t.flags;
    info->hwnd = t.hwnd;
    info->uId = t.id;
    info->rect = t.rect;
    info->hinst = t.hinst;
    info->lParam = t.lParam;
    if (t.callback)
        info->lpszText = LPSTR_TEXTCALLBACK;
    else
        win_detail::CopyText(t.text, info->lpszText, win_detail::BufferCount(kTextCapacity));
}

// The low word of lParam is read as a signed 16-bit value, and a negative value becomes 0, the
// "derive" marker. TTDT_AUTOMATIC sets all three delays: 500 gives 5000 autopop and 100 reshow,
// while 0 returns all three to their defaults.
void SetDelay(TooltipState& s, WPARAM which, LPARAM value)
{
    auto ms = static_cast<SHORT>(LOWORD(static_cast<DWORD>(value)));
    UINT delay = ms < 0 ? 0 : static_cast<UINT>(ms);
    switch (which) {
    case TTDT_AUTOMATIC:
        s.initial = delay;
        s.autopop = delay * 10;
        s.reshow = delay / 5;
        break;
    case TTDT_INITIAL:
        s.initial = delay;
        break;
    case TTDT_AUTOPOP:
        s.autopop = delay;
        break;
    case TTDT_RESHOW:
        s.reshow = delay;
        break;
    default:
        break;
    }
}

// Fills the info background, draws a one-pixel frame, and draws the window text that Show set,
// inset by the frame and the margins that Measure allowed for.
void Paint(HWND tooltip, const TooltipState& s)
{
    PaintControl(tooltip, s.font, [&](HDC hdc) {
        RECT box;
        GetClientRect(tooltip, &box);
        FillSys(hdc, box, COLOR_INFOBK);
        FrameRect(hdc, &box, GetSysColorBrush(COLOR_WINDOWFRAME));
        RECT text{box.left + 1 + kMarginX, box.top + 1 + kMarginY, box.right - 1 - kMarginX,
                  box.bottom - 1 - kMarginY};
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(COLOR_INFOTEXT));
        std::string shown = TextOf(tooltip);
        DrawText(hdc, shown.c_str(), -1, &text, TextFormat(tooltip, s));
    });
}

// The show timer fires once and shows only if the cursor is still on the tool. The pop timer hides
// the tip and suppresses the tool. The leave timer keeps repeating until the cursor is off the
// tool.
LRESULT Timer(HWND tooltip, TooltipState& s, WPARAM id)
{
    if (id == kShowTimer) {
        KillTimer(tooltip, kShowTimer);
        if (s.current >= 0 && CursorOnTool(tooltip, s.tools[static_cast<std::size_t>(s.current)]))
            Show(tooltip, s);
    } else if (id == kPopTimer) {
        Hide(tooltip, s);
        s.suppressed = s.current;
    } else if (id == kLeaveTimer) {
        if (s.current < 0 || !CursorOnTool(tooltip, s.tools[static_cast<std::size_t>(s.current)]))
            Leave(tooltip, s);
    }
    return 0;
}

LRESULT Messages(HWND tooltip, TooltipState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Read as a TOOLINFO for every message, but used only by the tool messages below.
    auto* info = reinterpret_cast<TOOLINFO*>(lParam);
    switch (msg) {
    case TTM_ADDTOOL:
        return AddTool(tooltip, s, info);
    case TTM_DELTOOL:
        DeleteTool(tooltip, s, FindTool(s, info));
        return 0;
    case TTM_NEWTOOLRECT: {
        int i = FindTool(s, info);
        if (i >= 0) s.tools[static_cast<std::size_t>(i)].rect = info->rect;
        return 0;
    }
    case TTM_UPDATETIPTEXT: {
        int i = FindTool(s, info);
        if (i < 0) return 0;
        SetToolText(s.tools[static_cast<std::size_t>(i)], info->hinst, info->lpszText);
        if (s.shown && i == s.current) Show(tooltip, s);
        return 0;
    }
    case TTM_GETTOOLINFO: {
        int i = FindTool(s, info);
        if (i < 0) return FALSE;
        FillInfo(s.tools[static_cast<std::size_t>(i)], info);
        return TRUE;
    }
    case TTM_ENUMTOOLS:
        // wParam is a zero-based index in order of addition.
        if (!info || wParam >= s.tools.size()) return FALSE;
        FillInfo(s.tools[wParam], info);
        return TRUE;
    case TTM_GETTEXT: {
        int i = FindTool(s, info);
        if (i < 0) return 0;
        win_detail::CopyText(s.tools[static_cast<std::size_t>(i)].text, info->lpszText,
                             win_detail::BufferCount(wParam ? wParam : kTextCapacity));
        return 0;
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(s.tools.size());
    case TTM_ACTIVATE:
        s.active = wParam != 0;
        // Deactivating resets everything; after reactivation a tip appears only once the mouse
        // reaches a new tool.
        if (!s.active) Leave(tooltip, s);
        return 0;
    case TTM_SETDELAYTIME:
        SetDelay(s, wParam, lParam);
        return 0;
    case TTM_GETDELAYTIME:
        if (wParam == TTDT_INITIAL) return InitialDelay(s);
        if (wParam == TTDT_AUTOPOP) return AutopopDelay(s);
        if (wParam == TTDT_RESHOW) return ReshowDelay(s);
        return 0;
    case TTM_SETMAXTIPWIDTH: {
        int previous = s.maxWidth;
        s.maxWidth = static_cast<int>(lParam);
        // Returns the previous width, which starts at -1.
        return previous;
    }
    case TTM_GETMAXTIPWIDTH:
        return s.maxWidth;
    case TTM_RELAYEVENT:
        Relay(tooltip, s, reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_POP:
        // Hides the tip without suppressing the tool. Since the show timer is killed and moving
        // within a tool starts nothing, the tip stays away until the mouse reaches another tool.
        Hide(tooltip, s);
        return 0;
    default:
        return DefWindowProc(tooltip, msg, wParam, lParam);
    }
}

} // namespace

LRESULT TooltipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* s = TrackState<TooltipState>(hwnd, msg);
    // A null from TrackState sends the message straight to DefWindowProc.
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE:
        // A tooltip is always a topmost popup, whatever its creator asked.
        SetWindowLongPtr(hwnd, GWL_EXSTYLE,
                         GetWindowLongPtr(hwnd, GWL_EXSTYLE) | WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
        return 0;
    case WM_DESTROY:
        // Runs before Leave so that watched windows get their own procedures back while this
        // tooltip still exists.
        Unwatch(hwnd);
        Leave(hwnd, *s);
        return 0;
    case WM_PAINT:
        Paint(hwnd, *s);
        return 0;
    case WM_ERASEBKGND:
        // Returning 1 skips background erasing, since Paint fills the whole client area.
        return 1;
    case WM_NCHITTEST:
        return HTTRANSPARENT; // the mouse goes through the tip
    case WM_MOUSEACTIVATE:
        // A click on the tip never activates it, so focus stays in the application.
        return MA_NOACTIVATE;
    case WM_SETFONT:
        // The handle is only stored; nothing here deletes it.
        s->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_TIMER:
        return Timer(hwnd, *s, wParam);
    default:
        return Messages(hwnd, *s, msg, wParam, lParam);
    }
}

} // namespace win_controls
