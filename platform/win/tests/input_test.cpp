/*
 * Drives the window system with injected mouse, keyboard and clock steps against one fixed scene,
 * and compares the logged messages with what a person's actions should produce. Scene builds and
 * names the windows, Step describes one action, Perform carries it out and pumps, and Describe
 * turns each logged message into a short string, dropping those it does not know. Each case resets
 * the window system, registers the log class, runs its setup, clears the log, runs its steps, then
 * compares the strings and the final focus. A second test checks the key state and the cursor
 * position.
 */
#include "platform/win/core/test_clock.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdio>
#include <map>
#include <string>

using namespace win_tests;
using win_input::Button;

namespace {

using Input = WinTest;

// The scene: a frame F at (100,100)-(500,400) with a sizing frame and caption
// (client origin (104,123)); in it child A (double clicks) at client
// (10,10)-(110,60), i.e. screen (114,133)-(214,183); child B (no double
// clicks) at screen (254,133)-(354,183); child C, which takes the capture
// while its left button is down, at screen (114,193)-(214,243). O is another
// top-level window at (600,100)-(800,250); it was shown last and is active.
struct Scene {
    WindowLog log;
    HWND f, a, b, c, o;
    std::map<HWND, std::string> names;

    Scene()
    {
        f = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
        a = CreateLoggedAt(&log, kLogDblClass, WS_CHILD | WS_VISIBLE, {10, 10, 110, 60}, f, 1);
        b = CreateLoggedAt(&log, kLogClass, WS_CHILD | WS_VISIBLE, {150, 10, 250, 60}, f, 2);
        c = CreateLoggedAt(&log, kLogClass, WS_CHILD | WS_VISIBLE, {10, 70, 110, 120}, f, 3);
        o = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {600, 100, 800, 250});
        // nullptr is named "-" so that no focus can be described and asked for by name.
        names = {{f, "F"}, {a, "A"}, {b, "B"}, {c, "C"}, {o, "O"}, {nullptr, "-"}};
        // C takes the capture on its left press and gives it up on release; the handler answers
        // nothing, so every message still gets default handling.
        log.handler = [this](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (hwnd == this->c && msg == WM_LBUTTONDOWN) SetCapture(hwnd);
            if (hwnd == this->c && msg == WM_LBUTTONUP) ReleaseCapture();
            return std::nullopt;
        };
    }
    HWND ByName(char name) const
    {
        // Matches on the first letter of a name only.
        for (const auto& [h, n] : names)
            if (n[0] == name) return h;
        return nullptr;
    }
};

// a and b mean what the kind needs: screen x and y for Move, a virtual key for the key kinds,
// milliseconds for Wait, a wheel delta for Wheel and a window's name letter for Focus and Disable.
struct Step {
    enum Kind {
        Move,
        Down,
        Up,
        RightDown,
        RightUp,
        KeyDown,
        KeyUp,
        Key,
        Wheel,
        Wait,
        Focus,
        Disable,
        LetElsewhere
    } kind;
    int a = 0, b = 0;
};
Step MoveTo(int x, int y)
{
    return {Step::Move, x, y};
}
Step Press()
{
    return {Step::Down};
}
Step Release()
{
    return {Step::Up};
}
Step KeyPress(int vk)
{
    return {Step::Key, vk};
}
Step Hold(int vk)
{
    return {Step::KeyDown, vk};
}
Step Let(int vk)
{
    return {Step::KeyUp, vk};
}
// The key let go where the program does not see it (a window manager's Alt+Tab).
Step LetElsewhere(int vk)
{
    return {Step::LetElsewhere, vk};
}
Step Wait(int ms)
{
    return {Step::Wait, ms};
}
Step FocusOn(char window)
{
    return {Step::Focus, window};
}
Step DisableWindow(char window)
{
    return {Step::Disable, window};
}

