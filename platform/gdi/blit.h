#pragma once
// The one copy routine behind every blit: source pixels (a bitmap or a
// caller's DIB) scaled to nearest pixels into a DC, combined by a raster
// operation, optionally leaving out a key colour.

#include "platform/gdi/device_context.h"

struct ColorKey {
    bool byIndex = false;
    DWORD index = 0;
    COLORREF color = 0;
    bool Matches(const Surface& src, DWORD value) const;
};

// Rectangles in bitmap coordinates of the destination and the source; a
// negative extent mirrors.
struct BlitRequest {
    LONG destX, destY, destWidth, destHeight;
    LONG srcX, srcY, srcWidth, srcHeight;
    BYTE rop;
    const ColorKey* key;
    COLORREF srcBkColor; // for colour into a monochrome device bitmap
};

// False only when the DC has no target.
bool StretchIntoDc(DcObject& dest, const Surface& src, BlitRequest request);
