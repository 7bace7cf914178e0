#pragma once
// Image lists: numbered images of one size, each kept as an icon (a colour
// image and a mask whose set bits are transparent), drawn through the GDI
// layer. List views show their rows' images from them. Handles are
// process-wide and checked: a bad or destroyed handle answers FALSE, -1 or
// nullptr and changes nothing.

#include "platform/gdi/gdi_types.h"
#include "platform/win/core/window_types.h"
#include "platform/win/painting/icon_objects.h"

struct ImageListHandle;
using HIMAGELIST = ImageListHandle*;

// ImageList_Create flags: ILC_MASK keeps a mask per image; the colour depth
// flags are accepted (images keep the GDI layer's own depth).
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

// ImageList_Draw styles.
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;

// cx x cy images (both 1..256); `initial` and `grow` are capacity hints.
// nullptr for a bad size.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Replaces image `index` with a copy of the icon (index -1 appends);
// answers the image's index, -1 on failure.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
int ImageList_AddIcon(HIMAGELIST list, HICON icon);
// Appends the images of a bitmap strip (its width a multiple of cx) with an
// optional mask strip of the same size; answers the first new index, -1 on
// failure.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// Removes image `index`, or every image for -1.
BOOL ImageList_Remove(HIMAGELIST list, int index);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style);
// A new icon from image `index`, which the caller destroys.
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);

// The drag image: image `index` follows the mouse during a drag, its
// hotspot (dx, dy) under the cursor. DragEnter shows it at (x, y) relative
// to the locked window's top-left corner (the screen's for nullptr),
// DragMove moves it, DragLeave hides it, EndDrag ends the drag.
BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int dxHotspot, int dyHotspot);
BOOL ImageList_DragEnter(HWND lock, int x, int y);
BOOL ImageList_DragMove(int x, int y);
BOOL ImageList_DragLeave(HWND lock);
void ImageList_EndDrag();
// The image being dragged (nullptr when none), where its hotspot is on the
// screen and the hotspot itself.
HIMAGELIST ImageList_GetDragImage(POINT* point, POINT* hotspot);
