// The shared drawing tables, the control window class, the 3-D line
// routines and the skin and bitmap-resource routines, drawn into small
// bitmaps and compared pixel by pixel.
#include "controls/control_window_class.h"
#include "controls/gdi_tables.h"
#include "controls/line_drawing.h"
#include "controls/skin_drawing.h"
#include "controls/testing/test_art.h"
#include "controls/testing/test_module.h"
#include "platform/afx/wnd.h"
#include "platform/base/wide.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/test_clock.h"
#include "platform/win/testing/win_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace controls_test;

// Each colour index gets a brush and a one-pixel solid pen of the same table colour.
TEST(GdiTables, BrushesAndPensCarryTheTableColours)
{
    ASSERT_TRUE(CreateGdiTables());
    for (int i = 0; i < kColorCount; ++i) {
        LOGBRUSH brush{};
        ASSERT_GT(GetObjectW(GetTableBrush(i), sizeof brush, &brush), 0) << i;
        EXPECT_EQ(brush.lbColor, GetTableColor(i)) << i;
        LOGPEN pen{};
        ASSERT_GT(GetObjectW(GetTablePen(i), sizeof pen, &pen), 0) << i;
        EXPECT_EQ(pen.lopnColor, GetTableColor(i)) << i;
        EXPECT_EQ(pen.lopnStyle, UINT(PS_SOLID)) << i;
        EXPECT_EQ(pen.lopnWidth.x, 1) << i;
    }
    // The dotted grey pen is the one table pen that is not solid.
    LOGPEN dotted{};
    ASSERT_GT(GetObjectW(GetTablePen(PenDottedGrey), sizeof dotted, &dotted), 0);
    EXPECT_EQ(dotted.lopnStyle, UINT(PS_DOT));
    EXPECT_EQ(dotted.lopnColor, RGB(160, 160, 160));
    EXPECT_EQ(GetTableColor(ColorTeal), RGB(0, 128, 128));
    EXPECT_EQ(GetTableColor(ColorSilver), RGB(192, 192, 192));
    // Indices outside the tables give CLR_INVALID or nullptr rather than reading past the end.
    EXPECT_EQ(GetTableColor(16), CLR_INVALID);
    EXPECT_EQ(GetTableBrush(-1), nullptr);
    EXPECT_EQ(GetTablePen(17), nullptr);
    EXPECT_EQ(GetTableFont(17), nullptr);
}

TEST(GdiTables, FontsAreTheTableRowsAsWritten)
{
    struct Row {
        int index;
        const char* face;
        LONG height, width, weight;
        BYTE pitchAndFamily, underline;
    };
    // Each row's face, height, width, weight, pitch-and-family and underline must come back
    // exactly as written in the table, with italic always off.
    const Row rows[] = {
        {FontSmall8, "Small Font", 8, 6, 0, 0x20, 0},
        {FontCourierNew14, "Courier New", 14, 7, 0, 0x31, 0},
        {FontSansSerif8Bold, "Sansserif", 8, 6, 700, 0, 0},
        {FontArial16, "Arial", 16, 0, 1, 0, 0},
        {FontArial32Bold, "Arial", 32, 0, 700, 0, 0},
        {FontArial18Underlined, "Arial", 18, 0, 1, 0, 1},
    };
    for (const Row& r : rows) {
        LOGFONTW font{};
        ASSERT_GT(GetObjectW(GetTableFont(r.index), sizeof font, &font), 0) << r.index;
        EXPECT_EQ(WideToUtf8(font.lfFaceName), r.face) << r.index;
        EXPECT_EQ(font.lfHeight, r.height) << r.index;
        EXPECT_EQ(font.lfWidth, r.width) << r.index;
        EXPECT_EQ(font.lfWeight, r.weight) << r.index;
        EXPECT_EQ(font.lfPitchAndFamily, r.pitchAndFamily) << r.index;
        EXPECT_EQ(font.lfUnderline, r.underline) << r.index;
        EXPECT_EQ(font.lfItalic, 0) << r.index;
    }
}

