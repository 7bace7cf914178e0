#pragma once
// The drawing layer: Win32-shaped device contexts over memory bitmaps, the
// objects they draw with, blits between them, palettes and PNG export.
//
// Every function may be called from any thread; a DC is used by one thread at
// a time. Handles are checked: a null, deleted or wrong-kind handle makes a
// call fail (FALSE, 0, null, CLR_INVALID or GDI_ERROR as noted), never crash.
// Coordinates are logical units (pixels, MM_TEXT) unless said otherwise.

#include "platform/gdi/gdi_types.h"

#include <cstddef>
#include <string>

// Objects.
HGDIOBJ GetStockObject(int index);          // null for an unknown index
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj); // the previous object; null on failure
BOOL DeleteObject(HGDIOBJ obj);             // FALSE when invalid or still selected; stock: TRUE, kept
DWORD GetObjectType(HGDIOBJ obj);           // OBJ_*; 0 when invalid
int GetObjectW(HGDIOBJ obj, int size,
               void* out);                    // bytes written (size needed when out is null); 0 on failure
HGDIOBJ GetCurrentObject(HDC hdc, UINT type); // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_PAL, OBJ_BITMAP

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP pattern); // copies the bitmap; null for an invalid bitmap
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

// Bitmaps. A DDB made by CreateBitmap/CreateCompatibleBitmap is top-down; a
// DIB section keeps the row order of its header and hands out its bits.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// hdc null: 32-bit; a zero width or height: the stock 1x1 monochrome bitmap.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
constexpr DWORD CBM_INIT = 4;
// Copies rows [start, start + lines) (bottom-up numbering for a bottom-up
// request) into bits in the format info asks for; with bits null, fills in
// info's header. A depth of 8 bits or less must be the bitmap's own (its
// colour table is copied into info). Returns the rows copied, 0 on failure.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
// A DIB section holding a copy of a packed DIB (header, colour table, rows in
// one block of `size` bytes, as bitmap resources keep them; a 16-bit one is
// held in 32 bits); every size in the block is checked. Null for a block that
// is not a bitmap we read.
HBITMAP CreateBitmapFromPackedDib(const void* data, std::size_t size);
UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors);
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors);

// Device contexts.
HDC CreateCompatibleDC(HDC hdc); // a memory DC holding a 1x1 monochrome bitmap
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);                   // the saved level (1, 2, ...); 0 on failure
BOOL RestoreDC(HDC hdc, int level);    // level > 0: that level; < 0: relative to the current one
int GetDeviceCaps(HDC hdc, int index); // the true-colour display; HORZRES/VERTRES: the target's size

COLORREF SetTextColor(HDC hdc, COLORREF color); // previous colour, CLR_INVALID on failure
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode); // previous mode, 0 on failure
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align); // previous alignment, GDI_ERROR on failure
UINT GetTextAlign(HDC hdc);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous);

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* previous);
BOOL GetViewportOrgEx(HDC hdc, POINT* out);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, POINT* previous);
BOOL GetWindowOrgEx(HDC hdc, POINT* out);
BOOL LPtoDP(HDC hdc, POINT* points, int count);
BOOL DPtoLP(HDC hdc, POINT* points, int count);

// Regions (device coordinates) and clipping.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode); // region complexity, ERROR on failure
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
int OffsetRgn(HRGN rgn, int dx, int dy);
int GetRgnBox(HRGN rgn, RECT* box);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC hdc, HRGN rgn);
int SelectClipRgn(HDC hdc, HRGN rgn); // copies rgn; null removes the clip
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom); // logical units
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC hdc, int dx, int dy);
int GetClipBox(HDC hdc, RECT* box); // logical units
int GetClipRgn(HDC hdc, HRGN rgn);  // 1 with a clip copied into rgn, 0 without one, -1 on failure
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* rect);

// Pixels, lines and shapes.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color); // the colour set, CLR_INVALID when clipped
COLORREF GetPixel(HDC hdc, int x, int y);                 // CLR_INVALID outside the clip
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
BOOL GetCurrentPositionEx(HDC hdc, POINT* out);
BOOL LineTo(HDC hdc, int x, int y); // the end point is not drawn
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush); // brush may be (HBRUSH)(COLOR_* + 1)
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
BOOL DrawFocusRect(HDC hdc, const RECT* rect);
BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags);

