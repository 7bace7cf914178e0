// Input: the injector that turns mouse and keyboard actions into queued
// messages, the keyboard and cursor state, and the translation of keys into
// characters.

#include "platform/win/input/input_injector.h"

#include "platform/os/errors.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window_layer_hooks.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/input/cursor.h"
#include "platform/win/input/focus.h"
#include "platform/win/shell/shell_execute.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/ui_internal.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

using namespace win_detail;
using win_input::Button;

namespace {

std::atomic<UINT> g_doubleClickMs{500};
// The keyboard as the messages taken so far left it (GetKeyState); the
// desktop's keys are the state as injected (GetAsyncKeyState).
std::mutex g_syncMutex;
std::array<BYTE, 256> g_syncKeys{};
POINT g_syncCursor{};
// Alt went down and nothing else has been pressed since (its release enters
// the menu bar).
bool g_altAlone = false;

// The first of the client messages of a button (down; up is +1, double click +2).
UINT ClientDownMessage(Button b)
{
    switch (b) {
    case Button::Left:
        return WM_LBUTTONDOWN;
    case Button::Right:
        return WM_RBUTTONDOWN;
    case Button::Middle:
        break;
    }
    return WM_MBUTTONDOWN;
}

constexpr UINT kClientToNonClient = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

WPARAM MouseKeyStateLocked(const std::array<BYTE, 256>& keys)
{
    WPARAM s = 0;
    if (keys[VK_LBUTTON] & 0x80) s |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80) s |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80) s |= MK_MBUTTON;
    if (keys[VK_SHIFT] & 0x80) s |= MK_SHIFT;
    if (keys[VK_CONTROL] & 0x80) s |= MK_CONTROL;
    return s;
}

LPARAM PackPoint(POINT p)
{
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// Queues an input message with the cursor position it happened at.
void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, POINT pt)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLocked(hwnd);
    if (!w) return;
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.pt = pt;
    w->queue->Post(m);
}

// A window takes input only while its top-level window is enabled.
bool TopLevelEnabledLocked(WindowSystem& sys, const std::shared_ptr<Window>& w)
{
    auto top = TopLevelOfLocked(sys, w);
    return top && !(top->style & WS_DISABLED);
}

enum class MouseAction { Move, Down, Up };

// A press on a window that a modal dialog keeps out of reach (the dialog's
// owner, or a window the owner owns) brings the dialog forward with a beep:
// the person is to answer it first. A window disabled for reasons of its
// own takes the press silently.
void BringModalDialogForward(HWND pressed)
{
    HWND root = pressed;
    for (HWND owner = GetWindow(root, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER))
        root = owner;
    if (IsWindowEnabled(root)) return;
    HWND dialog = EnabledPopupOf(root);
    if (!dialog) return;
    ActivateWindow(dialog, WA_CLICKACTIVE);
    MessageBeep(MB_OK);
}

// A button pressed over a child: WM_PARENTNOTIFY to its parent and on up
// (the cursor in each receiver's client coordinates), as far as no window on
// the way has WS_EX_NOPARENTNOTIFY.
void NotifyAncestorsOfPress(HWND child, UINT down, POINT screen)
{
    std::vector<std::pair<HWND, POINT>> ancestors;
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        for (auto w = sys.FindLocked(child);
             w && w->parent && (w->style & WS_CHILD) && !(w->exStyle & WS_EX_NOPARENTNOTIFY);
             w = sys.FindLocked(w->parent)) {
            auto parent = sys.FindLocked(w->parent);
            if (!parent) break;
            RECT c = ClientRectScreenLocked(sys, *parent);
            ancestors.emplace_back(parent->hwnd, POINT{screen.x - c.left, screen.y - c.top});
        }
    }
    for (const auto& [parent, at] : ancestors)
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(down), 0), PackPoint(at));
}