void Perform(Scene& s, TestClock& clock, const Step& step)
{
    switch (step.kind) {
    case Step::Move:
        win_input::MoveMouse(POINT{step.a, step.b});
        break;
    case Step::Down:
        win_input::PressButton(Button::Left);
        break;
    case Step::Up:
        win_input::ReleaseButton(Button::Left);
        break;
    case Step::RightDown:
        win_input::PressButton(Button::Right);
        break;
    case Step::RightUp:
        win_input::ReleaseButton(Button::Right);
        break;
    case Step::KeyDown:
        win_input::PressKey(step.a);
        break;
    case Step::KeyUp:
        win_input::ReleaseKey(step.a);
        break;
    case Step::Key:
        win_input::PressAndReleaseKey(step.a);
        break;
    case Step::LetElsewhere:
        win_input::MatchKey(step.a, false);
        break;
    case Step::Wheel:
        win_input::TurnWheel(step.a);
        break;
    case Step::Wait:
        clock.Advance(static_cast<std::uint64_t>(step.a));
        break;
    case Step::Focus:
        SetFocus(s.ByName(static_cast<char>(step.a)));
        break;
    case Step::Disable:
        EnableWindow(s.ByName(static_cast<char>(step.a)), FALSE);
        break;
    }
    Pump(); // the program takes its messages between a person's actions
}

std::string Describe(const Scene& s, const LoggedMessage& m)
{
    static const std::map<UINT, const char*> kNames = {
        {WM_MOUSEMOVE, "MOUSEMOVE"},
        {WM_LBUTTONDOWN, "LBUTTONDOWN"},
        {WM_LBUTTONUP, "LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "RBUTTONDOWN"},
        {WM_RBUTTONUP, "RBUTTONUP"},
        {WM_MOUSEWHEEL, "MOUSEWHEEL"},
        {WM_KEYDOWN, "KEYDOWN"},
        {WM_KEYUP, "KEYUP"},
        {WM_CHAR, "CHAR"},
        {WM_SYSKEYDOWN, "SYSKEYDOWN"},
        {WM_SYSKEYUP, "SYSKEYUP"},
        {WM_SYSCHAR, "SYSCHAR"},
        {WM_SETFOCUS, "SETFOCUS"},
        {WM_KILLFOCUS, "KILLFOCUS"},
        {WM_ACTIVATE, "ACTIVATE"},
        {WM_CAPTURECHANGED, "CAPTURECHANGED"},
        {WM_CONTEXTMENU, "CONTEXTMENU"},
    };
    // A message without a name here yields an empty string and is left out of the comparison.
    auto it = kNames.find(m.message);
    if (it == kNames.end()) return "";
    // names.at throws for a window the scene has not named.
    std::string out = s.names.at(m.hwnd) + " " + it->second;
    char buf[64];
    switch (m.message) {
    // Mouse messages print wParam's button flags, 1 for the left button held and 2 for the right,
    // then client coordinates.
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        std::snprintf(buf, sizeof buf, " %d (%d,%d)", static_cast<int>(m.wParam), GET_X_LPARAM(m.lParam),
                      GET_Y_LPARAM(m.lParam));
        return out + buf;
    case WM_MOUSEWHEEL:
    // Wheel and context-menu positions are screen coordinates; for a context menu, 0 is printed in
    // place of wParam.
    case WM_CONTEXTMENU:
        std::snprintf(buf, sizeof buf, " %d (%d,%d)",
                      m.message == WM_MOUSEWHEEL ? GET_WHEEL_DELTA_WPARAM(m.wParam) : 0,
                      GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam));
        return out + buf;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // Keys print the virtual key in hex: VK_SHIFT as 10, 'A' as 41.
        std::snprintf(buf, sizeof buf, " %02X", static_cast<unsigned>(m.wParam));
        return out + buf;
    case WM_CHAR:
    case WM_SYSCHAR:
        std::snprintf(buf, sizeof buf, " '%c'", static_cast<char>(m.wParam));
        return out + buf;
    case WM_ACTIVATE:
        // The low word of wParam is the activation state: 0 for inactive, 2 for activated by a
        // click.
        return out + " " + std::to_string(LOWORD(static_cast<DWORD>(m.wParam)));
    }
    return out;
}

// setup runs before the log is cleared, so only the steps produce the compared messages; focus
// names the window that must end with the focus.
struct InputCase {
    const char* name;
    std::vector<Step> setup;
    std::vector<Step> steps;
    std::vector<std::string> messages;
    const char* focus;
};

