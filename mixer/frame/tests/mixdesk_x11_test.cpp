// The mixdesk program as a user starts it on a real X display (a private
// Xvfb): its main window appears there, a click made with XTest on the
// command button panel's stereo-mix mute reaches the engine, as a second
// client of the engine server reads back, and the first click on the menu
// bar opens the menu above the main window, where the keyboard reaches it
// (the main window has the X focus from its start), and a click on another
// title of the bar leaves the caption active; the aux bus's send button
// shows its name again when its menu closes; when the engine server's
// splash goes, the mixer still has the keyboard; the caption's minimise box
// takes the main window off the screen (not to a corner of it) and a second
// start of the program brings it back; under a window manager, the message
// box about a damaged snapshot handed over is active and takes the keys; in a
// fresh home after the suite's registration its Launch > Sound Bank Manager
// opens the bank manager. File > Open is modal (without and with a window
// manager): the dialog is modal to the mixer's group of windows, a click on
// the mixer's menu bar opens no menu but beeps and leaves the dialog in
// front with the keys, and it stays in front of the About box and an
// effect editor whichever of them is clicked; under a window manager its
// Maximize leaves the mixer and an effect editor at their sizes.

#include "banks/bankdesk/app/tests/bank_manager_window.h"
#include "mixer/frame/command_buttons.h"
#include "mixer/frame/tests/frame_fixture.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/surface/aux_bus/aux_bus_panel.h"
#include "server/mixcore/tests/server_process_support.h"
#include "varimix/izarnvarimix.h"