void DeliverMouse(MouseAction action, Button button)
{
    if (action == MouseAction::Down) NoteInputOfAPerson();
    auto& sys = WindowSystem::Get();
    POINT pt;
    HWND target = nullptr;
    bool captured = false;
    bool dblClkClass = false;
    HWND outOfReach = nullptr; // pressed, but kept out of reach by a modal dialog
    {
        std::lock_guard lock(sys.mutex());
        auto& d = sys.desktop();
        int vk = win_input::VirtualKeyOf(button);
        if (action == MouseAction::Down) d.keys[vk] = static_cast<BYTE>(0x80 | ((d.keys[vk] & 1) ^ 1));
        if (action == MouseAction::Up) d.keys[vk] &= 0x7F;
        pt = d.cursor;
        std::shared_ptr<Window> w;
        if (d.capture) {
            w = sys.FindLocked(d.capture);
            captured = w != nullptr;
        }
        if (!w) w = WindowFromPointLocked(sys, pt);
        if (!w) {
            // Over the bare desktop: the active thread hears of it as a
            // thread message (screen coordinates), so that a modal loop
            // (a drag, a window being moved) follows the cursor anywhere.
            if (auto active = sys.FindLocked(d.active)) {
                MSG m{};
                m.message = action == MouseAction::Move
                                ? WM_MOUSEMOVE
                                : ClientDownMessage(button) + (action == MouseAction::Up ? 1 : 0);
                m.wParam = MouseKeyStateLocked(d.keys);
                m.lParam = PackPoint(pt);
                m.pt = pt;
                active->queue->Post(m);
            }
            return;
        }
        if (!captured && !TopLevelEnabledLocked(sys, w)) {
            if (action != MouseAction::Down) return;
            outOfReach = TopLevelOfLocked(sys, w)->hwnd;
        } else {
            target = w->hwnd;
            dblClkClass = (w->cls->style & CS_DBLCLKS) != 0;
        }
    }
    if (outOfReach) {
        BringModalDialogForward(outOfReach);
        return;
    }
    LRESULT hit = captured ? HTCLIENT : SendMessage(target, WM_NCHITTEST, 0, PackPoint(pt));
    // A child that lets the point through (a group box) leaves it to the
    // sibling below it there, else to its parent.
    while (hit == HTTRANSPARENT && GetParent(target)) {
        HWND below = GetWindow(target, GW_HWNDNEXT);
        for (; below; below = GetWindow(below, GW_HWNDNEXT)) {
            RECT r;
            if (IsWindowVisible(below) && IsWindowEnabled(below) && GetWindowRect(below, &r) &&
                PtInRect(&r, pt))
                break;
        }
        target = below ? below : GetParent(target);
        hit = SendMessage(target, WM_NCHITTEST, 0, PackPoint(pt));
    }
    if (hit == HTNOWHERE || hit == HTERROR || hit == HTTRANSPARENT) return;
    const UINT down = ClientDownMessage(button);
    UINT message = action == MouseAction::Move ? WM_MOUSEMOVE : action == MouseAction::Down ? down : down + 1;
    // The window under the cursor chooses its shape, unless a capture holds the mouse.
    if (!captured && action != MouseAction::Up)
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                    MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
    // While a window holds the capture (a menu, a drag) the mouse is its:
    // a press activates nothing, least of all the holder when it is a
    // message-only window.
    if (action == MouseAction::Down && !captured) {
        HWND top = GetAncestor(target, GA_ROOT);
        if (top && top != GetActiveWindow()) {
            LRESULT answer = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                         MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(down)));
            if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT) ActivateWindow(top, WA_CLICKACTIVE);
            if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return;
        }
        if (hit == HTCLIENT) NotifyAncestorsOfPress(target, down, pt);
        std::lock_guard lock(sys.mutex());
        auto& last = sys.desktop().lastClick;
        const std::uint64_t now = GetMessageClock();
        // A caption takes double clicks whatever its class (restore, maximize).
        const bool isDouble = (dblClkClass || hit == HTCAPTION) && last.hwnd == target &&
                              last.button == static_cast<int>(button) &&
                              now - last.timeMs <= g_doubleClickMs.load() &&
                              std::abs(pt.x - last.pt.x) * 2 <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                              std::abs(pt.y - last.pt.y) * 2 <= GetSystemMetrics(SM_CYDOUBLECLK);
        if (isDouble) {
            message = down + 2;
            last = Desktop::Click{};
        } else {
            last = Desktop::Click{target, static_cast<int>(button), now, pt};
        }
    }
    if (hit == HTCLIENT) {
        POINT client = pt;
        ScreenToClient(target, &client);
        WPARAM keys;
        {
            std::lock_guard lock(sys.mutex());
            keys = MouseKeyStateLocked(sys.desktop().keys);
        }
        PostInput(target, message, keys, PackPoint(client), pt);
    } else {
        PostInput(target, message - kClientToNonClient, static_cast<WPARAM>(hit), PackPoint(pt), pt);
    }
}

