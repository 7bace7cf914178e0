/*
 * Runs a program under test on a private X server and watches that server through a connection of
 * the test's own. ProgramOnX starts the server and, when asked, a window manager, then opens its
 * connection and subscribes to window changes before the program starts. It answers questions
 * about the screen's top-level windows and injects clicks and keys through XTest. WaitFor is the
 * one place that reads the connection's events: it counts bells, records focus takers, and
 * subscribes new top-levels to property changes. Queries that may meet a vanished window hold
 * ExpectingGoneWindows.
 */
#include "platform/display/testing/program_on_x.h"

#include "platform/display/testing/x11_test.h"

#include "platform/gdi/gdi.h"
#include "platform/win/windows/system_metrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <poll.h>
#include <utility>

// Last: Xlib's macros would clash with other names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace display_tests {

namespace {

int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// A window of another process can go at any time, between the listing of
// the screen's windows and a question about one of them: the error that
// answers such a question (BadWindow) is expected, and must not end the
// test as Xlib's default handler would. Held while asking; the errors still
// on their way are collected (XSync) before the earlier handler comes back.
class ExpectingGoneWindows {
  public:
    // XSetErrorHandler is process-wide, so the handler it replaces is kept and put back by the
    // destructor.
    explicit ExpectingGoneWindows(Display* x) : x_(x), previous_(XSetErrorHandler(IgnoreXError)) {}
    ~ExpectingGoneWindows()
    {
        XSync(x_, False);
        XSetErrorHandler(previous_);
    }
    // Not copyable: each installed handler must be restored exactly once.
    ExpectingGoneWindows(const ExpectingGoneWindows&) = delete;
    ExpectingGoneWindows& operator=(const ExpectingGoneWindows&) = delete;

  private:
    Display* x_;
    XErrorHandler previous_;
};

// The window's name: _NET_WM_NAME, else WM_NAME.
std::string NameOf(Display* x, Window w)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    // Asks for up to 256 32-bit units of UTF8_STRING; for 8-bit data, count is the number of
    // bytes.
    if (XGetWindowProperty(x, w, XInternAtom(x, "_NET_WM_NAME", False), 0, 256, False,
                           XInternAtom(x, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
        data)
        name.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    char* plain = nullptr;
    // Falls back to WM_NAME whenever _NET_WM_NAME gave nothing, including when it is present but
    // empty.
    if (name.empty() && XFetchName(x, w, &plain) && plain) name = plain;
    if (plain) XFree(plain);
    return name;
}

// The program's window in a window manager's frame: the frame's descendant
// that the window manager gave a state (WM_STATE); 0 for none.
Window ClientIn(Display* x, Window frame)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, frame, &root, &parent, &children, &count)) return 0;
    const Atom wmState = XInternAtom(x, "WM_STATE", False);
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        // A zero-length read only tells whether WM_STATE exists (type is not None). The search is
        // depth-first, so each child's subtree is searched before the next sibling.
        if (XGetWindowProperty(x, children[i], wmState, 0, 0, False, AnyPropertyType, &type, &format, &n, &after,
                               &data) == Success &&
            type != None)
            found = children[i];
        if (data) XFree(data);
        if (!found) found = ClientIn(x, children[i]);
    }
    if (children) XFree(children);
    return found;
}

// Every change of the screen's windows is an event on the test's connection:
// the root's children made, mapped, moved and gone, and their names.
void FollowTopLevels(Display* x)
{
    // The root's children may vanish between XQueryTree and XSelectInput, hence the guard.
    // SubstructureNotify on the root reports children made, mapped, moved and destroyed.
    ExpectingGoneWindows guard(x);
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            XSelectInput(x, children[i], PropertyChangeMask);
    }
    if (children) XFree(children);
    // Sends the selections at once, so events for the program's first windows are not lost.
    XFlush(x);
}

} // namespace

std::function<bool(const TopLevel&)> TitleIs(std::string title)
{
    return [title = std::move(title)](const TopLevel& window) { return window.name == title; };
}

std::function<bool(const TopLevel&)> TitleBegins(std::string title)
{
    // A prefix test; an empty title matches every window.
    return [title = std::move(title)](const TopLevel& window) { return window.name.rfind(title, 0) == 0; };
}

std::function<bool(const TopLevel&)> SizeIs(unsigned width, unsigned height)
{
    return [=](const TopLevel& window) { return window.width == width && window.height == height; };
}

