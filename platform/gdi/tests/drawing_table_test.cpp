// Drawing calls rendered into tiny bitmaps at every colour depth and compared
// pixel for pixel with the pictures they must make.
#include "platform/gdi/tests/gdi_test_util.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Objects a case makes, deleted when it is done.
class Scratch {
  public:
    // Runs when a case's block ends, which is after the test has restored the DC, so none of the
    // kept objects is still selected when it is deleted.
    ~Scratch()
    {
        for (HGDIOBJ h : objects_)
            DeleteObject(h);
    }
    // Stores whatever handle it is given and hands it back unchanged, so a creation call can be
    // wrapped inline and the object still gets cleaned up.
    template <class H> H Keep(H h)
    {
        objects_.push_back(h);
        return h;
    }
    // A character outside the legend makes LegendColor return CLR_INVALID, and the brush is
    // created with that value.
    HBRUSH Brush(char c) { return Keep(CreateSolidBrush(LegendColor(c))); }
    HPEN Pen(char c) { return Keep(CreatePen(PS_SOLID, 1, LegendColor(c))); }

  private:
    std::vector<HGDIOBJ> objects_;
};

// The expected picture also sets the canvas size: its width is the first row's length and its
// height is the number of rows.
struct DrawCase {
    const char* name;
    std::vector<std::string> expected;
    std::function<void(HDC, Scratch&)> draw;
    bool trueColorOnly = false; // below 24 bits raster operations act on palette indices: not run there
};

// Fills the rectangle from (0,0) to (w,h). w and h must match the case's picture for the whole
// canvas to be covered.
void FillAll(HDC dc, Scratch& s, char c, int w, int h)
{
    RECT r{0, 0, w, h};
    FillRect(dc, &r, s.Brush(c));
}

