// CDib as a holder and drawer of packed DIBs: sizes and colour counts, who
// frees what, the palette, 1:1 and stretched drawing from the top of the
// picture, and the palette remap that never writes into what it borrowed.
#include "controls/dib.h"
#include "controls/testing/test_art.h"
#include "controls/testing/test_module.h"
#include "platform/afx/wnd.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/win/painting/paint.h"
#include "platform/win/testing/win_testing.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

using namespace controls_test;

// A header-only description of a packed DIB with zeroed rows.
std::vector<BYTE> BlankDib(LONG width, LONG height, WORD bitCount, DWORD clrUsed, DWORD sizeImage)
{
    BITMAPINFOHEADER h;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = bitCount;
    h.biClrUsed = clrUsed;
    h.biSizeImage = sizeImage;
    // Table entries: biClrUsed when set, else 2 to the bit count up to 8 bits, else none; 4 bits
    // gives 16, 8 bits with 20 used gives 20, 24 bits gives 0.
    std::size_t colors = clrUsed ? clrUsed : bitCount <= 8 ? (1u << bitCount) : 0;
    // Rows are padded to whole 32-bit words: 13 pixels at 8 bits take (104 + 31) / 32 * 4 = 16
    // bytes, 9 pixels at 1 bit take 4.
    std::size_t stride = (std::size_t(width) * bitCount + 31) / 32 * 4;
    // A given biSizeImage wins; otherwise stride times the absolute height, so a top-down height
    // of -5 with 13 pixels also gives 16 * 5 = 80.
    std::size_t image = sizeImage ? sizeImage : stride * std::size_t(height < 0 ? -height : height);
    // Header, table and rows in one zero-filled block, with only the header copied in.
    std::vector<BYTE> block(sizeof h + colors * 4 + image, 0);
    std::memcpy(block.data(), &h, sizeof h);
    return block;
}

TEST(Dib, EmptyDibHasNoSizeAndDrawsNothing)
{
    CDib dib;
    SIZE size = dib.GetImageSize();
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    TestCanvas canvas(4, 4);
    // An empty DIB refuses every draw, palette and realize call and has no pixels, and the canvas
    // stays blank.
    EXPECT_EQ(dib.DrawRegion(canvas.dc(), 0, 0, 0, 0, 4, 4), FALSE);
    EXPECT_EQ(dib.DrawStretched(canvas.dc(), 0, 0, 4, 4), FALSE);
    EXPECT_EQ(dib.CreatePaletteFromColorTable(), FALSE);
    EXPECT_EQ(dib.RealizeInDC(canvas.dc(), TRUE), 0u);
    EXPECT_EQ(dib.PixelAt(0, 0), nullptr);
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"....", "....", "....", "...."}), "");
}

// Colour counts and image sizes from the header.
struct ShapeCase {
    const char* name;
    LONG width, height;
    WORD bitCount;
    DWORD clrUsed, sizeImage;
    // colors and imageBytes are what the DIB must report; hasPalette is whether a palette can be
    // made from its table, false for both cases without one.
    DWORD colors;
    std::size_t imageBytes;
    bool hasPalette;
};

class DibShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(DibShapes, CountColoursAndImageBytes)
{
    const ShapeCase& c = GetParam();
    std::vector<BYTE> block = BlankDib(c.width, c.height, c.bitCount, c.clrUsed, c.sizeImage);
    CDib dib;
    ASSERT_TRUE(dib.AdoptPackedDib(block));
    EXPECT_EQ(dib.GetColorCount(), c.colors);
    EXPECT_EQ(dib.GetImageBytes(), c.imageBytes);
    EXPECT_EQ(dib.CreatePaletteFromColorTable(), c.hasPalette ? TRUE : FALSE);
    EXPECT_EQ(dib.GetPalette() != nullptr, c.hasPalette);
}

