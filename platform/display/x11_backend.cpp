#include "platform/display/x11_backend.h"

#include "platform/display/x11_keys.h"
#include "platform/display/x11_state.h"
#include "platform/display/x11_typing.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/ui_internal.h"
#include "platform/win/windows/window_geometry.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace display_detail {

namespace {

// Work from the backend is carried out on the thread that started it, by a
// message-only window of its own, so that no window procedure ever runs on
// the backend's thread.
constexpr UINT kCarryOut = WM_USER;
constexpr char kLinkClass[] = "ZarnDisplayLink";

// What the X server tells of each of the program's windows (an input method
// may ask for more).
constexpr long kWindowEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                               EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                               KeymapStateMask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask;

// Requests the server refuses (a window gone meanwhile, a focus it will not
// give) must not end the program, as Xlib's default handler would.
int IgnoreError(::Display*, XErrorEvent*)
{
    return 0;
}

// A connection lost (the X server ended) is said by the display layer in a
// line of the program's own, not by Xlib.
int QuietAboutLostConnection(::Display*)
{
    return 0;
}

// Called by Xlib instead of its exit(): the backend's thread finds the flag
// after the call that met the loss and leaves the connection alone.
void NoteLostConnection(::Display*, void* state)
{
    static_cast<X11Backend::State*>(state)->connectionLost = true;
}

bool SameSize(const RECT& a, const RECT& b)
{
    return a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
}

} // namespace

static LRESULT LinkProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != kCarryOut) return DefWindowProc(hwnd, msg, wParam, lParam);
    auto* state = reinterpret_cast<X11Backend::State*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    ForProgram work;
    {
        std::lock_guard lock(state->mutex);
        std::swap(work, state->forProgram);
    }
    const auto place = [](HWND target, const RECT& r) {
        SetWindowPos(target, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // As a click on the caption's box would: the program may do otherwise. A
    // window the window manager maximized is maximized from where it was
    // before, which is where the program's restore brings it back to; the
    // window manager's place for it follows.
    for (const auto& [target, command] : work.systemCommands) {
        if (!IsWindow(target)) continue;
        if (auto from = work.maximizedFrom.find(target); from != work.maximizedFrom.end())
            place(target, from->second);
        SendMessage(target, WM_SYSCOMMAND, command, 0);
    }
    for (const auto& [target, r] : work.moves)
        place(target, r);
    // The size limits of windows with a sizing border, which only the program's thread may ask.
    if (!work.limitsWanted.empty()) {
        for (HWND target : work.limitsWanted) {
            if (!IsWindow(target)) continue;
            const MINMAXINFO limits = win_detail::MinMaxInfoOf(target);
            std::lock_guard lock(state->mutex);
            state->trackLimits[target] = limits;
            state->changed.insert(target);
        }
        state->WakeUp();
    }
    if (!work.systemCommands.empty()) {
        {
            std::lock_guard lock(state->mutex);
            for (const auto& [target, command] : work.systemCommands) {
                state->commandsCarriedOut.push_back(target);
                state->changed.insert(target); // shown again as the program now has it
            }
        }
        state->WakeUp();
    }
    // Unless the program has activated a window since the X focus moved.
    bool newer;
    {
        std::lock_guard lock(state->mutex);
        newer = state->activations != work.activationsWhenSeen;
    }
    if (work.foreground == ForProgram::Foreground::Lost && !newer) win_input::LoseForeground();
    if (work.foreground == ForProgram::Foreground::Gained && !newer && IsWindow(work.gainedAt)) {
        win_input::GainForeground(work.gainedAt);
        // The X focus landed on a window that hands its activation on (an
        // owner disabled by its message box, which a window manager may
        // focus): the keyboard goes where the activation went.
        if (GetActiveWindow() != GetAncestor(work.gainedAt, GA_ROOT)) {
            {
                std::lock_guard lock(state->mutex);
                state->focusToActive = true;
            }
            state->WakeUp();
        }
    }
    for (const auto& [at, paths] : work.drops)
        win_shell::DropFiles(at, paths);
    if (work.connectionLost && state->whenLost) {
        const std::function<void()> lost = state->whenLost;
        lost();
    }
    return 0;
}

std::unique_ptr<X11Backend> X11Backend::Open(std::string* error)
{
    ::Display* display = XOpenDisplay(nullptr);
    if (!display) {
        if (error) *error = std::string("cannot open the X display ") + (std::getenv("DISPLAY") ?: "");
        return nullptr;
    }
    int screen = DefaultScreen(display);
    if (DefaultDepth(display, screen) != 24 || DefaultVisual(display, screen)->c_class != TrueColor) {
        if (error) *error = "the X display is not 24-bit true colour";
        XCloseDisplay(display);
        return nullptr;
    }
    XSetErrorHandler(IgnoreError);
    XSetIOErrorHandler(QuietAboutLostConnection);
    auto state = std::make_unique<State>();
    XSetIOErrorExitHandler(display, NoteLostConnection, state.get());
    state->display = display;
    state->screen = screen;
    state->root = RootWindow(display, screen);
    state->InternAtoms();
    state->altMask = AltMaskOf(display);
    state->inputMethod = OpenInputMethod(display);
    state->cursorChanged = true; // the program's cursor from the start
    if (pipe2(state->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (error) *error = "cannot make the backend's wake-up pipe";
        XCloseDisplay(display);
        return nullptr;
    }
    WNDCLASS wc{};
    wc.lpfnWndProc = LinkProc;
    wc.lpszClassName = kLinkClass;
    RegisterClass(&wc); // already there after an earlier start
    state->link = CreateWindowEx(0, kLinkClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!state->link) {
        if (error) *error = "cannot make the backend's message window";
        close(state->wake[0]);
        close(state->wake[1]);
        XCloseDisplay(display);
        return nullptr;
    }
    SetWindowLongPtr(state->link, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state.get()));
    // The screen is the X screen; its changes of size reach the program.
    XSelectInput(display, state->root, StructureNotifyMask);
    NoteDisplayChange(DisplayWidth(display, screen), DisplayHeight(display, screen), 24);
    State* s = state.get();
    state->thread = std::thread([s] { s->Run(); });
    return std::unique_ptr<X11Backend>(new X11Backend(std::move(state)));
}

X11Backend::X11Backend(std::unique_ptr<State> state) : state_(std::move(state)) {}

} // namespace display_detail