const std::vector<DrawCase>& Cases()
{
    // Built once, on the first call. A case's position in this list is its test parameter, and its
    // name gives the test its label.
    static const std::vector<DrawCase> cases = {
        {"FillRectCoversTheHalfOpenRectangle",
         {".....", ".rrr.", ".rrr.", "....."},
         [](HDC dc, Scratch& s) {
             // The right and bottom edges are left out, so {1,1,4,3} covers x 1..3 on rows 1 and 2
             // only.
             RECT r{1, 1, 4, 3};
             FillRect(dc, &r, s.Brush('r'));
         }},
        {"FillRectTakesASystemColourIndexPlusOne",
         {"GG", ".."},
         [](HDC dc, Scratch&) {
             RECT r{0, 0, 2, 1};
             // A system colour index plus one stands in for a brush handle. COLOR_BTNSHADOW must
             // come out as the legend's grey 128, on row 0 only.
             FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNSHADOW + 1)));
         }},
        {"RectangleOutlinesWithThePenAndFillsWithTheBrush",
         {"#####.", "#bbb#.", "#bbb#.", "#####.", "......"},
         [](HDC dc, Scratch& s) {
             // The default pen is black. The outline takes x 0..4 and y 0..3, the brush fills
             // inside it, and column 5 and row 4 stay white.
             SelectObject(dc, s.Brush('b'));
             Rectangle(dc, 0, 0, 5, 4);
         }},
        {"RectangleWithoutPenFillsOnePixelLess",
         {".....", ".rr..", ".rr..", ".....", "....."},
         [](HDC dc, Scratch& s) {
             // With no pen, the box (1,1)-(4,4) fills only x 1..2 and y 1..2, one pixel less on
             // the right and at the bottom.
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, s.Brush('r'));
             Rectangle(dc, 1, 1, 4, 4);
         }},
        {"LinesLeaveOutTheirEndPoint",
         {"####.", ".#...", "#.#..", "#..#.", "#...."},
         [](HDC dc, Scratch&) {
             // (0,0)-(4,0) sets x 0..3; (0,2)-(0,5) sets rows 2..4; the diagonal (1,1)-(4,4) sets
             // (1,1), (2,2) and (3,3).
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 4, 0);
             MoveToEx(dc, 0, 2, nullptr);
             LineTo(dc, 0, 5);
             MoveToEx(dc, 1, 1, nullptr);
             LineTo(dc, 4, 4);
         }},
        {"HugeShapesDrawOnlyTheirVisiblePart",
         {"rrrr", "####", "...."},
         [](HDC dc, Scratch&) {
             // The ends lie far outside the canvas but stay well inside int range. The blit's
             // right end is -1000000000 + 2000000000 = 1000000000, so the single red source pixel
             // covers all four columns of row 0.
             MoveToEx(dc, -1000000000, 1, nullptr);
             LineTo(dc, 1000000000, 1);
             TestCanvas src(1, 1);
             src.Paint({"r"});
             StretchBlt(dc, -1000000000, 0, 2000000000, 1, src.dc(), 0, 0, 1, 1, SRCCOPY);
         }},
        {"PolylineJoinsItsPointsWithThePen",
         {"rrrr", "...r", "...r", "...."},
         [](HDC dc, Scratch& s) {
             // The second segment starts at (3,0), so that corner is set. Only the final point
             // (3,3) is left out.
             SelectObject(dc, s.Pen('r'));
             POINT pts[] = {{0, 0}, {3, 0}, {3, 3}};
             Polyline(dc, pts, 3);
         }},
        {"RaisedEdgeWithMiddle",
         {"LLLL#", "L..G#", "L.SG#", "LGGG#", "#####"},
         [](HDC dc, Scratch&) {
             // The outer ring is light at the top and left and black at the bottom and right; the
             // inner ring is white and grey. BF_MIDDLE fills the one pixel left inside both rings,
             // (2,2), with silver.
             RECT r{0, 0, 5, 5};
             DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
         }},
        {"SunkenEdgeAdjustsTheRectangle",
         {"GGG.", "G#L.", "GLL.", "...."},
         [](HDC dc, Scratch& s) {
             // The silver background shows that the two rings cover all 16 pixels: outer ring grey
             // and white, inner ring black and light. BF_ADJUST then shrinks r by two on each
             // side, down to {2,2,2,2}.
             FillAll(dc, s, 'S', 4, 4);
             RECT r{0, 0, 4, 4};
             DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
             // The adjusted rectangle is what lies inside both rings: nothing here.
             FillRect(dc, &r, s.Brush('y'));
         }},
        {"EllipseOutlinesAndFillsItsBox",
         {"..###..", ".#rrr#.", "#rrrrr#", "#rrrrr#", "#rrrrr#", ".#rrr#.", "..###.."},
         [](HDC dc, Scratch& s) {
             // The box's right and bottom edges are excluded here as well, so the outline touches
             // x 0 and 6 and y 0 and 6.
             SelectObject(dc, s.Brush('r'));
             Ellipse(dc, 0, 0, 7, 7);
         }},
        {"PolygonFillMeetsItsOutline",
         {"#######", "#rrrr#.", "#rrr#..", "#r##...", "##.....", "#......"},
         [](HDC dc, Scratch& s) {
             // The closing edge from (0,5) back to (0,0) is drawn with its end vertex included, so
             // (0,5) is black, unlike the end of a single LineTo.
             SelectObject(dc, s.Brush('r'));
             POINT pts[] = {{0, 0}, {6, 0}, {0, 5}};
             Polygon(dc, pts, 3);
         }},
        {"FocusRectangleDrawnTwiceIsGone",
         {"SSSS", "SSSS", "SSSS"},
         [](HDC dc, Scratch& s) {
             // The silver fill makes any pixel that the two focus rectangles fail to cancel show
             // up.
             FillAll(dc, s, 'S', 4, 3);
             RECT r{0, 0, 4, 3};
             DrawFocusRect(dc, &r);
             DrawFocusRect(dc, &r);
         }},
        {"FrameRectDrawsOnePixelBorder",
         {"rrrr.", "r..r.", "rrrr.", "....."},
         [](HDC dc, Scratch& s) {
             RECT r{0, 0, 4, 3};
             FrameRect(dc, &r, s.Brush('r'));
         }},
        {"InvertRectInvertsColours",
         {"#.#", "#.#"},
         [](HDC dc, Scratch& s) {
             // Black fills x 0..1, then x 1..2 is inverted: x 0 stays black, x 1 turns white and x
             // 2 turns black.
             RECT black{0, 0, 2, 2}, inv{1, 0, 3, 2};
             FillRect(dc, &black, s.Brush('#'));
             InvertRect(dc, &inv);
         },
         true},
        {"IntersectClipRectLimitsDrawing",
         {"....", ".bb.", ".bb.", "...."},
         [](HDC dc, Scratch& s) {
             // The clip limits the full-canvas fill to x 1..2 and y 1..2.
             IntersectClipRect(dc, 1, 1, 3, 3);
             FillAll(dc, s, 'b', 4, 4);
         }},
        {"ExcludeClipRectLeavesAHole",
         {"gggg", "g..g", "g..g", "gggg"},
         [](HDC dc, Scratch& s) {
             ExcludeClipRect(dc, 1, 1, 3, 3);
             FillAll(dc, s, 'g', 4, 4);
         }},
        {"ClipRegionOfTwoRectangles",
         {"rr..", "..rr", "...."},
         [](HDC dc, Scratch& s) {
             // a is row 0 at x 0..1 and b is row 1 at x 2..3. Their union becomes the clip, and
             // both regions are kept in the scratch list.
             HRGN a = s.Keep(CreateRectRgn(0, 0, 2, 1));
             HRGN b = s.Keep(CreateRectRgn(2, 1, 4, 2));
             CombineRgn(a, a, b, RGN_OR);
             SelectClipRgn(dc, a);
             FillAll(dc, s, 'r', 4, 3);
         }},
        {"ViewportOriginMovesDrawing",
         {".....", "..rr.", "..rr.", "....."},
         [](HDC dc, Scratch& s) {
             // Device = logical - window origin + viewport origin = logical + (2,1). So the
             // rectangle 0..2 lands on x 2..3, y 1..2.
             SetViewportOrgEx(dc, 3, 2, nullptr);
             SetWindowOrgEx(dc, 1, 1, nullptr);
             RECT r{0, 0, 2, 2};
             FillRect(dc, &r, s.Brush('r'));
         }},
        {"RestoreDcBringsBackObjectsAndClip",
         {"##SS", "#rSS", "SS..", "SS.."},
         [](HDC dc, Scratch& s) {
             // Inside the saved state, the red rectangle is clipped to x 0..1, y 0..1. Restoring
             // brings back the white brush and the full clip, so PatBlt whitens x 2..3, y 2..3
             // over the silver.
             FillAll(dc, s, 'S', 4, 4);
             SaveDC(dc);
             SelectObject(dc, s.Brush('r'));
             IntersectClipRect(dc, 0, 0, 2, 2);
             Rectangle(dc, 0, 0, 4, 4);
             RestoreDC(dc, -1);
             PatBlt(dc, 2, 2, 2, 2, PATCOPY);
         }},
        {"MonochromePatternTakesTextAndBackgroundColours",
         {"rbrb", "brbr"},
         [](HDC dc, Scratch& s) {
             // Monochrome rows are padded to 16 bits, so each row takes two bytes: 0x40 sets x 1
             // on row 0 and 0x80 sets x 0 on row 1. Clear bits take the text colour (red), set
             // bits take the background (blue), and the pattern repeats every two pixels.
             const BYTE bits[] = {0x40, 0, 0x80, 0};
             HBITMAP pattern = s.Keep(CreateBitmap(2, 2, 1, 1, bits));
             SetTextColor(dc, LegendColor('r'));
             SetBkColor(dc, LegendColor('b'));
             RECT r{0, 0, 4, 2};
             FillRect(dc, &r, s.Keep(CreatePatternBrush(pattern)));
         }},
        {"HatchGapsShowThroughWhenTransparent",
         {"SSSyS", "SSSyS", "SSSyS", "yyyyy"},
         [](HDC dc, Scratch& s) {
             FillAll(dc, s, 'S', 5, 4);
             // In transparent mode the gaps between hatch lines are not painted, so the silver
             // stays there instead of turning into the background colour.
             SetBkMode(dc, TRANSPARENT);
             SetBrushOrgEx(dc, -1, -1, nullptr); // the cross's lines at x = 3 and y = 3
             RECT r{0, 0, 5, 4};
             FillRect(dc, &r, s.Keep(CreateHatchBrush(HS_CROSS, LegendColor('y'))));
         }},
        {"MaskAndImageMakeATransparentCopy",
         {"rS"},
         [](HDC dc, Scratch& s) {
             // The mask byte 0x40 gives x 0 = 0 and x 1 = 1. SRCAND turns these into black and
             // white: silver AND black is black, and silver AND white stays silver. SRCPAINT then
             // ORs in "r#": black OR red is red, and silver OR black is silver, giving "rS".
             FillAll(dc, s, 'S', 2, 1);
             const BYTE maskBits[] = {0x40, 0};
             HBITMAP mask = s.Keep(CreateBitmap(2, 1, 1, 1, maskBits));
             HDC maskDc = CreateCompatibleDC(dc);
             HGDIOBJ oldMask = SelectObject(maskDc, mask);
             TestCanvas image(2, 1);
             image.Paint({"r#"});
             SetTextColor(dc, RGB(0, 0, 0));
             SetBkColor(dc, RGB(255, 255, 255));
             BitBlt(dc, 0, 0, 2, 1, maskDc, 0, 0, SRCAND);
             BitBlt(dc, 0, 0, 2, 1, image.dc(), 0, 0, SRCPAINT);
             // The mask is deselected before its DC is deleted; the bitmap itself is freed with
             // the scratch objects.
             SelectObject(maskDc, oldMask);
             DeleteDC(maskDc);
         },
         true},
        {"StretchBltDoublesPixels",
         {"rrbb", "rrbb"},
         [](HDC dc, Scratch&) {
             // Each 8-bit source pixel becomes a 2x2 block.
             TestCanvas src(2, 1, 8);
             src.Paint({"rb"});
             StretchBlt(dc, 0, 0, 4, 2, src.dc(), 0, 0, 2, 1, SRCCOPY);
         }},
        {"StretchBltMirrorsANegativeWidth",
         {"bgr."},
         [](HDC dc, Scratch&) {
             // A destination at x 3 with width -3 covers x 0..2 mirrored, so "rgb" comes out as
             // "bgr" and x 3 stays white.
             TestCanvas src(3, 1, 24);
             src.Paint({"rgb"});
             StretchBlt(dc, 3, 0, -3, 1, src.dc(), 0, 0, 3, 1, SRCCOPY);
         }},
        {"StretchBltHalvesPixels",
         {"rb", ".."},
         [](HDC dc, Scratch&) {
             // Each destination pixel stands for a 2x2 block of one colour, so whichever source
             // pixel is kept gives "rb".
             TestCanvas src(4, 2, 32);
             src.Paint({"rrbb", "rrbb"});
             StretchBlt(dc, 0, 0, 2, 1, src.dc(), 0, 0, 4, 2, SRCCOPY);
         }},
        {"HalftoneShrinkingAveragesIntoTrueColour",
         {"G#"},
         [](HDC dc, Scratch&) {
             // The left 2x2 block holds two black and two white pixels, which average to the
             // legend's grey 128; the right block is all black.
             TestCanvas src(4, 2, 8);
             src.Paint({"#.##", ".###"});
             SetStretchBltMode(dc, HALFTONE);
             StretchBlt(dc, 0, 0, 2, 1, src.dc(), 0, 0, 4, 2, SRCCOPY);
         },
         true},
        {"TransparentBltLeavesOutTheKeyColour",
         {"rSbS", "SSSS"},
         [](HDC dc, Scratch& s) {
             // Magenta is the key colour, so (1,0) keeps its silver. Column 3 and row 1 lie
             // outside the destination.
             FillAll(dc, s, 'S', 4, 2);
             TestCanvas src(3, 1, 8);
             src.Paint({"rmb"});
             TransparentBlt(dc, 0, 0, 3, 1, src.dc(), 0, 0, 3, 1, LegendColor('m'));
         }},
        {"BlitFromBeyondTheSourceLeavesTheDestination",
         {"gb..", "#c.."},
         [](HDC dc, Scratch&) {
             // Reading from source x 1, only columns 1 and 2 exist, giving "gb" and "#c". The two
             // further columns leave the destination white.
             TestCanvas src(3, 2, 4);
             src.Paint({"rgb", "y#c"});
             BitBlt(dc, 0, 0, 4, 2, src.dc(), 1, 0, SRCCOPY);
         }},
        {"BlitWithinOneBitmapOverlapping",
         {"rrgb", "...."},
         [](HDC dc, Scratch&) {
             // The copy acts as if the source were read before any writes: x 0..2 ("rgb") lands on
             // x 1..3, and x 0 keeps its red.
             SetPixel(dc, 0, 0, LegendColor('r'));
             SetPixel(dc, 1, 0, LegendColor('g'));
             SetPixel(dc, 2, 0, LegendColor('b'));
             BitBlt(dc, 1, 0, 3, 1, dc, 0, 0, SRCCOPY);
         }},
        {"StretchDIBitsCountsSourceRowsFromTheBottom",
         {".b#", "...", "rg."},
         [](HDC dc, Scratch&) {
             std::vector<BYTE> dib = MakePackedDib({"rg", "b#"}, 8, false);
             auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
             // The pixel rows start after the header and the full 256-entry table that
             // LegendTable(8) produces.
             const BYTE* bits = dib.data() + sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
             StretchDIBits(dc, 1, 0, 2, 1, 0, 0, 2, 1, bits, info, DIB_RGB_COLORS, SRCCOPY); // the bottom row
             StretchDIBits(dc, 0, 2, 2, 1, 0, 1, 2, 1, bits, info, DIB_RGB_COLORS, SRCCOPY); // the top row
         }},
        {"SetDIBitsToDeviceCopiesTopDownRows",
         {"....", ".rg.", ".b#."},
         [](HDC dc, Scratch&) {
             std::vector<BYTE> dib = MakePackedDib({"rg", "b#"}, 24, true);
             auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
             // At 24 bits there is no colour table, so the rows follow the header directly.
             // Because they are stored top-down, the picture lands unflipped at (1,1).
             SetDIBitsToDevice(dc, 1, 1, 2, 2, 0, 0, 0, 2, dib.data() + sizeof(BITMAPINFOHEADER), info,
                               DIB_RGB_COLORS);
         }},
    };
    return cases;
}

