#pragma once
// Painting. Every top-level window draws into a bitmap of its own size (its
// "backing"), which the display backend shows and tests read; a child draws
// into its top-level window's bitmap, translated to its place and clipped to
// its visible part (its parents' client areas; its children too when it has
// WS_CLIPCHILDREN).
//
// Invalidated areas accumulate per window in an update region. Once the
// thread's queue holds no posted message, GetMessage / PeekMessage produce one
// WM_PAINT per window that has an update region (parents before children)
// until BeginPaint or ValidateRect empties it; WM_PAINT comes before WM_TIMER.
// BeginPaint redraws the frame first when it changed (WM_NCPAINT), erases
// (WM_ERASEBKGND) when an invalidation asked for it, and hands out a DC
// clipped to the update region. Invalidating a window without WS_CLIPCHILDREN
// invalidates its children under the area too.

#include "platform/gdi/gdi_types.h"
#include "platform/win/core/window_types.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;  // the background still needs erasing (WM_ERASEBKGND answered 0)
    RECT rcPaint; // the update region's bounding box, client coordinates
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// rect: client coordinates; nullptr for the whole client area.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// The update region's bounding box (client coordinates); FALSE when empty.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// Paints the window and its children now if they need it (WM_PAINT sent, not posted).
BOOL UpdateWindow(HWND hwnd);

constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_FRAME = 0x0400;
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// A DC on the window's visible client area (GetDC) or whole window
// (GetWindowDC). GetDC(nullptr): a DC for measuring and for making
// compatible DCs and bitmaps (32 bits per pixel); drawing into it shows
// nowhere. Release with ReleaseDC.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
