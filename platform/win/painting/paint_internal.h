#pragma once
// The painting state shared by paint.cpp, nonclient.cpp and the queue.

#include "platform/win/windows/ui_internal.h"

namespace win_detail {

// Adds an area (client coordinates of w; nullptr: all of it) to a window's
// update region and wakes its thread; with children (or without
// WS_CLIPCHILDREN) the children under it follow.
void InvalidateLocked(WindowSystem& sys, Window& w, const RECT* rect, bool erase, bool allChildren);
// Marks the frame (and with it the client area) of a window for redrawing.
void InvalidateFrameLocked(WindowSystem& sys, Window& w);
// Brings the count of windows waiting to be painted, kept by the window's
// queue, in line after its update region or frame flag changed: a thread
// with none looks at no window before it waits.
void NotePaintStateLocked(Window& w);
// Takes a window that leaves the window table out of that count.
void ForgetPaintStateLocked(Window& w);
// Deletes a window's update region and bitmap (the record is being freed).
void ReleasePaintObjects(Window& w);
// The window of this thread to paint next (nullptr: none), for a retrieval filter.
HWND NextWindowToPaint(const ThreadQueue* queue, HWND filterWindow);
// The top-level window's bitmap, made or remade at the window's size.
HBITMAP BackingLocked(WindowSystem& sys, Window& top);
// Where a window's rectangle lies in its top-level window's bitmap.
RECT WindowRectInBackingLocked(WindowSystem& sys, const Window& w);
// The visible part of a window's client area as a region in client
// coordinates (nullptr when nothing is visible).
HRGN VisibleClientRegionLocked(WindowSystem& sys, const Window& w);

// Draws a window's frame: borders, caption with its buttons, menu bar.
void DrawFrame(HWND hwnd);

} // namespace win_detail
