#include "platform/display/x11_backend.h"

#include "platform/display/x11_keys.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

namespace display_detail {

namespace {

// Moves made in X are carried out on the thread that started the backend, by
// a message-only window of its own, so that no window procedure ever runs on
// the backend's thread.
constexpr UINT kCarryOutMoves = WM_USER;
constexpr char kLinkClass[] = "ZarnDisplayLink";

struct Shown {
    Window xwindow = 0;
    RECT rect{};
    bool mapped = false;
};

} // namespace

struct X11Backend::State {
    ::Display* display = nullptr;
    Atom protocols = 0;
    Atom deleteWindow = 0;
    int wake[2] = {-1, -1};
    std::thread thread;

    // Shared with the threads that report changes.
    std::mutex mutex;
    std::condition_variable synced;
    std::set<HWND> changed;
    std::uint64_t requested = 0, done = 0;
    bool stopping = false;
    std::unordered_map<HWND, unsigned long> published; // hwnd -> X window, for tests
    std::unordered_map<HWND, RECT> moves;              // made in X, not yet carried out
    HWND link = nullptr;

    // The thread's own.
    std::unordered_map<HWND, Shown> shown;
    std::unordered_map<Window, HWND> byXWindow;

    void Run();
    void Bring(HWND hwnd);
    void PutPicture(HWND hwnd, const Shown& s);
    void Forget(HWND hwnd);
    void Handle(const XEvent& event);
    void WakeUp()
    {
        char byte = 1;
        [[maybe_unused]] auto n = write(wake[1], &byte, 1);
    }
};

static LRESULT LinkProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != kCarryOutMoves) return DefWindowProc(hwnd, msg, wParam, lParam);
    auto* state = reinterpret_cast<X11Backend::State*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    std::unordered_map<HWND, RECT> moves;
    {
        std::lock_guard lock(state->mutex);
        moves.swap(state->moves);
    }
    for (const auto& [target, r] : moves)
        SetWindowPos(target, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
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
    auto state = std::make_unique<State>();
    state->display = display;
    state->protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    state->deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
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
    State* s = state.get();
    state->thread = std::thread([s] { s->Run(); });
    return std::unique_ptr<X11Backend>(new X11Backend(std::move(state)));
}

X11Backend::X11Backend(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11Backend::~X11Backend()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->WakeUp();
    state_->thread.join();
    if (IsWindow(state_->link)) DestroyWindow(state_->link);
    for (auto& [hwnd, s] : state_->shown)
        XDestroyWindow(state_->display, s.xwindow);
    XCloseDisplay(state_->display);
    close(state_->wake[0]);
    close(state_->wake[1]);
}