ProgramOnX::ProgramOnX() = default;

ProgramOnX::ProgramOnX(int screenWidth, int screenHeight)
{
    server_.SetScreenSize(screenWidth, screenHeight);
}

ProgramOnX::~ProgramOnX()
{
    if (x_) XCloseDisplay(x_);
    program_.reset(); // kills a program that still runs, before its display goes
}

ProgramOnX::Started ProgramOnX::Start(const std::string& program, const std::vector<std::string>& args,
                                      std::string* why, Manager manager)
{
    // NoXServer covers both Xvfb and Openbox failing to start, which StartAndWaitForWindow turns
    // into a skipped test; the other failures are Failed.
    if (!server_.Start(why)) return Started::NoXServer;
    if (manager == Manager::Openbox && !manager_.Start(server_.Name(), why)) return Started::NoXServer;
    x_ = XOpenDisplay(server_.Name().c_str());
    if (!x_) {
        *why = "cannot connect to the private X server " + server_.Name();
        return Started::Failed;
    }
    // Followed before the program starts, so that none of its windows is missed.
    FollowTopLevels(x_);
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    // bellEvent_ holds the Xkb event base; -1 when Xkb is missing, which no event type in WaitFor
    // can equal.
    if (XkbQueryExtension(x_, &opcode, &bellEvent_, &error, &major, &minor))
        XkbSelectEvents(x_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    else
        bellEvent_ = -1;
    // The program is given DISPLAY naming the private server.
    program_ = std::make_unique<win_testing::PeerProcess>(program, args,
                                                          std::vector<std::string>{"DISPLAY=" + server_.Name()});
    if (!program_->started()) {
        *why = "cannot start " + program;
        return Started::Failed;
    }
    return Started::Running;
}

std::unique_ptr<win_testing::PeerProcess> ProgramOnX::StartAnother(const std::string& program,
                                                                 const std::vector<std::string>& args) const
{
    // Needs no connection of the test's; returns null when the program cannot start.
    auto another = std::make_unique<win_testing::PeerProcess>(program, args,
                                                               std::vector<std::string>{"DISPLAY=" + server_.Name()});
    if (!another->started()) return nullptr;
    return another;
}

bool ProgramOnX::WriteScreenPng(const std::string& path) const
{
    return x_ && WriteXScreenPng(x_, path);
}

std::vector<TopLevel> ProgramOnX::TopLevels() const
{
    std::vector<TopLevel> found;
    if (!x_) return found;
    ExpectingGoneWindows guard(x_);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // XQueryTree lists the root's children from bottom to top, so the result is in stacking order.
    // Only viewable windows are kept.
    if (!XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count)) return found;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(x_, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        TopLevel w{children[i], NameOf(x_, children[i]), attributes.x, attributes.y,
                   static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height)};
        // A window manager's frame stands for the program's window inside it.
        if (const Window inside = w.name.empty() ? ClientIn(x_, children[i]) : 0;
            inside && XGetWindowAttributes(x_, inside, &attributes)) {
            Window child = 0;
            w.window = inside;
            w.name = NameOf(x_, inside);
            XTranslateCoordinates(x_, inside, DefaultRootWindow(x_), 0, 0, &w.x, &w.y, &child);
            w.width = static_cast<unsigned>(attributes.width);
            w.height = static_cast<unsigned>(attributes.height);
        }
        found.push_back(w);
    }
    if (children) XFree(children);
    return found;
}

