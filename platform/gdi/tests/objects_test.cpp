// Handles, object lifetimes, the DC state stack, regions and palettes.
#include "platform/gdi/tests/gdi_test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(Handles, BadHandlesFailWithoutHarm)
{
    TestCanvas canvas(2, 2);
    HBRUSH deleted = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_TRUE(DeleteObject(deleted));
    HBRUSH reused = CreateSolidBrush(RGB(4, 5, 6)); // may take the deleted brush's slot
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HDC forged = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(0x1234567));
    RECT r{0, 0, 1, 1};

    // A deleted brush, a pen passed as a brush and a forged DC must all fail without drawing, so
    // the canvas stays white.
    EXPECT_FALSE(FillRect(canvas.dc(), &r, deleted));
    EXPECT_FALSE(FillRect(canvas.dc(), &r, reinterpret_cast<HBRUSH>(pen)));
    EXPECT_FALSE(FillRect(forged, &r, reused));
    EXPECT_EQ(SelectObject(canvas.dc(), deleted), nullptr);
    EXPECT_EQ(SelectObject(forged, reused), nullptr);
    EXPECT_FALSE(DeleteObject(deleted));
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_FALSE(DeleteDC(forged));
    EXPECT_EQ(GetPixel(forged, 0, 0), CLR_INVALID);
    EXPECT_FALSE(BitBlt(canvas.dc(), 0, 0, 1, 1, forged, 0, 0, SRCCOPY));
    // The deleted handle stays invalid even if the new brush took its slot, so the new handle must
    // differ from the old one.
    EXPECT_EQ(GetObjectType(deleted), 0u);
    EXPECT_EQ(GetObjectType(reused), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"..", ".."}), "");
    DeleteObject(reused);
    DeleteObject(pen);
}

TEST(Handles, SelectedObjectsAreKeptUntilDeselected)
{
    TestCanvas canvas(1, 1);
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    // The saved state keeps its own reference to the brush. Deleting fails until the restore
    // reselects it and it is then deselected.
    HGDIOBJ old = SelectObject(canvas.dc(), brush);
    EXPECT_EQ(old, GetStockObject(WHITE_BRUSH));
    SaveDC(canvas.dc());
    SelectObject(canvas.dc(), old);
    EXPECT_FALSE(DeleteObject(brush)) << "a saved state still holds it";
    RestoreDC(canvas.dc(), -1);
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), brush);
    SelectObject(canvas.dc(), old);
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(Handles, StockObjectsSurviveDeletion)
{
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    // Deleting a stock object reports success but leaves it valid. 99 is not a stock index.
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(GetObjectType(white), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(GetStockObject(99), nullptr);
    EXPECT_EQ(GetObjectType(GetSysColorBrush(COLOR_BTNFACE)), static_cast<DWORD>(OBJ_BRUSH));
}

TEST(Handles, BitmapLivesInOneMemoryDcAtATime)
{
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HGDIOBJ oldA = SelectObject(a, bitmap);
    ASSERT_NE(oldA, nullptr);
    // A bitmap selected in one memory DC can't be selected into a second DC or deleted until the
    // first DC lets it go.
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));
    SelectObject(a, oldA);
    EXPECT_NE(SelectObject(b, bitmap), nullptr);
    DeleteDC(b); // deleting the DC frees the bitmap
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(a);
}

TEST(Handles, CompatibleBitmapOfAFreshMemoryDcIsMonochrome)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // A fresh memory DC holds a 1x1 monochrome bitmap, so bitmaps made compatible with it are 1
    // bit deep.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 3);
    BITMAP bm;
    ASSERT_EQ(GetObjectW(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32) << "the display's depth, not the bitmap's";
    DeleteObject(bitmap);
    HBITMAP empty = CreateCompatibleBitmap(dc, 0, 10);
    ASSERT_EQ(GetObjectW(empty, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1) << "a zero size gets the 1x1 monochrome bitmap";
    DeleteObject(empty);
    DeleteDC(dc);
}

TEST(DcState, RestoreDcLevels)
{
    TestCanvas canvas(1, 1);
    HDC dc = canvas.dc();
    SetTextColor(dc, RGB(1, 0, 0));
    // SaveDC returns the new depth: 1, 2, 3. Restoring to a level that doesn't exist, to 0, or -4
    // steps back all fail. Restoring level 2 drops level 3 and level 2 itself, so -1 then reaches
    // level 1, which holds RGB(1,0,0).
    EXPECT_EQ(SaveDC(dc), 1);
    SetTextColor(dc, RGB(2, 0, 0));
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, RGB(3, 0, 0));
    EXPECT_EQ(SaveDC(dc), 3);
    EXPECT_FALSE(RestoreDC(dc, 4));
    EXPECT_FALSE(RestoreDC(dc, 0));
    EXPECT_FALSE(RestoreDC(dc, -4));
    EXPECT_TRUE(RestoreDC(dc, 2)); // back to the state saved second, and the later ones dropped
    EXPECT_EQ(GetTextColor(dc), RGB(2, 0, 0));
    EXPECT_FALSE(RestoreDC(dc, 2));
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 0, 0));
}