// Expected values follow BlankDib's arithmetic; SizeImageWhenGiven reports the given 96 over the
// computed 80, ColoursUsedWin 20 over 256.
INSTANTIATE_TEST_SUITE_P(
    Cases, DibShapes,
    ::testing::Values(ShapeCase{"FourBitsGetSixteenColours", 5, 3, 4, 0, 0, 16, 12, true},
                      ShapeCase{"OneBitGetsTwo", 9, 2, 1, 0, 0, 2, 8, true},
                      ShapeCase{"EightBitsGet256", 4, 4, 8, 0, 0, 256, 16, true},
                      ShapeCase{"ColoursUsedWin", 4, 4, 8, 20, 0, 20, 16, true},
                      ShapeCase{"TrueColourGetsNone", 3, 3, 24, 0, 0, 0, 36, false},
                      ShapeCase{"SixteenBitsGetNone", 3, 3, 16, 0, 0, 0, 24, false},
                      ShapeCase{"ThirteenByFiveIs80Bytes", 13, 5, 8, 0, 0, 256, 80, true},
                      ShapeCase{"SizeImageWhenGiven", 13, 5, 8, 0, 96, 256, 96, true},
                      ShapeCase{"TopDownRows", 13, -5, 8, 0, 0, 256, 80, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dib, BorrowedBlockIsUsedInPlaceAndNeverFreed)
{
    std::vector<BYTE> block = PackedDibOf(SkinPicture(), SkinPalette());
    {
        CDib dib;
        ASSERT_TRUE(dib.SetPackedDib(block.data(), block.size()));
        EXPECT_EQ(dib.GetOwnership(), DibBorrowed);
        // A borrowed block is used at its own address, not copied.
        EXPECT_EQ(dib.GetPackedDib().data(), block.data());
        EXPECT_EQ(dib.GetImageSize().cx, 16);
    }
    // Byte 0 is the low byte of biSize, 40.
    EXPECT_EQ(block[0], 40); // still ours, untouched
    CDib misaligned;
    // The same bytes starting one byte in are refused.
    EXPECT_EQ(misaligned.SetPackedDib(block.data() + 1, block.size() - 1), FALSE);
}

TEST(Dib, GlobalBlockIsFreedOnRelease)
{
    std::vector<BYTE> bytes = PackedDibOf(SkinPicture(), SkinPalette());
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    CDib dib;
    // The DIB takes over the global block, so Release frees it.
    ASSERT_TRUE(dib.AdoptGlobalPackedDib(block));
    EXPECT_EQ(dib.GetOwnership(), DibGlobalBlock);
    dib.Release();
    EXPECT_TRUE(dib.IsEmpty());
    EXPECT_EQ(GlobalSize(block), 0u); // gone

    // Ten bytes cannot hold a 40-byte header.
    HGLOBAL junk = GlobalAlloc(GMEM_MOVEABLE, 10);
    EXPECT_EQ(dib.AdoptGlobalPackedDib(junk), FALSE);
    EXPECT_EQ(GlobalSize(junk), 0u); // refused blocks are freed too
}

TEST(Dib, RefusedBlockLeavesTheDibEmpty)
{
    std::vector<BYTE> good = PackedDibOf(SkinPicture(), SkinPalette());
    CDib dib;
    ASSERT_TRUE(dib.AdoptPackedDib(good));
    // Adopting a bad block drops the picture held before instead of keeping it.
    std::vector<BYTE> cut(good.begin(), good.end() - 1); // last row short by a byte
    EXPECT_EQ(dib.AdoptPackedDib(cut), FALSE);
    EXPECT_TRUE(dib.IsEmpty());
    EXPECT_EQ(dib.GetImageSize().cx, 0);
}

// A 1x1 32-bit picture with bit fields: `headerSize` bytes of header, the
// standard masks at bytes 40 to 52, `size` bytes in all (the row last).
std::vector<BYTE> BitFieldsDib(DWORD headerSize, std::size_t size)
{
    BITMAPINFOHEADER h;
    h.biSize = headerSize;
    h.biWidth = 1;
    h.biHeight = 1;
    h.biBitCount = 32;
    h.biCompression = 3;
    const DWORD masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    // Made at least 52 bytes so the masks at 40 to 52 can be written, then cut to size, which can
    // cut into the masks, as with 51.
    std::vector<BYTE> block(std::max<std::size_t>(size, 52), 0);
    std::memcpy(block.data(), &h, sizeof h);
    std::memcpy(block.data() + 40, masks, sizeof masks);
    block.resize(size);
    return block;
}

// The masks follow a 40-byte header or sit inside a larger one; a header of
// 41 to 51 bytes has no room for them.
TEST(Dib, BitFieldMasksMustLieWhereTheHeaderSays)
{
    CDib dib;
    // A 40-byte header, 12 mask bytes and one 4-byte row make 56; with a 124-byte header the masks
    // sit inside it and the row follows at 124.
    EXPECT_TRUE(dib.AdoptPackedDib(BitFieldsDib(40, 40 + 12 + 4)));
    EXPECT_TRUE(dib.AdoptPackedDib(BitFieldsDib(124, 124 + 4)));
    // 48 bytes of header: the "masks" would be its own tail and the row.
    EXPECT_FALSE(dib.AdoptPackedDib(BitFieldsDib(48, 48 + 4)));
    // Cut to 51 bytes, reading them would run past the block.
    EXPECT_FALSE(dib.AdoptPackedDib(BitFieldsDib(48, 51)));
}

TEST(Dib, PixelsAreAddressedFromTheTop)
{
    for (bool topDown : {false, true}) {
        std::vector<BYTE> block = PackedDibOf(SkinPicture(), SkinPalette(), topDown);
        CDib dib;
        ASSERT_TRUE(dib.SetPackedDib(block.data(), block.size()));
        // Rows count from the top in both row orders; (15, 0) and (15, 7) are the top and bottom
        // rows of the 16 x 8 picture.
        EXPECT_EQ(*dib.PixelAt(3, 3), IndexOfChar('#')) << topDown;
        EXPECT_EQ(*dib.PixelAt(15, 0), IndexOfChar('y')) << topDown;
        EXPECT_EQ(*dib.PixelAt(15, 7), IndexOfChar('g')) << topDown;
        // One past the last column or row, or a negative coordinate, gives nullptr rather than a
        // pointer outside the rows.
        EXPECT_EQ(dib.PixelAt(16, 0), nullptr);
        EXPECT_EQ(dib.PixelAt(0, 8), nullptr);
        EXPECT_EQ(dib.PixelAt(-1, 0), nullptr);
    }
    std::vector<BYTE> trueColour = MakePackedDib({"rg", "by"}, 24, false);
    CDib dib;
    ASSERT_TRUE(dib.AdoptPackedDib(trueColour));
    EXPECT_EQ(dib.PixelAt(0, 0), nullptr); // not an 8-bit picture
}

TEST(Dib, DrawRegionCopiesFromTheTopOfEitherRowOrder)
{
    for (bool topDown : {false, true}) {
        std::vector<BYTE> block = PackedDibOf(SkinPicture(), SkinPalette(), topDown);
        CDib dib;
        ASSERT_TRUE(dib.SetPackedDib(block.data(), block.size()));
        TestCanvas canvas(6, 4);
        // A 4 x 3 source from (2, 2) of the picture, counted from the top, drawn at canvas (1, 1).
        ASSERT_TRUE(dib.DrawRegion(canvas.dc(), 1, 1, 2, 2, 4, 3));
        EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"......", ".bbbb.", ".b##b.", ".b##b."}), "")
            << topDown;
    }
}