TEST_F(Input, SequencesProduceTheMessagesCoordinatesAndFocusOfAPerson)
{
    // Screen (120, 140) is A's client (6, 7), that is 120 - 114 and 140 - 133. The drag reaches
    // C's (186, 107) and then (-64, -143) from C's origin (114, 193), and only the capture
    // delivers those points. (260, 140) is F's client (156, 17) from its origin (104, 123). The
    // 200 ms wait keeps two presses one double click, while 501 ms splits them.
    const InputCase cases[] = {
        {"a click activates the frame, then reaches the child under the cursor",
         {},
         {MoveTo(120, 140), Press(), Release()},
         {"A MOUSEMOVE 0 (6,7)", "O ACTIVATE 0", "F ACTIVATE 2", "O KILLFOCUS", "F SETFOCUS",
          "A LBUTTONDOWN 1 (6,7)", "A LBUTTONUP 0 (6,7)"},
         "F"},
        {"two quick presses on the spot make a double click",
         {FocusOn('F')},
         {MoveTo(120, 140), Press(), Release(), Wait(200), Press(), Release()},
         {"A MOUSEMOVE 0 (6,7)", "A LBUTTONDOWN 1 (6,7)", "A LBUTTONUP 0 (6,7)", "A LBUTTONDBLCLK 1 (6,7)",
          "A LBUTTONUP 0 (6,7)"},
         "F"},
        {"presses further apart in time are two clicks",
         {FocusOn('F')},
         {MoveTo(120, 140), Press(), Release(), Wait(501), Press(), Release()},
         {"A MOUSEMOVE 0 (6,7)", "A LBUTTONDOWN 1 (6,7)", "A LBUTTONUP 0 (6,7)", "A LBUTTONDOWN 1 (6,7)",
          "A LBUTTONUP 0 (6,7)"},
         "F"},
        {"presses three pixels apart are two clicks",
         {FocusOn('F')},
         {MoveTo(120, 140), Press(), Release(), MoveTo(123, 140), Press(), Release()},
         {"A MOUSEMOVE 0 (6,7)", "A LBUTTONDOWN 1 (6,7)", "A LBUTTONUP 0 (6,7)", "A MOUSEMOVE 0 (9,7)",
          "A LBUTTONDOWN 1 (9,7)", "A LBUTTONUP 0 (9,7)"},
         "F"},
        {"a class without CS_DBLCLKS gets two clicks",
         {FocusOn('F')},
         {MoveTo(260, 140), Press(), Release(), Press(), Release()},
         {"B MOUSEMOVE 0 (6,7)", "B LBUTTONDOWN 1 (6,7)", "B LBUTTONUP 0 (6,7)", "B LBUTTONDOWN 1 (6,7)",
          "B LBUTTONUP 0 (6,7)"},
         "F"},
        {"a drag with the capture follows the cursor out of the window and the frame",
         {FocusOn('F')},
         {MoveTo(120, 200), Press(), MoveTo(300, 300), MoveTo(50, 50), Release()},
         {"C MOUSEMOVE 0 (6,7)", "C LBUTTONDOWN 1 (6,7)", "C MOUSEMOVE 1 (186,107)",
          "C MOUSEMOVE 1 (-64,-143)", "C LBUTTONUP 0 (-64,-143)", "C CAPTURECHANGED"},
         "F"},
        {"without the capture nothing lies outside the windows",
         {FocusOn('F')},
         {MoveTo(50, 50), Press(), Release()},
         {},
         "F"},
        {"shifted keys make capitals for the focus window",
         {FocusOn('A')},
         {Hold(VK_SHIFT), KeyPress('A'), Let(VK_SHIFT), KeyPress('1')},
         {"A KEYDOWN 10", "A KEYDOWN 41", "A CHAR 'A'", "A KEYUP 41", "A KEYUP 10", "A KEYDOWN 31",
          "A CHAR '1'", "A KEYUP 31"},
         "A"},
        {"Alt makes system keys",
         {FocusOn('A')},
         {Hold(VK_MENU), KeyPress('X'), Let(VK_MENU)},
         {"A SYSKEYDOWN 12", "A SYSKEYDOWN 58", "A SYSCHAR 'x'", "A SYSKEYUP 58", "A SYSKEYUP 12"},
         "A"},
        {"Alt let go elsewhere leaves the next key plain",
         {FocusOn('A')},
         {Hold(VK_MENU), LetElsewhere(VK_MENU), KeyPress('B')},
         {"A SYSKEYDOWN 12", "A KEYDOWN 42", "A CHAR 'b'", "A KEYUP 42"},
         "A"},
        {"with no focus keys go to the active window as system keys",
         {FocusOn('F'), FocusOn('-')},
         {KeyPress('B')},
         {"F SYSKEYDOWN 42", "F SYSCHAR 'b'", "F SYSKEYUP 42"},
         "-"},
        {"the wheel goes to the focus window and on to its parent",
         {FocusOn('A')},
         {MoveTo(130, 150), {Step::Wheel, -120}},
         {"A MOUSEMOVE 0 (16,17)", "A MOUSEWHEEL -120 (130,150)", "F MOUSEWHEEL -120 (130,150)"},
         "A"},
        {"a right click asks for a context menu up the parent chain",
         {FocusOn('F')},
         {MoveTo(120, 140), {Step::RightDown}, {Step::RightUp}},
         {"A MOUSEMOVE 0 (6,7)", "A RBUTTONDOWN 2 (6,7)", "A RBUTTONUP 0 (6,7)", "A CONTEXTMENU 0 (120,140)",
          "F CONTEXTMENU 0 (120,140)"},
         "F"},
        {"a disabled child leaves the click to its parent",
         {FocusOn('F'), DisableWindow('B')},
         {MoveTo(260, 140), Press(), Release()},
         {"F MOUSEMOVE 0 (156,17)", "F LBUTTONDOWN 1 (156,17)", "F LBUTTONUP 0 (156,17)"},
         "F"},
        {"a disabled frame takes no input at all",
         {FocusOn('F'), DisableWindow('F')},
         {MoveTo(120, 140), Press(), Release(), KeyPress('A')},
         {},
         "-"},
    };
    // Each case starts from a fresh window system, a fresh log class and a clock at 1000 ms, so
    // nothing such as the time of the last click carries over.
    for (const auto& c : cases) {
        win_testing::ResetWindowSystem();
        RegisterLogClass();
        TestClock clock(1000);
        Scene s;
        for (const auto& step : c.setup)
            Perform(s, clock, step);
        s.log.messages.clear();
        for (const auto& step : c.steps)
            Perform(s, clock, step);
        std::vector<std::string> seen;
        for (const auto& m : s.log.messages)
            if (auto d = Describe(s, m); !d.empty()) seen.push_back(d);
        EXPECT_EQ(seen, c.messages) << c.name;
        // GetFocus() must be a scene window or nullptr, because at() throws for any other handle.
        EXPECT_EQ(s.names.at(GetFocus()), c.focus) << c.name;
    }
}

