#pragma once
// The skin and the small bitmap routines the mixer's controls and panels
// draw with.
//
// The skin is one large CDib (dib.h) owned by the main frame, from which
// knobs, fader thumbs and backgrounds are cut 1:1 (skin_layout.h has the
// shared rectangles); the frame registers it with SetSkinDib once it has
// loaded it, and everything else only borrows it. The other routines take
// pictures from bitmap resources: BlitBitmapResource looks through the whole
// resource chain (the resource library first), the others use the current
// resource module (AfxGetResourceHandle). A missing resource, a missing skin
// or a null DC draws nothing and answers FALSE. User-interface thread only.

#include "controls/dib.h"
#include "platform/gdi/gdi_types.h"

// Remembers the skin (not owned; null forgets it).
void SetSkinDib(CDib* skin);
CDib* GetSkinDib();

// Copies the skin's rectangle at (srcX, srcY) 1:1 to (destX, destY).
BOOL DrawSkinPart(HDC dc, int srcX, int srcY, int width, int height, int destX, int destY);

// The width and height of bitmap `id` of the current resource module;
// (0, 0) when it has none.
SIZE GetBitmapResourceSize(UINT id);

// Copies bitmap `id` (from the first module of the resource chain that has
// it) whole to (x, y).
BOOL BlitBitmapResource(HDC dc, UINT id, int x, int y);

// Draws bitmap `id` stretched to width x height at (x, y); 0 for either
// means the picture's own. A palette given replaces the picture's own.
BOOL DrawBitmapResource(HDC dc, UINT id, int x, int y, HPALETTE palette, int width, int height);

// Copies the rectangle (srcX, srcY, width x height) of bitmap `id` 1:1 to
// (destX, destY), with the palette realised in the DC as a background palette
// for the copy.
BOOL DrawBitmapResourcePart(HDC dc, UINT id, int srcX, int srcY, int width, int height, int destX, int destY,
                            HPALETTE palette);

// Bitmap `pictureId` in front of bitmap `backgroundId` through mask
// `maskId` (CDib::DrawResourceThroughMask): the picture's pixels from
// (srcX, srcY), the background's from (backgroundX, backgroundY), drawn at
// (destX, destY). A palette given replaces the picture's own; without one
// the picture's colour table makes one for the draw.
BOOL DrawBitmapResourceMasked(HDC dc, UINT pictureId, UINT backgroundId, int backgroundX, int backgroundY,
                              UINT maskId, int keyIndex, int destX, int destY, int srcX, int srcY,
                              HPALETTE palette);

// `own` in front of `other` through mask `maskId` of the current resource
// module (CDib::DrawThroughMask).
BOOL DrawDibMasked(HDC dc, const CDib* own, const CDib* other, int otherX, int otherY, UINT maskId,
                   int keyIndex, int destX, int destY, int ownX, int ownY);