TEST(Dib, DrawRegionPartlyOutsideThePictureDrawsOnlyWhatIsThere)
{
    std::vector<BYTE> block = PackedDibOf(SkinPicture(), SkinPalette());
    CDib dib;
    ASSERT_TRUE(dib.SetPackedDib(block.data(), block.size()));
    TestCanvas canvas(4, 3);
    // From (14, 6) in a 16 x 8 picture only columns 14 and 15 and rows 6 and 7 exist, so a 2 x 2
    // corner is drawn and the rest of the canvas is left alone.
    dib.DrawRegion(canvas.dc(), 0, 0, 14, 6, 4, 3);
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"gg..", "gg..", "...."}), "");
}

TEST(Dib, RegionFarOutsideThePictureDrawsNothing)
{
    std::vector<BYTE> block = PackedDibOf(SkinPicture(), SkinPalette());
    CDib dib;
    ASSERT_TRUE(dib.SetPackedDib(block.data(), block.size()));
    TestCanvas canvas(2, 2);
    // A y of INT_MIN, and a y and height of INT_MAX whose sum is past the int range, are both
    // refused without drawing.
    EXPECT_FALSE(dib.DrawRegion(canvas.dc(), 0, 0, 0, INT_MIN, 2, 2));
    EXPECT_FALSE(dib.DrawRegion(canvas.dc(), 0, 0, 0, INT_MAX, 2, INT_MAX));
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"..", ".."}), "");
}

