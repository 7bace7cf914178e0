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

// RedrawWindow: RDW_INVALIDATE adds the area (rect or region in client
// coordinates, nullptr for all) to the update region, erased first with
// RDW_ERASE, the frame too with RDW_FRAME; RDW_VALIDATE takes it out again
// (the frame too with RDW_NOFRAME absent). Children under the area follow
// with RDW_ALLCHILDREN, or when the window lacks WS_CLIPCHILDREN, never with
// RDW_NOCHILDREN. Then RDW_ERASENOW has the windows that wait for it erased
// (WM_NCPAINT, WM_ERASEBKGND) at once, leaving WM_PAINT for later, and
// RDW_UPDATENOW paints them at once (UpdateWindow).
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);

// Moves the pixels of a window's client area by (dx, dy): those of `scroll`
// (client coordinates; nullptr: the whole client area) move, and only pixels
// inside `clip` (nullptr: the client area) change. The part of scroll ∩ clip
// that no moved pixel covers is uncovered: copied into `update` and
// `updateRect` when given, and invalidated with SW_INVALIDATE (erased first
// with SW_ERASE). The window's own update region moves with its pixels.
// SW_SCROLLCHILDREN moves the children that lie in `scroll` too, every
// child when `scroll` is nullptr (those outside the window too). Answers the
// kind of the uncovered region (NULLREGION, SIMPLEREGION, COMPLEXREGION), or
// ERROR for a window that is not one of this process's.
constexpr UINT SW_SCROLLCHILDREN = 0x0001;
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                   RECT* updateRect, UINT flags);
// ScrollWindowEx with SW_INVALIDATE | SW_ERASE, and SW_SCROLLCHILDREN when
// the whole client area scrolls (scroll is nullptr).
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// A DC on the window's visible client area (GetDC) or whole window
// (GetWindowDC); a child whose class has CS_PARENTDC gets its parent's
// visible client area to draw in, with its own client origin. GetDC(nullptr): a DC for measuring and for
// making compatible DCs and bitmaps (32 bits per pixel); drawing into it shows nowhere. Release with
// ReleaseDC.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
// The window a DC from GetDC, GetWindowDC or BeginPaint draws for; nullptr
// for any other DC and once the DC is released.
HWND WindowFromDC(HDC hdc);
