#pragma once
// Icons and cursors as objects, made from the icon and cursor resources of a
// module (platform/resources/icons.h): a colour bitmap and a 1-bit AND mask
// of the GDI layer, and a cursor's hotspot. Drawing ANDs the mask into the
// destination and XORs the colour image over it, so the mask's set bits
// leave the background showing. Objects are process-wide; every function is
// thread-safe and checks its handle.

#include "platform/gdi/gdi_types.h"
#include "platform/resources/icons.h"
#include "platform/win/core/window_types.h"

struct ICONINFO {
    BOOL fIcon = TRUE; // FALSE for a cursor
    DWORD xHotspot = 0;
    DWORD yHotspot = 0;
    HBITMAP hbmMask = nullptr;
    HBITMAP hbmColor = nullptr;
};

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;

// Icon group `id` of the module, the image that best suits the standard icon
// size (SM_CXICON x SM_CYICON); the cursor group's image for the standard
// cursor size. nullptr with the last error set (ERROR_RESOURCE_NAME_NOT_FOUND,
// ERROR_RESOURCE_FAILED).
HICON LoadIcon(HINSTANCE module, UINT id);
HCURSOR LoadCursor(HINSTANCE module, UINT id);
// A bitmap (IMAGE_BITMAP), or the icon or cursor image that best suits
// cx x cy (0: the standard size). The result is an HBITMAP, HICON or HCURSOR
// by type; nullptr on failure.
void* LoadImage(HINSTANCE module, UINT id, UINT type, int cx, int cy, UINT flags);

// LoadCursor(nullptr, id) answers the program's own cursor group `id` when
// it has one, else the standard cursor IDC_ `id` (cursor.h).
//
// The standard icons. LoadIcon(nullptr, id) answers the program's own icon
// group `id` when it has one, else the system's drawing of it, which is
// shared: DestroyIcon leaves it in place.
constexpr UINT IDI_APPLICATION = 32512;
constexpr UINT IDI_HAND = 32513;
constexpr UINT IDI_ERROR = IDI_HAND;
constexpr UINT IDI_QUESTION = 32514;
constexpr UINT IDI_EXCLAMATION = 32515;
constexpr UINT IDI_WARNING = IDI_EXCLAMATION;
constexpr UINT IDI_ASTERISK = 32516;
constexpr UINT IDI_INFORMATION = IDI_ASTERISK;

// An icon (or, with fIcon FALSE, a cursor) from copies of the given colour
// and mask bitmaps of one size; nullptr for missing or unequal bitmaps.
HICON CreateIconIndirect(const ICONINFO* info);

BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
// Copies of the object's bitmaps, which the caller deletes, and its hotspot
// (an icon's is its centre).
BOOL GetIconInfo(HICON icon, ICONINFO* info);

// Draws the icon with its top-left corner at (x, y), at its own size or
// stretched to cx x cy when those are not 0. FALSE for a bad handle or DC.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFree, UINT flags);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