class DrawingTable : public ::testing::TestWithParam<std::tuple<std::size_t, int>> {};

TEST_P(DrawingTable, DrawsTheExpectedPicture)
{
    const DrawCase& c = Cases()[std::get<0>(GetParam())];
    int depth = std::get<1>(GetParam());
    // Canvases are top-down at 8, 24 and 32 bits and bottom-up at 4 bits, so both row orders get
    // exercised.
    TestCanvas canvas(static_cast<int>(c.expected[0].size()), static_cast<int>(c.expected.size()), depth,
                      depth % 8 == 0);
    {
        Scratch scratch;
        // Restoring to this level undoes every selection, clip and origin change the case made,
        // before the scratch objects are deleted when the block closes.
        int saved = SaveDC(canvas.dc());
        c.draw(canvas.dc(), scratch);
        RestoreDC(canvas.dc(), saved); // lets the scratch objects go
    }
    // An empty string means the pictures match; otherwise the message holds both pictures as text.
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), c.expected), "") << c.name << " at " << depth << " bits";
}

// Every case at every depth it applies to: below 24 bits raster operations
// act on palette indices, so the true-colour cases run at 24 and 32 bits only.
std::vector<std::tuple<std::size_t, int>> CaseDepths()
{
    std::vector<std::tuple<std::size_t, int>> pairs;
    // Each case is paired with every depth, except that cases marked true-colour only are kept at
    // 24 and 32 bits.
    for (std::size_t i = 0; i < Cases().size(); ++i)
        for (int depth : {4, 8, 24, 32})
            if (!Cases()[i].trueColorOnly || depth >= 24) pairs.emplace_back(i, depth);
    return pairs;
}