std::string ProgramOnX::WindowTypeOf(unsigned long window) const
{
    if (!x_) return {};
    ExpectingGoneWindows guard(x_);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    // Reads only the first atom of _NET_WM_WINDOW_TYPE; the result is an empty string when the
    // property is missing or there is no connection.
    if (XGetWindowProperty(x_, window, XInternAtom(x_, "_NET_WM_WINDOW_TYPE", False), 0, 1, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data && count == 1)
        if (char* text = XGetAtomName(x_, *reinterpret_cast<Atom*>(data))) {
            name = text;
            XFree(text);
        }
    if (data) XFree(data);
    return name;
}

std::pair<std::string, std::string> ProgramOnX::ClassOf(unsigned long window) const
{
    if (!x_) return {};
    ExpectingGoneWindows guard(x_);
    XClassHint hint{};
    // Returns an empty pair when the window has no WM_CLASS; otherwise the pair is the instance
    // name and then the class.
    if (!XGetClassHint(x_, window, &hint)) return {};
    std::pair<std::string, std::string> names{hint.res_name ? hint.res_name : "",
                                              hint.res_class ? hint.res_class : ""};
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return names;
}

unsigned long ProgramOnX::TransientFor(unsigned long window) const
{
    if (!x_) return 0;
    ExpectingGoneWindows guard(x_);
    Window owner = 0;
    return XGetTransientForHint(x_, window, &owner) ? owner : 0;
}

unsigned long ProgramOnX::GroupOf(unsigned long window) const
{
    if (!x_) return 0;
    ExpectingGoneWindows guard(x_);
    XWMHints* hints = XGetWMHints(x_, window);
    if (!hints) return 0;
    // The group counts only when its flag is set; otherwise the result is 0.
    const unsigned long group = (hints->flags & WindowGroupHint) ? hints->window_group : 0;
    XFree(hints);
    return group;
}

bool ProgramOnX::StandsAbove(unsigned long upper, unsigned long lower) const
{
    // Relies on TopLevels' bottom-to-top order. The result is false when either window is not a
    // viewable top-level, or when both are the same. For example, with [A, B], B stands above A.
    const std::vector<TopLevel> windows = TopLevels();
    int upperAt = -1, lowerAt = -1;
    for (int i = 0; i < static_cast<int>(windows.size()); ++i) {
        if (windows[i].window == upper) upperAt = i;
        if (windows[i].window == lower) lowerAt = i;
    }
    return upperAt > lowerAt && lowerAt >= 0;
}

std::optional<TopLevel> ProgramOnX::TopLevelAt(int x, int y) const
{
    // FindTopLevel searches from the top, so the uppermost window at the point wins; right and
    // bottom edges are exclusive.
    return FindTopLevel([&](const TopLevel& w) {
        return x >= w.x && y >= w.y && x < w.x + static_cast<int>(w.width) &&
               y < w.y + static_cast<int>(w.height);
    });
}

std::optional<POINT> ProgramOnX::PointShowing(unsigned long window) const
{
    if (!x_) return std::nullopt;
    const std::vector<TopLevel> windows = TopLevels();
    const auto target =
        std::find_if(windows.begin(), windows.end(), [&](const TopLevel& w) { return w.window == window; });
    if (target == windows.end()) return std::nullopt;
    const auto rectOf = [](const TopLevel& w) {
        return RECT{w.x, w.y, w.x + static_cast<LONG>(w.width), w.y + static_cast<LONG>(w.height)};
    };
    RECT shown = rectOf(*target);
    shown.left = std::max<LONG>(shown.left, 0);
    shown.top = std::max<LONG>(shown.top, 0);
    // The window's rectangle is clipped to the screen.
    shown.right = std::min<LONG>(shown.right, DisplayWidth(x_, DefaultScreen(x_)));
    shown.bottom = std::min<LONG>(shown.bottom, DisplayHeight(x_, DefaultScreen(x_)));
    // What is not covered begins at the window's edges or at those of the windows above it.
    std::vector<LONG> xs{shown.left}, ys{shown.top};
    for (auto w = target + 1; w != windows.end(); ++w) {
        const RECT r = rectOf(*w);
        xs.push_back(r.right);
        ys.push_back(r.bottom);
    }
    constexpr LONG kInside = 2;
    for (LONG y : ys)
        for (LONG x : xs) {
            // Candidate points lie 2 pixels inside each pairing of a left edge (the window's own,
            // or the right edges of windows above) with a top edge taken the same way. For
            // example, a target at (0,0)-(100,100) under a window at (0,0)-(50,100): (2,2) is
            // covered, while (52,2) is uncovered and is returned.
            const POINT p{x + kInside, y + kInside};
            if (p.x >= shown.right || p.y >= shown.bottom || p.x < shown.left || p.y < shown.top) continue;
            const bool covered = std::any_of(target + 1, windows.end(), [&](const TopLevel& w) {
                const RECT r = rectOf(w);
                return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
            });
            if (!covered) return p;
        }
    return std::nullopt;
}

std::vector<std::string> ProgramOnX::AtomsOf(unsigned long window, const char* property) const
{
    std::vector<std::string> names;
    if (!x_) return names;
    ExpectingGoneWindows guard(x_);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Returns up to 256 atoms, in the property's order; a property that is not 32-bit gives
    // nothing.
    if (XGetWindowProperty(x_, window, XInternAtom(x_, property, False), 0, 256, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32)
        for (unsigned long i = 0; i < count; ++i)
            if (char* text = XGetAtomName(x_, reinterpret_cast<Atom*>(data)[i])) {
                names.emplace_back(text);
                XFree(text);
            }
    if (data) XFree(data);
    return names;
}

void ProgramOnX::AskForState(unsigned long window, bool add, const std::vector<const char*>& states) const
{
    // Does nothing with no states or with more than two, since the message carries at most two.
    if (!x_ || states.empty() || states.size() > 2) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(x_, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    // The _NET_WM_STATE message: 1 adds and 0 removes. It is sent to the root with the redirect
    // mask, so that the window manager receives it.
    e.xclient.data.l[0] = add ? 1 : 0;
    for (std::size_t i = 0; i < states.size(); ++i)
        e.xclient.data.l[1 + i] = static_cast<long>(XInternAtom(x_, states[i], False));
    e.xclient.data.l[3] = 2; // from a pager or a person's tool
    XSendEvent(x_, DefaultRootWindow(x_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(x_);
}

bool ProgramOnX::HasTheKeyboard(unsigned long window) const
{
    if (!x_) return false;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x_, &focus, &revert);
    // An exact match: focus on any other window, or on None or PointerRoot, gives false.
    return focus == window;
}

bool ProgramOnX::CaptionShowsActive(const TopLevel& window, POINT firstBox) const
{
    // Samples one screen row at firstBox.y below the window's top, from its left edge, leaving out
    // firstBox.x plus half a caption height at the right end. A window too narrow for that gives
    // false.
    const int width = static_cast<int>(window.width) - firstBox.x - GetSystemMetrics(SM_CYCAPTION) / 2;
    if (!x_ || width <= 0) return false;
    ExpectingGoneWindows guard(x_);
    XImage* image = XGetImage(x_, DefaultRootWindow(x_), window.x, window.y + firstBox.y,
                              static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
    if (!image) return false;
    const auto colour = [](COLORREF c) {
        // Compares pixels as 0xRRGGBB, the low 24 bits of each pixel.
        return static_cast<unsigned long>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    };
    int active = 0, inactive = 0;
    for (int at = 0; at < width; ++at) {
        const unsigned long pixel = XGetPixel(image, at, 0) & 0xFFFFFF;
        active += pixel == colour(GetSysColor(COLOR_ACTIVECAPTION));
        inactive += pixel == colour(GetSysColor(COLOR_INACTIVECAPTION));
    }
    XDestroyImage(image);
    // For example, 100 active-coloured pixels allow at most 4 inactive ones; 40 or fewer active
    // ones always give false.
    return active > 40 && inactive < active / 20;
}

void ProgramOnX::Click(int x, int y) const
{
    if (!x_) return;
    // Moves the pointer, then presses and releases button 1; XSync returns only after the server
    // has handled them.
    XTestFakeMotionEvent(x_, 0, x, y, 0);
    XTestFakeButtonEvent(x_, 1, True, 0);
    XTestFakeButtonEvent(x_, 1, False, 0);
    XSync(x_, False);
}

void ProgramOnX::Type(std::initializer_list<unsigned long> held, unsigned long key) const
{
    if (!x_) return;
    // Presses the held keys in order, taps the key, then releases the held keys in the same order.
    for (KeySym k : held)
        XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, k), True, 0);
    XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, key), True, 0);
    XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, key), False, 0);
    for (KeySym k : held)
        XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, k), False, 0);
    XSync(x_, False);
}

