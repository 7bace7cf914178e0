// Where the keys go on a real X display (a private Xvfb, without and with a
// window manager): a box the mixer shows at its start takes them, without an
// engine server running yet; Wavrate's box at its start takes them, then its
// main window; under a window manager Wavrate's field that had the keys has
// them again after Alt+Tab; and Move and Size of the system menu go by the
// arrow keys, end on Return or a click elsewhere, which never moves the
// window, and Escape puts the window back.

#include "server/mixcore/tests/server_process_support.h"
#include "wavrate/app/wavrate_app.h"

#include "platform/display/testing/program_on_x.h"
#include "platform/display/testing/window_manager.h"
#include "platform/registry/registry.h"
#include "platform/testing/patience.h"
#include "platform/testing/temp_places.h"
#include "platform/win/core/window.h"
#include "platform/win/testing/caption_parts.h"
#include "platform/win/testing/peer_process.h"
#include "platform/win/windows/window_geometry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using display_tests::ProgramOnX;
using display_tests::TopLevel;
using testing_support::kPromptly;

constexpr const char* kWavrateKey = "Software\\Kestrane\\Wavrate\\Parameters";
// A screen that shows Wavrate's window whole, with its caption's boxes.
constexpr SIZE kWavrateScreen{1024, 768};

void WritePng(const ProgramOnX& display, const std::string& stem, ProgramOnX::Manager manager)
{
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(display.WriteScreenPng(std::string(folder) + "/" + stem +
                                           (manager == ProgramOnX::Manager::Openbox ? "_openbox" : "") +
                                           ".png"));
    }
}

// A box of the program's, titled as the program is.
std::function<bool(const TopLevel&)> BoxTitled(const ProgramOnX& display, std::string title)
{
    return [&display, title = std::move(title)](const TopLevel& w) {
        return w.name == title && display.WindowTypeOf(w.window) == "_NET_WM_WINDOW_TYPE_DIALOG";
    };
}

// Whether a window that `matches` shows with the keyboard.
bool HasTheKeyboard(const ProgramOnX& display, const std::function<bool(const TopLevel&)>& matches)
{
    const std::optional<TopLevel> window = display.FindTopLevel(matches);
    return window && display.HasTheKeyboard(window->window);
}

// Whether a menu of the program's shows (the system menu that Alt+Space opens).
bool AMenuShows(const ProgramOnX& display)
{
    return display
        .FindTopLevel([&](const TopLevel& w) {
            return display.WindowTypeOf(w.window) == "_NET_WM_WINDOW_TYPE_POPUP_MENU";
        })
        .has_value();
}

// The middle of a frame's minimise box (its first caption box) from its
// top-right corner, as the window layer draws a WS_OVERLAPPEDWINDOW frame.
POINT FramesFirstBox()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ZarnFocusTestFrame";
    RegisterClass(&wc);
    HWND frame = CreateWindowEx(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, nullptr, nullptr);
    RECT window{};
    GetWindowRect(frame, &window);
    const POINT box = win_testing::CaptionParts(frame).at(HTMINBUTTON);
    DestroyWindow(frame);
    return POINT{window.right - box.x, box.y - window.top};
}