// Test names such as "StretchBltDoublesPixels_8bit" are built from the case name and the depth, so
// case names must use only letters.
INSTANTIATE_TEST_SUITE_P(AllDepths, DrawingTable, ::testing::ValuesIn(CaseDepths()), [](const auto& info) {
    return std::string(Cases()[std::get<0>(info.param)].name) + "_" +
           std::to_string(std::get<1>(info.param)) + "bit";
});

// Every source depth into every destination depth shows the same colours.
class BlitDepths : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(BlitDepths, CopiesColoursBetweenDepths)
{
    auto [srcDepth, destDepth] = GetParam();
    // All six colours are in the legend table, so they survive exactly even in a 4-bit source or
    // destination. Sixteen depth pairs run.
    TestCanvas src(3, 2, srcDepth);
    src.Paint({"rgb", "yc#"});
    TestCanvas dest(5, 4, destDepth, false);
    BitBlt(dest.dc(), 1, 1, 3, 2, src.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(CompareWithPicture(dest.bitmap(), {".....", ".rgb.", ".yc#.", "....."}), "");
}

INSTANTIATE_TEST_SUITE_P(AllPairs, BlitDepths,
                         ::testing::Combine(::testing::Values(4, 8, 24, 32),
                                            ::testing::Values(4, 8, 24, 32)));

TEST(MonochromeBitmaps, ColourBecomesWhereItMatchesTheSourceBackground)
{
    TestCanvas src(3, 1, 32);
    // Setting the source background to red makes red pixels turn white in the monochrome copy and
    // all other pixels black, so "r.b" becomes ".##".
    src.Paint({"r.b"});
    SetBkColor(src.dc(), LegendColor('r'));
    HBITMAP mono = CreateBitmap(3, 1, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mono);
    BitBlt(dc, 0, 0, 3, 1, src.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(CompareWithPicture(mono, {".##"}), "");
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(mono);
}

TEST(MonochromeBitmaps, OneBitDibDrawsNearestOfItsTwoColours)
{
    // The 1-bit canvas has only black and white. Dark grey goes to black, and silver at (3,1) goes
    // to white, which leaves that pixel unchanged.
    TestCanvas canvas(4, 2, 1);
    RECT r{1, 0, 3, 2};
    FillRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
    SetPixel(canvas.dc(), 3, 1, LegendColor('S'));
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {".##.", ".##."}), "");
}