// A key-down whose character the display's layout made carries it above the
// 32 bits of a key message's lParam, where TranslateMessage finds it; 0 for
// none told.
constexpr int kTypedShift = 32;

char32_t TypedOf(LPARAM lParam)
{
    return static_cast<char32_t>(static_cast<std::uint64_t>(lParam) >> kTypedShift);
}

void DeliverKey(int vk, bool down, char32_t typed = 0)
{
    if (vk <= 0 || vk > 0xFE) return;
    if (down) NoteInputOfAPerson();
    auto& sys = WindowSystem::Get();
    HWND target;
    UINT message;
    LPARAM lParam;
    POINT pt;
    {
        std::lock_guard lock(sys.mutex());
        auto& d = sys.desktop();
        const bool wasDown = (d.keys[vk] & 0x80) != 0;
        if (down)
            d.keys[vk] = static_cast<BYTE>(0x80 | (wasDown ? (d.keys[vk] & 1) : ((d.keys[vk] & 1) ^ 1)));
        else
            d.keys[vk] &= 0x7F;
        const bool alt = (d.keys[VK_MENU] & 0x80) && !(d.keys[VK_CONTROL] & 0x80);
        // With no window active, the keys go to the window holding the
        // capture: a menu opened from the tray takes them as any menu does.
        target = d.focus ? d.focus : d.active ? d.active : d.capture;
        if (!target) return;
        auto w = sys.FindLocked(target);
        if (!w || !TopLevelEnabledLocked(sys, w)) return;
        const bool sys_ = alt || !d.focus || vk == VK_MENU || vk == VK_F10;
        message = down ? (sys_ ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys_ ? WM_SYSKEYUP : WM_KEYUP);
        DWORD bits = 1;
        if (alt) bits |= 1u << 29;
        if (!down || wasDown) bits |= 1u << 30;
        if (!down) bits |= 1u << 31;
        lParam = static_cast<LPARAM>(bits) | (static_cast<LPARAM>(typed) << kTypedShift);
        pt = d.cursor;
    }
    PostInput(target, message, static_cast<WPARAM>(vk), lParam, pt);
    // F1 (without Alt) asks for help whatever the focus window does with the key.
    if (down && vk == VK_F1 && message == WM_KEYDOWN) PostInput(target, WM_KEYF1, 0, 0, pt);
}

