// Drawing as a list of calls: each drawing call reports itself once with the
// rectangle it names, in logical coordinates; calls made inside another call
// and measuring are not reported; a recorder keeps only the DCs it asks for.
#include "platform/gdi/testing/drawing_recorder.h"
#include "platform/gdi/tests/gdi_test_util.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(DrawingCalls, EachCallReportsItsRectangleOnce)
{
    RecordingDC rec(40, 30);
    HDC dc = rec.dc();
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // The source DC is not rec's, so the blits are reported once, on rec's DC only.
    TestCanvas source(4, 4);
    RECT r{1, 2, 11, 4};
    FillRect(dc, &r, black);
    FrameRect(dc, &r, black);
    PatBlt(dc, 0, 0, 3, 2, BLACKNESS);
    BitBlt(dc, 5, 6, 4, 4, source.dc(), 0, 0, SRCCOPY);
    StretchBlt(dc, 5, 6, 8, 8, source.dc(), 0, 0, 4, 4, SRCCOPY);
    MoveToEx(dc, 2, 20, nullptr);
    LineTo(dc, 12, 20);
    POINT path[3] = {{0, 0}, {5, 5}, {9, 1}};
    Polyline(dc, path, 3);
    SetPixel(dc, 7, 8, RGB(1, 2, 3));
    RECT edge{0, 0, 20, 10};
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    RECT box{0, 10, 40, 24};
    DrawText(dc, "Mute", -1, &box, DT_CENTER);
    TextOut(dc, 3, 4, "Pan", 3);
    // Rectangles end at origin plus size: BitBlt 5,6 plus 4x4 gives 9,10, and StretchBlt uses its
    // 8x8 destination, giving 13,14. MoveToEx is not listed; LineTo runs from the current point
    // 2,20. Polyline gives its first and last points, not bounds. SetPixel covers 7,8 to 8,9.
    // TextOut has an empty rectangle at its origin.
    EXPECT_THAT(rec.Lines(), ElementsAre("FillRect 1,2 11,4", "FrameRect 1,2 11,4", "PatBlt 0,0 3,2",
                                         "BitBlt 5,6 9,10", "StretchBlt 5,6 13,14", "LineTo 2,20 12,20",
                                         "Polyline 0,0 9,1", "SetPixel 7,8 8,9", "DrawEdge 0,0 20,10",
                                         "DrawText 0,10 40,24 \"Mute\"", "TextOut 3,4 3,4 \"Pan\""));
}

TEST(DrawingCalls, PackedPicturesReportTheirDestination)
{
    RecordingDC rec(10, 10);
    std::vector<BYTE> dib = MakePackedDib({"rg", "by"}, 8, false);
    auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    // An 8-bit DIB here carries all 256 table entries, so the bits follow them.
    const BYTE* bits = dib.data() + info->bmiHeader.biSize + 256 * sizeof(RGBQUAD);
    StretchDIBits(rec.dc(), 3, 4, 2, 2, 0, 0, 2, 2, bits, info, DIB_RGB_COLORS, SRCCOPY);
    // The 2x2 destination at 1,1 gives 3,3.
    SetDIBitsToDevice(rec.dc(), 1, 1, 2, 2, 0, 0, 0, 2, bits, info, DIB_RGB_COLORS);
    EXPECT_THAT(rec.Lines(), ElementsAre("StretchDIBits 3,4 5,6", "SetDIBitsToDevice 1,1 3,3"));
}

TEST(DrawingCalls, MeasuringAndTheDrawingLayersOwnCallsAreNotReported)
{
    RecordingDC rec(40, 20);
    RECT box{0, 0, 40, 20};
    // DT_CALCRECT only measures, so nothing is drawn or reported.
    DrawText(rec.dc(), "wide text", -1, &box, DT_CALCRECT);
    SIZE size{};
    GetTextExtentPoint32(rec.dc(), "x", 1, &size);
    EXPECT_THAT(rec.Lines(), IsEmpty());
    // Through the wide entry: the text's calls are reported once.
    TextOutW(rec.dc(), 1, 1, u"ab", 2);
    EXPECT_THAT(rec.Lines(), ElementsAre("TextOut 1,1 1,1 \"ab\""));
}

TEST(DrawingCalls, RecorderKeepsOnlyTheDcsItAsksFor)
{
    TestCanvas kept(4, 4), other(4, 4);
    RECT r{0, 0, 2, 2};
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    {
        DrawingRecorder recorder([&](HDC dc) { return dc == kept.dc(); });
        FillRect(other.dc(), &r, black);
        FillRect(kept.dc(), &r, black);
        EXPECT_THAT(recorder.Lines(), ElementsAre("FillRect 0,0 2,2"));
        // Each call keeps the DC it was made on.
        EXPECT_EQ(recorder.Calls().front().dc, kept.dc());
        recorder.Clear();
        EXPECT_THAT(recorder.Lines(), IsEmpty());
    }
    // Gone: nothing is recorded any more, and drawing still draws.
    FillRect(kept.dc(), &r, black);
    EXPECT_EQ(CompareWithPicture(kept.bitmap(), {"##..", "##..", "....", "...."}), "");
}

TEST(DrawingCalls, LogicalCoordinatesAreReportedAsPassed)
{
    RecordingDC rec(20, 20);
    // The viewport moves logical 0,0 to device 5,5.
    SetViewportOrgEx(rec.dc(), 5, 5, nullptr);
    RECT r{0, 0, 3, 3};
    FillRect(rec.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_THAT(rec.Lines(), ElementsAre("FillRect 0,0 3,3"));
    // Logical -5,-5 is device 0,0, outside the fill, so it stays white.
    EXPECT_EQ(GetPixel(rec.dc(), -5, -5), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(rec.dc(), 0, 0), RGB(0, 0, 0));
}

} // namespace
