/*
 * Keeps the process's one table of interactive hooks. It starts with the plain answers a process
 * linking only the message core keeps, and InstallInteractiveHooks replaces the table whole.
 * Hooks() hands out whichever table is current.
 */
#include "platform/win/core/window_layer_hooks.h"

#include "platform/win/core/window_system.h"

namespace win_detail {
namespace {

void PlainPlace(WindowSystem&, Window& w, int x, int y, int width, int height, bool)
{
    // CW_USEDEFAULT becomes 0, so a window asked for with every value defaulted sits at 0,0 with
    // zero width and height.
    auto given = [](int v) { return v == CW_USEDEFAULT ? 0 : v; };
    w.x = given(x);
    w.y = given(y);
    w.width = given(width);
    w.height = given(height);
}

void PlainZOrder(WindowSystem& sys, Window& w, HWND)
{
    // Every new top-level window goes to the front, whatever insertAfter names.
    sys.desktop().zOrder.insert(sys.desktop().zOrder.begin(), w.hwnd);
}

void Nothing(HWND) {}
void NothingAfterCreate(HWND, DWORD) {}
void NothingBeforeDestroy(HWND, const std::vector<HWND>&) {}
void NothingFor(Window&) {}
void NothingLocked(WindowSystem&, Window&) {}
HWND NothingToPaint(const ThreadQueue*, HWND)
{
    return nullptr;
}
void NothingFor(const MSG&) {}
std::optional<LRESULT> Unhandled(HWND, UINT, WPARAM, LPARAM)
{
    return std::nullopt;
}

// The pointers follow the field order of InteractiveHooks, and the overloaded NothingFor resolves
// by each field's type.
InteractiveHooks g_hooks{PlainPlace, PlainZOrder, NothingAfterCreate, NothingBeforeDestroy, Nothing,
                         Nothing,    NothingFor,  NothingFor,         NothingLocked,        NothingToPaint,
                         NothingFor, NothingFor,  Unhandled};

} // namespace

void InstallInteractiveHooks(const InteractiveHooks& hooks)
{
    g_hooks = hooks;
}

const InteractiveHooks& Hooks()
{
    return g_hooks;
}

} // namespace win_detail
