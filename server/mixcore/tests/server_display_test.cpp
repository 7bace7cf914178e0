// The engine server on an X display, as a person starting it from a desktop
// sees it: its splash and its tray icon show as the program's windows, and
// a right click on the icon opens the tray menu.

#include "server/mixcore/server_window.h"
#include "server/mixcore/tests/server_process_support.h"

#include "platform/display/testing/program_on_x.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using namespace mixcore_tests;

// Whether a viewable window of the popup-menu type shows.
bool MenuShows(::Display* x)
{
    Window root = DefaultRootWindow(x), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, root, &root, &parent, &children, &count)) return false;
    const Atom typeAtom = XInternAtom(x, "_NET_WM_WINDOW_TYPE", False);
    const Atom menuType = XInternAtom(x, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
    bool shows = false;
    for (unsigned i = 0; i < count && !shows; ++i) {
        Atom actual = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        XWindowAttributes a;
        if (XGetWindowProperty(x, children[i], typeAtom, 0, 1, False, XA_ATOM, &actual, &format, &n, &after,
                               &data) == Success &&
            data && n == 1 && *reinterpret_cast<Atom*>(data) == menuType &&
            XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable)
            shows = true;
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return shows;
}

TEST(MixcoreOnX, TheSplashAndTheTrayShowAsTheServersWindowsAndARightClickOpensTheTrayMenu)
{
    SetCard(true, true);
    display_tests::ProgramOnX mixcore;
    std::string why;
    const auto started = mixcore.Start("mixcore", {}, &why);
    if (started == display_tests::ProgramOnX::Started::NoXServer) GTEST_SKIP() << "not tested on X: " << why;
    ASSERT_EQ(started, display_tests::ProgramOnX::Started::Running) << why;
    ::Display* x = mixcore.X();

    std::optional<display_tests::TopLevel> tray, splash;
    ASSERT_TRUE(mixcore.WaitFor([&] {
        tray = mixcore.FindTopLevel(display_tests::TitleIs(mixcore::kTrayTip));
        splash = splash ? splash : mixcore.FindTopLevel(display_tests::TitleIs("VirUrevVarimixSplashWnd"));
        return tray && splash;
    })) << "tray "
        << tray.has_value() << ", splash " << splash.has_value();
    // Both carry the program's WM_CLASS, by which task bars and trays name them.
    const std::pair<std::string, std::string> programClass{"mixcore", "Mixcore"};
    EXPECT_EQ(mixcore.ClassOf(tray->window), programClass);
    EXPECT_EQ(mixcore.ClassOf(splash->window), programClass);

    XTestFakeMotionEvent(x, 0, tray->x + 4, tray->y + 4, 0);
    XTestFakeButtonEvent(x, 3, True, 0);
    XTestFakeButtonEvent(x, 3, False, 0);
    XFlush(x);
    EXPECT_TRUE(mixcore.WaitFor([&] { return MenuShows(x); })) << "no tray menu";

    EXPECT_EQ(mixcore.End(), 0);
}

} // namespace
