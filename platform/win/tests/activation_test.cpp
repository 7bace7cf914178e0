// The program as a whole gaining and losing the foreground (WM_ACTIVATEAPP),
// the palette messages of activation, window icons and the caption's icon,
// and the context-help mode.

#include "platform/gdi/gdi.h"
#include "platform/win/input/cursor.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/testing/caption_parts.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

using namespace win_tests;

namespace {

using Activation = WinTest;

// (window, message, wParam) of the activation messages in the log.
std::vector<std::tuple<HWND, UINT, WPARAM>> ActivationMessages(const WindowLog& log)
{
    // Keeps the three activation messages in log order. For WM_ACTIVATE only the low word of
    // wParam is kept, so the state (WA_ACTIVE, WA_INACTIVE) is compared without the minimized flag
    // in the high word.
    std::vector<std::tuple<HWND, UINT, WPARAM>> out;
    for (const auto& m : log.messages)
        if (m.message == WM_ACTIVATEAPP || m.message == WM_ACTIVATE || m.message == WM_QUERYNEWPALETTE)
            out.emplace_back(m.hwnd, m.message, m.message == WM_ACTIVATE ? LOWORD(m.wParam) : m.wParam);
    return out;
}

// The hidden popup is made first and never activates, yet it still hears WM_ACTIVATEAPP. The
// expected lists show the order: palette query, then the program-wide notice to each top-level
// window, then WM_ACTIVATE to the active one.
TEST_F(Activation, TheProgramHearsWhenItGainsAndLosesTheForeground)
{
    WindowLog log;
    // WS_POPUP without WS_VISIBLE, so it can never be activated, but it still counts as a
    // top-level window of the program.
    HWND hidden = CreateLoggedAt(&log, kLogClass, WS_POPUP, {0, 0, 10, 10});
    HWND a = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 100, 100});
    using Seen = std::vector<std::tuple<HWND, UINT, WPARAM>>;
    // The first activation: the program comes to the foreground; every
    // top-level window hears of it, the hidden one too.
    EXPECT_EQ(ActivationMessages(log), (Seen{{a, WM_QUERYNEWPALETTE, 0},
                                             {a, WM_ACTIVATEAPP, TRUE},
                                             {hidden, WM_ACTIVATEAPP, TRUE},
                                             {a, WM_ACTIVATE, WA_ACTIVE}}));
    // Between its own windows the program stays in the foreground.
    log.messages.clear();
    // b takes the activation from a, and no WM_ACTIVATEAPP appears because the program as a whole
    // stays in the foreground.
    HWND b = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {200, 0, 300, 100});
    EXPECT_EQ(ActivationMessages(log),
              (Seen{{b, WM_QUERYNEWPALETTE, 0}, {a, WM_ACTIVATE, WA_INACTIVE}, {b, WM_ACTIVATE, WA_ACTIVE}}));

    // Another program takes the focus.
    log.messages.clear();
    // Deactivation comes first, to b alone. The program-wide notice then reaches b, a and hidden
    // in that order, each with FALSE.
    win_input::LoseForeground();
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(ActivationMessages(log), (Seen{{b, WM_ACTIVATE, WA_INACTIVE},
                                             {b, WM_ACTIVATEAPP, FALSE},
                                             {a, WM_ACTIVATEAPP, FALSE},
                                             {hidden, WM_ACTIVATEAPP, FALSE}}));
    // And gives it back to a window of ours.
    log.messages.clear();
    win_input::GainForeground(a);
    EXPECT_EQ(GetActiveWindow(), a);
    // Three is one WM_ACTIVATEAPP each for a, b and hidden.
    EXPECT_EQ(log.Count(WM_ACTIVATEAPP), 3);
    log.messages.clear();
    win_input::GainForeground(a); // already there: nothing
    EXPECT_TRUE(log.messages.empty());

    // The last window going leaves the program without the foreground.
    DestroyWindow(b);
    log.messages.clear();
    // With b already gone, destroying a leaves hidden as the only top-level window, so it alone is
    // told the program lost the foreground.
    DestroyWindow(a);
    EXPECT_EQ(log.Count(WM_ACTIVATEAPP), 1); // the hidden window, the last one left
}