#include "platform/afx/command_ids.h"
#include "platform/com/com.h"
#include "platform/display/testing/program_on_x.h"
#include "platform/os/places.h"
#include "platform/testing/program_run.h"
#include "platform/testing/temp_places.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/testing/caption_parts.h"
#include "platform/win/testing/peer_process.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace frame_tests {
namespace {

// The colour the X screen shows at a point.
COLORREF ScreenColorAt(Display* x, int at, int y)
{
    XImage* image = XGetImage(x, DefaultRootWindow(x), at, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return CLR_INVALID;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// The program on the display is measured against a frame made here on the
// recording engine: with no user strips (the engine's first mixer has none)
// the right-hand panel keeps its place from the frame's bottom-right corner
// whatever input strips show.
class MixdeskOnX : public FrameTest {
  protected:
    // The engine server registered, then the mixdesk program started on a
    // private X display as a user starts it: its main window once it shows.
    // Nullopt when it did not (the test has failed) or when no X server
    // could be had here (the test is skipped).
    std::optional<display_tests::TopLevel> StartOnX(mixcore_tests::RegisteredServer& server,
                                                    display_tests::ProgramOnX& mixer)
    {
        std::string why;
        if (!server.Register(&why)) {
            ADD_FAILURE() << why;
            return std::nullopt;
        }
        return display_tests::StartAndWaitForWindow(mixer, "mixdesk", {}, MainWindow());
    }
    // The same with the engine server's splash turned off, which would stand
    // in front of the mixer's windows for a while, on the display `manager` says.
    std::optional<display_tests::TopLevel> StartWithoutSplash(mixcore_tests::RegisteredServer& server,
                                                              display_tests::ProgramOnX& mixer,
                                                              display_tests::ProgramOnX::Manager manager)
    {
        std::string why;
        if (!server.TurnSplashOff() || !server.Register(&why)) {
            ADD_FAILURE() << "the engine server was not registered without its splash: " << why;
            return std::nullopt;
        }
        return display_tests::StartAndWaitForWindow(mixer, "mixdesk", {}, MainWindow(), manager);
    }
    static std::function<bool(const display_tests::TopLevel&)> MainWindow()
    {
        return display_tests::TitleBegins("Zarn Mixer");
    }
    // Where a button's middle lies from the frame's bottom-right corner,
    // the frame's size, and the colours the button shows at a few points
    // (from the same corner), on the engine's first mixer (no input or user
    // strips), once the frame has fitted the view after its first update.
    struct ButtonPlace {
        POINT fromBottomRight{};
        unsigned width = 0, height = 0;
        std::vector<std::pair<POINT, COLORREF>> look;
        SIZE size{}; // the button's
    };
    std::optional<ButtonPlace> ButtonOnTheFirstMixer(const std::function<HWND()>& find)
    {
        ScriptedMixer first = TypicalMixer();
        first.mono.clear();
        first.digital.clear();
        first.user.clear();
        Script(*fake.Get(), first);
        HWND button = StartMixer() ? find() : nullptr;
        if (!button) return std::nullopt;
        RECT frame{}, place{};
        GetWindowRect(Frame()->GetSafeHwnd(), &frame);
        GetWindowRect(button, &place);
        ButtonPlace found{
            {frame.right - (place.left + place.right) / 2, frame.bottom - (place.top + place.bottom) / 2},
            static_cast<unsigned>(frame.right - frame.left),
            static_cast<unsigned>(frame.bottom - frame.top),
            {}};
        RECT client{};
        GetClientRect(button, &client);
        found.size = SIZE{client.right, client.bottom};
        for (const POINT at : {POINT{client.right / 2, client.bottom / 2}, POINT{client.right / 4, client.bottom / 4},
                               POINT{3 * client.right / 4, 3 * client.bottom / 4}}) {
            POINT onScreen = at;
            ClientToScreen(button, &onScreen);
            found.look.push_back(
                {{frame.right - onScreen.x, frame.bottom - onScreen.y}, WindowColorAt(button, at.x, at.y)});
        }
        End();
        DropApp();
        return found;
    }
    // The frame once it has the size it had here and shows the button as it
    // showed here: from then on the program takes clicks on it.
    static bool ShowsTheButton(Display* x, const display_tests::TopLevel& frame, const ButtonPlace& button)
    {
        for (const auto& [fromCorner, colour] : button.look)
            if (ScreenColorAt(x, frame.x + static_cast<int>(frame.width) - fromCorner.x,
                              frame.y + static_cast<int>(frame.height) - fromCorner.y) != colour)
                return false;
        return true;
    }
    std::optional<display_tests::TopLevel> FittedWithTheButtonShown(display_tests::ProgramOnX& mixer,
                                                                    const ButtonPlace& button)
    {
        std::optional<display_tests::TopLevel> frame;
        const auto fitted = [&, sameSize = display_tests::SizeIs(button.width, button.height)](
                                const display_tests::TopLevel& w) { return MainWindow()(w) && sameSize(w); };
        mixer.WaitFor([&] {
            return (frame = mixer.FindTopLevel(fitted)).has_value() &&
                   ShowsTheButton(mixer.X(), *frame, button);
        });
        return frame;
    }
    // Where a person finds the frame's caption and menu bar: the middle of
    // the caption's minimise box from the frame's top-right corner, and the
    // menu bar's items ("File", "View", "Strips"...) from its top-left corner.
    struct FrameLandmarks {
        POINT minimiseFromTopRight{};
        std::vector<RECT> menuFromTopLeft;
    };
    std::optional<FrameLandmarks> LandmarksOfTheFrame()
    {
        if (!StartMixer()) return std::nullopt;
        HWND frame = Frame()->GetSafeHwnd();
        RECT window{};
        GetWindowRect(frame, &window);
        const auto parts = win_testing::CaptionParts(frame);
        const auto box = parts.find(HTMINBUTTON);
        if (box == parts.end()) return std::nullopt;
        FrameLandmarks marks{{window.right - box->second.x, box->second.y - window.top}, {}};
        for (int i = 0; i < GetMenuItemCount(GetMenu(frame)); ++i) {
            RECT item{};
            if (!GetMenuItemRect(frame, GetMenu(frame), static_cast<UINT>(i), &item)) return std::nullopt;
            OffsetRect(&item, -window.left, -window.top);
            marks.menuFromTopLeft.push_back(item);
        }
        End();
        DropApp();
        return marks;
    }
    // A popup menu open right below a menu bar item of the frame as the
    // screen shows it now.
    static std::optional<display_tests::TopLevel> MenuBelow(const display_tests::ProgramOnX& mixer, const RECT& item)
    {
        const auto frame = mixer.FindTopLevel(MainWindow());
        if (!frame) return std::nullopt;
        return mixer.FindTopLevel([&](const display_tests::TopLevel& w) {
            return w.window != frame->window && w.x == frame->x + item.left && w.y >= frame->y + item.bottom - 2 &&
                   w.y <= frame->y + item.bottom + 2;
        });
    }
    // Whether a window's caption shows in the active caption's colour along
    // its middle row, left of its boxes (a pixel of the title or the icon may
    // show another).
    static bool CaptionShowsActive(Display* x, const display_tests::TopLevel& window, POINT firstBoxFromTopRight)
    {
        const int width = static_cast<int>(window.width) - firstBoxFromTopRight.x - GetSystemMetrics(SM_CYCAPTION) / 2;
        if (width <= 0) return false;
        XImage* image = XGetImage(x, DefaultRootWindow(x), window.x, window.y + firstBoxFromTopRight.y,
                                  static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
        if (!image) return false;
        const auto colour = [](COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
        int active = 0, inactive = 0;
        for (int at = 0; at < width; ++at) {
            const unsigned long pixel = XGetPixel(image, at, 0) & 0xFFFFFF;
            active += pixel == static_cast<unsigned long>(colour(GetSysColor(COLOR_ACTIVECAPTION)));
            inactive += pixel == static_cast<unsigned long>(colour(GetSysColor(COLOR_INACTIVECAPTION)));
        }
        XDestroyImage(image);
        return active > 40 && inactive < active / 20;
    }
    // Whether the X focus is on the frame, which then takes the keys typed.
    static bool HasTheKeyboard(Display* x, const display_tests::TopLevel& frame)
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x, &focus, &revert);
        return focus == frame.window;
    }
};

TEST_F(MixdeskOnX, AClickOnTheStereoMixMuteReachesTheEngine)
{
    const std::optional<ButtonPlace> mute =
        ButtonOnTheFirstMixer([this] { return PanelButton(command_buttons::kStereoMixMute); });
    ASSERT_TRUE(mute);

    mixcore_tests::RegisteredServer server;
    display_tests::ProgramOnX mixer;
    std::optional<display_tests::TopLevel> frame = StartOnX(server, mixer);
    if (IsSkipped()) return;
    ASSERT_TRUE(frame);
    Display* x = mixer.X();

    CoInitialize(nullptr);
    {
        ComPtr<IZarnVarimix> engine;
        ASSERT_EQ(CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                                   engine.ReceiveVoid()),
                  S_OK);
        ASSERT_EQ(engine->ZarnGetStereoMixMute(), S_FALSE) << "the stereo mix starts unmuted";

        frame = FittedWithTheButtonShown(mixer, *mute);
        EXPECT_TRUE(frame) << "the frame never took the size " << mute->width << " x " << mute->height
                           << " with the mute button shown";
        if (frame) {
            const int clickX = frame->x + static_cast<int>(frame->width) - mute->fromBottomRight.x;
            const int clickY = frame->y + static_cast<int>(frame->height) - mute->fromBottomRight.y;
            XTestFakeMotionEvent(x, 0, clickX, clickY, 0);
            XTestFakeButtonEvent(x, 1, True, 0);
            XTestFakeButtonEvent(x, 1, False, 0);
            XSync(x, False);
            EXPECT_TRUE(mixer.WaitFor([&] { return engine->ZarnGetStereoMixMute() == S_OK; }))
                << "the click at " << clickX << ", " << clickY << " (frame " << frame->x << ", " << frame->y
                << ", " << frame->width << " x " << frame->height << ") did not mute the stereo mix";
        }
        engine = nullptr;
    }
    EXPECT_EQ(mixer.End(), 0);
    CoUninitialize();
}

// The aux bus's send button opens its menu on a click; when the menu closes
// the screen shows the button with its name again, as before the click, not
// as it was pressed.
TEST_F(MixdeskOnX, AnAuxBusNameBoxShowsItsNameAgainWhenItsMenuCloses)
{
    const std::optional<ButtonPlace> send = ButtonOnTheFirstMixer([this]() -> HWND {
        auto* panel =
            View() ? dynamic_cast<CAuxBusPanel*>(View()->GetPanelWindow(surface_ids::kAuxBusPanel)) : nullptr;
        COwnerDrawButton* button = panel ? panel->GetSendButton(0) : nullptr;
        return button ? button->GetSafeHwnd() : nullptr;
    });
    ASSERT_TRUE(send);

    mixcore_tests::RegisteredServer server;
    ASSERT_TRUE(server.TurnSplashOff()); // the splash would stand in front for a while
    display_tests::ProgramOnX mixer;
    const std::optional<display_tests::TopLevel> shown = StartOnX(server, mixer);
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    Display* x = mixer.X();
    std::optional<display_tests::TopLevel> frame;
    const auto fitted = [&, sameSize = display_tests::SizeIs(send->width, send->height)](
                            const display_tests::TopLevel& w) { return MainWindow()(w) && sameSize(w); };
    // The button's pixels on the screen, row by row, in one look.
    const auto buttonShown = [&] {
        const int left =
            frame->x + static_cast<int>(frame->width) - send->fromBottomRight.x - send->size.cx / 2;
        const int top =
            frame->y + static_cast<int>(frame->height) - send->fromBottomRight.y - send->size.cy / 2;
        std::vector<unsigned long> pixels;
        XImage* image = XGetImage(x, DefaultRootWindow(x), left, top, static_cast<unsigned>(send->size.cx),
                                  static_cast<unsigned>(send->size.cy), AllPlanes, ZPixmap);
        if (!image) return pixels;
        for (int row = 0; row < send->size.cy; ++row)
            for (int column = 0; column < send->size.cx; ++column)
                pixels.push_back(XGetPixel(image, column, row) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    };
    // Drawn once its name shows (the first bus sends to the reverb, whose
    // name the box shows in the panel's green; before the panel has painted
    // its controls the box is only the skin's) and two looks in a row find
    // it alike (the program has drawn it whole).
    const auto nameGreen = [](unsigned long pixel) {
        const unsigned long red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
        return green >= 0x80 && green > 2 * red && green > 2 * blue;
    };
    std::vector<unsigned long> named, last;
    ASSERT_TRUE(mixer.WaitFor([&] {
        if (!(frame = mixer.FindTopLevel(fitted))) return false;
        last = std::exchange(named, buttonShown());
        return !named.empty() && named == last && std::any_of(named.begin(), named.end(), nameGreen);
    })) << "the frame never showed the aux bus's send button";
    const std::size_t windowsBefore = mixer.TopLevels().size();
    const auto menuOpen = [&] { return mixer.TopLevels().size() > windowsBefore; };
    // The menu as a person sees it before pressing Escape: drawn on the
    // screen (the topmost window, not all of one colour).
    const auto menuDrawn = [&] {
        const std::vector<display_tests::TopLevel> windows = mixer.TopLevels();
        if (windows.size() <= windowsBefore) return false;
        const display_tests::TopLevel& menu = windows.back();
        XImage* image =
            XGetImage(x, DefaultRootWindow(x), menu.x, menu.y, menu.width, menu.height, AllPlanes, ZPixmap);
        if (!image) return false;
        const unsigned long first = XGetPixel(image, 0, 0);
        bool drawn = false;
        for (unsigned row = 0; row < menu.height && !drawn; ++row)
            for (unsigned column = 0; column < menu.width && !drawn; ++column)
                drawn = XGetPixel(image, static_cast<int>(column), static_cast<int>(row)) != first;
        XDestroyImage(image);
        return drawn;
    };

    mixer.Click(frame->x + static_cast<int>(frame->width) - send->fromBottomRight.x,
          frame->y + static_cast<int>(frame->height) - send->fromBottomRight.y);
    ASSERT_TRUE(mixer.WaitFor(menuDrawn)) << "no menu opened on the send button";
    mixer.Type({}, XK_Escape);
    ASSERT_TRUE(mixer.WaitFor([&] { return !menuOpen(); })) << "the menu did not close";
    EXPECT_TRUE(mixer.WaitFor([&] { return buttonShown() == named; }))
        << "the send button does not show its name again";
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS"))
        mixer.WriteScreenPng(std::string(folder) + "/mixdesk_on_x_aux_send_menu_closed.png");
    EXPECT_EQ(mixer.End(), 0);
}

TEST_F(MixdeskOnX, TheFirstClickOnTheMenuBarOpensTheMenuAboveTheMainWindowAndEscapeClosesIt)
{
    const std::optional<FrameLandmarks> marks = LandmarksOfTheFrame();
    ASSERT_TRUE(marks);
    const RECT file = marks->menuFromTopLeft.at(0);

    // The engine server's splash would stand in front of the mixer for a while.
    mixcore_tests::RegisteredServer server;
    ASSERT_TRUE(server.TurnSplashOff());
    display_tests::ProgramOnX mixer;
    const std::optional<display_tests::TopLevel> shown = StartOnX(server, mixer);
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    Display* x = mixer.X();
    const auto mixerFrame = MainWindow();

    // The menu: a window that was not there before the click, right below
    // the item, where the frame is now.
    // A click that came while the program still placed its window may miss
    // the item: a person clicks again.
    std::optional<display_tests::TopLevel> menu;
    for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
        const auto frame = mixer.FindTopLevel(mixerFrame);
        ASSERT_TRUE(frame);
        mixer.Click(frame->x + (file.left + file.right) / 2, frame->y + (file.top + file.bottom) / 2);
        mixer.WaitFor([&] { return (menu = MenuBelow(mixer, file)).has_value(); }, std::chrono::seconds(10));
    }
    ASSERT_TRUE(menu) << "no menu opened below \"File\"";
    // Above the main window on the screen.
    auto menuAboveFrame = [&] {
        const std::vector<display_tests::TopLevel> windows = mixer.TopLevels();
        const auto frame = mixer.FindTopLevel(mixerFrame);
        int menuAt = -1, frameAt = -1;
        for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
            if (windows[i].window == menu->window) menuAt = i;
            if (frame && windows[i].window == frame->window) frameAt = i;
        }
        return menuAt > frameAt && frameAt >= 0;
    };
    EXPECT_TRUE(menuAboveFrame()) << "the menu opened behind the main window";
    mixer.Type({}, XK_Escape);
    EXPECT_TRUE(mixer.WaitFor([&] { return !MenuBelow(mixer, file); })) << "the menu did not close: no keyboard";

    // The bar stays chosen: a click on another title opens its menu, and
    // the caption stays active while its own menus are open.
    const RECT strips = marks->menuFromTopLeft.at(2);
    const auto frame = mixer.FindTopLevel(mixerFrame);
    ASSERT_TRUE(frame);
    mixer.Click(frame->x + (strips.left + strips.right) / 2, frame->y + (strips.top + strips.bottom) / 2);
    EXPECT_TRUE(mixer.WaitFor([&] { return MenuBelow(mixer, strips).has_value(); })) << "no menu below \"Strips\"";
    EXPECT_TRUE(mixer.WaitFor([&] { return CaptionShowsActive(x, *frame, marks->minimiseFromTopRight); }))
        << "the caption turned inactive while its menu is open";
    mixer.Type({}, XK_Escape);
    mixer.Type({}, XK_Escape);
    EXPECT_TRUE(mixer.WaitFor([&] { return !MenuBelow(mixer, strips); }));
    EXPECT_EQ(mixer.End(), 0);
}

TEST_F(MixdeskOnX, WhenTheEnginesSplashGoesTheMixerHasTheKeyboardAgain)
{
    const std::optional<FrameLandmarks> marks = LandmarksOfTheFrame();
    ASSERT_TRUE(marks);

    mixcore_tests::RegisteredServer server;
    display_tests::ProgramOnX mixer;
    const std::optional<display_tests::TopLevel> shown = StartOnX(server, mixer);
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    Display* x = mixer.X();

    // The engine server the mixer started shows its splash once its tray
    // icon is in place, and closes it by its own timer.
    const auto splash = display_tests::TitleIs("VirUrevVarimixSplashWnd");
    bool seen = false;
    ASSERT_TRUE(mixer.WaitFor([&] {
        seen = seen || mixer.FindTopLevel(splash).has_value();
        return seen && !mixer.FindTopLevel(splash);
    })) << (seen ? "the splash stayed" : "no splash showed");

    std::optional<display_tests::TopLevel> frame;
    EXPECT_TRUE(mixer.WaitFor([&] {
        frame = mixer.FindTopLevel(MainWindow());
        return frame && HasTheKeyboard(x, *frame) && CaptionShowsActive(x, *frame, marks->minimiseFromTopRight);
    })) << "the mixer did not get the keyboard back";
    // Alt+F opens the File menu.
    const RECT file = marks->menuFromTopLeft.at(0);
    mixer.Type({XK_Alt_L}, XK_f);
    EXPECT_TRUE(mixer.WaitFor([&] { return MenuBelow(mixer, file).has_value(); })) << "Alt+F opened no menu";
    mixer.Type({}, XK_Escape);
    EXPECT_EQ(mixer.End(), 0);
}

TEST_F(MixdeskOnX, UnderAWindowManagerTheMessageBoxOfADamagedSnapshotIsActiveAndHasTheKeyboard)
{
    const std::optional<FrameLandmarks> marks = LandmarksOfTheFrame();
    ASSERT_TRUE(marks);
    mixcore_tests::RegisteredServer server;
    display_tests::ProgramOnX mixer;
    const auto shown = StartWithoutSplash(server, mixer, display_tests::ProgramOnX::Manager::Openbox);
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    Display* x = mixer.X();

    // A second start hands a damaged snapshot to the running mixer.
    const std::string damaged = (testing_support::CurrentPlaces().root() / "damaged.mxs").string();
    {
        std::ofstream file(damaged, std::ios::binary);
        file << "not a mixer snapshot at all";
    }
    const auto second = mixer.StartAnother("mixdesk", {damaged});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Wait(), 1) << "the refused file ends the second start with a failure";