// Blits. Pixels that come from outside the source bitmap leave the
// destination as it was.
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
// Scaling takes the nearest source pixel, except that in HALFTONE mode a
// true-colour destination that is smaller than the source gets the mean of
// the pixels each destination pixel covers; a negative width or height mirrors.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop);
// Copies like StretchBlt with SRCCOPY but leaves out the source pixels whose
// colour is key (for a palette source also a PALETTEINDEX(i) key: index i).
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                    int srcHeight, UINT key);
// Packed DIB sources; srcY counts from the bottom row for a bottom-up DIB.
// Besides the depths of bitmaps, 16-bit sources (5-5-5, or the 5-5-5 and
// 5-6-5 bit fields) are drawn.
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int srcX, int srcY, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);

// Palettes. On a true-colour target, realising maps nothing and reports the
// palette's entry count; PALETTEINDEX colours go through the selected palette.
HPALETTE CreatePalette(const LOGPALETTE* palette); // version 0x300, 1..256 entries
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC hdc);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color); // CLR_INVALID on failure
COLORREF GetNearestColor(HDC hdc, COLORREF color);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);

// Fonts and text. Fonts are DejaVu faces standing in for the Windows faces
// (font_faces.h has the mapping). Texts are UTF-16; the overloads without a
// suffix take UTF-16 or UTF-8. A length of -1 means up to the terminating NUL.
HFONT CreateFontIndirectW(const LOGFONTW* font);
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, const WCHAR* face);
BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics);
int GetTextFaceW(HDC hdc, int count, WCHAR* face); // the stand-in's family name; characters copied
BOOL GetTextExtentPoint32W(HDC hdc, const WCHAR* text, int length, SIZE* size);
BOOL TextOutW(HDC hdc, int x, int y, const WCHAR* text, int length); // aligned by SetTextAlign
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, const WCHAR* text, UINT length,
                 const INT* dx);
// Lines laid out in rect by format (DT_*); '&' marks the next character for
// an underline unless DT_NOPREFIX ("&&" shows one '&'). Returns the height of
// the text (with DT_VCENTER or DT_BOTTOM: from rect's top to the text's
// bottom), 0 on failure. DT_CALCRECT measures into rect without drawing.
int DrawTextW(HDC hdc, const WCHAR* text, int length, RECT* rect, UINT format);

inline BOOL TextOut(HDC hdc, int x, int y, const WCHAR* text, int length)
{
    return TextOutW(hdc, x, y, text, length);
}
BOOL TextOut(HDC hdc, int x, int y, const char* utf8, int length);
inline int DrawText(HDC hdc, const WCHAR* text, int length, RECT* rect, UINT format)
{
    return DrawTextW(hdc, text, length, rect, format);
}
int DrawText(HDC hdc, const char* utf8, int length, RECT* rect, UINT format);
inline BOOL GetTextExtentPoint32(HDC hdc, const WCHAR* text, int length, SIZE* size)
{
    return GetTextExtentPoint32W(hdc, text, length, size);
}
BOOL GetTextExtentPoint32(HDC hdc, const char* utf8, int length, SIZE* size);
inline HFONT CreateFontIndirect(const LOGFONTW* font)
{
    return CreateFontIndirectW(font);
}
inline BOOL GetTextMetrics(HDC hdc, TEXTMETRICW* metrics)
{
    return GetTextMetricsW(hdc, metrics);
}

// System colours of the classic look and their brushes (stock objects).
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// PNG export and import. A bitmap is written as 8-bit RGB whatever its depth,
// to a temporary file renamed over path when complete (by the file layer's
// rules for a path the user names); why it was not, in *error when given.
bool WriteBitmapPng(HBITMAP bitmap, const std::string& path, std::string* error = nullptr);
// A 32-bit top-down bitmap with the picture of a PNG file; null when the file
// is missing or is not a readable PNG within the size limits.
HBITMAP ReadBitmapPng(const std::string& path);