// 16-bit pictures (5-5-5, or the 5-5-5 and 5-6-5 bit fields) are held and
// drawn like the others; they have no colour table and no 8-bit pixels.
TEST(Dib, HoldsAndDrawsSixteenBitPictures)
{
    const std::vector<std::string> picture = {"rgb.", "yc#m"};
    // No masks means plain 5-5-5; the other sets give 5-5-5 and 5-6-5 as bit fields.
    const std::vector<std::vector<DWORD>> maskSets = {{}, {0x7C00, 0x03E0, 0x001F}, {0xF800, 0x07E0, 0x001F}};
    for (const std::vector<DWORD>& masks : maskSets) {
        CDib dib;
        ASSERT_TRUE(dib.AdoptPackedDib(MakePackedDib16(picture, false, masks))) << masks.size();
        EXPECT_EQ(dib.GetBitCount(), 16);
        EXPECT_EQ(dib.GetImageSize().cx, 4);
        EXPECT_EQ(dib.GetColorCount(), 0u);
        // 4 pixels at 2 bytes make an 8-byte row, already a multiple of 4, times 2 rows.
        EXPECT_EQ(dib.GetImageBytes(), 16u);
        EXPECT_EQ(dib.PixelAt(0, 0), nullptr);
        TestCanvas canvas(4, 3);
        ASSERT_TRUE(dib.DrawRegion(canvas.dc(), 0, 1, 0, 0, 4, 2));
        EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"....", "rgb.", "yc#m"}), "") << masks.size();
    }
    // Masks other than those two are refused, as for 32 bits.
    CDib other;
    // The 5-6-5 masks with red and blue swapped.
    EXPECT_FALSE(other.AdoptPackedDib(MakePackedDib16(picture, false, {0x001F, 0x07E0, 0xF800})));
}

TEST(Dib, DrawStretchedFillsTheRectangle)
{
    std::vector<BYTE> block = PackedDibOf({"rb", "gy"}, SkinPalette());
    CDib dib;
    ASSERT_TRUE(dib.SetPackedDib(block.data(), block.size()));
    TestCanvas canvas(4, 4);
    ASSERT_TRUE(dib.DrawStretched(canvas.dc(), 0, 0, 4, 4));
    // Each of the 2 x 2 pixels becomes a 2 x 2 block of the 4 x 4 canvas.
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"rrbb", "rrbb", "ggyy", "ggyy"}), "");
}

