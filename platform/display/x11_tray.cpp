// The tray's icons on X: docked in the system tray where one runs (the
// freedesktop system-tray protocol, each icon an XEmbed client window), else
// small windows of their own side by side at the screen's bottom-right
// corner, each at its place of the row the user's programs share
// (win_shell::TrayIcon), so that no program's icon hides another's. Clicks
// on an icon reach its window as the icon's callback message.

#include "platform/display/x11_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/windows/system_metrics.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace display_detail {
namespace {

// The opcode placed in the second data field of the tray opcode message, asking the tray's owner
// to dock the window named in the third field.
constexpr long kRequestDock = 0;
// The flags word of _XEMBED_INFO: with this flag set, the tray shows the icon's window once it has
// taken it in.
constexpr long kXembedMapped = 1;

// The small icon's size plus two pixels of margin on each side; a 16-pixel small icon gives a
// 20-pixel window.
int IconSide()
{
    return GetSystemMetrics(SM_CXSMICON) + 4;
}

// The icon on the task bar's face, as 0x00RRGGBB pixels.
std::vector<std::uint32_t> IconPixels(HICON icon, int side)
{
    // The bitmap is filled with the face colour before the icon is drawn, so the icon's
    // transparent parts show that colour. The icon is centred: with side 20 and small 16 it goes
    // at (2, 2). A null icon leaves a plain face-coloured square.
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, side, side);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, side, side};
    FillRect(dc, &all, GetSysColorBrush(COLOR_3DFACE));
    const int small = GetSystemMetrics(SM_CXSMICON);
    if (icon) DrawIconEx(dc, (side - small) / 2, (side - small) / 2, icon, small, small, 0, nullptr, 0);
    // The old object is put back before the DC is deleted, so the bitmap is no longer selected in
    // a DC when it is read and deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    BitmapPixels pixels = ReadBitmapPixels(bitmap);
    DeleteObject(bitmap);
    return pixels.pixels;
}

} // namespace

// Brings the X windows in `tray` in line with the shell's icon list in two passes. The first
// destroys the windows of icons that are gone; the second makes windows for new icons and
// refreshes the tip and picture of every icon.
void X11Backend::State::BringTray()
{
    // One snapshot of the list serves both passes, so both see the same icons.
    const auto icons = win_shell::TrayIcons();
    // Icons gone from the tray lose their windows.
    for (auto it = tray.begin(); it != tray.end();) {
        const bool kept = std::any_of(icons.begin(), icons.end(), [&](const win_shell::TrayIcon& i) {
            return i.hwnd == it->owner && i.id == it->id;
        });
        if (kept) {
            ++it;
            continue;
        }
        // Each removal from `publishedTray` is made under `mutex`, the lock under which
        // XWindowOfTrayIcon reads it.
        XDestroyWindow(display, it->xwindow);
        {
            std::lock_guard lock(mutex);
            publishedTray.erase({it->owner, it->id});
        }
        it = tray.erase(it);
    }
    // The selection is per screen, e.g. "_NET_SYSTEM_TRAY_S0" on screen 0. Its owner is the
    // running tray, or 0 when none runs.
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    const Window trayOwner = XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False));
    const int side = IconSide();
    for (const win_shell::TrayIcon& icon : icons) {
        auto it = std::find_if(tray.begin(), tray.end(), [&](const ShownTrayIcon& s) {
            return s.owner == icon.hwnd && s.id == icon.id;
        });
        if (it == tray.end()) {
            // Whether an icon is docked is decided once, here, from whether a tray owner exists
            // when its window is made.
            ShownTrayIcon s{0, icon.hwnd, icon.id, nullptr, trayOwner != 0};
            XSetWindowAttributes attributes{};
            // An undocked icon is override-redirect, so no window manager moves or decorates it
            // away from its place in the row. A docked one is left to the tray.
            attributes.override_redirect = s.docked ? False : True;
            attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
            // Only the rectangle's left and top are used; the window's size is always `side`.
            const RECT at = win_shell::TrayPlaceRect(icon.place);
            s.xwindow = XCreateWindow(display, root, at.left, at.top, static_cast<unsigned>(side),
                                      static_cast<unsigned>(side), 0, CopyFromParent, InputOutput,
                                      CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
            SetProgramClass(display, s.xwindow);
            if (s.docked) {
                // _XEMBED_INFO holds protocol version 0 and the mapped flag, so the tray maps the
                // window after embedding it.
                const long info[2] = {0, kXembedMapped};
                XChangeProperty(display, s.xwindow, atoms.xembedInfo, atoms.xembedInfo, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(info), 2);
                XEvent dock{};
                dock.xclient.type = ClientMessage;
                dock.xclient.window = trayOwner;
                dock.xclient.message_type = atoms.trayOpcode;
                dock.xclient.format = 32;
                dock.xclient.data.l[0] = CurrentTime;
                dock.xclient.data.l[1] = kRequestDock;
                dock.xclient.data.l[2] = static_cast<long>(s.xwindow);
                XSendEvent(display, trayOwner, False, NoEventMask, &dock);
            } else {
                // Without a tray, the window is shown at once and raised above the others at its
                // corner place.
                XMapRaised(display, s.xwindow);
            }
            tray.push_back(s);
            // `push_back` may reallocate `tray`, so `it` is taken afresh from the new last
            // element.
            it = tray.end() - 1;
            // The lock is held to the end of this block, so the icon's window is published only
            // after it has been added to `tray`.
            std::lock_guard lock(mutex);
            publishedTray[{s.owner, s.id}] = s.xwindow;
        }
        // The tip is stored as the window's name on every call, whether or not it changed.
        XStoreName(display, it->xwindow, icon.tip.c_str());
        if (it->icon != icon.icon) {
            it->icon = icon.icon;
            // A width and height of 0 clear the whole window. With exposures on, this produces an
            // Expose, and HandleTray paints the new icon from it.
            XClearArea(display, it->xwindow, 0, 0, 0, 0, True); // an Expose draws the new one
        }
    }
}