TEST_F(Activation, AWindowThatRealizesItsPaletteOnActivationTellsEveryTopLevelWindow)
{
    WindowLog log;
    HWND other = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
    // The handler is installed after other was created, so only skinned answers TRUE to its
    // palette query. A TRUE answer counts as a palette change, which must be broadcast.
    log.handler = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_QUERYNEWPALETTE) return TRUE; // realized, and the colours changed
        return std::nullopt;
    };
    // Clearing here leaves only the messages caused by creating and activating skinned.
    log.messages.clear();
    HWND skinned = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_VISIBLE, {50, 0, 60, 10});
    std::vector<std::pair<HWND, WPARAM>> changed;
    for (const auto& m : log.messages)
        if (m.message == WM_PALETTECHANGED) changed.emplace_back(m.hwnd, m.wParam);
    const auto by = reinterpret_cast<WPARAM>(skinned);
    // WM_PALETTECHANGED carries the changing window in wParam. Skinned hears of its own change
    // first, then other.
    EXPECT_EQ(changed, (std::vector<std::pair<HWND, WPARAM>>{{skinned, by}, {other, by}}));
}

// A 16 x 16 icon of one colour.
HICON SolidIcon(COLORREF colour)
{
    // The colour bitmap is made compatible with the screen DC so it has the screen's format. The
    // mask is a one-bit bitmap.
    HDC dc = GetDC(nullptr);
    HBITMAP image = CreateCompatibleBitmap(dc, 16, 16);
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    HDC mem = CreateCompatibleDC(dc);
    RECT all{0, 0, 16, 16};
    HGDIOBJ old = SelectObject(mem, image);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(mem, &all, brush);
    SelectObject(mem, mask);
    // An all-black AND mask means no pixel lets the background through.
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); // opaque everywhere
    // The original bitmap is reselected before DeleteDC, so neither image nor mask is still
    // selected into a DC when they are deleted below.
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, dc);
    ICONINFO info{};
    info.hbmColor = image;
    info.hbmMask = mask;
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(brush);
    DeleteObject(image);
    DeleteObject(mask);
    // The caller owns the returned icon and must DestroyIcon it, as the tests below do.
    return icon;
}

