// The engine server on an X display, as a person starting it from a desktop
// sees it: its splash and its tray icon show, and a right click on the icon
// opens the tray menu.

#include "server/mixcore/server_window.h"
#include "server/mixcore/tests/server_process_support.h"

#include "platform/display/testing/private_x_server.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using namespace mixcore_tests;

// The viewable top-level X window named `name`, if any.
std::optional<Window> FindNamed(::Display* x, const std::string& name)
{
    Window root = DefaultRootWindow(x), parent = 0, *children = nullptr;
    unsigned count = 0;
    std::optional<Window> found;
    if (!XQueryTree(x, root, &root, &parent, &children, &count)) return found;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        XWindowAttributes a;
        if (XFetchName(x, children[i], &title) && title && name == title &&
            XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable)
            found = children[i];
        if (title) XFree(title);
    }
    if (children) XFree(children);
    return found;
}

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

TEST(MixcoreOnX, TheSplashAndTheTrayShowAndARightClickOpensTheTrayMenu)
{
    display_tests::PrivateXServer server;
    std::string why;
    if (!server.Start(&why)) GTEST_SKIP() << "not tested on X: " << why;
    ::Display* x = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(x, nullptr);
    SetCard(true, true);
    setenv("DISPLAY", server.Name().c_str(), 1);
    BackgroundMixcore mixcore;
    unsetenv("DISPLAY");
    ASSERT_GT(mixcore.pid(), 0);

    std::optional<Window> tray, splash;
    ASSERT_TRUE(Eventually([&] {
        tray = FindNamed(x, mixcore::kTrayTip);
        splash = splash ? splash : FindNamed(x, "VirUrevVarimixSplashWnd");
        return tray && splash;
    })) << "tray "
        << tray.has_value() << ", splash " << splash.has_value() << "\n"
        << mixcore.Err();

    int ix = 0, iy = 0;
    Window child;
    XTranslateCoordinates(x, *tray, DefaultRootWindow(x), 4, 4, &ix, &iy, &child);
    XTestFakeMotionEvent(x, 0, ix, iy, 0);
    XTestFakeButtonEvent(x, 3, True, 0);
    XTestFakeButtonEvent(x, 3, False, 0);
    XFlush(x);
    EXPECT_TRUE(Eventually([&] { return MenuShows(x); })) << "no tray menu";

    ::kill(mixcore.pid(), SIGTERM);
    EXPECT_EQ(mixcore.Wait(), 0) << mixcore.Err();
    XCloseDisplay(x);
}

} // namespace
