// Pictures of top-level windows.

#include "platform/win/painting/window_picture.h"

#include "platform/gdi/gdi.h"
#include "platform/os/thread.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/paint_internal.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

using namespace win_detail;

namespace {

// The bitmap of a visible top-level window, painted up to date when called
// on its thread.
HBITMAP PaintedBacking(HWND topLevel)
{
    // The lock is released before UpdateWindow because painting runs the window's procedure on
    // this thread. The window is then looked up again, since it may have been destroyed in
    // between.
    auto& sys = WindowSystem::Get();
    bool ownThread;
    {
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(topLevel);
        // Child, message-only and hidden windows have no picture of their own.
        if (!w || w->parent || w->messageOnly || !(w->style & WS_VISIBLE)) return nullptr;
        ownThread = w->queue->threadId() == GetCurrentThreadId();
    }
    // From another thread, the backing is read as it stands, without painting.
    if (ownThread) UpdateWindow(topLevel);
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLocked(topLevel);
    return w ? BackingLocked(sys, *w) : nullptr;
}

} // namespace

BitmapPixels WindowPicture(HWND topLevel)
{
    HBITMAP backing = PaintedBacking(topLevel);
    return backing ? ReadBitmapPixels(backing) : BitmapPixels{};
}

bool WriteWindowPng(HWND topLevel, const std::string& path)
{
    HBITMAP backing = PaintedBacking(topLevel);
    return backing && WriteBitmapPng(backing, path);
}

COLORREF WindowColorAt(HWND hwnd, int x, int y)
{
    HWND top = GetAncestor(hwnd, GA_ROOT);
    const BitmapPixels picture = WindowPicture(top);
    POINT at{x, y};
    ClientToScreen(hwnd, &at);
    RECT frame{};
    GetWindowRect(top, &frame);
    // The picture covers the whole top-level window, frame included, so the client point becomes
    // an offset from the window rectangle. A client point mapped to screen (130,140) in a frame at
    // (100,100) reads pixel (30,40).
    const LONG px = at.x - frame.left, py = at.y - frame.top;
    if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) return CLR_INVALID;
    return picture.ColorAt(px, py);
}

namespace {

// The screen's part as a bitmap of its own; the caller deletes it.
HBITMAP ScreenBitmap(const RECT& area)
{
    // At least one pixel each way, so an empty area still yields a bitmap.
    const int width = std::max<LONG>(RectWidth(area), 1), height = std::max<LONG>(RectHeight(area), 1);
    std::vector<HWND> bottomUp;
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        const auto& z = sys.desktop().zOrder;
        // The stacking order is copied and the lock released, because PaintedBacking takes the
        // same mutex for each window. The copy is reversed so lower windows are drawn first and
        // the ones above cover them.
        bottomUp.assign(z.rbegin(), z.rend());
    }
    HBITMAP screen = CreateCompatibleBitmap(nullptr, width, height);
    HDC to = CreateCompatibleDC(nullptr);
    HDC from = CreateCompatibleDC(nullptr);
    HGDIOBJ oldTo = SelectObject(to, screen);
    RECT all{0, 0, width, height};
    FillRect(to, &all, GetSysColorBrush(COLOR_BACKGROUND));
    for (HWND hwnd : bottomUp) {
        HBITMAP backing = PaintedBacking(hwnd);
        RECT r;
        if (!backing || !GetWindowRect(hwnd, &r)) continue;
        HGDIOBJ oldFrom = SelectObject(from, backing);
        // Each window goes at its screen position less the area's origin: with area.left 100, a
        // window at left 150 lands at x 50. Whatever falls outside the bitmap is clipped.
        BitBlt(to, r.left - area.left, r.top - area.top, RectWidth(r), RectHeight(r), from, 0, 0, SRCCOPY);
        SelectObject(from, oldFrom);
    }
    SelectObject(to, oldTo);
    DeleteDC(to);
    DeleteDC(from);
    return screen;
}

} // namespace

BitmapPixels ScreenPicture(const RECT& area)
{
    HBITMAP screen = ScreenBitmap(area);
    BitmapPixels picture = ReadBitmapPixels(screen);
    // ScreenBitmap leaves the bitmap to its caller, so it is deleted once read.
    DeleteObject(screen);
    return picture;
}

bool WriteScreenPng(const RECT& area, const std::string& path)
{
    HBITMAP screen = ScreenBitmap(area);
    const bool written = WriteBitmapPng(screen, path);
    DeleteObject(screen);
    return written;
}

namespace {
// This is a count rather than a flag, so holders can nest. It is thread_local, so a holder on one
// thread does not stop screenshots on another.
thread_local int g_screenshotsHeld = 0;
} // namespace

const std::string& ScreenshotFolder()
{
    // Read only once, so later changes to the environment are not seen.
    static const std::string folder = [] {
        const char* set = std::getenv("ZARN_SCREENSHOTS");
        return std::string(set ? set : "");
    }();
    return folder;
}

std::string ScreenshotPath(const std::string& name)
{
    const std::string& folder = ScreenshotFolder();
    if (folder.empty()) return {};
    std::string file = name;
    for (char& c : file)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
    return folder + "/" + file + ".png";
}

ScreenshotsHeld::ScreenshotsHeld()
{
    ++g_screenshotsHeld;
}

ScreenshotsHeld::~ScreenshotsHeld()
{
    --g_screenshotsHeld;
}

bool ScreenshotsHeld::Holding()
{
    return g_screenshotsHeld > 0;
}
