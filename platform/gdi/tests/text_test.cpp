// Fonts and text: the stand-in faces' metrics and extents, DrawText's
// layout, prefixes and clipping. Text is anti-aliased, so drawn text is
// compared by where its ink lies, with a pixel of tolerance.
#include "platform/gdi/fitting_font.h"
#include "platform/gdi/tests/gdi_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Builds the font through CreateFontW with ANSI_CHARSET and zeros for escapement, strike-out,
// precision, quality and pitch. Width defaults to 0; the Courier case below passes 6 to 12 and
// expects the glyphs to follow it.
HFONT MakeFont(const char* face, int height, int weight = FW_NORMAL, bool italic = false,
               bool underline = false, int width = 0)
{
    // The wide name is kept in a local so that its c_str() stays valid for the whole CreateFontW
    // call.
    WString name = W(face);
    return CreateFontW(height, width, 0, 0, weight, italic, underline, 0, ANSI_CHARSET, 0, 0, 0, 0,
                       name.c_str());
}

// A length of -1 makes TextView measure up to the terminator. A failing call is recorded as a test
// failure, and the zeroed size is still returned.
SIZE Extent(HDC dc, const char* text)
{
    SIZE s{};
    EXPECT_TRUE(GetTextExtentPoint32(dc, text, -1, &s));
    return s;
}

// The smallest rectangle holding every pixel that is not the background.
RECT InkBox(HBITMAP bitmap, COLORREF background = RGB(255, 255, 255))
{
    BitmapPixels px = ReadBitmapPixels(bitmap);
    // The box starts inverted, with left at the width and right at 0, so the first ink pixel sets
    // all four sides. On an all-background 4x4 bitmap it stays {4,4,0,0}, which is an empty
    // rectangle.
    RECT box{px.width, px.height, 0, 0};
    for (LONG y = 0; y < px.height; ++y)
        for (LONG x = 0; x < px.width; ++x)
            if (px.ColorAt(x, y) != background) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                // Right and bottom are exclusive, so a lone ink pixel at (3,2) gives the box
                // {3,2,4,3}.
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

// Owns the font for one scope. It selects the font on construction and remembers what was selected
// before. On destruction it reselects that object first, so the font is no longer in the DC when
// it is deleted.
class FontInDc {
  public:
    FontInDc(HDC dc, HFONT font) : dc_(dc), font_(font), old_(SelectObject(dc, font)) {}
    ~FontInDc()
    {
        SelectObject(dc_, old_);
        DeleteObject(font_);
    }

  private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

// "No Such Face" checks that an unknown name still gives a usable font, and that its extents obey
// the same rules as the known faces.
const char* const kFaces[] = {"Arial",     "MS Sans Serif",   "Tahoma", "Courier New", "Courier",
                              "Sansserif", "Times New Roman", "System", "Verdana",     "No Such Face"};

// For every face, heights run from 6 to 40 in steps of 2. At each height, measuring twice gives
// the same width, widths never shrink, and heights strictly grow. By height 40 the sample text
// must be wider than 100 pixels.
TEST(Fonts, ExtentsGrowWithHeightAndStayTheSame)
{
    TestCanvas canvas(4, 4);
    for (const char* face : kFaces) {
        LONG lastWidth = 0, lastHeight = 0;
        for (int height = 6; height <= 40; height += 2) {
            FontInDc font(canvas.dc(), MakeFont(face, height));
            SIZE a = Extent(canvas.dc(), "Mixer 123 Wg");
            SIZE b = Extent(canvas.dc(), "Mixer 123 Wg");
            EXPECT_EQ(a.cx, b.cx) << face << " " << height;
            // With a positive requested height, cy equals that height exactly, so height 14 gives
            // an extent 14 pixels tall.
            EXPECT_EQ(a.cy, height) << face << ": a positive height is the cell height";
            EXPECT_GE(a.cx, lastWidth) << face << " " << height;
            EXPECT_GT(a.cy, lastHeight) << face << " " << height;
            lastWidth = a.cx;
            lastHeight = a.cy;
            TEXTMETRICW tm;
            ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
            EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        }
        EXPECT_GT(lastWidth, 100) << face;
    }
}

// A negative height asks for the character height. The cell height minus the internal leading must
// then be 20, and the leading must be positive.
TEST(Fonts, NegativeHeightIsTheCharacterHeight)
{
    TestCanvas canvas(4, 4);
    FontInDc font(canvas.dc(), MakeFont("Arial", -20));
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
    EXPECT_GT(tm.tmInternalLeading, 0);
}

TEST(Fonts, WeightPitchWidthAndStyleShowInMetrics)
{
    TestCanvas canvas(4, 4);
    LONG regular, bold;
    {
        FontInDc font(canvas.dc(), MakeFont("Arial", 14));
        regular = Extent(canvas.dc(), "Bank Manager").cx;
        TEXTMETRICW tm;
        GetTextMetrics(canvas.dc(), &tm);
        EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH) << "the bit means variable pitch";
        EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    }
    {
        FontInDc font(canvas.dc(), MakeFont("Arial", 14, FW_BOLD, true, true));
        bold = Extent(canvas.dc(), "Bank Manager").cx;
        TEXTMETRICW tm;
        GetTextMetrics(canvas.dc(), &tm);
        EXPECT_EQ(tm.tmWeight, FW_BOLD);
        EXPECT_EQ(tm.tmItalic, 1);
        EXPECT_EQ(tm.tmUnderlined, 1);
    }
    EXPECT_GT(bold, regular);
    {
        FontInDc font(canvas.dc(), MakeFont("Courier New", 14));
        // In a monospaced face four narrow letters and four wide letters measure the same.
        EXPECT_EQ(Extent(canvas.dc(), "iiii").cx, Extent(canvas.dc(), "WWWW").cx);
        TEXTMETRICW tm;
        GetTextMetrics(canvas.dc(), &tm);
        EXPECT_FALSE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH);
    }
    // A requested width w makes each digit advance about w pixels, so "0123456789" must span 10*w
    // within 10 pixels. For width 8 that is 70 to 90.
    for (int width : {6, 8, 10, 12}) {
        FontInDc font(canvas.dc(), MakeFont("Courier", 16, FW_NORMAL, false, false, width));
        EXPECT_NEAR(Extent(canvas.dc(), "0123456789").cx, 10 * width, 10) << width;
    }
}

