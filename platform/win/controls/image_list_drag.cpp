// The image-list drag image: one picture that follows the mouse during a
// drag, shown in a small topmost popup that takes no activation and lets the
// mouse through (WS_EX_TRANSPARENT), so the windows under it still see the
// drag. Positions are relative to the locked window's top-left corner (the
// screen's for no window), less the hotspot given to ImageList_BeginDrag.
#include "platform/win/controls/control_common.h"
#include "platform/win/controls/image_list.h"
#include "platform/win/windows/window_geometry.h"

#include <mutex>
#include <utility>

namespace {

constexpr char kDragImageClass[] = "ZarnDragImage";

struct DragState {
    HIMAGELIST image = nullptr; // our own copy: one image
    POINT hotspot{};
    HWND lock = nullptr;
    HWND popup = nullptr;
};

std::mutex g_mutex;
DragState g_drag;

LRESULT DragImageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        HDC hdc = BeginPaint(hwnd, &ps);
        HIMAGELIST image;
        {
            std::lock_guard lock(g_mutex);
            image = g_drag.image;
        }
        if (hdc) ImageList_Draw(image, 0, hdc, 0, 0, ILD_NORMAL);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// The screen point for (x, y) relative to the locked window, less the hotspot.
POINT ScreenPlace(HWND lock, int x, int y, POINT hotspot)
{
    RECT origin{0, 0, 0, 0};
    if (lock) GetWindowRect(lock, &origin);
    return POINT{origin.left + x - hotspot.x, origin.top + y - hotspot.y};
}

} // namespace

BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int dxHotspot, int dyHotspot)
{
    int cx = 0, cy = 0;
    HICON icon = ImageList_GetIcon(list, index, 0);
    if (!icon || !ImageList_GetIconSize(list, &cx, &cy)) return FALSE;
    HIMAGELIST copy = ImageList_Create(cx, cy, ILC_MASK, 1, 1);
    ImageList_AddIcon(copy, icon);
    DestroyIcon(icon);
    ImageList_EndDrag();
    std::lock_guard lock(g_mutex);
    g_drag.image = copy;
    g_drag.hotspot = POINT{dxHotspot, dyHotspot};
    return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y)
{
    HIMAGELIST image;
    POINT hotspot;
    {
        std::lock_guard guard(g_mutex);
        if (!g_drag.image || g_drag.popup) return FALSE;
        image = g_drag.image;
        hotspot = g_drag.hotspot;
        g_drag.lock = lock;
    }
    int cx = 0, cy = 0;
    ImageList_GetIconSize(image, &cx, &cy);
    win_controls::RegisterControlClass(kDragImageClass, DragImageProc);
    POINT at = ScreenPlace(lock, x, y, hotspot);
    HWND popup = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, kDragImageClass, "",
                                WS_POPUP, at.x, at.y, cx, cy, nullptr, nullptr, nullptr, nullptr);
    if (!popup) return FALSE;
    SetWindowPos(popup, HWND_TOPMOST, at.x, at.y, cx, cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    std::lock_guard guard(g_mutex);
    g_drag.popup = popup;
    return TRUE;
}

BOOL ImageList_DragMove(int x, int y)
{
    HWND popup, lock;
    POINT hotspot;
    {
        std::lock_guard guard(g_mutex);
        popup = g_drag.popup;
        lock = g_drag.lock;
        hotspot = g_drag.hotspot;
    }
    if (!popup) return FALSE;
    POINT at = ScreenPlace(lock, x, y, hotspot);
    SetWindowPos(popup, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

BOOL ImageList_DragLeave(HWND)
{
    HWND popup;
    {
        std::lock_guard guard(g_mutex);
        popup = std::exchange(g_drag.popup, nullptr);
    }
    if (popup && IsWindow(popup)) DestroyWindow(popup);
    return TRUE;
}

void ImageList_EndDrag()
{
    ImageList_DragLeave(nullptr);
    HIMAGELIST image;
    {
        std::lock_guard guard(g_mutex);
        image = std::exchange(g_drag.image, nullptr);
        g_drag.lock = nullptr;
    }
    if (image) ImageList_Destroy(image);
}

HIMAGELIST ImageList_GetDragImage(POINT* point, POINT* hotspot)
{
    std::lock_guard guard(g_mutex);
    if (hotspot) *hotspot = g_drag.hotspot;
    if (point && g_drag.popup) {
        RECT r;
        GetWindowRect(g_drag.popup, &r);
        *point = POINT{r.left + g_drag.hotspot.x, r.top + g_drag.hotspot.y};
    }
    return g_drag.image;
}
