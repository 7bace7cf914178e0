// Typing on a real X server (a private Xvfb) as a person types: with a
// German layout the text an edit control gets is the layout's, through the X
// input method (a dead key and the letter after it make one character, AltGr
// its level's, the euro sign among them); with the X server's sticky keys a
// Control typed before a letter holds for that letter, which no key event
// but the letter's own tells.

#include "platform/display/display_testing.h"
#include "platform/display/testing/x11_test.h"
#include "platform/testing/program_run.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/input/focus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace x11_typing_tests {
namespace {

using display_tests::PumpUntil;

// The key-downs the frame took, each with whether Control was down for it.
std::vector<std::pair<WPARAM, bool>> keysTaken;

LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN)
        keysTaken.emplace_back(wParam, GetKeyState(VK_CONTROL) < 0);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Where a keysym is on the X server's layout now: its key and the level
// that gives it (0 plain, 1 with Shift, 2 with AltGr).
struct KeyOnLayout {
    KeyCode code = 0;
    int level = 0;
};

std::optional<KeyOnLayout> FindKey(Display* x, KeySym sym)
{
    XkbDescPtr xkb = XkbGetMap(x, XkbAllClientInfoMask, XkbUseCoreKbd);
    if (!xkb) return std::nullopt;
    std::optional<KeyOnLayout> found;
    for (int code = xkb->min_key_code; code <= xkb->max_key_code && !found; ++code)
        for (int level = 0; level < 3 && level < XkbKeyGroupWidth(xkb, code, 0) && !found; ++level)
            if (XkbKeySymEntry(xkb, code, level, 0) == sym)
                found = KeyOnLayout{static_cast<KeyCode>(code), level};
    XkbFreeKeyboard(xkb, 0, True);
    return found;
}

std::optional<std::filesystem::path> ProgramOnPath(const std::string& name)
{
    std::istringstream path(std::getenv("PATH") ?: "");
    for (std::string folder; std::getline(path, folder, ':');) {
        std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

class X11Typing : public display_tests::X11Test {
  protected:
    void SetUp() override
    {
        X11Test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        keysTaken.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = FrameProc;
        wc.lpszClassName = "ZarnX11Typing";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        ASSERT_NE(RegisterClass(&wc), 0);
        RegisterStandardControls();
        frame_ = CreateWindowEx(0, "ZarnX11Typing", "Typing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 300,
                                120, nullptr, nullptr, nullptr, nullptr);
        edit_ = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 260, 24, frame_,
                               nullptr, nullptr, nullptr);
        UpdateWindow(frame_);
        display_testing::Sync();
        const Window ours = display_testing::XWindowOf(frame_);
        ASSERT_TRUE(PumpUntil([&] {
            XWindowAttributes a{};
            return XGetWindowAttributes(x_, ours, &a) && a.map_state == IsViewable;
        })) << "the window did not show";
        XSetInputFocus(x_, ours, RevertToParent, CurrentTime);
        XSync(x_, False);
        ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == frame_; })) << "the window got no keyboard";
    }
    void TearDown() override
    {
        if (frame_) DestroyWindow(frame_); // the edit's state goes with it
        X11Test::TearDown();
    }
    // The German layout on the test's own X server; false, with the test
    // skipped and the reason given, where it cannot be had.
    bool GermanLayout()
    {
        const auto setxkbmap = ProgramOnPath("setxkbmap");
        if (!setxkbmap) {
            [] { GTEST_SKIP() << "setxkbmap (x11-xkb-utils) is not installed"; }();
            return false;
        }
        const auto run = testing_support::RunProgram(*setxkbmap, {"-display", server_.Name(), "de"});
        if (run.exitCode != 0) {
            [&] { GTEST_SKIP() << "no German layout from the XKB data: " << run.err; }();
            return false;
        }
        return true;
    }
    // A keysym typed as a person types it on the layout: its key pressed
    // and released, with Shift or AltGr held around it where its level asks.
    void Type(KeySym sym)
    {
        const auto key = FindKey(x_, sym);
        ASSERT_TRUE(key) << "no key types keysym " << XKeysymToString(sym);
        const KeySym modifierOfLevel[] = {0, XK_Shift_L, XK_ISO_Level3_Shift};
        std::optional<KeyOnLayout> modifier;
        if (key->level > 0) {
            modifier = FindKey(x_, modifierOfLevel[key->level]);
            ASSERT_TRUE(modifier) << "no key for level " << key->level;
        }
        if (modifier) XTestFakeKeyEvent(x_, modifier->code, True, 0);
        XTestFakeKeyEvent(x_, key->code, True, 0);
        XTestFakeKeyEvent(x_, key->code, False, 0);
        if (modifier) XTestFakeKeyEvent(x_, modifier->code, False, 0);
        XSync(x_, False);
    }
    std::string EditText() const
    {
        char text[64] = {};
        GetWindowText(edit_, text, sizeof text);
        return text;
    }

    HWND frame_ = nullptr, edit_ = nullptr;
};

// Each case typed into the edit after the one before, then an x that marks
// its end.
TEST_F(X11Typing, AGermanLayoutTypesItsCharactersIntoAnEdit)
{
    if (!GermanLayout()) return;
    SetFocus(edit_);
    struct Case {
        const char* what;
        std::vector<KeySym> keys;
        const char* text; // UTF-8
    };
    const Case cases[] = {
        {"^ then e", {XK_dead_circumflex, XK_e}, "\u00EA"},
        {"\u00B4 then e", {XK_dead_acute, XK_e}, "\u00E9"},
        {"` (Shift+\u00B4) then a", {XK_dead_grave, XK_a}, "\u00E0"},
        {"AltGr+e", {XK_EuroSign}, "\u20AC"},
        {"AltGr+q", {XK_at}, "@"},
        {"the umlauts and the sharp s",
         {XK_adiaeresis, XK_odiaeresis, XK_udiaeresis, XK_ssharp},
         "\u00E4\u00F6\u00FC\u00DF"},
        {"Shift+7, Shift+0 and Shift+comma", {XK_slash, XK_equal, XK_semicolon}, "/=;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = EditText();
        for (KeySym key : c.keys)
            Type(key);
        Type(XK_x);
        ASSERT_TRUE(PumpUntil([&] {
            const std::string text = EditText();
            return text.size() > before.size() && text.back() == 'x';
        })) << "the keys did not arrive: "
            << EditText();
        EXPECT_EQ(EditText().substr(before.size()), std::string(c.text) + "x");
    }
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        display_testing::Sync();
        EXPECT_TRUE(display_tests::WriteXScreenPng(x_, std::string(folder) + "/x11_typing_german.png"));
    }
}

// A person who types one key at a time (AccessX sticky keys): Control typed
// and let go, then A. The X server holds Control for A, as A's own event
// says; the frame takes Ctrl+A.
TEST_F(X11Typing, AControlOfStickyKeysHoldsForTheNextKey)
{
    ASSERT_TRUE(XkbChangeEnabledControls(x_, XkbUseCoreKbd, XkbStickyKeysMask, XkbStickyKeysMask));
    XSync(x_, False);
    SetFocus(frame_);
    Type(XK_Control_L);
    Type(XK_a);
    ASSERT_TRUE(PumpUntil([&] { return !keysTaken.empty() && keysTaken.back().first == 'A'; }))
        << "A did not arrive";
    EXPECT_TRUE(keysTaken.back().second) << "A came without Control";
    XkbChangeEnabledControls(x_, XkbUseCoreKbd, XkbStickyKeysMask, 0);
}

} // namespace
} // namespace x11_typing_tests