TEST(GdiTables, TakeTheirFacesFromASourceWhenGivenOne)
{
    // Destroys first, so the next CreateGdiTables really builds the tables and consults the face
    // source.
    DestroyGdiTables();
    std::vector<int> asked;
    const FontFaceSource faces = [&asked](int index) {
        asked.push_back(index);
        return index == FontArial14 ? std::string() : "Face " + std::to_string(index);
    };
    ASSERT_TRUE(CreateGdiTables(faces));
    // The source is asked once per font row.
    EXPECT_EQ(asked.size(), std::size_t(kFontCount)); // once per row
    for (int i = 0; i < kFontCount; ++i) {
        LOGFONTW font{};
        ASSERT_GT(GetObjectW(GetTableFont(i), sizeof font, &font), 0) << i;
        // An empty answer leaves the face to the system; the rest of the row stays.
        EXPECT_EQ(WideToUtf8(font.lfFaceName), i == FontArial14 ? "" : "Face " + std::to_string(i)) << i;
        EXPECT_EQ(font.lfHeight, TableLogFont(i).lfHeight) << i;
        EXPECT_EQ(font.lfWeight, TableLogFont(i).lfWeight) << i;
    }
    // Tables that exist stay as they are.
    EXPECT_TRUE(CreateGdiTables());
    LOGFONTW font{};
    GetObjectW(GetTableFont(FontSmall8), sizeof font, &font);
    EXPECT_EQ(WideToUtf8(font.lfFaceName), "Face 0");
    // Destroys again so later tests build their fonts with the table's own faces.
    DestroyGdiTables();
}

TEST(GdiTables, AreMadeOnceAndCanBeRemade)
{
    // GetTableBrush builds the tables on first use when none exist.
    HBRUSH first = GetTableBrush(ColorRed); // made on first use
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(CreateGdiTables());
    EXPECT_EQ(GetTableBrush(ColorRed), first);
    DestroyGdiTables();
    // DestroyGdiTables deletes the GDI objects: GetObjectType reports 0 for the freed handle, and
    // the next request builds fresh tables.
    EXPECT_EQ(GetObjectType(first), 0u);
    EXPECT_NE(GetTableBrush(ColorRed), nullptr);
}

TEST(ControlWindowClass, HasDoubleClicksAndTheLightGreyBackground)
{
    // Clears every registered class, so this test registers from scratch.
    win_testing::ResetWindowSystem();
    const char* name = RegisterControlWindowClasses();
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(GetControlWindowClassName(), name);
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(nullptr, name, &wc));
    EXPECT_TRUE(wc.style & CS_DBLCLKS);
    EXPECT_EQ(wc.hbrBackground, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    EXPECT_EQ(wc.lpfnWndProc, &AfxWndProc);
    // After a reset, GetControlWindowClassName registers the class again under the same name.
    win_testing::ResetWindowSystem(); // the class is registered again on the next request
    EXPECT_STREQ(GetControlWindowClassName(), name);
    EXPECT_TRUE(GetClassInfo(nullptr, name, &wc));
}

class Lines : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Every pixel starts as 'S', so any pixel a routine touches shows in the picture
        // comparison.
        canvas_.Paint({"SSSSSSS", "SSSSSSS", "SSSSSSS", "SSSSSSS", "SSSSSSS", "SSSSSSS"});
    }
    TestCanvas canvas_{7, 6};
};

TEST_F(Lines, SunkenFrameShadesTopLeftAndLightsBottomRight)
{
    // The pen is saved so the test can check that DrawSunkenFrame restores it.
    HGDIOBJ pen = GetCurrentObject(canvas_.dc(), OBJ_PEN);
    // With right 6 and bottom 5, the frame occupies columns 0 to 5 and rows 0 to 4. Grey runs
    // along the top row and left column, white along column 5 and row 4 from x 1. Column 6 and row
    // 5 stay untouched.
    DrawSunkenFrame(canvas_.dc(), 0, 0, 6, 5, FALSE);
    EXPECT_EQ(CompareWithPicture(canvas_.bitmap(),
                                 {"GGGGGGS", "GSSSS.S", "GSSSS.S", "GSSSS.S", "G.....S", "SSSSSSS"}),
              "");
    EXPECT_EQ(GetCurrentObject(canvas_.dc(), OBJ_PEN), pen);
}

