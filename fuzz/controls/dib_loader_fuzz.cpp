// BMP files as users and skins bring them to CDib: the loader must refuse
// anything whose headers do not match its bytes (with a message, the DIB
// left empty) and whatever it accepts must draw, remap and store without
// reading or writing past a picture. The same bytes are also offered as a
// packed DIB, as bitmap resources and global blocks bring them.
#include "controls/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/win/dialogs/ui_script.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void Exercise(CDib& dib)
{
    SIZE size = dib.GetImageSize();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateCompatibleBitmap(nullptr, 8, 8);
    HGDIOBJ old = SelectObject(dc, target);
    dib.DrawRegion(dc, 0, 0, size.cx / 2 - 4, size.cy / 2 - 4, 8, 8);
    if (static_cast<long long>(size.cx) * size.cy <= 1 << 16) dib.DrawStretched(dc, 0, 0, 8, 8);
    dib.PixelAt(size.cx - 1, size.cy - 1);
    if (HPALETTE palette = dib.MakeTablePalette()) {
        dib.RemapToPalette(palette);
        DeleteObject(palette);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(target);
    CArchive out(CArchive::store);
    dib.Serialize(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    win_script::Reset(); // the refusals' message boxes are answered and forgotten
    CDib dib;
    CArchive in(CArchive::load, std::string(reinterpret_cast<const char*>(data), size));
    if (dib.Serialize(in)) Exercise(dib);

    // A copy of exactly `size` bytes, so that any read past the end is caught.
    std::vector<std::uint8_t> block(data, data + size);
    CDib packed;
    if (packed.SetPackedDib(block.data(), block.size())) Exercise(packed);
    return 0;
}