bool ProgramOnX::AltTabOfTheWindowManager() const
{
    if (!x_) return false;
    const KeyCode alt = XKeysymToKeycode(x_, XK_Alt_L), tab = XKeysymToKeycode(x_, XK_Tab);
    XTestFakeKeyEvent(x_, alt, True, 0);
    XTestFakeKeyEvent(x_, tab, True, 0);
    XSync(x_, False);
    // Alt stays down until the window manager has caught up, so its switcher sees the key held;
    // both waits must succeed for true.
    if (!WindowManagerCaughtUp(DisplayName())) return false;
    XTestFakeKeyEvent(x_, alt, False, 0);
    XTestFakeKeyEvent(x_, tab, False, 0);
    XSync(x_, False);
    return WindowManagerCaughtUp(DisplayName());
}

std::optional<TopLevel> ProgramOnX::FindTopLevel(const std::function<bool(const TopLevel&)>& matches) const
{
    const std::vector<TopLevel> windows = TopLevels();
    // Searched from the top down, so of two matches the upper one is returned.
    for (auto w = windows.rbegin(); w != windows.rend(); ++w)
        if (matches(*w)) return *w;
    return std::nullopt;
}

bool ProgramOnX::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // Waits at most 50 ms per round, so done is checked again at least that often.
        const int wait = static_cast<int>(std::min<long>(left.count(), 50));
        // Without a connection, as after EndXServer, it only sleeps.
        if (!x_) {
            ::poll(nullptr, 0, wait);
            continue;
        }
        pollfd connection{ConnectionNumber(x_), POLLIN, 0};
        // Waits on the connection only when nothing is already queued; every queued event is then
        // read, and the kinds not handled here are dropped.
        if (XPending(x_) == 0) ::poll(&connection, 1, wait);
        ExpectingGoneWindows guard(x_);
        while (XPending(x_) > 0) {
            XEvent event;
            XNextEvent(x_, &event);
            // bellEvent_ is the base event type shared by all Xkb events, so xkb_type is what
            // singles out a bell.
            if (event.type == bellEvent_ &&
                reinterpret_cast<const XkbAnyEvent&>(event).xkb_type == XkbBellNotify)
                ++bells_;
            // The focus given to a followed window itself, not passed on its way to another.
            if (event.type == FocusIn && event.xfocus.detail != NotifyVirtual &&
                event.xfocus.detail != NotifyNonlinearVirtual && event.xfocus.detail != NotifyPointer)
                focusTakers_.push_back(event.xfocus.window);
            // A new top-level window: its name is followed from now on.
            if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(x_))
                XSelectInput(x_, event.xcreatewindow.window, PropertyChangeMask);
        }
    }
    return true;
}