// Returns true for any event on a tray window, including types it does not act on, so the caller
// can treat the event as taken; it returns false for all other windows.
bool X11Backend::State::HandleTray(const XEvent& event)
{
    auto it = std::find_if(tray.begin(), tray.end(),
                           [&](const ShownTrayIcon& s) { return s.xwindow == event.xany.window; });
    if (it == tray.end()) return false;
    const int side = IconSide();
    switch (event.type) {
    case Expose: {
        // A nonzero count means more Expose events follow, so the icon is painted once, on the
        // last one.
        if (event.xexpose.count != 0) break;
        auto pixels = IconPixels(it->icon, side);
        const std::size_t bytes = pixels.size() * 4;
        // The copy is made with malloc because XDestroyImage frees the image's data along with the
        // image.
        char* data = static_cast<char*>(std::malloc(bytes));
        if (!data) break;
        std::memcpy(data, pixels.data(), bytes);
        // Rows are `side * 4` bytes long, e.g. 80 bytes for a 20-pixel icon, 32 bits per pixel at
        // depth 24.
        XImage* image = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0, data,
                                     static_cast<unsigned>(side), static_cast<unsigned>(side), 32, side * 4);
        if (!image) {
            // The image was not made, so it does not own the buffer and the buffer is freed here.
            std::free(data);
            break;
        }
        XPutImage(display, it->xwindow, DefaultGC(display, screen), image, 0, 0, 0, 0,
                  static_cast<unsigned>(side), static_cast<unsigned>(side));
        XDestroyImage(image);
        break;
    }
    case MotionNotify:
    case ButtonPress:
    case ButtonRelease: {
        // The cursor is where the person points (programs open their tray menu there).
        int x = 0, y = 0;
        Window child = 0;
        const int ex = event.type == MotionNotify ? event.xmotion.x : event.xbutton.x;
        const int ey = event.type == MotionNotify ? event.xmotion.y : event.xbutton.y;
        // The event's position is relative to the icon's window; it is translated to root
        // coordinates for the cursor.
        XTranslateCoordinates(display, it->xwindow, root, ex, ey, &x, &y, &child);
        win_input::MoveMouse(POINT{x, y});
        UINT mouse = WM_MOUSEMOVE;
        if (event.type != MotionNotify) {
            const unsigned b = event.xbutton.button;
            // Only the left and right buttons reach the program. Other buttons still moved the
            // cursor above but post nothing.
            if (b != Button1 && b != Button3) break;
            const UINT down = b == Button1 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
            // Release is the press message plus 1, and a double click is plus 2, for both
            // WM_LBUTTON* and WM_RBUTTON*.
            mouse = event.type == ButtonPress ? down : down + 1;
            if (event.type == ButtonPress) {
                NoteInputOfAPerson();
                // A second press of the same button within the double-click time is a double
                // click: with presses at 1000 ms and 1300 ms and a 500 ms limit, the second one
                // gives `down + 2`. `lastPress` moves on every press, so a third quick press is
                // also a double click.
                if (b == it->lastButton && event.xbutton.time - it->lastPress <= GetDoubleClickTime())
                    mouse = down + 2;
                it->lastPress = event.xbutton.time;
                it->lastButton = b;
            }
        }
        // The list is read again to get the icon's current callback message. An icon whose
        // callback message is 0 gets no message. The message's wParam is the icon id and its
        // lParam the mouse message.
        for (const auto& icon : win_shell::TrayIcons())
            if (icon.hwnd == it->owner && icon.id == it->id && icon.callbackMessage)
                PostMessage(icon.hwnd, icon.callbackMessage, icon.id, static_cast<LPARAM>(mouse));
        break;
    }
    }
    return true;
}

// Destroys every icon window and empties both the backend's list and the published map.
void X11Backend::State::ForgetTray()
{
    for (const auto& s : tray)
        XDestroyWindow(display, s.xwindow);
    tray.clear();
    std::lock_guard lock(mutex);
    publishedTray.clear();
}

// Reads the published map under `mutex`; 0 means the icon has no window. Docked and undocked
// windows are both listed.
unsigned long X11Backend::XWindowOfTrayIcon(HWND owner, UINT id)
{
    std::lock_guard lock(state_->mutex);
    auto it = state_->publishedTray.find({owner, id});
    return it == state_->publishedTray.end() ? 0 : it->second;
}

} // namespace display_detail