void X11Backend::Changed(HWND topLevel)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->changed.insert(topLevel);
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
    while (!state_->synced.wait_for(lock, std::chrono::milliseconds(2),
                                    [&] { return state_->done >= ticket || state_->stopping; })) {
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

void X11Backend::State::Run()
{
    const int xfd = ConnectionNumber(display);
    for (;;) {
        pollfd fds[2] = {{xfd, POLLIN, 0}, {wake[0], POLLIN, 0}};
        if (!XPending(display)) poll(fds, 2, -1);
        char drain[64];
        while (read(wake[0], drain, sizeof drain) > 0) {
        }
        std::set<HWND> work;
        std::uint64_t ticket;
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            work.swap(changed);
            ticket = requested;
        }
        for (HWND hwnd : work)
            Bring(hwnd);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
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
// unmapped, showing the current picture; destroyed with the window.
void X11Backend::State::Bring(HWND hwnd)
{
    if (!IsWindow(hwnd) || GetParent(hwnd)) {
        Forget(hwnd);
        return;
    }
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    const int width = std::max<int>(rect.right - rect.left, 1),
              height = std::max<int>(rect.bottom - rect.top, 1);
    const bool visible = IsWindowVisible(hwnd) != FALSE;
    auto it = shown.find(hwnd);
    if (it == shown.end()) {
        if (!visible) return;
        Shown s;
        s.xwindow = XCreateSimpleWindow(display, DefaultRootWindow(display), rect.left, rect.top,
                                        static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
        XSelectInput(display, s.xwindow,
                     ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                         KeyReleaseMask | StructureNotifyMask);
        XSetWMProtocols(display, s.xwindow, &deleteWindow, 1);
        // Placed where the window says, not where a window manager would choose.
        XSizeHints hints{};
        hints.flags = USPosition | USSize;
        hints.x = rect.left, hints.y = rect.top, hints.width = width, hints.height = height;
        XSetWMNormalHints(display, s.xwindow, &hints);
        s.rect = rect;
        it = shown.emplace(hwnd, s).first;
        byXWindow[s.xwindow] = hwnd;
        std::lock_guard lock(mutex);
        published[hwnd] = s.xwindow;
    }
    Shown& s = it->second;
    char title[256] = {};
    InternalGetWindowText(hwnd, title, sizeof title);
    XStoreName(display, s.xwindow, title);
    if (!EqualRect(&rect, &s.rect)) {
        XMoveResizeWindow(display, s.xwindow, rect.left, rect.top, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
        s.rect = rect;
    }
    if (visible && !s.mapped) XMapWindow(display, s.xwindow);
    if (!visible && s.mapped) XUnmapWindow(display, s.xwindow);
    s.mapped = visible;
    if (visible) PutPicture(hwnd, s);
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
    XImage* image =
        XCreateImage(display, DefaultVisual(display, DefaultScreen(display)), 24, ZPixmap, 0, data,
                     static_cast<unsigned>(picture.width), static_cast<unsigned>(picture.height), 32,
                     static_cast<int>(picture.width * 4));
    if (!image) {
        std::free(data);
        return;
    }
    XPutImage(display, s.xwindow, DefaultGC(display, DefaultScreen(display)), image, 0, 0, 0, 0,
              static_cast<unsigned>(picture.width), static_cast<unsigned>(picture.height));
    XDestroyImage(image); // frees data
}

void X11Backend::State::Forget(HWND hwnd)
{
    auto it = shown.find(hwnd);
    if (it == shown.end()) return;
    XDestroyWindow(display, it->second.xwindow);
    byXWindow.erase(it->second.xwindow);
    shown.erase(it);
    std::lock_guard lock(mutex);
    published.erase(hwnd);
}

void X11Backend::State::Handle(const XEvent& event)
{
    auto found = byXWindow.find(event.xany.window);
    if (found == byXWindow.end()) return;
    HWND hwnd = found->second;
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    auto screenPoint = [&](int x, int y) { return POINT{rect.left + x, rect.top + y}; };
    switch (event.type) {
    case Expose:
        if (event.xexpose.count == 0) {
            auto it = shown.find(hwnd);
            if (it != shown.end() && it->second.mapped) PutPicture(hwnd, it->second);
        }
        break;
    case MotionNotify:
        win_input::MoveMouse(screenPoint(event.xmotion.x, event.xmotion.y));
        break;
    case ButtonPress:
    case ButtonRelease: {
        const auto& b = event.xbutton;
        win_input::MoveMouse(screenPoint(b.x, b.y));
        if (b.button == Button4 || b.button == Button5) {
            if (event.type == ButtonPress) win_input::TurnWheel(b.button == Button4 ? 120 : -120);
            break;
        }
        win_input::Button button = b.button == Button3   ? win_input::Button::Right
                                   : b.button == Button2 ? win_input::Button::Middle
                                                         : win_input::Button::Left;
        if (event.type == ButtonPress)
            win_input::PressButton(button);
        else
            win_input::ReleaseButton(button);
        break;
    }
    case KeyPress:
    case KeyRelease: {
        XKeyEvent key = event.xkey;
        char text[8] = {};
        KeySym sym = 0;
        int length = XLookupString(&key, text, sizeof text, &sym, nullptr);
        int vk = VirtualKeyOfKeysym(sym);
        if (vk) {
            if (event.type == KeyPress)
                win_input::PressKey(vk);
            else
                win_input::ReleaseKey(vk);
        } else if (event.type == KeyPress && length == 1) {
            // A character of its own (no key code for it): typed as it is.
            win_input::TypeCharacter(static_cast<unsigned char>(text[0]));
        }
        break;
    }
    case ConfigureNotify: {
        // A move or resize made in X (by a window manager or the user).
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, event.xconfigure.window, DefaultRootWindow(display), 0, 0, &x, &y,
                              &child);
        RECT wanted{x, y, x + event.xconfigure.width, y + event.xconfigure.height};
        auto it = shown.find(hwnd);
        if (it == shown.end() || EqualRect(&wanted, &rect)) break;
        it->second.rect = wanted;
        {
            std::lock_guard lock(mutex);
            moves[hwnd] = wanted;
        }
        PostMessage(link, kCarryOutMoves, 0, 0);
        break;
    }
    case ClientMessage:
        if (event.xclient.message_type == protocols &&
            static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
            PostMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    }
}

} // namespace display_detail
