#pragma once
// What the window layer needs of the drawing layer beyond the Win32 calls:
// DCs that draw into a window's part of a shared backing bitmap, and the
// pixels of a bitmap for showing or comparing them.
//
// A surface DC draws into `target` with device (0, 0) at `origin` (bitmap
// coordinates) and never outside `clip` (bitmap coordinates; null: the whole
// bitmap). Any number of surface DCs may draw into one bitmap; the bitmap can
// still be selected into a memory DC. Delete a surface DC with DeleteDC. A
// clip that the program selects (SelectClipRgn, IntersectClipRect) is kept in
// device coordinates and always lies within `clip`.

#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <vector>

HDC CreateSurfaceDC(HBITMAP target, POINT origin, const RECT* clip);
// Moves a surface DC to another origin and clip; FALSE for any other DC.
BOOL SetSurfaceDCArea(HDC hdc, POINT origin, const RECT* clip);
// Limits a surface DC further to the part of its window that shows (device
// coordinates; a copy is kept; null: no such limit). Like `clip`, it bounds
// every clip the program selects, and SelectClipRgn(hdc, nullptr) keeps it.
BOOL SetSurfaceDCVisibleRegion(HDC hdc, HRGN visible);
// The window layer marks each surface DC with the window it draws for
// (WindowFromDC); 0 for a DC nobody marked and for any other DC.
BOOL SetSurfaceDCOwner(HDC hdc, ULONG_PTR owner);
ULONG_PTR GetSurfaceDCOwner(HDC hdc);

// A bitmap's pixels as 32-bit values 0x00RRGGBB, top row first, whatever its
// depth; empty for an invalid handle.
struct BitmapPixels {
    LONG width = 0;
    LONG height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(LONG x, LONG y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    COLORREF ColorAt(LONG x, LONG y) const
    {
        std::uint32_t v = At(x, y);
        return RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
    }
};
BitmapPixels ReadBitmapPixels(HBITMAP bitmap);
// The size of a bitmap; FALSE for an invalid handle.
BOOL GetBitmapSize(HBITMAP bitmap, SIZE* size);