// The module's entry point (display_backend.h), found by name when the module is loaded.
extern "C" display_detail::DisplayBackend* ZarnOpenX11Backend(std::string* error)
{
    static_assert(std::is_same_v<decltype(&ZarnOpenX11Backend), display_detail::OpenBackendFunction>);
    return display_detail::X11Backend::Open(error).release();
}

namespace display_detail {

X11Backend::~X11Backend()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->synced.notify_all();
    state_->WakeUp();
    state_->thread.join();
    if (IsWindow(state_->link)) DestroyWindow(state_->link);
    // Shortcut: a lost connection is left as it is, its memory and socket
    // going with the process. Nothing on the server is left to take down,
    // and Xlib's state after the loss is unfit for XCloseDisplay, which
    // waits for the reader the loss interrupted.
    if (!state_->connectionLost) {
        TakeDown();
        XCloseDisplay(state_->display);
    }
    close(state_->wake[0]);
    close(state_->wake[1]);
}

void X11Backend::TakeDown()
{
    if (state_->grabbing) XUngrabPointer(state_->display, CurrentTime);
    if (state_->grabbingKeys) XUngrabKeyboard(state_->display, CurrentTime);
    for (auto& [hwnd, s] : state_->shown) {
        if (s.mapped) state_->NoteLeaving(s.xwindow);
        if (s.inputContext) XDestroyIC(s.inputContext);
        XDestroyWindow(state_->display, s.xwindow);
    }
    state_->shown.clear();
    if (state_->inputMethod) XCloseIM(state_->inputMethod);
    state_->focusWanted = nullptr;
    state_->GiveFocusBack();
    state_->ForgetTray();
    for (auto& [shape, c] : state_->fontCursors)
        XFreeCursor(state_->display, c);
    if (state_->programCursor) XFreeCursor(state_->display, state_->programCursor);
    if (state_->blankCursor) XFreeCursor(state_->display, state_->blankCursor);
}

