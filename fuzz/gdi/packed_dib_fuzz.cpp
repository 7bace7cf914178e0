// Packed DIBs as bitmap resources and files bring them: the reader must
// refuse anything that does not hold what its header claims, and whatever it
// accepts must be drawable without reading past the block.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_surface.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly `size` bytes, so that any read past the end is caught.
    std::vector<std::uint8_t> block(data, data + size);
    HBITMAP bitmap = CreateBitmapFromPackedDib(block.data(), block.size());
    if (!bitmap) return 0;
    SIZE extent;
    if (GetBitmapSize(bitmap, &extent) && static_cast<long long>(extent.cx) * extent.cy <= 1 << 20) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP target = CreateCompatibleBitmap(nullptr, 16, 16);
        HGDIOBJ oldTarget = SelectObject(dc, target);
        HDC src = CreateCompatibleDC(nullptr);
        HGDIOBJ oldSrc = SelectObject(src, bitmap);
        StretchBlt(dc, 0, 0, 16, 16, src, 0, 0, extent.cx, extent.cy, SRCCOPY);
        SelectObject(src, oldSrc);
        DeleteDC(src);
        SelectObject(dc, oldTarget);
        DeleteDC(dc);
        DeleteObject(target);
    }
    DeleteObject(bitmap);
    return 0;
}