void ProgramOnX::FollowFocus(std::initializer_list<unsigned long> windows)
{
    if (!x_) return;
    ExpectingGoneWindows guard(x_);
    for (unsigned long window : windows) {
        // Added to what the connection follows of the window already (its name).
        XWindowAttributes attributes{};
        // XSelectInput replaces this client's mask, so the existing mask is kept and focus is
        // added to it; the focus events are read in WaitFor.
        if (XGetWindowAttributes(x_, window, &attributes))
            XSelectInput(x_, window, attributes.your_event_mask | FocusChangeMask);
    }
}

int ProgramOnX::End()
{
    // -1 when no program was started; otherwise the program gets SIGTERM and its Wait result is
    // returned.
    if (!program_) return -1;
    program_->Signal(SIGTERM);
    return program_->Wait();
}

std::string ManagerTestName(ProgramOnX::Manager manager)
{
    return manager == ProgramOnX::Manager::Without ? "WithoutOne" : "UnderOpenbox";
}

POINT DialogCloseBox()
{
    // Both coordinates are the dialog frame plus half a caption height; for example, a frame of 3
    // and a caption of 18 give (12, 12).
    const int middle = GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    return POINT{middle, middle};
}

void ProgramOnX::EndXServer()
{
    // The test's connection is closed before the server ends; afterwards the queries return
    // nothing and WaitFor only sleeps.
    if (x_) XCloseDisplay(x_);
    x_ = nullptr;
    server_.Stop();
}

std::optional<TopLevel> StartAndWaitForWindow(ProgramOnX& program, const std::string& name,
                                              const std::vector<std::string>& args,
                                              const std::function<bool(const TopLevel&)>& matches,
                                              ProgramOnX::Manager manager)
{
    std::string why;
    const ProgramOnX::Started started = program.Start(name, args, &why, manager);
    if (started == ProgramOnX::Started::NoXServer) {
        // GTEST_SKIP returns from the function it is in, so it is wrapped in a void lambda; the
        // test is still marked skipped.
        [&] { GTEST_SKIP() << why; }();
        return std::nullopt;
    }
    if (started != ProgramOnX::Started::Running) {
        ADD_FAILURE() << why;
        return std::nullopt;
    }
    std::optional<TopLevel> window;
    // Each round keeps the latest match, so the returned window is the one found when done held.
    if (!program.WaitFor([&] { return (window = program.FindTopLevel(matches)).has_value(); }))
        ADD_FAILURE() << name << "'s window did not show";
    return window;
}

} // namespace display_tests