void X11Backend::WhenLost(std::function<void()> lost)
{
    state_->whenLost = std::move(lost);
}

void X11Backend::Changed(HWND topLevel)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->changed.insert(topLevel);
    }
    state_->WakeUp();
}

void X11Backend::DesktopChanged(DesktopChange change)
{
    {
        std::lock_guard lock(state_->mutex);
        switch (change) {
        case DesktopChange::Cursor:
            state_->cursorChanged = true;
            break;
        case DesktopChange::Capture:
            state_->captureChanged = true;
            break;
        case DesktopChange::Tray:
            state_->trayChanged = true;
            break;
        case DesktopChange::Active:
            state_->activeChanged = true;
            ++state_->activations;
            break;
        case DesktopChange::Stacking:
            state_->stackingChanged = true;
            break;
        }
    }
    state_->WakeUp();
}

void X11Backend::RingBell()
{
    {
        std::lock_guard lock(state_->mutex);
        ++state_->bellsToRing;
    }
    state_->WakeUp();
}

void X11Backend::Sync()
{
    std::unique_lock lock(state_->mutex);
    std::uint64_t ticket = ++state_->requested;
    state_->WakeUp();
    // Messages sent meanwhile (input routing asks windows where a point lies)
    // are answered while waiting, as the backend may be waiting for them.
    while (!state_->synced.wait_for(lock, std::chrono::milliseconds(2), [&] {
        return state_->done >= ticket || state_->stopping || state_->lost;
    })) {
        lock.unlock();
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        lock.lock();
    }
}

unsigned long X11Backend::XWindowOf(HWND topLevel)
{
    std::lock_guard lock(state_->mutex);
    auto it = state_->published.find(topLevel);
    return it == state_->published.end() ? 0 : it->second;
}

void X11Backend::Hold(bool held)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->held = held;
    }
    state_->synced.notify_all();
    state_->WakeUp();
}

unsigned int X11Backend::ShownFontCursor()
{
    std::lock_guard lock(state_->mutex);
    return state_->cursorShape;
}

void X11Backend::State::HandToProgram()
{
    PostMessage(link, kCarryOut, 0, 0);
}

void X11Backend::State::GiveUpConnection()
{
    {
        std::lock_guard lock(mutex);
        lost = true;
        forProgram.connectionLost = true;
    }
    synced.notify_all();
    HandToProgram();
}

void X11Backend::State::Run()
{
    // A write to a server that has gone fails here instead of ending the
    // program by SIGPIPE.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    const int xfd = ConnectionNumber(display);
    for (;;) {
        if (connectionLost) {
            GiveUpConnection();
            return;
        }
        pollfd fds[2] = {{xfd, POLLIN, 0}, {wake[0], POLLIN, 0}};
        if (!XPending(display)) poll(fds, 2, -1);
        char drain[64];
        while (read(wake[0], drain, sizeof drain) > 0) {
        }
        std::set<HWND> work;
        std::vector<HWND> carriedOut;
        std::uint64_t ticket;
        bool cursorNews, captureNews, trayNews, activeNews, stackingNews, refocus;
        int bells;
        {
            std::unique_lock lock(mutex);
            synced.wait(lock, [&] { return !held || stopping; });
            if (stopping) return;
            work.swap(changed);
            carriedOut.swap(commandsCarriedOut);
            ticket = requested;
            cursorNews = std::exchange(cursorChanged, false);
            captureNews = std::exchange(captureChanged, false);
            trayNews = std::exchange(trayChanged, false);
            activeNews = std::exchange(activeChanged, false);
            activationsTaken = activations;
            stackingNews = std::exchange(stackingChanged, false);
            refocus = std::exchange(focusToActive, false);
            bells = std::exchange(bellsToRing, 0);
        }
        for (int i = 0; i < bells; ++i)
            XBell(display, 0);
        for (HWND hwnd : carriedOut)
            CommandCarriedOut(hwnd);
        // The program's active window, read once for the whole round: the
        // round follows one choice of the program's, and what the program
        // changes while the round runs is the next round's news.
        const HWND active = GetActiveWindow();
        // A window the program activated that shows already takes the X
        // focus before windows leave the screen: a window manager gives the
        // focus of a window that leaves with it (a dialog that ended) to one
        // of its own choosing, not the program's.
        if (activeNews && active != lastActive) {
            focusWanted = active;
            GiveFocus();
        }
        for (HWND hwnd : work)
            Bring(hwnd);
        // The X focus landed on a window that handed its activation on: the
        // active window takes it.
        if (refocus && !focusWanted && active) {
            focusWanted = active;
            MarkFocusChoice();
        }
        // A capture taken before any window showed is grabbed once one does.
        Desktop(cursorNews, captureNews || (!work.empty() && !grabbing), trayNews, activeNews, active,
                stackingNews || !work.empty());
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            // A command the program carried out since this round began is
            // done before the event is judged: the window manager may have
            // acted on the window again after seeing the program's result.
            std::vector<HWND> since;
            {
                std::lock_guard lock(mutex);
                since.swap(commandsCarriedOut);
            }
            for (HWND hwnd : since)
                CommandCarriedOut(hwnd);
            Handle(event);
        }
        XSync(display, False);
        {
            std::lock_guard lock(mutex);
            done = ticket;
        }
        synced.notify_all();
    }
}

