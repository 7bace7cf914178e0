#pragma once
// What display.cpp asks of a backend that shows the windows. The X11 backend
// lives in a module of its own (libzarn_display_x11.so), loaded by
// StartDisplay only when DISPLAY is set: a program without a display (the
// engine server started by a client, every headless run) never maps Xlib
// and the libraries under it.

#include "platform/win/core/window_types.h"
#include "platform/win/painting/display_link.h"

#include <functional>
#include <string>

namespace display_detail {

class DisplayBackend {
  public:
    virtual ~DisplayBackend() = default;

    virtual void Changed(HWND topLevel) = 0;
    virtual void DesktopChanged(DesktopChange change) = 0;
    // Rings the display's bell once (from any thread; done by the backend's thread).
    virtual void RingBell() = 0;
    virtual void Sync() = 0;
    virtual unsigned long XWindowOf(HWND topLevel) = 0;
    // The X window of a tray icon; 0 when it has none.
    virtual unsigned long XWindowOfTrayIcon(HWND owner, UINT id) = 0;
    // The X font cursor shape shown (XC_...); 0 for one made from bitmaps.
    virtual unsigned int ShownFontCursor() = 0;
    // Tests: while held, the backend's thread takes in no change (see
    // display_testing::HoldBackend).
    virtual void Hold(bool held) = 0;
    // Runs `lost` on the thread that opened the display once the connection
    // to the X server is lost (the server ended or broke it). From then on
    // the backend shows nothing and Sync returns at once; the object is
    // destroyed as usual.
    virtual void WhenLost(std::function<void()> lost) = 0;
};

// The module of the X11 backend and its entry point, which opens the display
// named by DISPLAY: the backend (the caller owns it), or null with the reason
// in *error (which may be null).
inline constexpr char kX11BackendModule[] = "libzarn_display_x11.so";
inline constexpr char kOpenX11BackendSymbol[] = "ZarnOpenX11Backend";
using OpenBackendFunction = DisplayBackend* (*)(std::string* error);

} // namespace display_detail