// GetTextFaceW names the family actually used, not the name that was asked for. Each requested
// face here maps to a DejaVu family.
TEST(Fonts, FaceNameReportsTheStandIn)
{
    TestCanvas canvas(4, 4);
    struct Case {
        const char* face;
        const char* standIn;
    };
    const Case cases[] = {{"Arial", "DejaVu Sans Condensed"},
                          {"Courier New", "DejaVu Sans Mono"},
                          {"Times New Roman", "DejaVu Serif Condensed"},
                          {"Verdana", "DejaVu Sans"}};
    for (const Case& c : cases) {
        FontInDc font(canvas.dc(), MakeFont(c.face, 12));
        WCHAR name[LF_FACESIZE];
        ASSERT_GT(GetTextFaceW(canvas.dc(), LF_FACESIZE, name), 0);
        EXPECT_EQ(WideToUtf8(name), c.standIn);
    }
}

// The width of the widest text in the font, which stays selected as it was.
LONG Widest(HDC dc, HFONT font, std::initializer_list<const char*> texts)
{
    const HGDIOBJ previous = SelectObject(dc, font);
    LONG widest = 0;
    for (const char* text : texts)
        widest = std::max(widest, Extent(dc, text).cx);
    SelectObject(dc, previous);
    return widest;
}

LONG CellHeight(HDC dc, HFONT font)
{
    const HGDIOBJ previous = SelectObject(dc, font);
    // The metrics start zeroed, so a failing GetTextMetrics yields a height of 0 rather than
    // garbage.
    TEXTMETRICW tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, previous);
    return tm.tmHeight;
}