// Another program's window on the display, on a connection of its own.
class OtherProgram {
  public:
    OtherProgram(const ProgramOnX& display, RECT place)
        : x_(XOpenDisplay(display.DisplayName().c_str())),
          window_(x_ ? XCreateSimpleWindow(x_, DefaultRootWindow(x_), place.left, place.top,
                                           static_cast<unsigned>(place.right - place.left),
                                           static_cast<unsigned>(place.bottom - place.top), 0, 0, 0)
                     : 0)
    {
        if (!x_) return;
        XStoreName(x_, window_, "Terminal");
        XMapWindow(x_, window_);
        XSync(x_, False);
    }
    ~OtherProgram()
    {
        if (x_) XCloseDisplay(x_);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    static std::function<bool(const TopLevel&)> Matches() { return display_tests::TitleIs("Terminal"); }

  private:
    Display* x_;
    ::Window window_;
};

class FocusOnXWith : public ::testing::TestWithParam<ProgramOnX::Manager> {};

// The mixer started on a snapshot that is not there, with no engine server
// running yet: its box about the file comes with the keyboard (the mixer's
// view asking for the focus meanwhile leaves it there), and Return answers it.
TEST_P(FocusOnXWith, ABoxTheMixerShowsAtItsStartTakesReturn)
{
    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(server.Register(&why)) << why;
    ProgramOnX display;
    const auto box = BoxTitled(display, "Zarn Mixer");
    const std::string missing = (testing_support::CurrentPlaces().root() / "missing.mxs").string();
    const auto shown = display_tests::StartAndWaitForWindow(display, "mixdesk", {missing}, box, GetParam());
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    ASSERT_TRUE(display.WaitFor([&] { return HasTheKeyboard(display, box); }, kPromptly))
        << "the box did not get the keyboard";
    WritePng(display, "focus_x11_mixer_box_at_start", GetParam());
    display.Type({}, XK_Return);
    EXPECT_TRUE(display.WaitFor([&] { return !display.FindTopLevel(box); }, kPromptly))
        << "Return did not reach the box";
    EXPECT_EQ(display.End(), 0);
}

// Wavrate started on a file that is not there: its box about the file comes
// with the keyboard and Return answers it; then its main window has the
// keyboard, active, and Alt+F4 closes it.
TEST_P(FocusOnXWith, WavratesBoxAtItsStartThenItsMainWindowTakeTheKeys)
{
    ProgramOnX display(kWavrateScreen.cx, kWavrateScreen.cy);
    const auto box = BoxTitled(display, "Wavrate");
    const std::string missing = (testing_support::CurrentPlaces().root() / "missing.wav").string();
    const auto shown = display_tests::StartAndWaitForWindow(display, "wavrate", {missing}, box, GetParam());
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    ASSERT_TRUE(display.WaitFor([&] { return HasTheKeyboard(display, box); }, kPromptly))
        << "the box did not get the keyboard";
    display.Type({}, XK_Return);
    const auto main = display_tests::TitleIs(kWavrateCaption);
    const POINT firstBox = FramesFirstBox();
    std::optional<TopLevel> frame;
    ASSERT_TRUE(display.WaitFor(
        [&] {
            return !display.FindTopLevel(box) && (frame = display.FindTopLevel(main)) &&
                   display.HasTheKeyboard(frame->window) && display.CaptionShowsActive(*frame, firstBox);
        },
        kPromptly))
        << "the main window is not active with the keyboard";
    WritePng(display, "focus_x11_wavrate_after_its_box", GetParam());
    display.Type({XK_Alt_L}, XK_F4);
    const bool closed = display.WaitFor([&] { return !display.FindTopLevel(main); }, kPromptly);
    EXPECT_TRUE(closed) << "the main window took no keys";
    EXPECT_EQ(closed ? display.Program().Wait() : display.End(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, FocusOnXWith, ::testing::ValuesIn(display_tests::kEitherManager),
                         [](const auto& info) { return display_tests::ManagerTestName(info.param); });

// Under a window manager: Wavrate's Pattern field, reached by Tab, has the
// keys again after Alt+Tab to another program and back: "b1" typed then is
// what Wavrate keeps as its pattern when it closes on Alt+F4.
TEST(FocusOnX, WavratesFieldHasTheKeysAgainAfterAltTab)
{
    // New files in the current folder, named by the field's pattern, empty.
    ASSERT_EQ(RegSetDword(HKEY_CURRENT_USER, kWavrateKey, "Mode", 1), ERROR_SUCCESS);
    ASSERT_EQ(RegSetString(HKEY_CURRENT_USER, kWavrateKey, "New File Pattern", ""), ERROR_SUCCESS);
    ProgramOnX display(kWavrateScreen.cx, kWavrateScreen.cy);
    const auto main = display_tests::TitleIs(kWavrateCaption);
    const auto shown =
        display_tests::StartAndWaitForWindow(display, "wavrate", {}, main, ProgramOnX::Manager::Openbox);
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    const OtherProgram terminal(display, RECT{300, 300, 500, 420});
    ASSERT_TRUE(display.WaitFor([&] { return display.FindTopLevel(OtherProgram::Matches()).has_value(); }));
    ASSERT_TRUE(display_tests::WindowManagerCaughtUp(display.DisplayName()));
    const POINT firstBox = FramesFirstBox();
    const auto wavrateActive = [&](bool active) {
        const std::optional<TopLevel> frame = display.FindTopLevel(main);
        return frame && display.CaptionShowsActive(*frame, firstBox) == active &&
               display.HasTheKeyboard(frame->window) == active;
    };
    // Wavrate given the keyboard, as a click on it does (the other program may have taken it).
    XSetInputFocus(display.X(), shown->window, RevertToParent, CurrentTime);
    XSync(display.X(), False);
    ASSERT_TRUE(display.WaitFor([&] { return wavrateActive(true); }, kPromptly))
        << "Wavrate did not come forward";
    // The list has the focus; Tab takes it to the output mode's buttons, then to the field.
    display.Type({}, XK_Tab);
    display.Type({}, XK_Tab);
    // Once Wavrate shows it lost the keyboard, it has handled the keys before.
    ASSERT_TRUE(display.AltTabOfTheWindowManager()) << "the window manager did not answer";
    ASSERT_TRUE(display.WaitFor(
        [&] { return wavrateActive(false) && HasTheKeyboard(display, OtherProgram::Matches()); }, kPromptly))
        << "Alt+Tab did not take the keyboard to the other program";
    ASSERT_TRUE(display.AltTabOfTheWindowManager()) << "the window manager did not answer";
    ASSERT_TRUE(display.WaitFor([&] { return wavrateActive(true); }, kPromptly))
        << "Alt+Tab did not bring the keyboard back";
    WritePng(display, "focus_x11_wavrate_after_alt_tab", ProgramOnX::Manager::Openbox);
    display.Type({}, XK_b);
    display.Type({}, XK_1);
    display.Type({XK_Alt_L}, XK_F4);
    const bool closed = display.WaitFor([&] { return !display.FindTopLevel(main); }, kPromptly);
    ASSERT_TRUE(closed) << "Alt+F4 did not close Wavrate";
    EXPECT_EQ(display.Program().Wait(), 0);
    EXPECT_EQ(RegGetString(HKEY_CURRENT_USER, kWavrateKey, "New File Pattern"),
              std::optional<std::string>("b1"))
        << "the keys typed after Alt+Tab did not reach the field";
}

// Without a window manager: the mixer moved by Move of its system menu
// (Alt+Space, M) and the arrows, 8 pixels each. Escape puts it back, Return
// ends where the arrows put it; a click on another program's window while
// the move waits for its keys ends it there too, never moving the window to
// the click. Each move has ended when the next Alt+Space opens the menu.
TEST(FocusOnX, MoveOfTheSystemMenuGoesByTheKeys)
{
    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(server.TurnSplashOff() && server.Register(&why)) << why;
    ProgramOnX display;
    const auto main = display_tests::TitleBegins("Zarn Mixer");
    const auto shown = display_tests::StartAndWaitForWindow(display, "mixdesk", {}, main);
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    ASSERT_TRUE(display.WaitFor([&] { return HasTheKeyboard(display, main); }, kPromptly))
        << "the mixer did not get the keyboard";
    const OtherProgram other(display, RECT{560, 380, 630, 470});
    ASSERT_TRUE(display.WaitFor([&] { return display.FindTopLevel(OtherProgram::Matches()).has_value(); }));
    const std::optional<TopLevel> start = display.FindTopLevel(main);
    ASSERT_TRUE(start);
    const auto at = [&](int dx, int dy) {
        const std::optional<TopLevel> now = display.FindTopLevel(main);
        return now && now->x == start->x + dx && now->y == start->y + dy;
    };
    const auto where = [&] {
        const std::optional<TopLevel> now = display.FindTopLevel(main);
        return now ? "moved by " + std::to_string(now->x - start->x) + ", " +
                         std::to_string(now->y - start->y)
                   : std::string("gone");
    };
    const auto menu = [&] { return AMenuShows(display); };
    struct Case {
        const char* what;
        std::vector<unsigned long> keys; // typed right after Alt+Space
        bool clickElsewhere;
        POINT movedBy; // once the move ended
    };
    const Case cases[] = {
        {"Escape", {XK_m, XK_Right, XK_Down, XK_Escape}, false, {0, 0}},
        {"Return", {XK_m, XK_Right, XK_Right, XK_Down, XK_Return}, false, {16, 8}},
        {"a click elsewhere", {XK_m, XK_Left}, true, {8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        display.Type({XK_Alt_L}, XK_space);
        ASSERT_TRUE(display.WaitFor(menu, kPromptly)) << "Alt+Space opened no system menu";
        for (unsigned long key : c.keys)
            display.Type({}, key);
        if (c.clickElsewhere) {
            ASSERT_TRUE(display.WaitFor([&] { return at(c.movedBy.x, c.movedBy.y); }, kPromptly))
                << "the arrow did not move the mixer: " << where();
            WritePng(display, "focus_x11_mixer_moved_by_keys", ProgramOnX::Manager::Without);
            display.Click(600, 420);
        }
        // The next Alt+Space opens the menu once the move has ended.
        display.Type({XK_Alt_L}, XK_space);
        ASSERT_TRUE(display.WaitFor(menu, kPromptly)) << "the move did not end";
        ASSERT_TRUE(display.WaitFor([&] { return at(c.movedBy.x, c.movedBy.y); }, kPromptly)) << where();
        display.Type({}, XK_Escape);
        ASSERT_TRUE(display.WaitFor([&] { return !menu(); }, kPromptly)) << "Escape did not close the menu";
    }
    EXPECT_EQ(display.End(), 0);
}

// Without a window manager: Wavrate sized by Size of its system menu
// (Alt+Space, S) and the arrows: Right takes the right edge, each further
// Right widens it by 8 pixels. Escape puts it back, Return ends there; each
// sizing has ended when the next Alt+Space opens the menu.
TEST(FocusOnX, SizeOfTheSystemMenuGoesByTheKeys)
{
    ProgramOnX display(kWavrateScreen.cx, kWavrateScreen.cy);
    const auto main = display_tests::TitleIs(kWavrateCaption);
    const auto shown = display_tests::StartAndWaitForWindow(display, "wavrate", {}, main);
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    ASSERT_TRUE(display.WaitFor([&] { return HasTheKeyboard(display, main); }, kPromptly))
        << "Wavrate did not get the keyboard";
    const POINT firstBox = FramesFirstBox();
    const auto widenedBy = [&](int dx) {
        const std::optional<TopLevel> now = display.FindTopLevel(main);
        return now && now->x == shown->x && now->y == shown->y &&
               static_cast<int>(now->width) == static_cast<int>(shown->width) + dx &&
               now->height == shown->height && display.CaptionShowsActive(*now, firstBox);
    };
    struct Case {
        const char* what;
        unsigned long end;
        int widenedBy; // once the sizing ended
    };
    const Case cases[] = {{"Escape", XK_Escape, 0}, {"Return", XK_Return, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        display.Type({XK_Alt_L}, XK_space);
        ASSERT_TRUE(display.WaitFor([&] { return AMenuShows(display); }, kPromptly))
            << "Alt+Space opened no system menu";
        for (unsigned long key :
             std::initializer_list<unsigned long>{XK_s, XK_Right, XK_Right, XK_Right, c.end})
            display.Type({}, key);
        display.Type({XK_Alt_L}, XK_space);
        ASSERT_TRUE(display.WaitFor([&] { return AMenuShows(display); }, kPromptly))
            << "the sizing did not end";
        ASSERT_TRUE(display.WaitFor([&] { return widenedBy(c.widenedBy); }, kPromptly))
            << "not " << c.widenedBy << " pixels wider than it was";
        display.Type({}, XK_Escape);
        ASSERT_TRUE(display.WaitFor([&] { return !AMenuShows(display); }, kPromptly))
            << "Escape did not close the menu";
    }
    EXPECT_EQ(display.End(), 0);
}

} // namespace