    // The box: the mixer's dialog on the screen, active and with the keyboard.
    // Its close box, the caption's only one, a caption's height from the right.
    const POINT closeBox{GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2,
                         GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
    const auto messageBox = [&] {
        return mixer.FindTopLevel([&](const display_tests::TopLevel& w) {
            return w.window != shown->window && mixer.WindowTypeOf(w.window) == "_NET_WM_WINDOW_TYPE_DIALOG";
        });
    };
    std::optional<display_tests::TopLevel> box, frame;
    EXPECT_TRUE(mixer.WaitFor([&] {
        box = messageBox();
        frame = mixer.FindTopLevel([&](const display_tests::TopLevel& w) { return w.window == shown->window; });
        return box && frame && HasTheKeyboard(x, *box) && CaptionShowsActive(x, *box, closeBox) &&
               !CaptionShowsActive(x, *frame, marks->minimiseFromTopRight);
    })) << (box ? "the message box is not the active window" : "no message box showed");
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(mixer.WriteScreenPng(std::string(folder) + "/mixdesk_x11_damaged_snapshot_openbox.png"));
    }
    // Enter, typed on the X keyboard, answers it.
    mixer.Type({}, XK_Return);
    EXPECT_TRUE(mixer.WaitFor([&] { return !messageBox(); })) << "Enter did not reach the message box";
    EXPECT_EQ(mixer.End(), 0);
}