// The natural width is the width of the widest text in the unchanged font. Each call below asks
// for a little less room than the form found by the call before it.
TEST(Fonts, AFittingFontIsTheFontItselfOrTheLargestNarrowerFormThatHoldsTheTexts)
{
    TestCanvas canvas(4, 4);
    HFONT small = MakeFont("Small Font", 10);
    const auto texts = {"8000 Hz", "-20.0 dB"};
    const std::vector<std::string> strings(texts.begin(), texts.end());
    const LONG natural = Widest(canvas.dc(), small, texts);
    // Room enough: the font itself.
    EXPECT_EQ(FittingFont(canvas.dc(), small, strings, natural), small);
    // An empty list of texts fits in any width, even 1 pixel.
    EXPECT_EQ(FittingFont(canvas.dc(), small, {}, 1), small);
    // A null font comes back as null.
    EXPECT_EQ(FittingFont(canvas.dc(), nullptr, strings, 1), nullptr);
    // Less room: a pixel lower first, then narrowed at its own height.
    const HFONT lower = FittingFont(canvas.dc(), small, strings, natural - 1);
    ASSERT_NE(lower, small);
    EXPECT_EQ(CellHeight(canvas.dc(), lower), 9);
    EXPECT_LE(Widest(canvas.dc(), lower, texts), natural - 1);
    // One pixel less than the 9-high form needs. The expected answer goes back to height 10 and is
    // narrower than the 9-high form.
    const HFONT narrowed = FittingFont(canvas.dc(), small, strings, Widest(canvas.dc(), lower, texts) - 1);
    EXPECT_EQ(CellHeight(canvas.dc(), narrowed), 10);
    EXPECT_LT(Widest(canvas.dc(), narrowed, texts), Widest(canvas.dc(), lower, texts));
    WCHAR name[LF_FACESIZE];
    const HGDIOBJ previous = SelectObject(canvas.dc(), narrowed);
    GetTextFaceW(canvas.dc(), LF_FACESIZE, name);
    SelectObject(canvas.dc(), previous);
    EXPECT_EQ(WideToUtf8(name), "DejaVu Sans Condensed") << "the same face, narrowed";
    // No form fits: the narrowest, made once and kept.
    const HFONT narrowest = FittingFont(canvas.dc(), small, strings, 2);
    // Asking for only 2 pixels returns the very handle that the previous request returned.
    EXPECT_EQ(narrowest, narrowed);
    // Repeating an earlier request returns the earlier handle, so forms are reused rather than
    // created again.
    EXPECT_EQ(FittingFont(canvas.dc(), small, strings, natural - 1), lower);

    // A row shares the font its most crowded text needs.
    const LONG wide = Widest(canvas.dc(), small, {"-20.0 dB"});
    // The pitch leaves exactly 2 pixels between the end of "-20.0 dB" at x 0 and the start of the
    // next text.
    const int pitch = static_cast<int>(wide) + 2;
    // With a gap of 2 the texts at 0 and pitch just fit, so the font itself is kept. With a gap of
    // 3 they overlap by one pixel, so the 9-high form is chosen; the entries are listed in reverse
    // order of position there.
    EXPECT_EQ(FittingRowFont(canvas.dc(), small, {{0, "-20.0 dB"}, {pitch, "0"}}, 200, 2), small);
    EXPECT_EQ(FittingRowFont(canvas.dc(), small, {{pitch, "0"}, {0, "-20.0 dB"}}, 200, 3), lower);
    // "-20.0 dB" starts at 10 and the row ends at 10 + wide, so it ends exactly at the edge and
    // fits. With only 14, just 4 pixels remain for it, and the narrowed form is expected.
    EXPECT_EQ(FittingRowFont(canvas.dc(), small, {{0, "0"}, {10, "-20.0 dB"}}, 10 + pitch - 2, 2), small);
    EXPECT_EQ(FittingRowFont(canvas.dc(), small, {{0, "0"}, {10, "-20.0 dB"}}, 10 + 4, 2), narrowed);
    DeleteObject(small);
}

// A DrawText format together with where its text cell should land on each axis.
struct AlignCase {
    UINT format;
    int expectLeft; // -1: against the left edge, 0: centred, 1: against the right edge
    int expectTop;  // -1 top, 0 centre, 1 bottom
};

