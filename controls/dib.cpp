/*
 * Implements CDib, which holds one packed DIB and an optional palette. Each way of taking a
 * picture first releases what was held, then passes the bytes to Adopt, which checks them with
 * CheckPackedDibBlock and records their shape. The ownership value tells Release whether to free
 * an owned vector, a global block, or nothing. The palette is deleted only when paletteOwned_
 * marks it as the DIB's own. Each draw selects the palette only for the StretchDIBits call,
 * through PaletteForDraw.
 */
#include "controls/dib.h"

#include "platform/gdi/gdi.h"
#include "platform/resources/dib.h"
#include "platform/win/painting/paint.h"

#include <cstring>

const CRuntimeClass* CDib::Class()
{
    static const CRuntimeClass cls("CDib", &CObject::Class, CreatorOf<CDib>);
    return &cls;
}

namespace {
// The constant exists only so that RegisterCreatableClass runs during static initialisation,
// before any code creates a CDib by class name.
const bool kDibRegistered = RegisterCreatableClass<CDib>();
} // namespace

CDib::~CDib()
{
    Release();
}

BOOL CDib::Adopt(std::span<const BYTE> block, DibOwnership ownership)
{
    auto shape = CheckPackedDibBlock(block);
    if (!shape) return FALSE;
    // The fields are written only after the check passes, so a refused block leaves the empty
    // state that the caller's Release set up.
    block_ = block;
    shape_ = *shape;
    ownership_ = ownership;
    return TRUE;
}

BOOL CDib::SetPackedDib(const void* packed, std::size_t size)
{
    Release();
    // GetHeader and the draws read the header in place through a cast, so a null or misaligned
    // block is refused before anything is read.
    if (!packed || reinterpret_cast<std::uintptr_t>(packed) % alignof(BITMAPINFOHEADER) != 0) return FALSE;
    return Adopt({static_cast<const BYTE*>(packed), size}, DibBorrowed);
}

BOOL CDib::AdoptPackedDib(std::vector<BYTE> packed)
{
    Release();
    // The vector is moved in before Adopt, so block_ spans owned_'s own buffer. owned_ must not be
    // resized while the DIB holds it.
    owned_ = std::move(packed);
    if (Adopt(owned_, DibAllocated)) return TRUE;
    owned_ = {};
    return FALSE;
}

BOOL CDib::AdoptGlobalPackedDib(HGLOBAL block)
{
    Release();
    const void* bytes = GlobalLock(block);
    if (!bytes) return FALSE;
    // global_ is set before the check so that a later Release unlocks and frees the block.
    global_ = block;
    if (Adopt({static_cast<const BYTE*>(bytes), GlobalSize(block)}, DibGlobalBlock)) return TRUE;
    GlobalUnlock(block);
    GlobalFree(block);
    global_ = nullptr;
    return FALSE;
}

BOOL CDib::BorrowBitmapResource(HINSTANCE module, UINT id)
{
    Release();
    auto resource = LoadDibResource(module, id);
    if (!resource) return FALSE;
    // SetPackedDib releases once more, which does nothing on an already empty DIB, and applies the
    // same alignment check to the resource bytes.
    return SetPackedDib(resource->whole.data(), resource->whole.size());
}

SIZE CDib::GetImageSize() const
{
    if (IsEmpty()) return SIZE{0, 0};
    return SIZE{shape_.width, shape_.height};
}

const BITMAPINFOHEADER* CDib::GetHeader() const
{
    return IsEmpty() ? nullptr : reinterpret_cast<const BITMAPINFOHEADER*>(block_.data());
}

RGBQUAD CDib::GetColor(DWORD index) const
{
    RGBQUAD color{};
    // After Release, shape_ is zeroed and colorCount is 0, so an empty DIB gives black. For
    // example, index 2 with a 40-byte header copies bytes 48 to 51. memcpy avoids an unaligned
    // read.
    if (index < shape_.colorCount && !IsEmpty())
        std::memcpy(&color, block_.data() + shape_.headerBytes + std::size_t(index) * sizeof(RGBQUAD),
                    sizeof color);
    return color;
}

std::span<const BYTE> CDib::Rows() const
{
    return block_.subspan(shape_.BitsOffset(), shape_.rowBytes);
}

const BYTE* CDib::PixelAt(int x, int y) const
{
    if (IsEmpty() || shape_.bitCount != 8 || x < 0 || y < 0 || x >= shape_.width || y >= shape_.height)
        return nullptr;
    // Bottom-up rows store the top row last. In a picture 16 rows high, y 0 is stored row 15.
    std::size_t row = shape_.topDown ? std::size_t(y) : std::size_t(shape_.height - 1 - y);
    return Rows().data() + row * shape_.stride + std::size_t(x);
}