TEST_F(MixdeskOnX, TheMinimiseBoxTakesTheMixerOffTheScreenAndASecondStartBringsItBack)
{
    const std::optional<FrameLandmarks> marks = LandmarksOfTheFrame();
    ASSERT_TRUE(marks);
    const POINT* box = &marks->minimiseFromTopRight;

    mixcore_tests::RegisteredServer server;
    display_tests::ProgramOnX mixer;
    std::optional<display_tests::TopLevel> shown = StartOnX(server, mixer);
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    const auto mixerFrame = MainWindow();

    // A click that came while the program still placed its window may miss
    // the box: a person clicks again.
    bool minimised = false;
    for (int attempt = 0; attempt < 3 && !minimised; ++attempt) {
        if (const auto now = mixer.FindTopLevel(mixerFrame)) shown = now;
        mixer.Click(shown->x + static_cast<int>(shown->width) - box->x, shown->y + box->y);
        minimised = mixer.WaitFor([&] { return !mixer.FindTopLevel(mixerFrame); }, std::chrono::seconds(10));
    }
    ASSERT_TRUE(minimised) << "the main window is still on the screen";
    // Off the screen as a whole, not left as a small window anywhere on it.
    for (const display_tests::TopLevel& w : mixer.TopLevels())
        EXPECT_FALSE(w.x < 0 || w.y < 0) << "a window at " << w.x << ", " << w.y << ": " << w.name;

    // The second start hands over to the running program and ends.
    win_testing::PeerProcess second("mixdesk", {}, {"DISPLAY=" + mixer.DisplayName()});
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.Wait(), 0);
    std::optional<display_tests::TopLevel> back;
    EXPECT_TRUE(mixer.WaitFor([&] { return (back = mixer.FindTopLevel(mixerFrame)).has_value(); }))
        << "the second start did not bring the main window back";
    if (back) {
        EXPECT_EQ(back->x, shown->x);
        EXPECT_EQ(back->y, shown->y);
        EXPECT_EQ(back->width, shown->width);
        EXPECT_EQ(back->height, shown->height);
    }
    EXPECT_EQ(mixer.End(), 0);
}