// The character a key makes on a US keyboard with the given state; 0 for none.
char32_t CharacterOf(int vk, const std::array<BYTE, 256>& keys)
{
    const bool shift = (keys[VK_SHIFT] & 0x80) != 0;
    const bool control = (keys[VK_CONTROL] & 0x80) != 0;
    const bool caps = (keys[VK_CAPITAL] & 1) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (control) return static_cast<char32_t>(vk - 'A' + 1);
        return static_cast<char32_t>((shift != caps) ? vk : vk - 'A' + 'a');
    }
    if (control) return 0;
    if (vk >= '0' && vk <= '9') return shift ? static_cast<char32_t>(")!@#$%^&*("[vk - '0']) : vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return static_cast<char32_t>('0' + vk - VK_NUMPAD0);
    struct Pair {
        int vk;
        char plain, shifted;
    };
    static constexpr Pair kKeys[] = {
        {VK_SPACE, ' ', ' '},     {VK_RETURN, '\r', '\r'},  {VK_BACK, '\b', '\b'},
        {VK_TAB, '\t', '\t'},     {VK_ESCAPE, 27, 27},      {VK_ADD, '+', '+'},
        {VK_SUBTRACT, '-', '-'},  {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},
        {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'},
        {VK_OEM_2, '/', '?'},     {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
        {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
    };
    for (const auto& k : kKeys)
        if (k.vk == vk) return static_cast<char32_t>(shift ? k.shifted : k.plain);
    return 0;
}

// A key moved elsewhere (MatchKey), as the program takes it in: the key is
// held or let go, its toggle left as it was, and no Alt is alone any more.
void TakeInMatchedKey(int vk, bool down)
{
    std::lock_guard lock(g_syncMutex);
    BYTE& k = g_syncKeys[static_cast<std::size_t>(vk)];
    k = static_cast<BYTE>(down ? (k | 0x80) : (k & 0x7F));
    g_altAlone = false;
}

} // namespace

namespace win_detail {

bool AltWasPressedAlone()
{
    std::lock_guard lock(g_syncMutex);
    return g_altAlone;
}

POINT CursorOfTakenInput()
{
    std::lock_guard lock(g_syncMutex);
    return g_syncCursor;
}

void NoteRetrievedInput(const MSG& msg)
{
    if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
        (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMOUSEMOVE + 9)) {
        std::lock_guard lock(g_syncMutex);
        g_syncCursor = msg.pt;
        // The pointer dragged (moved with a button held) while Alt is down:
        // Alt's release is no tap of its own.
        const bool moved = msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE;
        if (moved && ((g_syncKeys[VK_LBUTTON] | g_syncKeys[VK_RBUTTON] | g_syncKeys[VK_MBUTTON]) & 0x80))
            g_altAlone = false;
    }
    int vk = -1;
    bool down = false;
    switch (msg.message) {
    case kKeyMatched:
        TakeInMatchedKey(static_cast<int>(msg.wParam & 0xFF), msg.lParam != 0);
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        vk = static_cast<int>(msg.wParam & 0xFF);
        down = true;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        vk = static_cast<int>(msg.wParam & 0xFF);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        vk = VK_LBUTTON, down = true;
        break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        vk = VK_LBUTTON;
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
        vk = VK_RBUTTON, down = true;
        break;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
        vk = VK_RBUTTON;
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        vk = VK_MBUTTON, down = true;
        break;
    case WM_MBUTTONUP:
        vk = VK_MBUTTON;
        break;
    default:
        return;
    }
    std::lock_guard lock(g_syncMutex);
    BYTE& k = g_syncKeys[static_cast<std::size_t>(vk)];
    if (down && vk == VK_MENU)
        g_altAlone = g_altAlone || !(k & 0x80);
    else if (down)
        g_altAlone = false;
    if (down)
        k = static_cast<BYTE>(0x80 | ((k & 0x80) ? (k & 1) : ((k & 1) ^ 1)));
    else
        k &= 0x7F;
}

} // namespace win_detail

namespace win_testing {

void ResetInput()
{
    win_detail::ResetCursor();
    NoteInputOfAPerson(); // in the foreground again
    g_doubleClickMs = 500;
    std::lock_guard lock(g_syncMutex);
    g_syncKeys = {};
    g_syncCursor = POINT{};
    g_altAlone = false;
}

} // namespace win_testing

namespace win_input {

int VirtualKeyOf(Button button)
{
    switch (button) {
    case Button::Left:
        return VK_LBUTTON;
    case Button::Right:
        return VK_RBUTTON;
    case Button::Middle:
        break;
    }
    return VK_MBUTTON;
}

void MoveMouse(POINT screen)
{
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        sys.desktop().cursor = screen;
    }
    DeliverMouse(MouseAction::Move, Button::Left);
}

void PressButton(Button button)
{
    DeliverMouse(MouseAction::Down, button);
}

void ReleaseButton(Button button)
{
    DeliverMouse(MouseAction::Up, button);
}

void TurnWheel(int delta)
{
    auto& sys = WindowSystem::Get();
    HWND target;
    WPARAM wParam;
    POINT pt;
    {
        std::lock_guard lock(sys.mutex());
        auto& d = sys.desktop();
        target = d.focus ? d.focus : d.active;
        if (!target) return;
        auto w = sys.FindLocked(target);
        if (!w || !TopLevelEnabledLocked(sys, w)) return;
        wParam = MAKEWPARAM(static_cast<WORD>(MouseKeyStateLocked(d.keys)), static_cast<WORD>(delta));
        pt = d.cursor;
    }
    PostInput(target, WM_MOUSEWHEEL, wParam, PackPoint(pt), pt);
}

