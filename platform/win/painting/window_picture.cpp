// Pictures of top-level windows.

#include "platform/win/painting/window_picture.h"

#include "platform/gdi/gdi.h"
#include "platform/os/thread.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/paint_internal.h"

using namespace win_detail;

namespace {

// The bitmap of a visible top-level window, painted up to date when called
// on its thread.
HBITMAP PaintedBacking(HWND topLevel)
{
    auto& sys = WindowSystem::Get();
    bool ownThread;
    {
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(topLevel);
        if (!w || w->parent || w->messageOnly || !(w->style & WS_VISIBLE)) return nullptr;
        ownThread = w->queue->threadId() == GetCurrentThreadId();
    }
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