class MixdeskOnXWith : public MixdeskOnX,
                       public ::testing::WithParamInterface<display_tests::ProgramOnX::Manager> {
  protected:
    std::string PngName(const std::string& stem) const
    {
        return stem + (GetParam() == display_tests::ProgramOnX::Manager::Openbox ? "_openbox" : "") + ".png";
    }
};

TEST_P(MixdeskOnXWith, TheOpenDialogIsModalAndAClickOnTheMixerBringsItForwardWithABeep)
{
    const std::optional<FrameLandmarks> marks = LandmarksOfTheFrame();
    ASSERT_TRUE(marks);
    const RECT file = marks->menuFromTopLeft.at(0);
    mixcore_tests::RegisteredServer server;
    display_tests::ProgramOnX mixer;
    const auto shown = StartWithoutSplash(server, mixer, GetParam());
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    Display* x = mixer.X();
    const HWND mainFrame = FindWindow("ZarnMixerMainFrame", nullptr);
    ASSERT_NE(mainFrame, nullptr);

    PostMessage(mainFrame, WM_COMMAND, ID_FILE_OPEN, 0);
    std::optional<display_tests::TopLevel> dialog;
    ASSERT_TRUE(mixer.WaitFor([&] {
        dialog = mixer.FindTopLevel(display_tests::TitleIs("Open"));
        return dialog && HasTheKeyboard(x, *dialog);
    })) << "no Open dialog with the keyboard";
    const auto frame = mixer.FindTopLevel(MainWindow());
    ASSERT_TRUE(frame);
    EXPECT_EQ(mixer.TransientFor(dialog->window), DefaultRootWindow(x))
        << "the dialog is not transient for the mixer's group";
    EXPECT_EQ(mixer.GroupOf(dialog->window), frame->window);
    const int screenWidth = DisplayWidth(x, DefaultScreen(x)),
              screenHeight = DisplayHeight(x, DefaultScreen(x));
    EXPECT_TRUE(dialog->x >= 0 && dialog->y >= 0 &&
                dialog->x + static_cast<int>(dialog->width) <= screenWidth &&
                dialog->y + static_cast<int>(dialog->height) <= screenHeight)
        << "the dialog reaches past the screen at " << dialog->x << ", " << dialog->y;

    // A click on the mixer's "File": a beep, no menu, the dialog in front with the keys.
    const int bells = mixer.BellsRung();
    mixer.Click(frame->x + (file.left + file.right) / 2, frame->y + (file.top + file.bottom) / 2);
    EXPECT_TRUE(mixer.WaitFor([&] { return mixer.BellsRung() > bells; })) << "the click did not beep";
    EXPECT_FALSE(MenuBelow(mixer, file)) << "the mixer's menu opened under its modal dialog";
    const auto inFront = [&] {
        const std::vector<display_tests::TopLevel> windows = mixer.TopLevels();
        int dialogAt = -1, frameAt = -1;
        for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
            if (windows[i].window == dialog->window) dialogAt = i;
            if (windows[i].window == frame->window) frameAt = i;
        }
        return dialogAt > frameAt && frameAt >= 0;
    };
    EXPECT_TRUE(mixer.WaitFor([&] {
        return inFront() && HasTheKeyboard(x, *dialog) &&
               !CaptionShowsActive(x, *frame, marks->minimiseFromTopRight);
    })) << "the mixer came forward or took the keys";
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(
            mixer.WriteScreenPng(std::string(folder) + "/" + PngName("mixdesk_x11_open_dialog_clicked")));
    }
    // Escape, on the X keyboard, cancels the dialog; the mixer is active again.
    mixer.Type({}, XK_Escape);
    EXPECT_TRUE(mixer.WaitFor([&] { return !mixer.FindTopLevel(display_tests::TitleIs("Open")); }));
    EXPECT_TRUE(mixer.WaitFor([&] {
        return HasTheKeyboard(x, *frame) && CaptionShowsActive(x, *frame, marks->minimiseFromTopRight);
    })) << "the mixer did not get the keys back";
    EXPECT_EQ(mixer.End(), 0);
}