TEST(Dib, PaletteComesFromTheTableAndAGivenOneIsNotDeleted)
{
    std::vector<BYTE> block = PackedDibOf(SkinPicture(), SkinPalette());
    HPALETTE given = nullptr;
    HPALETTE made = nullptr;
    {
        CDib dib;
        ASSERT_TRUE(dib.SetPackedDib(block.data(), block.size()));
        ASSERT_TRUE(dib.CreatePaletteFromColorTable());
        made = dib.GetPalette();
        PALETTEENTRY entry{};
        // Entry 2 of the skin palette is red, and the palette holds all 256 table entries.
        ASSERT_EQ(GetPaletteEntries(made, 2, 1, &entry), 1u);
        EXPECT_EQ(RGB(entry.peRed, entry.peGreen, entry.peBlue), RGB(255, 0, 0));
        EXPECT_EQ(GetPaletteEntries(made, 0, 0, nullptr), 256u);
        TestCanvas canvas(2, 2);
        EXPECT_EQ(dib.RealizeInDC(canvas.dc(), TRUE), 256u);
        // Puts the stock palette back so the made palette is no longer selected when UsePalette
        // deletes it.
        SelectPalette(canvas.dc(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);

        given = dib.MakeTablePalette();
        // Taking a given palette deletes the one the DIB made itself.
        dib.UsePalette(given);
        EXPECT_EQ(GetObjectType(made), 0u); // its own was deleted
        EXPECT_EQ(dib.GetPalette(), given);
        // On a given palette DeletePaletteHandle only drops it; the check after the scope shows
        // neither it nor the destructor deleted the palette.
        dib.DeletePaletteHandle();
        EXPECT_EQ(dib.GetPalette(), nullptr);
        dib.UsePalette(given);
    }
    EXPECT_EQ(GetObjectType(given), OBJ_PAL); // not the DIB's to delete
    DeleteObject(given);
}

TEST(Dib, DrawingLeavesTheDcsPaletteAsItWas)
{
    std::vector<BYTE> block = PackedDibOf(SkinPicture(), SkinPalette());
    auto dib = std::make_unique<CDib>();
    ASSERT_TRUE(dib->SetPackedDib(block.data(), block.size()));
    ASSERT_TRUE(dib->CreatePaletteFromColorTable());
    TestCanvas canvas(4, 4);
    // Taken before drawing, so any palette a draw selects must be selected out again.
    HGDIOBJ before = GetCurrentObject(canvas.dc(), OBJ_PAL);
    dib->DrawRegion(canvas.dc(), 0, 0, 0, 0, 4, 4);
    dib->DrawStretched(canvas.dc(), 0, 0, 4, 4);
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PAL), before);
    // Taken before the reset, since the DIB deletes its own palette.
    HPALETTE palette = dib->GetPalette();
    dib.reset();
    EXPECT_EQ(GetObjectType(palette), 0u); // could be deleted: nothing held it selected
}

TEST(Dib, RemapKeepsTheKeyIndexAndMatchesTheRest)
{
    // A picture in the mask palette (index 0 off-white, the key black)
    // matched to the skin palette: off-white finds white (0), the key stays.
    std::vector<BYTE> block = PackedDibOf(MaskPicture(), MaskPalette());
    // A copy of the borrowed bytes, compared at the end to show the remap wrote elsewhere.
    const std::vector<BYTE> original = block;
    CDib dib;
    ASSERT_TRUE(dib.SetPackedDib(block.data(), block.size()));
    CDib skin;
    std::vector<BYTE> skinBlock = PackedDibOf(SkinPicture(), SkinPalette());
    ASSERT_TRUE(skin.SetPackedDib(skinBlock.data(), skinBlock.size()));
    HPALETTE palette = skin.MakeTablePalette();
    // Remapping rewrites pixels and table, so the DIB must first copy the borrowed block into
    // memory of its own, hence DibAllocated.
    ASSERT_TRUE(dib.RemapToPalette(palette));
    // Pixel (0, 0) was off-white and now holds white, index 0 of the skin palette; (2, 0) held the
    // key and still does.
    EXPECT_EQ(*dib.PixelAt(0, 0), 0);
    EXPECT_EQ(*dib.PixelAt(2, 0), kKeyIndex);
    EXPECT_EQ(dib.GetColor(kKeyIndex).rgbRed, GetRValue(kKeyColor)); // the table is now the palette's
    EXPECT_EQ(dib.GetOwnership(), DibAllocated);
    EXPECT_EQ(block, original); // the borrowed bytes were not written
    DeleteObject(palette);
}

TEST(Dib, RemapOfAShortTableGivesAFullOne)
{
    // 8 bits with only 16 table entries: the remap must not write 256 entries into it.
    const std::vector<RGBQUAD> full = SkinPalette();
    // The first 16 skin entries, so the table has 16 entries of 4 bytes.
    const std::vector<RGBQUAD> shortTable(full.begin(), full.begin() + 16);
    std::vector<BYTE> block = PackedDibOf({"rg", "b."}, shortTable);
    CDib dib;
    ASSERT_TRUE(dib.AdoptPackedDib(block));
    ASSERT_EQ(dib.GetColorCount(), 16u);
    CDib skin;
    std::vector<BYTE> skinBlock = PackedDibOf(SkinPicture(), SkinPalette());
    ASSERT_TRUE(skin.SetPackedDib(skinBlock.data(), skinBlock.size()));
    HPALETTE palette = skin.MakeTablePalette();
    ASSERT_TRUE(dib.RemapToPalette(palette));
    // The remapped DIB has a full 256-entry table, and its pixels still draw the same colours.
    EXPECT_EQ(dib.GetColorCount(), 256u);
    TestCanvas canvas(2, 2);
    dib.DrawRegion(canvas.dc(), 0, 0, 0, 0, 2, 2);
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"rg", "b."}), "");
    DeleteObject(palette);
}

