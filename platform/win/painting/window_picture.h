#pragma once
// The picture of a top-level window: what its bitmap holds once everything
// waiting to be painted is painted. For tests, screenshots and the display
// backend. Call on the window's own thread (painting sends WM_PAINT); from
// another thread the bitmap is read as it is.

#include "platform/gdi/gdi_surface.h"
#include "platform/win/core/window_types.h"

#include <string>

// Empty for anything but a visible top-level window of this process.
BitmapPixels WindowPicture(HWND topLevel);
// Writes the picture as a PNG file; false when there is no picture or the file
// cannot be written.
bool WriteWindowPng(HWND topLevel, const std::string& path);
// The colour any window (a child too) shows at a point of its client area,
// in its top-level window's picture; CLR_INVALID outside that picture.
COLORREF WindowColorAt(HWND hwnd, int x, int y);

// A part of the screen as a person would see it: the desktop's colour with
// every visible top-level window of the process drawn over it, bottom of the
// stacking order first (an open menu over its frame, a tool tip over its
// window). `area` in screen coordinates.
BitmapPixels ScreenPicture(const RECT& area);
bool WriteScreenPng(const RECT& area, const std::string& path);

// Screenshots: with ZARN_SCREENSHOTS naming a folder (read once per
// process), every top-level window is written there after it paints.
// The folder; empty when ZARN_SCREENSHOTS names none.
const std::string& ScreenshotFolder();
// The file the screenshot named `name` (a window's title, or its class when
// it has none) goes to: "<folder>/<name>.png", every character of name but
// letters, digits, '-' and '_' made '_'. Empty without a folder.
std::string ScreenshotPath(const std::string& name);
// While one lives, paints on its thread write no screenshots: for a window
// pictured under a name of its own (the headless message box, whose title
// is its owner's).
class ScreenshotsHeld {
  public:
    ScreenshotsHeld();
    ~ScreenshotsHeld();
    ScreenshotsHeld(const ScreenshotsHeld&) = delete;
    ScreenshotsHeld& operator=(const ScreenshotsHeld&) = delete;
    // Whether one lives on this thread.
    static bool Holding();
};