// Makes the X window of `hwnd` match the window: made, placed, mapped or
// unmapped, showing the current picture, title and icon; destroyed with the
// window.
void X11Backend::State::Bring(HWND hwnd)
{
    if (!IsWindow(hwnd) || GetParent(hwnd)) {
        Forget(hwnd);
        return;
    }
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    const bool visible = IsWindowVisible(hwnd) != FALSE;
    const bool minimized = IsIconic(hwnd) != FALSE;
    auto it = shown.find(hwnd);
    if (it != shown.end() && minimized) rect = it->second.rect; // the X window keeps its place meanwhile
    const int width = std::max<int>(rect.right - rect.left, 1),
              height = std::max<int>(rect.bottom - rect.top, 1);
    if (it == shown.end()) {
        if (!visible) return;
        Shown s;
        s.overrideRedirect = WantsOverrideRedirect(hwnd);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = s.overrideRedirect ? True : False;
        attributes.save_under = (ClassStyleOf(hwnd) & CS_SAVEBITS) ? True : False;
        attributes.event_mask = kWindowEvents;
        attributes.cursor = cursor;
        s.xwindow =
            XCreateWindow(display, root, rect.left, rect.top, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWOverrideRedirect | CWSaveUnder | CWEventMask | CWCursor, &attributes);
        Describe(hwnd, s.xwindow, s.overrideRedirect);
        s.rect = s.known = rect;
        it = shown.emplace(hwnd, s).first;
        byXWindow[s.xwindow] = hwnd;
        std::lock_guard lock(mutex);
        published[hwnd] = s.xwindow;
    }
    Shown& s = it->second;
    ShowTitleAndIcon(hwnd, s);
    DescribeOwner(hwnd, s);
    DescribeLimits(hwnd, s, rect);
    if (!EqualRect(&rect, &s.rect)) {
        // Notices of the X server older than this request are of places left behind.
        s.configureSerial = NextRequest(display);
        const bool resized = rect.right - rect.left != s.rect.right - s.rect.left ||
                             rect.bottom - rect.top != s.rect.bottom - s.rect.top;
        s.asked.push_back({rect, resized});
        XMoveResizeWindow(display, s.xwindow, rect.left, rect.top, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
        s.rect = rect;
    }
    BringState(hwnd, s, visible, minimized);
    if (s.mapped) PutPicture(hwnd, s);
}

void X11Backend::State::PutPicture(HWND hwnd, const Shown& s)
{
    BitmapPixels picture = WindowPicture(hwnd);
    if (picture.pixels.empty()) return;
    // A 24-bit true-colour visual takes 32-bit pixels 0x00RRGGBB, as the bitmap holds them.
    const std::size_t bytes = picture.pixels.size() * 4;
    char* data = static_cast<char*>(std::malloc(bytes));
    if (!data) return;
    std::memcpy(data, picture.pixels.data(), bytes);
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0, data,
                                 static_cast<unsigned>(picture.width), static_cast<unsigned>(picture.height),
                                 32, static_cast<int>(picture.width * 4));
    if (!image) {
        std::free(data);
        return;
    }
    XPutImage(display, s.xwindow, DefaultGC(display, screen), image, 0, 0, 0, 0,
              static_cast<unsigned>(picture.width), static_cast<unsigned>(picture.height));
    XDestroyImage(image); // frees data
}