TEST_F(Input, KeyStateFollowsTheMessagesTakenAndTheCursorTheMouse)
{
    WindowLog log;
    HWND w = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    SetFocus(w);
    win_input::PressKey(VK_CONTROL);
    EXPECT_TRUE(GetAsyncKeyState(VK_CONTROL) & 0x8000); // as injected
    EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);     // not yet taken by the program
    Pump();
    // Once Pump lets the program take the key message, GetKeyState follows it.
    EXPECT_TRUE(GetKeyState(VK_CONTROL) & 0x8000);
    win_input::PressAndReleaseKey(VK_CAPITAL);
    win_input::ReleaseKey(VK_CONTROL);
    Pump();
    EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
    // Caps Lock's low bit is its toggle; with the key up, the whole state is 1.
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1); // toggled on
    // A key let go where the program did not see it: up at once as the
    // desktop's, and for the program after the messages queued before.
    win_input::PressKey(VK_MENU);
    win_input::MatchKey(VK_MENU, false);
    EXPECT_FALSE(GetAsyncKeyState(VK_MENU) & 0x8000);
    Pump();
    EXPECT_FALSE(GetKeyState(VK_MENU) & 0x8000);
    win_input::MatchKey(VK_SHIFT, true); // and one held down there
    Pump();
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
    // A cursor position set directly is read back at once.
    SetCursorPos(40, 30);
    POINT p;
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 30);
}

} // namespace
