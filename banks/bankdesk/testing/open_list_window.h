#pragma once
// A combo's open list as a test finds it: a top-level window of its own, the
// first visible one besides the window the test made. Header only.

#include "platform/win/core/window_enum.h"
#include "platform/win/windows/window_geometry.h"

inline HWND OpenListWindow(HWND besides)
{
    struct Search {
        HWND besides;
        HWND list;
    } search{besides, nullptr};
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            if (window != s->besides && IsWindowVisible(window) && !s->list) s->list = window;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.list;
}