void X11Backend::State::Forget(HWND hwnd)
{
    auto it = shown.find(hwnd);
    if (it == shown.end()) return;
    if (it->second.mapped) NoteLeaving(it->second.xwindow);
    if (it->second.inputContext) XDestroyIC(it->second.inputContext);
    XDestroyWindow(display, it->second.xwindow);
    byXWindow.erase(it->second.xwindow);
    shown.erase(it);
    awaitingCommand.erase(hwnd);
    std::lock_guard lock(mutex);
    published.erase(hwnd);
    trackLimits.erase(hwnd);
}

// The desktop's news: the cursor shown on every window, the pointer grabbed
// while a window holds the capture, the tray's icons, and the X focus
// following the program's activation.
void X11Backend::State::Desktop(bool cursorNews, bool captureNews, bool trayNews, bool activeNews,
                                HWND active, bool stackingNews)
{
    if (cursorNews) UpdateCursor();
    if (captureNews) {
        HWND holder = GetCapture();
        if (holder && !grabbing) {
            // The grab sits on a window of ours that shows: the active one, else any.
            Window on = 0;
            if (auto it = shown.find(GetActiveWindow()); it != shown.end() && it->second.mapped)
                on = it->second.xwindow;
            for (const auto& [h, s] : shown)
                if (!on && s.mapped) on = s.xwindow;
            for (const auto& t : tray)
                if (!on) on = t.xwindow;
            if (on)
                grabbing =
                    XGrabPointer(display, on, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                 GrabModeAsync, GrabModeAsync, None, cursor, CurrentTime) == GrabSuccess;
        } else if (!holder && grabbing) {
            XUngrabPointer(display, CurrentTime);
            grabbing = false;
        }
    }
    GrabKeysForMenu();
    if (trayNews) BringTray();
    bool raise = false;
    if (activeNews) {
        // A program in the background that a person's input reached gives
        // its active window the keyboard it held back.
        const bool cameForward = std::exchange(inBackground, !MayTakeForeground()) && MayTakeForeground();
        if (active != lastActive || (cameForward && active)) {
            // Brought forward, and given the keyboard once it is on the screen;
            // what the X server says of the focus from before this choice is
            // old news. No active window is no choice of the focus: the X
            // server's news of it coming back (Alt+Tab back at once) stands.
            lastActive = active;
            focusWanted = active;
            raise = active != nullptr;
            if (active) MarkFocusChoice();
        }
    }
    if (stackingNews || raise) Restack(raise);
    GiveFocus();
    GiveFocusBack();
}