void PressKey(int virtualKey)
{
    DeliverKey(virtualKey, true);
}

void PressKey(int virtualKey, char32_t typed)
{
    DeliverKey(virtualKey, true, typed <= 0x10FFFF ? typed : 0);
}

void ReleaseKey(int virtualKey)
{
    DeliverKey(virtualKey, false);
}

void TypeCharacter(char32_t character)
{
    auto& sys = WindowSystem::Get();
    HWND target;
    POINT pt;
    {
        std::lock_guard lock(sys.mutex());
        target = sys.desktop().focus;
        pt = sys.desktop().cursor;
    }
    if (target) PostInput(target, WM_CHAR, static_cast<WPARAM>(character), 1, pt);
}

void MatchKey(int virtualKey, bool down)
{
    if (virtualKey <= 0 || virtualKey > 0xFE) return;
    auto& sys = WindowSystem::Get();
    HWND target;
    POINT pt;
    {
        std::lock_guard lock(sys.mutex());
        auto& d = sys.desktop();
        BYTE& k = d.keys[static_cast<std::size_t>(virtualKey)];
        if (((k & 0x80) != 0) == down) return;
        k = static_cast<BYTE>(down ? (k | 0x80) : (k & 0x7F));
        target = d.focus ? d.focus : d.active;
        pt = d.cursor;
    }
    // Where the key messages go, so that it is taken in after those queued
    // before it; with no window to take keys, none are queued.
    if (target && IsWindow(target))
        PostInput(target, kKeyMatched, static_cast<WPARAM>(virtualKey), down ? 1 : 0, pt);
    else
        TakeInMatchedKey(virtualKey, down);
}

void LoseForeground()
{
    ActivateWindow(nullptr, WA_INACTIVE);
}

void GainForeground(HWND topLevel)
{
    HWND top = GetAncestor(topLevel, GA_ROOT);
    // A window disabled by a modal dialog it owns hands the foreground to that dialog.
    if (top && !IsWindowEnabled(top)) top = EnabledPopupOf(top);
    if (top && GetActiveWindow() != top) ActivateWindow(top, WA_ACTIVE);
}

void Click(POINT screen, Button button)
{
    MoveMouse(screen);
    PressButton(button);
    ReleaseButton(button);
}

void PressAndReleaseKey(int virtualKey)
{
    PressKey(virtualKey);
    ReleaseKey(virtualKey);
}

} // namespace win_input

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    std::array<BYTE, 256> keys;
    {
        std::lock_guard lock(g_syncMutex);
        keys = g_syncKeys;
    }
    char32_t c = TypedOf(msg->lParam);
    if (c == 0) c = CharacterOf(static_cast<int>(msg->wParam & 0xFF), keys);
    if (c == 0) return FALSE;
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLocked(msg->hwnd);
    if (!w) return FALSE;
    MSG m = *msg;
    m.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    m.wParam = c;
    m.lParam = static_cast<LPARAM>(static_cast<DWORD>(msg->lParam));
    w->queue->PostNext(m);
    return TRUE;
}

SHORT GetKeyState(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey > 0xFF) return 0;
    std::lock_guard lock(g_syncMutex);
    BYTE k = g_syncKeys[static_cast<std::size_t>(virtualKey)];
    return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 1));
}

SHORT GetAsyncKeyState(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey > 0xFF) return 0;
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    BYTE k = sys.desktop().keys[static_cast<std::size_t>(virtualKey)];
    return static_cast<SHORT>((k & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* keys256)
{
    if (!keys256) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard lock(g_syncMutex);
    std::copy(g_syncKeys.begin(), g_syncKeys.end(), keys256);
    return TRUE;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    *point = sys.desktop().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    win_input::MoveMouse(POINT{x, y});
    return TRUE;
}

UINT GetDoubleClickTime()
{
    return g_doubleClickMs.load();
}

BOOL SetDoubleClickTime(UINT ms)
{
    g_doubleClickMs = ms == 0 ? 500 : ms;
    return TRUE;
}