TEST_F(Activation, WindowIconsAreSetReadAndShownInTheCaption)
{
    HICON classIcon = SolidIcon(RGB(0, 128, 0));
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ZarnIconClass";
    wc.hIcon = classIcon;
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND w = CreateWindowEx(0, "ZarnIconClass", "Icons", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                            nullptr, nullptr, nullptr, nullptr);
    // The window has no icon of its own yet, so WM_GETICON answers 0. WM_QUERYDRAGICON falls back
    // to the class icon instead.
    EXPECT_EQ(SendMessage(w, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_EQ(SendMessage(w, WM_QUERYDRAGICON, 0, 0), reinterpret_cast<LRESULT>(classIcon));
    // The caption's icon box shows the class icon until the window has its own.
    const POINT inIcon{4 + 2 + 8, 4 + 8};
    // Green means the class icon is drawn in the caption's icon box.
    EXPECT_EQ(WindowPicture(w).ColorAt(inIcon.x, inIcon.y), RGB(0, 128, 0));

    HICON big = SolidIcon(RGB(200, 0, 0)), small = SolidIcon(RGB(0, 0, 200));
    EXPECT_EQ(SendMessage(w, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    // With only a big icon set, ICON_SMALL2 answers the big one. The caption then draws the big
    // icon (red).
    EXPECT_EQ(SendMessage(w, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(big)); // no small one yet
    EXPECT_EQ(WindowPicture(w).ColorAt(inIcon.x, inIcon.y), RGB(200, 0, 0));
    EXPECT_EQ(SendMessage(w, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small)), 0);
    EXPECT_EQ(SendMessage(w, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(SendMessage(w, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
    EXPECT_EQ(SendMessage(w, WM_QUERYDRAGICON, 0, 0), reinterpret_cast<LRESULT>(big));
    // Once a small icon exists the caption uses it (blue), while WM_QUERYDRAGICON still answers
    // the big one.
    EXPECT_EQ(WindowPicture(w).ColorAt(inIcon.x, inIcon.y), RGB(0, 0, 200));
    // Replacing answers the icon replaced.
    EXPECT_EQ(SendMessage(w, WM_SETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(small));
    // The window goes first, so none of the icons is destroyed while the window can still draw it.
    DestroyWindow(w);
    for (HICON i : {classIcon, big, small})
        DestroyIcon(i);
}

// The left end of a window's caption as shown while it is active: its
// frame, its icon (if any) and where its title would start.
std::vector<COLORREF> CaptionStart(HWND w)
{
    // Brought to the front so every window is captured with an active caption, and two windows
    // compare alike.
    SetForegroundWindow(w);
    const BitmapPixels picture = WindowPicture(w);
    std::vector<COLORREF> colours;
    // The colours are row-major: 48 columns for each row, over the caption height plus 4 rows.
    for (LONG y = 0; y < GetSystemMetrics(SM_CYCAPTION) + 4; ++y)
        for (LONG x = 0; x < 48; ++x)
            colours.push_back(picture.ColorAt(x, y));
    return colours;
}

// Each case builds the window under test and a look-alike whose caption must match it pixel for
// pixel. The look-alike either drops WS_SYSMENU (so there is no icon box at all) or takes its icon
// from a registered class.
TEST_F(Activation, ACaptionWithoutAnIconShowsTheProgramsAndADialogFrameShowsNoneUnlessGivenOne)
{
    HICON program = SolidIcon(RGB(200, 0, 200));
    HICON standard = LoadIcon(nullptr, IDI_APPLICATION);
    for (auto [name, icon] :
         {std::pair{"ZarnProgramIconClass", program}, {"ZarnStandardIconClass", standard}}) {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = name;
        wc.hIcon = icon;
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    WindowLog log;
    // The program's main window, with the program's icon.
    HWND main = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200});
    // Gives the owner a small icon, so owned windows without one can show it.
    SendMessage(main, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(program));
    constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    struct Made {
        const char* className;
        DWORD style, exStyle;
        bool owned;
        HICON ownIcon;
    };
    const struct {
        const char* name;
        Made shown, lookAlike; // the window, and one made to look as it must
        bool systemMenuBox;
    } cases[] = {
        {"a dialog frame without an icon shows none",
         {kLogClass, kPopup, WS_EX_DLGMODALFRAME, false, nullptr},
         {kLogClass, kPopup & ~WS_SYSMENU, WS_EX_DLGMODALFRAME, false, nullptr},
         false},
        {"nor when its owner has one",
         {kLogClass, kPopup, WS_EX_DLGMODALFRAME, true, nullptr},
         {kLogClass, kPopup & ~WS_SYSMENU, WS_EX_DLGMODALFRAME, true, nullptr},
         false},
        {"a dialog frame given an icon shows it",
         {kLogClass, kPopup, WS_EX_DLGMODALFRAME, true, program},
         {"ZarnProgramIconClass", kPopup, WS_EX_DLGMODALFRAME, false, nullptr},
         true},
        {"another window without an icon shows its owner's, the program's",
         {kLogClass, kPopup, 0, true, nullptr},
         {"ZarnProgramIconClass", kPopup, 0, false, nullptr},
         true},
        {"and without an owner that has one, the standard one",
         {kLogClass, kPopup, 0, false, nullptr},
         {"ZarnStandardIconClass", kPopup, 0, false, nullptr},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<COLORREF> starts[2];
        for (int which = 0; which < 2; ++which) {
            const Made& made = which == 0 ? c.shown : c.lookAlike;
            // Both windows use the same place and size so their caption pixels line up. Passing
            // &log lets log-class windows record their messages.
            HWND w = CreateWindowEx(made.exStyle, made.className, "", made.style, 40, 40, 200, 120,
                                    made.owned ? main : nullptr, nullptr, nullptr, &log);
            ASSERT_NE(w, nullptr);
            if (made.ownIcon) SendMessage(w, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(made.ownIcon));
            starts[which] = CaptionStart(w);
            if (which == 0) {
                // Only the window under test is checked for a system-menu part. Per the cases, a
                // dialog frame without an icon has none.
                EXPECT_EQ(win_testing::CaptionParts(w).count(HTSYSMENU) == 1, c.systemMenuBox);
            }
            DestroyWindow(w);
        }
        // The comparison covers the frame and title start as well as the icon box.
        EXPECT_TRUE(starts[0] == starts[1]);
    }
    DestroyWindow(main);
    DestroyIcon(program);
}

// Filled by the help test's handler, and reset before each case.
struct HelpSeen {
    std::vector<UINT> order; // WM_HELPHITTEST and WM_HELP, as they came
    HELPINFO info{};
};

TEST_F(Activation, TheContextHelpModeAsksTheWindowClickedForHelp)
{
    HelpSeen seen;
    WindowLog log;
    // The control with ID 2 answers WM_HELPHITTEST with its own context. Every other window leaves
    // it to default handling. WM_HELP's HELPINFO is copied by value so it can be read after the
    // handler returns.
    log.handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg == WM_HELPHITTEST && GetWindowLongPtr(hwnd, GWLP_ID) == 2) {
            seen.order.push_back(msg);
            return 4242; // the second control names its own context
        }
        if (msg == WM_HELPHITTEST) seen.order.push_back(msg);
        if (msg == WM_HELP) {
            seen.order.push_back(msg);
            seen.info = *reinterpret_cast<const HELPINFO*>(lParam);
            return TRUE;
        }
        return std::nullopt;
    };
    // A dialog-like frame with the "?" button, and two controls.
    HWND dialog = CreateLoggedAt(&log, kLogClass, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                 {100, 100, 300, 250}, nullptr, 0, WS_EX_CONTEXTHELP);
    HWND first = CreateLoggedAt(&log, kLogClass, WS_CHILD | WS_VISIBLE, {10, 10, 60, 40}, dialog, 1);
    CreateLoggedAt(&log, kLogClass, WS_CHILD | WS_VISIBLE, {10, 60, 60, 90}, dialog, 2);
    // With the default hit test, 77 is what the first control's WM_HELP should carry as
    // dwContextId.
    SetWindowContextHelpId(first, 77);
    RECT frame;
    GetWindowRect(dialog, &frame);
    // The "?" sits left of the close box.
    const POINT help{frame.right - 3 - 2 - 16 - 2 - 8, frame.top + 3 + 8};
    // Asserted so that clicks at this point really start the mode. Otherwise each case would fail
    // for an unrelated reason.
    ASSERT_EQ(SendMessage(dialog, WM_NCHITTEST, 0, MAKELPARAM(help.x, help.y)), HTHELP);
    POINT client{0, 0};
    // The client origin on screen. The first control spans 10..60 by 10..40 and the second 10..60
    // by 60..90, so +20,+20 lands in the first and +20,+70 in the second.
    ClientToScreen(dialog, &client);

    struct Case {
        const char* name;
        std::function<void()> start;
        POINT click;
        std::vector<UINT> order;
        DWORD context;
    };
    const Case cases[] = {
        {"the ? button, then the first control",
         [&] { win_input::Click(help); },
         {client.x + 20, client.y + 20},
         {WM_HELPHITTEST, WM_HELP},
         77},
        {"Shift+F1, then the second control",
         [&] {
             // Focus is set first so the Shift+F1 keystrokes go to a window of this dialog.
             SetFocus(first);
             win_input::PressKey(VK_SHIFT);
             win_input::PressAndReleaseKey(VK_F1);
             win_input::ReleaseKey(VK_SHIFT);
         },
         {client.x + 20, client.y + 70},
         {WM_HELPHITTEST, WM_HELP},
         4242},
    };
    for (const auto& c : cases) {
        // Reset so each case sees only its own messages.
        seen = HelpSeen{};
        c.start();
        win_input::Click(c.click);
        // Pumped so the queued messages from the click are handled before the checks.
        Pump();
        EXPECT_EQ(seen.order, c.order) << c.name;
        EXPECT_EQ(seen.info.iContextType, HELPINFO_WINDOW) << c.name;
        EXPECT_EQ(seen.info.dwContextId, c.context) << c.name;
        // MousePos is the screen point of the click that picked the control.
        EXPECT_EQ(seen.info.MousePos.x, c.click.x) << c.name;
        // After the mode ends, no window may keep the mouse capture and the cursor must be back to
        // the arrow.
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        EXPECT_EQ(win_detail::StandardCursorId(GetCursor()), IDC_ARROW) << c.name;
    }

    // Escape leaves the mode without asking anyone.
    seen = HelpSeen{};
    // The ? click starts the mode; Escape ends it before the click on the first control, so
    // neither help message is sent.
    win_input::Click(help);
    win_input::PressAndReleaseKey(VK_ESCAPE);
    win_input::Click(POINT{client.x + 20, client.y + 20});
    Pump();
    EXPECT_TRUE(seen.order.empty());
}

TEST_F(Activation, TheHelpCursorShowsWhileTheModeWaits)
{
    WindowLog log;
    HWND w = CreateLoggedAt(&log, kLogClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
    UINT during = 0;
    // A timer's message arrives while the mode waits for its click.
    log.handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Only the posted WM_USER matters. It is handled from inside the mode's own loop, so
        // GetCursor reads the cursor shown while the mode waits.
        if (msg != WM_USER) return std::nullopt;
        during = win_detail::StandardCursorId(GetCursor());
        // Escape ends the mode. Without it the SendMessage below would not return until a click
        // arrived.
        win_input::PressAndReleaseKey(VK_ESCAPE);
        (void)hwnd;
        return 0;
    };
    // Posted before the mode starts, so it is already queued when the mode begins to wait.
    PostMessage(w, WM_USER, 0, 0);
    SendMessage(w, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    EXPECT_EQ(during, IDC_HELP);
}

} // namespace