TEST_F(Lines, DarkSunkenFrameShadesInBlack)
{
    // The same shape as the plain frame for (1,1)-(5,4), with black in place of grey: rows 1 to 3,
    // columns 1 to 4.
    DrawSunkenFrame(canvas_.dc(), 1, 1, 5, 4, TRUE);
    EXPECT_EQ(CompareWithPicture(canvas_.bitmap(),
                                 {"SSSSSSS", "S####SS", "S#SS.SS", "S#...SS", "SSSSSSS", "SSSSSSS"}),
              "");
}

TEST_F(Lines, EtchedLineIsGreyOverWhite)
{
    // Four pixels, x 1 to 4: grey on row 2 with white just below it on row 3.
    DrawEtchedLine(canvas_.dc(), 1, 2, 4);
    EXPECT_EQ(CompareWithPicture(canvas_.bitmap(),
                                 {"SSSSSSS", "SSSSSSS", "SGGGGSS", "S....SS", "SSSSSSS", "SSSSSSS"}),
              "");
}

TEST_F(Lines, SunkenBorderRunsJustOutsideAChildWindow)
{
    win_testing::ResetWindowSystem();
    CWnd parent, child;
    // The parent's client coordinates are the canvas's coordinates, so the border appears around
    // the child's rectangle (2,1)-(5,4).
    ASSERT_TRUE(parent.CreateEx(0, AfxWndClassName(), "panel", WS_POPUP, RECT{50, 50, 90, 80}, nullptr, 0));
    ASSERT_TRUE(child.CreateEx(0, GetControlWindowClassName(), "", WS_CHILD | WS_VISIBLE, RECT{2, 1, 5, 4},
                               &parent, 1));
    DrawSunkenBorder(canvas_.dc(), child);
    // The child covers (2, 1)-(5, 4). Grey from (1, 4) up to (1, 0) and
    // across to (6, 0); white from (1, 4) across to (5, 4) and up to (5, 0),
    // end points left out.
    EXPECT_EQ(CompareWithPicture(canvas_.bitmap(),
                                 {"SGGGGGS", "SGSSS.S", "SGSSS.S", "SGSSS.S", "S.....S", "SSSSSSS"}),
              "");
    // The child is destroyed before its parent, then the window system is cleared for the
    // following tests.
    child.DestroyWindow();
    parent.DestroyWindow();
    win_testing::ResetWindowSystem();
}

class SkinRoutines : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The skin is a palettised packed DIB built from the test picture. Its palette comes from
        // the DIB's colour table and is passed to the resource routines below.
        skinBytes_ = PackedDibOf(SkinPicture(), SkinPalette());
        ASSERT_TRUE(skin_.SetPackedDib(skinBytes_.data(), skinBytes_.size()));
        ASSERT_TRUE(skin_.CreatePaletteFromColorTable());
    }
    // Clears the global skin pointer so no test starts with another test's skin set.
    void TearDown() override { SetSkinDib(nullptr); }

    ControlsTestModule module_;
    std::vector<BYTE> skinBytes_;
    CDib skin_;
};

TEST_F(SkinRoutines, SkinPartDrawsNothingBeforeTheSkinIsSet)
{
    TestCanvas canvas(4, 2);
    // With no skin set, DrawSkinPart returns FALSE and leaves the canvas as it was.
    EXPECT_FALSE(DrawSkinPart(canvas.dc(), 8, 3, 4, 2, 0, 0));
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"....", "...."}), "");
    SetSkinDib(&skin_);
    EXPECT_EQ(GetSkinDib(), &skin_);
    EXPECT_TRUE(DrawSkinPart(canvas.dc(), 6, 3, 4, 2, 0, 0));
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"bryy", "brgg"}), "");
}