TEST(DrawTextLayout, AlignsASingleLineInItsRectangle)
{
    const AlignCase cases[] = {
        {DT_LEFT | DT_TOP | DT_SINGLELINE, -1, -1},    {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, 0},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 1, 1},  {DT_CENTER | DT_SINGLELINE, 0, -1},
        {DT_RIGHT | DT_VCENTER | DT_SINGLELINE, 1, 0}, {DT_LEFT | DT_BOTTOM | DT_SINGLELINE, -1, 1},
    };
    const RECT area{10, 5, 150, 65};
    for (const AlignCase& c : cases) {
        TestCanvas canvas(160, 70);
        FontInDc font(canvas.dc(), MakeFont("Arial", 14));
        SetBkMode(canvas.dc(), TRANSPARENT);
        SIZE ext = Extent(canvas.dc(), "Level");
        RECT r = area;
        int result = DrawText(canvas.dc(), "Level", -1, &r, c.format);
        RECT ink = InkBox(canvas.bitmap());
        // The text cell where the format puts it; the ink lies within it.
        LONG cellLeft = c.expectLeft < 0   ? area.left
                        : c.expectLeft > 0 ? area.right - ext.cx
                                           : (area.left + area.right - ext.cx) / 2;
        LONG cellTop = c.expectTop < 0   ? area.top
                       : c.expectTop > 0 ? area.bottom - ext.cy
                                         : (area.top + area.bottom - ext.cy) / 2;
        // Anti-aliased ink may stray one pixel outside the cell horizontally. It must also begin
        // within 3 pixels of the cell's left edge, which allows for the glyph's side bearing.
        EXPECT_GE(ink.left, cellLeft - 1) << c.format;
        EXPECT_LE(ink.right, cellLeft + ext.cx + 1) << c.format;
        EXPECT_LE(ink.left - cellLeft, 3) << c.format;
        EXPECT_GE(ink.top, cellTop) << c.format;
        EXPECT_LE(ink.bottom, cellTop + ext.cy) << c.format;
        // DrawText returns the text's height measured from the rectangle's top, so a lowered cell
        // adds its offset. With Arial 14 in 5..65, bottom gives cellTop 51 and returns 51 - 5 + 14
        // = 60. Centre gives (70 - 14) / 2 = 28 and returns 37.
        if (c.expectTop == 0 || c.expectTop == 1)
            EXPECT_EQ(result, cellTop - area.top + ext.cy) << c.format;
        else
            EXPECT_EQ(result, ext.cy) << c.format;
    }
}

TEST(DrawTextLayout, WordBreakAndCalcRect)
{
    TestCanvas canvas(4, 4);
    FontInDc font(canvas.dc(), MakeFont("Arial", 14));
    LONG h = Extent(canvas.dc(), "x").cy;
    struct Case {
        const char* text;
        const char* widthOf; // the rectangle is as wide as this text
        LONG lines;
        const char* widest; // the widest line
    };
    // In these cases, a word too long for the width gets its own line and widens the result, a
    // newline forces a break, and the space at a break is not counted.
    const Case cases[] = {
        {"one two three four", "one two three", 2, "one two three"},
        {"one two three four", "one tw", 4, "three"},
        {"a verylongword b", "a", 3, "verylongword"},
        {"first\nsecond line", "first second line", 2, "second line"},
        {"two  spaces", "two", 2, "spaces"},
    };
    for (const Case& c : cases) {
        // The rectangle starts one pixel tall at (5,7). DT_CALCRECT keeps left and top, then sets
        // bottom to 7 + lines*h and right to 5 plus the widest line.
        RECT r{5, 7, 5 + Extent(canvas.dc(), c.widthOf).cx, 8};
        int height = DrawText(canvas.dc(), c.text, -1, &r, DT_WORDBREAK | DT_CALCRECT);
        EXPECT_EQ(height, c.lines * h) << c.text;
        EXPECT_EQ(r.bottom, 7 + c.lines * h) << c.text;
        EXPECT_EQ(r.left, 5);
        EXPECT_EQ(r.right, 5 + Extent(canvas.dc(), c.widest).cx) << c.text;
    }
    // DT_SINGLELINE with DT_CALCRECT widens a 1x1 rectangle to fit the whole text on one line.
    RECT single{0, 0, 1, 1};
    EXPECT_EQ(DrawText(canvas.dc(), "one two", -1, &single, DT_SINGLELINE | DT_CALCRECT), h);
    EXPECT_EQ(single.right, Extent(canvas.dc(), "one two").cx);
}