TEST(SurfaceDc, DrawsAtItsOriginInsideItsClip)
{
    TestCanvas canvas(4, 4);
    RECT clip{1, 1, 3, 3};
    // The clip is given in bitmap coordinates, while drawing is offset by the origin (1,1). DC
    // pixel (0,0) is bitmap (1,1), and DC (2,2) is bitmap (3,3), which lies outside the clip;
    // GetClipBox reports the clip in DC coordinates as {0,0,2,2}.
    HDC dc = CreateSurfaceDC(canvas.bitmap(), POINT{1, 1}, &clip);
    ASSERT_NE(dc, nullptr);
    HBRUSH red = CreateSolidBrush(LegendColor('r'));
    RECT all{-5, -5, 10, 10};
    FillRect(dc, &all, red);
    SetPixel(dc, 0, 0, LegendColor('b'));
    EXPECT_EQ(SetPixel(dc, 2, 2, LegendColor('b')), CLR_INVALID); // outside the clip
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    RECT expectedBox{0, 0, 2, 2};
    EXPECT_TRUE(EqualRect(&box, &expectedBox));
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"....", ".br.", ".rr.", "...."}), "");
    DeleteDC(dc);
    DeleteObject(red);
}

} // namespace

namespace {

TEST(SurfaceDc, VisibleRegionBoundsEveryClipOfTheProgram)
{
    TestCanvas canvas(5, 3);
    RECT clip{0, 0, 5, 3};
    // The visible region is the full 5x3 minus the child's (1,0)-(3,2).
    HDC dc = CreateSurfaceDC(canvas.bitmap(), POINT{0, 0}, &clip);
    HRGN visible = CreateRectRgn(0, 0, 5, 3), child = CreateRectRgn(1, 0, 3, 2);
    CombineRgn(visible, visible, child, RGN_DIFF); // a child window covers (1,0)-(3,2)
    ASSERT_TRUE(SetSurfaceDCVisibleRegion(dc, visible));
    // The region is deleted right after being set, and the drawing below must still respect it.
    DeleteObject(visible);
    HBRUSH red = CreateSolidBrush(LegendColor('r')), blue = CreateSolidBrush(LegendColor('b'));
    RECT all{0, 0, 5, 3};
    SelectClipRgn(dc, nullptr);
    FillRect(dc, &all, red);
    // The program's clip is intersected with the visible region, so a clip lying wholly inside the
    // child leaves nothing to draw, and the later IntersectClipRect cannot widen it.
    SelectClipRgn(dc, child); // the program asks for the child's area: nothing of it shows
    FillRect(dc, &all, blue);
    IntersectClipRect(dc, 0, 0, 5, 3);
    FillRect(dc, &all, blue);
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"r..rr", "r..rr", "rrrrr"}), "");
    // Only surface DCs accept a visible region; the canvas's memory DC must refuse one.
    EXPECT_FALSE(SetSurfaceDCVisibleRegion(canvas.dc(), nullptr)) << "a memory DC";
    DeleteObject(child);
    DeleteObject(red);
    DeleteObject(blue);
    DeleteDC(dc);
}

} // namespace