TEST(Regions, CombineModes)
{
    struct Case {
        int mode;
        int complexity;
        std::vector<POINT> inside;
        std::vector<POINT> outside;
    };
    // a = (0,0)-(4,4), b = (2,2)-(6,6)
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, {{2, 2}, {3, 3}}, {{1, 1}, {4, 4}}},
        {RGN_OR, COMPLEXREGION, {{0, 0}, {5, 5}, {3, 3}}, {{5, 0}, {0, 5}}},
        {RGN_XOR, COMPLEXREGION, {{0, 0}, {5, 5}}, {{3, 3}, {5, 0}}},
        {RGN_DIFF, COMPLEXREGION, {{0, 0}, {3, 1}, {1, 3}}, {{3, 3}, {5, 5}}},
        {RGN_COPY, SIMPLEREGION, {{0, 0}, {3, 3}}, {{4, 4}}},
    };
    for (const Case& c : cases) {
        // Fresh regions for each mode, so no mode sees another mode's result.
        HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6), out = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.complexity) << c.mode;
        for (POINT p : c.inside)
            EXPECT_TRUE(PtInRegion(out, p.x, p.y)) << c.mode << " " << p.x << "," << p.y;
        for (POINT p : c.outside)
            EXPECT_FALSE(PtInRegion(out, p.x, p.y)) << c.mode << " " << p.x << "," << p.y;
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(out);
    }
}

TEST(Regions, XorOfARegionWithItselfIsEmpty)
{
    HRGN a = CreateRectRgn(0, 0, 3, 3), out = CreateRectRgn(0, 0, 0, 0);
    // A region XORed with itself is empty, and its bounding box is an empty rectangle.
    EXPECT_EQ(CombineRgn(out, a, a, RGN_XOR), NULLREGION);
    RECT box;
    EXPECT_EQ(GetRgnBox(out, &box), NULLREGION);
    EXPECT_TRUE(IsRectEmpty(&box));
    DeleteObject(a);
    DeleteObject(out);
}

std::vector<BYTE> LogPalette(std::initializer_list<COLORREF> colors, WORD version = 0x300)
{
    std::vector<BYTE> block(sizeof(LOGPALETTE) + colors.size() * sizeof(PALETTEENTRY));
    auto* pal = reinterpret_cast<LOGPALETTE*>(block.data());
    // 0x300 is the version CreatePalette accepts; the rejection test passes 0x200.
    pal->palVersion = version;
    pal->palNumEntries = static_cast<WORD>(colors.size());
    int i = 0;
    for (COLORREF c : colors)
        pal->palPalEntry[i++] = PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0};
    return block;
}

TEST(Palettes, NearestIndexRealiseAndPaletteColours)
{
    auto block = LogPalette({RGB(0, 0, 0), RGB(250, 0, 0), RGB(0, 0, 250), RGB(250, 0, 0)});
    HPALETTE pal = CreatePalette(reinterpret_cast<LOGPALETTE*>(block.data()));
    ASSERT_NE(pal, nullptr);
    // Entries 1 and 3 are the same red; the lower index is returned.
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(255, 10, 10)), 1u) << "the first of two equal entries";
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(10, 10, 200)), 2u);
    EXPECT_EQ(GetNearestPaletteIndex(nullptr, 0), CLR_INVALID);
    TestCanvas canvas(2, 1);
    // Selecting returns the previous palette, the default one. Realizing maps all four entries.
    EXPECT_EQ(SelectPalette(canvas.dc(), pal, TRUE), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(canvas.dc()), 4u);
    SetPixel(canvas.dc(), 0, 0, PALETTEINDEX(2));
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(0, 0, 250));
    EXPECT_FALSE(DeleteObject(pal)) << "selected";
    SelectPalette(canvas.dc(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    EXPECT_TRUE(DeleteObject(pal));
}

TEST(Palettes, RejectsBadLogicalPalettes)
{
    auto wrongVersion = LogPalette({RGB(0, 0, 0)}, 0x200);
    // A wrong version, zero entries and a null pointer are each refused.
    EXPECT_EQ(CreatePalette(reinterpret_cast<LOGPALETTE*>(wrongVersion.data())), nullptr);
    auto empty = LogPalette({});
    EXPECT_EQ(CreatePalette(reinterpret_cast<LOGPALETTE*>(empty.data())), nullptr);
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
}

} // namespace

namespace {

// Threads make, use and delete their own objects and share one brush; every
// handle stays valid for its owner and every picture comes out whole.
TEST(Handles, ThreadsShareTheTable)
{
    HBRUSH shared = CreateSolidBrush(LegendColor('b'));
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    // Four threads, each with its own canvas, make and delete 300 pens apiece while filling with
    // the one shared brush. Any failed delete or wrong picture is counted.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            TestCanvas canvas(3, 1);
            for (int i = 0; i < 300; ++i) {
                HPEN pen = CreatePen(PS_SOLID, 1, LegendColor('r'));
                HGDIOBJ old = SelectObject(canvas.dc(), pen);
                MoveToEx(canvas.dc(), 0, 0, nullptr);
                // The line stops before x 2, so x 0..1 come out red and the brush fills x 2 blue,
                // giving "rrb".
                LineTo(canvas.dc(), 2, 0);
                RECT last{2, 0, 3, 1};
                FillRect(canvas.dc(), &last, shared);
                SelectObject(canvas.dc(), old);
                // The pen has been deselected, so its deletion must succeed on every pass.
                if (!DeleteObject(pen)) ++failures;
            }
            if (!CompareWithPicture(canvas.bitmap(), {"rrb"}).empty()) ++failures;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(DeleteObject(shared));
}

} // namespace