TEST(DrawTextLayout, PrefixesUnderlineAndVanish)
{
    TestCanvas plain(80, 30), marked(80, 30);
    HDC dcs[] = {plain.dc(), marked.dc()};
    // These fonts are not wrapped in FontInDc. The loop at the end puts the stock system font back
    // and deletes what SelectObject returns.
    for (HDC dc : dcs)
        SelectObject(dc, MakeFont("Arial", 16));
    RECT calc{0, 0, 1, 1};
    // A single & is not measured, and && measures as one literal &.
    DrawText(marked.dc(), "&File", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(calc.right, Extent(plain.dc(), "File").cx);
    calc = RECT{0, 0, 1, 1};
    DrawText(marked.dc(), "A&&B", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(calc.right, Extent(plain.dc(), "A&B").cx);

    RECT r{2, 2, 80, 30};
    DrawText(plain.dc(), "File", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    DrawText(marked.dc(), "&File", -1, &r, DT_SINGLELINE);
    // The two differ only in a line under the first letter.
    BitmapPixels a = ReadBitmapPixels(plain.bitmap()), b = ReadBitmapPixels(marked.bitmap());
    // The union of every pixel that differs between the two canvases. It starts inverted so that
    // the first differing pixel defines it.
    RECT diff{80, 30, 0, 0};
    for (LONG y = 0; y < 30; ++y)
        for (LONG x = 0; x < 80; ++x)
            if (a.At(x, y) != b.At(x, y)) {
                RECT pixel{x, y, x + 1, y + 1};
                UnionRect(&diff, &diff, &pixel);
            }
    EXPECT_FALSE(IsRectEmpty(&diff));
    EXPECT_LE(diff.bottom - diff.top, 2) << "a thin line";
    EXPECT_EQ(diff.left, 2);
    // The underline spans exactly the width of "F", starting at the text's left edge of 2.
    EXPECT_EQ(diff.right, 2 + Extent(plain.dc(), "F").cx);
    EXPECT_GE(diff.top, InkBox(plain.bitmap()).top + 8) << "below the letters' tops";
    for (HDC dc : dcs)
        DeleteObject(SelectObject(dc, GetStockObject(SYSTEM_FONT)));
}

TEST(DrawTextLayout, ClipsToItsRectangleUnlessNoClip)
{
    // Without DT_NOCLIP the ink stops at the rectangle's right edge of 30. With it, "Wide text"
    // runs past x 40.
    for (UINT extra : {0u, DT_NOCLIP}) {
        TestCanvas canvas(100, 30);
        FontInDc font(canvas.dc(), MakeFont("Arial", 16));
        SetBkMode(canvas.dc(), TRANSPARENT);
        RECT r{10, 5, 30, 25};
        DrawText(canvas.dc(), "Wide text", -1, &r, DT_SINGLELINE | extra);
        RECT ink = InkBox(canvas.bitmap());
        if (extra)
            EXPECT_GT(ink.right, 40);
        else
            EXPECT_LE(ink.right, 30);
    }
}

// The background mode is left as it is. The red background counts as ink for InkBox, so the box
// equals the text cell at (5,4) with the measured extent.
TEST(TextOutput, OpaqueBackgroundFillsTheCell)
{
    TestCanvas canvas(80, 30);
    FontInDc font(canvas.dc(), MakeFont("Tahoma", 14));
    SetBkColor(canvas.dc(), RGB(255, 0, 0));
    SetTextColor(canvas.dc(), RGB(0, 0, 255));
    TextOut(canvas.dc(), 5, 4, "Hi", 2);
    SIZE ext = Extent(canvas.dc(), "Hi");
    RECT cell = InkBox(canvas.bitmap());
    RECT expected{5, 4, 5 + ext.cx, 4 + ext.cy};
    EXPECT_TRUE(EqualRect(&cell, &expected));
}

// On this 8-bit target every pixel must be either the text colour or the background, with no
// blended edge shades, and at least 20 pixels must be text.
TEST(TextOutput, PaletteTargetsGetOnlyTheTextColour)
{
    TestCanvas canvas(60, 24, 8);
    FontInDc font(canvas.dc(), MakeFont("Arial", 18));
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), LegendColor('b'));
    TextOut(canvas.dc(), 2, 2, "Ab", 2);
    BitmapPixels px = ReadBitmapPixels(canvas.bitmap());
    int blue = 0;
    for (LONG y = 0; y < px.height; ++y)
        for (LONG x = 0; x < px.width; ++x) {
            COLORREF c = px.ColorAt(x, y);
            EXPECT_TRUE(c == LegendColor('b') || c == LegendColor('.'));
            blue += c == LegendColor('b');
        }
    EXPECT_GT(blue, 20);
}

TEST(TextOutput, AlignmentAndCurrentPosition)
{
    TestCanvas canvas(100, 30);
    FontInDc font(canvas.dc(), MakeFont("Arial", 14));
    SIZE ext = Extent(canvas.dc(), "abc");
    // With TA_UPDATECP the x and y arguments are ignored. The text starts at the current position
    // (10,0), which then moves right by the text's width.
    SetTextAlign(canvas.dc(), TA_UPDATECP);
    MoveToEx(canvas.dc(), 10, 0, nullptr);
    TextOut(canvas.dc(), 0, 0, "abc", 3);
    POINT pos;
    GetCurrentPositionEx(canvas.dc(), &pos);
    EXPECT_EQ(pos.x, 10 + ext.cx);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextAlign(canvas.dc(), TA_RIGHT | TA_BASELINE);
    // A second canvas borrows the same font handle. Right alignment with a baseline puts the ink's
    // right end near x 90 and the letters on y 20.
    TestCanvas right(100, 30);
    SelectObject(right.dc(), GetCurrentObject(canvas.dc(), OBJ_FONT));
    SetTextAlign(right.dc(), TA_RIGHT | TA_BASELINE);
    SetBkMode(right.dc(), TRANSPARENT);
    TextOut(right.dc(), 90, 20, "abc", 3);
    RECT ink = InkBox(right.bitmap());
    EXPECT_LE(ink.right, 91);
    EXPECT_GE(ink.right, 88);
    EXPECT_LE(ink.bottom, 21) << "letters without descenders sit on the baseline";
    // Takes the borrowed font out of the second DC before the FontInDc that owns it deletes it.
    SelectObject(right.dc(), GetStockObject(SYSTEM_FONT));
}

} // namespace