TEST(Dib, RemapRefusesWhatItCannotMatch)
{
    CDib empty;
    HPALETTE palette = nullptr;
    EXPECT_EQ(empty.RemapToPalette(palette), FALSE);
    std::vector<BYTE> block = PackedDibOf(SkinPicture(), SkinPalette());
    CDib dib;
    ASSERT_TRUE(dib.SetPackedDib(block.data(), block.size()));
    // A null palette is refused before any copy, so the DIB still borrows its block.
    EXPECT_EQ(dib.RemapToPalette(nullptr), FALSE);
    EXPECT_EQ(dib.GetOwnership(), DibBorrowed); // unchanged
    CDib trueColour;
    ASSERT_TRUE(trueColour.AdoptPackedDib(MakePackedDib({"rg"}, 24, false)));
    palette = dib.MakeTablePalette();
    // A 24-bit picture has no table or 8-bit pixels to remap.
    EXPECT_EQ(trueColour.RemapToPalette(palette), FALSE);
    DeleteObject(palette);
}

TEST(Dib, RealizesItsPaletteInAWindowAndRepaintsIt)
{
    win_testing::ResetWindowSystem();
    CWnd window;
    ASSERT_TRUE(
        window.CreateEx(0, AfxWndClassName(), "skin", WS_POPUP | WS_VISIBLE, RECT{0, 0, 40, 30}, nullptr, 0));
    window.UpdateWindow();
    RECT dirty{};
    // UpdateWindow leaves no update region, so one found later was made by RealizeInWindow.
    ASSERT_FALSE(GetUpdateRect(window, &dirty, FALSE));
    std::vector<BYTE> block = PackedDibOf(SkinPicture(), SkinPalette());
    CDib dib;
    ASSERT_TRUE(dib.SetPackedDib(block.data(), block.size()));
    EXPECT_FALSE(dib.RealizeInWindow(window, FALSE)); // no palette yet
    ASSERT_TRUE(dib.CreatePaletteFromColorTable());
    EXPECT_TRUE(dib.RealizeInWindow(window, FALSE));
    EXPECT_TRUE(GetUpdateRect(window, &dirty, FALSE));
    // The whole 40-pixel width is marked for repaint.
    EXPECT_EQ(dirty.right, 40);
    window.DestroyWindow();
    win_testing::ResetWindowSystem();
}

TEST(Dib, IsCreatableByItsClassName)
{
    // Found by its registered name and created through its runtime class, the DIB starts empty.
    const CRuntimeClass* cls = CRuntimeClass::FromName("CDib");
    ASSERT_NE(cls, nullptr);
    auto object = CreateObjectAs<CDib>(cls);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsEmpty());
}

TEST(Dib, BorrowsABitmapResourceInPlace)
{
    ControlsTestModule module;
    CDib dib;
    // The resource's bits are used where they lie, so the DIB reports DibBorrowed.
    ASSERT_TRUE(dib.BorrowBitmapResource(module.Handle(), IDB_TEST_SKIN));
    EXPECT_EQ(dib.GetOwnership(), DibBorrowed);
    EXPECT_EQ(dib.GetImageSize().cx, 16);
    EXPECT_EQ(*dib.PixelAt(3, 3), IndexOfChar('#'));
    // An unknown id is refused, and the picture held before is dropped.
    EXPECT_EQ(dib.BorrowBitmapResource(module.Handle(), 9999), FALSE);
    EXPECT_TRUE(dib.IsEmpty());
}

} // namespace
