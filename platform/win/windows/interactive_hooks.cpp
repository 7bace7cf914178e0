// Plugs the interactive half of the window layer (geometry, showing, focus and
// input, painting, menus, drag and drop) into the message core when this
// library is loaded.

#include "platform/win/core/window_layer_hooks.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/display_link.h"
#include "platform/win/painting/paint_internal.h"
#include "platform/win/transfer/ole_internal.h"
#include "platform/win/windows/ui_internal.h"

namespace win_detail {
namespace {

void AfterCreate(HWND hwnd, DWORD style)
{
    // A menu bar given at creation is measured now: its rows set the client area.
    if (GetMenu(hwnd)) MeasureMenuBar(hwnd);
    SendSizeAndMove(hwnd);
    if ((style & WS_VISIBLE) && IsWindow(hwnd)) ShowWindow(hwnd, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
}

void ForgetWindowLocked(Window& w)
{
    DestroyMenusOfLocked(w);
    ForgetPaintStateLocked(w);
}

struct Installer {
    Installer()
    {
        InstallInteractiveHooks(
            {PlaceNewWindowLocked, PlaceInZOrderLocked, AfterCreate, ReleaseDesktopStateOf, ForgetDropTarget,
             NotifyTopLevelWatcher, ForgetWindowLocked, ReleasePaintObjects, InvalidateFrameLocked,
             NextWindowToPaint, NoteRetrievedInput, CarryOutRemoteRequest, DefaultInteractiveProc});
    }
} g_installer;

} // namespace
} // namespace win_detail