namespace {

// A sheet of every stand-in face at the sizes the programs use, with edges
// and DrawText boxes, written as a PNG into ZARN_SCREENSHOTS when that names a
// folder so that it can be looked at.
TEST(Showcase, SheetOfFacesAndBoxes)
{
    // Rows of faces are stacked down the sheet: each row advances y by the height DrawText returns
    // plus 2. Four bordered DrawText boxes follow along the bottom.
    TestCanvas canvas(420, 330);
    HDC dc = canvas.dc();
    RECT all{0, 0, 420, 330};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    int y = 4;
    struct Row {
        const char* face;
        int height;
        int weight;
    };
    const Row rows[] = {{"Small Font", 8, 0}, {"Arial", 12, 0},       {"Arial", 14, 0},
                        {"Arial", 14, 700},   {"Courier New", 14, 0}, {"Courier", 16, 0},
                        {"Sansserif", 8, 0},  {"Arial", 16, 1},       {"Times New Roman", 16, 0},
                        {"Tahoma", -11, 0},   {"Arial", 32, 700}};
    for (const Row& row : rows) {
        FontInDc font(dc, MakeFont(row.face, row.height, row.weight));
        std::string text = std::string(row.face) + " " + std::to_string(row.height) +
                           (row.weight == 700 ? " bold" : "") + ": Mixer 0123 -12.5 dB &Wg";
        RECT before{4, y, 400, y + 40};
        int h = DrawText(dc, text.c_str(), -1, &before, DT_SINGLELINE);
        EXPECT_GT(h, 0) << row.face;
        y += h + 2;
    }
    const UINT formats[] = {DT_LEFT | DT_TOP | DT_SINGLELINE, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                            DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, DT_WORDBREAK | DT_CENTER};
    int x = 4;
    FontInDc font(dc, MakeFont("Arial", 14));
    for (UINT format : formats) {
        RECT box{x, 250, x + 96, 320};
        // BF_ADJUST shrinks the box to the inside of the sunken edge, so the white fill and the
        // text stay within the border.
        DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DrawText(dc, "Reverb &time and level", -1, &box, format);
        x += 102;
    }
    // The PNG is written only when the variable is set. Without it, the test still checks that
    // each row drew with a positive height.
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(WriteBitmapPng(canvas.bitmap(), std::string(folder) + "/gdi_sheet.png"));
    }
}

} // namespace