TEST_F(SkinRoutines, BitmapResourceIsBlittedWhole)
{
    TestCanvas canvas(18, 9);
    ASSERT_TRUE(BlitBitmapResource(canvas.dc(), IDB_TEST_BACKGROUND, 1, 1));
    // The guard keeps a missing bitmap from being read. The three sampled pixels fall inside the
    // resource, drawn with its corner at (1,1).
    EXPECT_EQ(canvas.bitmap() ? ReadBitmapPixels(canvas.bitmap()).ColorAt(5, 1) : 0, LegendColor('c'));
    EXPECT_EQ(ReadBitmapPixels(canvas.bitmap()).ColorAt(10, 6), LegendColor('G'));
    EXPECT_EQ(ReadBitmapPixels(canvas.bitmap()).ColorAt(11, 6), LegendColor('.'));
    // An unknown resource id makes the blit return FALSE.
    EXPECT_FALSE(BlitBitmapResource(canvas.dc(), 9999, 0, 0));
}

TEST_F(SkinRoutines, BitmapResourceDrawsAtItsOwnSizeOrStretched)
{
    TestCanvas canvas(12, 4);
    // A width and height of 0 draw the resource at its own 12 by 4 size.
    ASSERT_TRUE(DrawBitmapResource(canvas.dc(), IDB_TEST_FRAMES, 0, 0, nullptr, 0, 0));
    EXPECT_EQ(
        CompareWithPicture(canvas.bitmap(), {"rrrrrrbbbbbb", "rrrrrrbbbbbb", "rrrrrrbbbbbb", "rrrrrrbbbbbb"}),
        "");
    TestCanvas small(4, 2);
    // Asked for 4 by 2, the six red and six blue columns shrink to two each.
    ASSERT_TRUE(DrawBitmapResource(small.dc(), IDB_TEST_FRAMES, 0, 0, skin_.GetPalette(), 4, 2));
    EXPECT_EQ(CompareWithPicture(small.bitmap(), {"rrbb", "rrbb"}), "");
    EXPECT_EQ(GetObjectType(skin_.GetPalette()), OBJ_PAL); // a given palette is not deleted
    // An unknown resource id draws nothing and returns FALSE.
    EXPECT_FALSE(DrawBitmapResource(small.dc(), 9999, 0, 0, nullptr, 0, 0));
}

TEST_F(SkinRoutines, BitmapResourcePartIsCopied1To1)
{
    TestCanvas canvas(4, 3);
    // A 4 by 2 part of the skin resource is copied unscaled to (0,1), so row 0 stays untouched.
    ASSERT_TRUE(DrawBitmapResourcePart(canvas.dc(), IDB_TEST_SKIN, 2, 3, 4, 2, 0, 1, nullptr));
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"....", "b##b", "b##b"}), "");
}

TEST_F(SkinRoutines, MaskedResourcesAndMaskedDibsCompose)
{
    TestCanvas fromResources(6, 4), fromDibs(6, 4);
    // Frames are drawn over the background through the mask, with kKeyIndex as the key.
    ASSERT_TRUE(DrawBitmapResourceMasked(fromResources.dc(), IDB_TEST_FRAMES, IDB_TEST_BACKGROUND, 4, 1,
                                         IDB_TEST_MASK, kKeyIndex, 0, 0, 6, 0, nullptr));
    EXPECT_EQ(CompareWithPicture(fromResources.bitmap(), {"cGbbGG", "cbbbbG", "cbbbbG", "cGbbGG"}), "");

    std::vector<BYTE> backgroundBytes = PackedDibOf(BackgroundPicture(), SkinPalette());
    CDib background;
    ASSERT_TRUE(background.SetPackedDib(backgroundBytes.data(), backgroundBytes.size()));
    // The DIB path composes the skin over a background DIB built from the same pictures. Its rows
    // 2 and 3 differ from the resource version because the skin supplies different source pixels
    // there.
    ASSERT_TRUE(
        DrawDibMasked(fromDibs.dc(), &skin_, &background, 4, 0, IDB_TEST_MASK, kKeyIndex, 0, 0, 1, 1));
    EXPECT_EQ(CompareWithPicture(fromDibs.bitmap(), {"cGbbGG", "cbbbbG", "cb##bG", "cG##GG"}), "");
    // A null source DIB makes DrawDibMasked return FALSE.
    EXPECT_FALSE(
        DrawDibMasked(fromDibs.dc(), nullptr, &background, 0, 0, IDB_TEST_MASK, kKeyIndex, 0, 0, 0, 0));
}