TEST_P(MixdeskOnXWith, TheOpenDialogStaysAboveTheAboutBoxAndAnEditorAndAClickOnAnyBringsItForward)
{
    mixcore_tests::RegisteredServer server;
    display_tests::ProgramOnX mixer(1024, 768); // room for a part of each window to show
    const auto shown = StartWithoutSplash(server, mixer, GetParam());
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    const HWND mainFrame = FindWindow("ZarnMixerMainFrame", nullptr);
    ASSERT_NE(mainFrame, nullptr);
    // The About box (modeless, a dialog of the mixer's) and the reverb's editor (a tool window).
    PostMessage(mainFrame, WM_COMMAND, ID_APP_ABOUT, 0);
    PostMessage(mainFrame, WM_COMMAND, ID_EDIT_REVERB, 0);
    const auto ofType = [&](const char* type) {
        return
            [&mixer, type](const display_tests::TopLevel& w) { return mixer.WindowTypeOf(w.window) == type; };
    };
    std::optional<display_tests::TopLevel> about, editor;
    ASSERT_TRUE(mixer.WaitFor([&] {
        about = mixer.FindTopLevel(ofType("_NET_WM_WINDOW_TYPE_DIALOG"));
        editor = mixer.FindTopLevel(ofType("_NET_WM_WINDOW_TYPE_UTILITY"));
        return about && editor;
    })) << "no About box or no editor";

    PostMessage(mainFrame, WM_COMMAND, ID_FILE_OPEN, 0);
    std::optional<display_tests::TopLevel> dialog;
    ASSERT_TRUE(mixer.WaitFor([&] {
        dialog = mixer.FindTopLevel(display_tests::TitleIs("Open"));
        return dialog && mixer.HasTheKeyboard(dialog->window);
    })) << "no Open dialog with the keyboard";
    const auto states = mixer.AtomsOf(dialog->window, "_NET_WM_STATE");
    EXPECT_EQ(std::count(states.begin(), states.end(), "_NET_WM_STATE_MODAL"), 1)
        << "the dialog is not told as modal";
    // In front of every window of the mixer, with the keys, and no window
    // of the mixer's active but the dialog.
    const auto inFront = [&] {
        const auto frame = mixer.FindTopLevel(MainWindow());
        return frame && mixer.HasTheKeyboard(dialog->window) &&
               mixer.StandsAbove(dialog->window, about->window) &&
               mixer.StandsAbove(dialog->window, editor->window) &&
               mixer.StandsAbove(dialog->window, frame->window);
    };
    ASSERT_TRUE(mixer.WaitFor(inFront)) << "the Open dialog opened behind a window of the mixer";

    // A click on each where the screen shows it: a beep, the dialog in front
    // with the keys, which never leave it: a window manager that is not told
    // the dialog is modal gives the focus to the window clicked first, and
    // the program has to take it back.
    struct Case {
        const char* what;
        std::function<std::optional<display_tests::TopLevel>()> window;
        const char* png; // the screen afterwards, for a person to look at
    };
    const Case cases[] = {
        {"the editor", [&] { return editor; }, nullptr},
        {"the mixer", [&] { return mixer.FindTopLevel(MainWindow()); }, nullptr},
        {"the About box", [&] { return about; }, "mixdesk_x11_open_dialog_about_clicked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto target = c.window();
        ASSERT_TRUE(target);
        const std::optional<POINT> at = mixer.PointShowing(target->window);
        ASSERT_TRUE(at) << "nothing of it shows";
        const int bells = mixer.BellsRung();
        mixer.FollowFocus({target->window});
        const std::size_t focusTaken = mixer.FocusTakers().size();
        mixer.Click(at->x, at->y);
        // The window manager gives the focus before it lets the click through.
        EXPECT_TRUE(mixer.WaitFor([&] { return mixer.BellsRung() > bells; })) << "the click did not beep";
        const std::vector<unsigned long> taken(mixer.FocusTakers().begin() + static_cast<long>(focusTaken),
                                               mixer.FocusTakers().end());
        EXPECT_EQ(std::count(taken.begin(), taken.end(), target->window), 0)
            << "the click gave it the keys, away from the dialog";
        EXPECT_TRUE(mixer.WaitFor(inFront, std::chrono::seconds(10)))
            << "the click brought it over the dialog";
        if (const char* folder = std::getenv("ZARN_SCREENSHOTS"); folder && c.png) {
            EXPECT_TRUE(mixer.WriteScreenPng(std::string(folder) + "/" + PngName(c.png)));
        }
    }
    // Escape, on the X keyboard, cancels the dialog.
    mixer.Type({}, XK_Escape);
    EXPECT_TRUE(mixer.WaitFor([&] { return !mixer.FindTopLevel(display_tests::TitleIs("Open")); }));
    EXPECT_EQ(mixer.End(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, MixdeskOnXWith, ::testing::ValuesIn(display_tests::kEitherManager),
                         [](const auto& info) { return display_tests::ManagerTestName(info.param); });

TEST_F(MixdeskOnX, AWindowManagersMaximizeLeavesTheMixerAndAnEffectEditorAtTheirSizes)
{
    mixcore_tests::RegisteredServer server;
    display_tests::ProgramOnX mixer;
    const auto shown = StartWithoutSplash(server, mixer, display_tests::ProgramOnX::Manager::Openbox);
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    const HWND mainFrame = FindWindow("ZarnMixerMainFrame", nullptr);
    ASSERT_NE(mainFrame, nullptr);
    PostMessage(mainFrame, WM_COMMAND, ID_EDIT_REVERB, 0);
    // The reverb's editor: a tool window of the mixer.
    const auto isEditor = [&](const display_tests::TopLevel& w) {
        return mixer.WindowTypeOf(w.window) == "_NET_WM_WINDOW_TYPE_UTILITY";
    };
    std::optional<display_tests::TopLevel> editor, frame;
    // Both as the window manager has taken them in.
    const auto managed = [&](const std::optional<display_tests::TopLevel>& w) {
        return w && !mixer.AtomsOf(w->window, "_NET_WM_ALLOWED_ACTIONS").empty();
    };
    ASSERT_TRUE(mixer.WaitFor([&] {
        editor = mixer.FindTopLevel(isEditor);
        frame = mixer.FindTopLevel(MainWindow());
        return managed(editor) && managed(frame);
    })) << "no effect editor";
    for (const auto& w : {*editor, *frame}) {
        const auto allowed = mixer.AtomsOf(w.window, "_NET_WM_ALLOWED_ACTIONS");
        for (const char* action : {"_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_MAXIMIZE_HORZ"})
            EXPECT_EQ(std::count(allowed.begin(), allowed.end(), action), 0)
                << w.name << " offers " << action;
    }
    // The maximize asked of both; then a state the window manager shows, to
    // know it has answered the requests before it.
    for (const auto& w : {*editor, *frame})
        mixer.AskForState(w.window, true, {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
    mixer.AskForState(frame->window, true, {"_NET_WM_STATE_SKIP_PAGER"});
    ASSERT_TRUE(mixer.WaitFor([&] {
        const auto states = mixer.AtomsOf(frame->window, "_NET_WM_STATE");
        return std::count(states.begin(), states.end(), "_NET_WM_STATE_SKIP_PAGER") == 1;
    }));
    for (const auto& before : {*editor, *frame}) {
        const auto now =
            mixer.FindTopLevel([&](const display_tests::TopLevel& w) { return w.window == before.window; });
        ASSERT_TRUE(now);
        EXPECT_EQ(now->width, before.width) << before.name;
        EXPECT_EQ(now->height, before.height) << before.name;
        const auto states = mixer.AtomsOf(before.window, "_NET_WM_STATE");
        EXPECT_EQ(std::count(states.begin(), states.end(), "_NET_WM_STATE_MAXIMIZED_VERT"), 0) << before.name;
    }
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(mixer.WriteScreenPng(std::string(folder) + "/mixdesk_x11_maximize_asked_openbox.png"));
    }
    EXPECT_EQ(mixer.End(), 0);
}

// A fresh home after what make run does (the card plugged in and enabled,
// which puts the synthesizer's factory banks into the system folder, and the
// engine server registered, which stores where the mixer and the bank
// manager are): the mixer's Launch > Sound Bank Manager opens the bank
// manager's main dialog on the display, and its close box ends it.
TEST_F(MixdeskOnX, LaunchSoundBankManagerOpensTheBankManagerInAFreshHome)
{
    for (const char* step : {"plug", "enable"})
        ASSERT_EQ(testing_support::RunProgram(places::InstallDir() / "zarn-card", {step}).exitCode, 0)
            << step;
    // The engine server opens the display too: it ends (the server object
    // goes first) while the display is still there.
    display_tests::ProgramOnX mixer;
    mixcore_tests::RegisteredServer server;
    const std::optional<display_tests::TopLevel> shown = StartOnX(server, mixer);
    if (IsSkipped()) return;
    ASSERT_TRUE(shown);
    // The engine server the mixer started has registered its bank engine,
    // which the bank manager opens, before it served the mixer.
    const std::filesystem::path devices = *places::Runtime() / "bankhost.devices";
    ASSERT_TRUE(mixer.WaitFor([&] {
        std::error_code error;
        return std::filesystem::file_size(devices, error) >= 40 && !error;
    })) << "the engine server registered no bank engine";

    const HWND frame = FindWindow("ZarnMixerMainFrame", nullptr);
    ASSERT_NE(frame, nullptr);
    PostMessage(frame, WM_COMMAND, ID_LAUNCH_BANK_MANAGER, 0);
    // Its main dialog: taller than any box it shows under the same caption.
    const auto mainDialog = [title = display_tests::TitleBegins(kBankManagerTitle)](
                                const display_tests::TopLevel& w) { return title(w) && w.height >= 400; };
    ASSERT_TRUE(mixer.WaitFor([&] { return mixer.FindTopLevel(mainDialog).has_value(); }))
        << "no bank manager on the display";
    const HWND banks = FindBankManagerWindow();
    ASSERT_NE(banks, nullptr);
    DWORD pid = 0;
    GetWindowThreadProcessId(banks, &pid);
    ASSERT_NE(pid, 0u);
    PostMessage(banks, WM_CLOSE, 0, 0);
    EXPECT_TRUE(mixer.WaitFor([&] { return ::kill(static_cast<pid_t>(pid), 0) != 0; }))
        << "the bank manager runs on";
    EXPECT_EQ(mixer.End(), 0);
}

} // namespace
} // namespace frame_tests