// A menu open while another client has the keyboard (one opened from the
// tray, whose program has no window with the X focus) is worked by the keys
// as every menu is: the keyboard is grabbed on the menu while the pointer is.
void X11Backend::State::GrabKeysForMenu()
{
    if (!grabbing) {
        if (std::exchange(grabbingKeys, false)) XUngrabKeyboard(display, CurrentTime);
        keysAskedFor = 0;
        return;
    }
    if (grabbingKeys) return;
    Window menu = 0;
    for (const auto& [hwnd, s] : shown) {
        char cls[16] = {};
        if (s.mapped && GetClassName(hwnd, cls, sizeof cls) && std::string_view(cls) == "#32768")
            menu = s.xwindow;
    }
    // Where the X focus is, asked once for each menu shown.
    if (!menu || menu == std::exchange(keysAskedFor, menu)) return;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (byXWindow.count(focus)) return;
    grabbingKeys =
        XGrabKeyboard(display, menu, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    if (!grabbingKeys) keysAskedFor = 0; // another client holds it: asked again next round
}

void X11Backend::State::Handle(XEvent& event)
{
    // The input method's own: the keys of a sequence it composes (a dead key
    // and the letter after it), and its messages.
    if (XFilterEvent(&event, 0)) return;
    if (event.type == ConfigureNotify && event.xconfigure.window == root) {
        // The screen changed size (a new mode, a monitor added).
        NoteDisplayChange(event.xconfigure.width, event.xconfigure.height, 24);
        return;
    }
    if (event.type == SelectionNotify) {
        HandleDropData(event.xselection);
        return;
    }
    // The keys as they are when one of our windows gets the focus (it comes
    // right after the FocusIn, whose window it does not name).
    if (event.type == KeymapNotify) {
        MatchKeymap(display, event.xkeymap.key_vector);
        return;
    }
    if (event.type == MappingNotify) {
        XMappingEvent changed = event.xmapping;
        XRefreshKeyboardMapping(&changed);
        altMask = AltMaskOf(display);
        return;
    }
    if (HandleTray(event)) return;
    auto found = byXWindow.find(event.xany.window);
    if (found == byXWindow.end()) return;
    HWND hwnd = found->second;
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    switch (event.type) {
    case Expose:
        if (event.xexpose.count == 0) {
            auto it = shown.find(hwnd);
            if (it != shown.end() && it->second.mapped) PutPicture(hwnd, it->second);
        }
        break;
    // Where the pointer was on the screen: the X server tells it with the
    // event, whereas the window may have moved since (a caption dragged) and
    // its place in the event is where it was then.
    case MotionNotify:
        MatchEventState(event.xmotion.state, altMask, 0);
        win_input::MoveMouse(POINT{event.xmotion.x_root, event.xmotion.y_root});
        break;
    // The pointer comes or goes, also as another client's grab of it begins
    // or ends: a window manager that takes a press (its move by Alt and the
    // button) takes it from under the pointer, and the state here tells it.
    case EnterNotify:
    case LeaveNotify:
        MatchEventState(event.xcrossing.state, altMask, 0);
        break;
    case ButtonPress:
    case ButtonRelease: {
        const auto& b = event.xbutton;
        const bool wheel = b.button == Button4 || b.button == Button5;
        win_input::Button button = b.button == Button3   ? win_input::Button::Right
                                   : b.button == Button2 ? win_input::Button::Middle
                                                         : win_input::Button::Left;
        MatchEventState(b.state, altMask, wheel ? 0 : win_input::VirtualKeyOf(button));
        win_input::MoveMouse(POINT{b.x_root, b.y_root});
        if (wheel) {
            if (event.type == ButtonPress) win_input::TurnWheel(b.button == Button4 ? 120 : -120);
            break;
        }
        if (event.type == ButtonPress)
            win_input::PressButton(button);
        else
            win_input::ReleaseButton(button);
        break;
    }
    case KeyPress:
    case KeyRelease:
        if (auto it = shown.find(hwnd); it != shown.end())
            TakeKey(event.xkey, InputContextOf(it->second), altMask);
        break;
    case FocusIn:
    case FocusOut: {
        const auto& f = event.xfocus;
        // The input method types into the window that has the keyboard.
        if (auto it = shown.find(hwnd); it != shown.end() && f.detail != NotifyPointer) {
            if (event.type == FocusIn) {
                if (XIC context = InputContextOf(it->second)) XSetICFocus(context);
            } else if (it->second.inputContext) {
                XUnsetICFocus(it->second.inputContext);
            }
        }
        if (f.mode != NotifyNormal && f.mode != NotifyWhileGrabbed) break;
        if (f.detail == NotifyPointer || f.detail == NotifyInferior) break;
        // A focus change from before the program's last choice of the focus
        // is old news (the focus leaving with a window the program took off
        // the screen), and the focus the program gave is no news to it.
        if (f.serial < focusSerial || (event.type == FocusIn && f.window == focusGiven)) break;
        // A window manager that focuses each window as it manages it may
        // focus one of ours after the program chose another that is still on
        // its way to the screen: the program's choice stands, and takes the
        // focus once it shows.
        if (const Window wanted = FocusOnItsWay(); event.type == FocusIn && wanted && f.window != wanted)
            break;
        if (event.type == FocusOut) {
            // Lost to another program only when the focus now rests outside our windows.
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(display, &focus, &revert);
            if (byXWindow.count(focus)) break;
            focusGiven = 0; // coming back to it will be news
        }
        {
            std::lock_guard lock(mutex);
            if (forProgram.foreground == ForProgram::Foreground::Unchanged)
                forProgram.activationsWhenSeen = activationsTaken;
            forProgram.foreground =
                event.type == FocusIn ? ForProgram::Foreground::Gained : ForProgram::Foreground::Lost;
            forProgram.gainedAt = hwnd;
        }
        HandToProgram();
        break;
    }
    case ConfigureNotify: {
        // A move or resize made in X (by a window manager or the user); not
        // the answers to the program's own requests, nor the X server's
        // notices from before its last one, nor those of a minimized window.
        auto it = shown.find(hwnd);
        if (it == shown.end()) break;
        Shown& s = it->second;
        const auto& c = event.xconfigure;
        // A real notice of a window in a frame tells its place in the frame:
        // only its size says what changed.
        const bool sizeOnly = !c.send_event && s.reparented;
        int x = c.x, y = c.y;
        if (sizeOnly) {
            Window child = 0;
            XTranslateCoordinates(display, c.window, root, 0, 0, &x, &y, &child);
        }
        RECT wanted{x, y, x + c.width, y + c.height};
        if (AnswersAsked(s, wanted, sizeOnly)) break;
        // The window manager tells some places more than once.
        if (sizeOnly ? SameSize(wanted, s.known) : EqualRect(&wanted, &s.known) != FALSE) break;
        if (c.serial < s.configureSerial || !s.mapped) break;
        if (EqualRect(&wanted, &s.rect) || EqualRect(&wanted, &rect)) break;
        if (!s.asked.empty()) {
            // The window manager's own answer to the oldest request (placed or
            // sized otherwise than asked): a move of its own only once no later
            // request of the program awaits an answer.
            s.asked.pop_front();
            if (!s.asked.empty()) break;
        }
        s.beforeManagerMove = s.rect;
        s.managerMoved = true;
        s.rect = s.known = wanted;
        {
            std::lock_guard lock(mutex);
            forProgram.moves[hwnd] = wanted;
        }
        HandToProgram();
        break;
    }
    case MapNotify:
    case UnmapNotify:
    case ReparentNotify:
    case PropertyNotify:
        HandleState(event, hwnd);
        break;
    case ClientMessage:
        if (event.xclient.message_type == atoms.protocols &&
            static_cast<Atom>(event.xclient.data.l[0]) == atoms.deleteWindow)
            PostMessage(hwnd, WM_CLOSE, 0, 0);
        else
            HandleDnd(event.xclient);
        break;
    }
}

// Made the first time the window has the keyboard or a key, not as it is
// made: an input context takes the X server several round trips, which a
// window's showing need not wait for.
XIC X11Backend::State::InputContextOf(Shown& s)
{
    if (!std::exchange(s.inputContextAsked, true))
        s.inputContext = MakeInputContext(inputMethod, display, s.xwindow, kWindowEvents);
    return s.inputContext;
}

// Whether `place`, as a notice of the X server or the window manager tells it,
// answers one of the requests the program is waiting on; if so, that request
// and every older one are answered (requests are carried out in order).
bool X11Backend::State::AnswersAsked(Shown& s, const RECT& place, bool sizeOnly)
{
    for (auto it = s.asked.begin(); it != s.asked.end(); ++it) {
        if (sizeOnly ? it->resized && SameSize(it->rect, place) : EqualRect(&it->rect, &place) != FALSE) {
            s.known = it->rect;
            s.asked.erase(s.asked.begin(), it + 1);
            return true;
        }
    }
    return false;
}

} // namespace display_detail