// A sheet of the drawing tables as the mixer's panels use them: the colour
// swatches with their pens, every font row, sunken frames and etched lines,
// written as a PNG into ZARN_SCREENSHOTS when that names a folder.
TEST(DrawingTables, SheetOfColoursFontsAndLines)
{
    TestCanvas canvas(480, 400);
    HDC dc = canvas.dc();
    RECT all{0, 0, 480, 400};
    FillRect(dc, &all, GetTableBrush(ColorSilver));
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < kColorCount; ++i) {
        // Swatches step 29 pixels and are 24 wide, leaving a 5-pixel gap for each frame drawn one
        // pixel outside.
        RECT swatch{8 + i * 29, 8, 8 + i * 29 + 24, 32};
        FillRect(dc, &swatch, GetTableBrush(i));
        DrawSunkenFrame(dc, swatch.left - 1, swatch.top - 1, swatch.right + 1, swatch.bottom + 1, FALSE);
        HGDIOBJ old = SelectObject(dc, GetTablePen(i));
        MoveToEx(dc, swatch.left, 38, nullptr);
        LineTo(dc, swatch.right, 38);
        SelectObject(dc, old);
        // Sampled after the frame and pen line, so the swatch interior must still hold the pure
        // table colour.
        EXPECT_EQ(ReadBitmapPixels(canvas.bitmap()).ColorAt(swatch.left + 4, 20), GetTableColor(i)) << i;
    }
    DrawEtchedLine(dc, 8, 46, 462);
    int y = 54, previousHeight = 0;
    for (int i = 0; i < kFontCount; ++i) {
        HGDIOBJ old = SelectObject(dc, GetTableFont(i));
        // Each line names its row index, face and height, so the written sheet can be matched
        // against kFontTable.
        std::string text = std::to_string(i) + " " + kFontTable[i].face + " " +
                           std::to_string(kFontTable[i].height) + ": Aux 1  -12.5 dB";
        SIZE extent{};
        ASSERT_TRUE(GetTextExtentPoint32(dc, text.c_str(), -1, &extent)) << i;
        EXPECT_GT(extent.cx, 0) << i;
        // previousHeight is the tallest row drawn so far, so the 32-pixel row must exceed every
        // row before it.
        if (i == FontArial32Bold) {
            EXPECT_GT(extent.cy, previousHeight) << "the 32-pixel row is the tallest";
        }
        previousHeight = std::max<int>(previousHeight, extent.cy);
        SetTextColor(dc, GetTableColor(i == FontArial32Bold ? ColorNavy : ColorBlack));
        EXPECT_TRUE(TextOut(dc, 12, y, text.c_str(), static_cast<int>(text.size()))) << i;
        y += extent.cy + 2;
        SelectObject(dc, old);
    }
    // A dark frame encloses the whole font block, whose bottom follows the y reached by the last
    // row.
    DrawSunkenFrame(dc, 6, 50, 474, y + 4, TRUE);
    // The PNG is written only when the variable is set. Without it, the test checks the drawing
    // calls alone.
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(WriteBitmapPng(canvas.bitmap(), std::string(folder) + "/controls_drawing_tables.png"));
    }
}

TEST(TickCount, RunsOnTheTestClock)
{
    // Sets the tick count that GetTickCount reports to 1000.
    TestClock clock(1000);
    EXPECT_EQ(GetTickCount(), 1000u);
    clock.Advance(60);
    EXPECT_EQ(GetTickCount(), 1060u);
    // 1060 + (2^32 - 1) wraps modulo 2^32 to 1059.
    clock.Advance(0xFFFFFFFFull); // wraps at 2^32 like the message clock
    EXPECT_EQ(GetTickCount(), 1059u);
}

} // namespace