HPALETTE CDib::MakeTablePalette() const
{
    if (IsEmpty() || shape_.colorCount == 0) return nullptr;
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + shape_.colorCount * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(shape_.colorCount);
    for (DWORD i = 0; i < shape_.colorCount; ++i) {
        RGBQUAD c = GetColor(i);
        logical->palPalEntry[i] = PALETTEENTRY{c.rgbRed, c.rgbGreen, c.rgbBlue, 0};
    }
    return CreatePalette(logical);
}

BOOL CDib::CreatePaletteFromColorTable()
{
    HPALETTE made = MakeTablePalette();
    if (!made) return FALSE;
    // The new palette is made before the old one is deleted, so a failure keeps the old palette.
    DeletePaletteHandle();
    palette_ = made;
    paletteOwned_ = true;
    return TRUE;
}

void CDib::UsePalette(HPALETTE palette)
{
    DeletePaletteHandle();
    palette_ = palette;
    paletteOwned_ = false;
}

void CDib::DeletePaletteHandle()
{
    if (palette_ && paletteOwned_) DeleteObject(palette_);
    palette_ = nullptr;
    paletteOwned_ = false;
}

UINT CDib::RealizeInDC(HDC dc, BOOL forceBackground) const
{
    if (!palette_) return 0;
    SelectPalette(dc, palette_, forceBackground);
    return RealizePalette(dc);
}

BOOL CDib::RealizeInWindow(HWND window, BOOL forceBackground) const
{
    if (!palette_) return FALSE;
    HDC dc = GetDC(window);
    if (!dc) return FALSE;
    HPALETTE previous = SelectPalette(dc, palette_, forceBackground);
    RealizePalette(dc);
    // The previous palette is put back before the DC is released, so the window's DC does not keep
    // the DIB's palette selected.
    if (previous) SelectPalette(dc, previous, TRUE);
    RealizePalette(dc);
    InvalidateRect(window, nullptr, TRUE);
    ReleaseDC(window, dc);
    return TRUE;
}

namespace {

// The DIB's palette selected for one draw; the DC's own comes back after.
class PaletteForDraw {
  public:
    PaletteForDraw(HDC dc, HPALETTE palette) : dc_(dc)
    {
        if (!palette) return;
        // When there is no palette, previous_ stays null and the destructor restores nothing.
        previous_ = SelectPalette(dc, palette, TRUE);
        RealizePalette(dc);
    }
    ~PaletteForDraw()
    {
        if (previous_) SelectPalette(dc_, previous_, TRUE);
    }
    PaletteForDraw(const PaletteForDraw&) = delete;
    PaletteForDraw& operator=(const PaletteForDraw&) = delete;

  private:
    HDC dc_;
    HPALETTE previous_ = nullptr;
};

} // namespace

BOOL CDib::DrawStretched(HDC dc, int x, int y, int width, int height) const
{
    if (IsEmpty()) return FALSE;
    PaletteForDraw palette(dc, palette_);
    auto* info = reinterpret_cast<const BITMAPINFO*>(block_.data());
    return StretchDIBits(dc, x, y, width, height, 0, 0, shape_.width, shape_.height, Rows().data(), info,
                         DIB_RGB_COLORS, SRCCOPY) != 0;
}

BOOL CDib::DrawRegion(HDC dc, int destX, int destY, int srcX, int srcY, int width, int height) const
{
    if (IsEmpty()) return FALSE;
    PaletteForDraw palette(dc, palette_);
    auto* info = reinterpret_cast<const BITMAPINFO*>(block_.data());
    // The helper turns the row counted from the top into the source row StretchDIBits takes. A
    // null answer means nothing is drawn.
    auto fromBottom = SourceRowForBlit(shape_, srcY, height);
    if (!fromBottom) return FALSE;
    return StretchDIBits(dc, destX, destY, width, height, srcX, *fromBottom, width, height, Rows().data(),
                         info, DIB_RGB_COLORS, SRCCOPY) != 0;
}

void CDib::Release()
{
    DeletePaletteHandle();
    if (global_) {
        GlobalUnlock(global_);
        GlobalFree(global_);
        global_ = nullptr;
    }
    owned_ = {};
    block_ = {};
    shape_ = {};
    // Resetting to DibBorrowed means a later Adopt failure or a second Release frees nothing.
    ownership_ = DibBorrowed;
}
