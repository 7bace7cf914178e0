#pragma once
// The X11 backend: one connection and one thread that owns it. The window
// system's watchers hand it the top-level windows that changed and the
// desktop's changes (cursor, capture, tray, activation); the thread brings
// the X side up to date and turns X events into input and window requests.
// Only this backend calls Xlib.
//
// How windows appear under a window manager: a top-level window draws its
// own frame (caption, borders, menu bar) into its bitmap, so the window
// manager is asked to add no decoration of its own (_MOTIF_WM_HINTS); it
// still places, stacks and focuses it. It is told what it may do with each
// window as the caption's boxes say (move, close, minimize, maximize with a
// maximise box, size with a sizing border) and the window's size limits
// (WM_NORMAL_HINTS: a window without a sizing border keeps its size, one with
// one keeps to its WM_GETMINMAXINFO, asked again at each new size); a maximize of the window manager's
// reaches the program as its own, and every window carries the program's
// WM_CLASS. Menus, drop-down lists, tool tips,
// drag images and splash screens (captionless popups that are owned,
// topmost or tool windows, but no dialog) are override-redirect windows: no
// frame, never focused, above the others. Files dropped from other programs arrive by
// XDND as WM_DROPFILES (or at a registered drop target). The tray is docked
// in a system tray where one runs (_NET_SYSTEM_TRAY), else shown as small
// windows of its own at the screen's bottom-right corner.
//
// A connection lost (the X server ended, as at the end of the session) ends
// nothing by itself: Xlib's handlers are told to return, the thread stops
// touching the connection, and the program's thread hears of it (WhenLost).

#include "platform/display/display_backend.h"

#include <memory>
#include <string>

namespace display_detail {

class X11Backend final : public DisplayBackend {
  public:
    // nullptr with the reason when the server cannot be used.
    static std::unique_ptr<X11Backend> Open(std::string* error);
    ~X11Backend() override;
    X11Backend(const X11Backend&) = delete;
    X11Backend& operator=(const X11Backend&) = delete;

    void Changed(HWND topLevel) override;
    void DesktopChanged(DesktopChange change) override;
    void RingBell() override;
    void Sync() override;
    unsigned long XWindowOf(HWND topLevel) override;
    unsigned long XWindowOfTrayIcon(HWND owner, UINT id) override;
    unsigned int ShownFontCursor() override;
    void Hold(bool held) override;
    void WhenLost(std::function<void()> lost) override;

    struct State;

  private:
    explicit X11Backend(std::unique_ptr<State> state);
    // Takes the program's windows, tray, grab and cursors off the X server.
    void TakeDown();
    std::unique_ptr<State> state_;
};

} // namespace display_detail
