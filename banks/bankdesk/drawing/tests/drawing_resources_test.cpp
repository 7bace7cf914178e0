// The drawing tables made with Banktext's faces, row by row; their faces
// left to the system without the library's texts; the skin copied 1:1 from
// a point; and a large button composed through the mask over the skin
// behind it, pixel by pixel, with a PNG of the large buttons as the main
// dialog composes them (at rest and pressed, over both of their
// backgrounds, with their captions).

#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "banks/bankdesk/drawing/drawing_resources.h"
#include "banks/bankdesk/drawing/tests/drawing_test.h"
#include "platform/gdi/tests/gdi_test_util.h"

#include <vector>

namespace bank_drawing_tests {
namespace {

using namespace bank_layout;

// Checks the drawing tables that CreateGdiTables builds from a face-naming callback, and the two
// skin-copying calls the main dialog paints with. Every test runs after the DrawingTest fixture
// has loaded the library, rebuilt the tables with BankFontFace and borrowed the skin bitmap. The
// font test compares each table font's LOGFONTW with a row of expected values, and the face test
// unloads the library and rebuilds the tables so that every face comes back empty. The skin tests
// read the canvas back pixel by pixel and compare it with SkinColor lookups; the last test writes
// its zoomed PNG only when ZARN_SCREENSHOTS is set.
struct FontRowCase {
    int height;
    int width;
    int weight;
    BYTE pitchAndFamily;
    const char* face;
    bool underline;
};

// Reads the font's logical description back into a zero-initialised struct, so a failed GetObjectW
// leaves a height of 0, which no row expects.
LOGFONTW LogFontOf(HFONT font)
{
    LOGFONTW log{};
    GetObjectW(font, sizeof log, &log);
    return log;
}

TEST_F(DrawingTest, TheFontsAreTheTablesRowsWithTheLibrarysFaces)
{
    // One expected row per table index, in table order. A zero width or weight leaves that choice
    // to the font mapper, and the pitch-and-family byte is compared as a raw value.
    const FontRowCase rows[kFontCount] = {
        {8, 6, 0, 0x20, "Small Font", false}, {10, 0, 0, 0x20, "Small Font", false},
        {12, 0, 0, 0, "Arial", false},        {14, 0, 0, 0, "Arial", false},
        {14, 0, 700, 0, "Arial", false},      {14, 7, 0, 0x31, "Courier New", false},
        {10, 8, 0, 0x31, "Courier", false},   {16, 10, 0, 0x31, "Courier", false},
        {20, 12, 0, 0x31, "Courier", false},  {8, 6, 0, 0, "Sansserif", false},
        {8, 6, 700, 0, "Sansserif", false},   {16, 0, 1, 0, "Arial", false},
        {16, 0, 700, 0, "Arial", false},      {32, 0, 700, 0, "Arial", false},
        {16, 0, 1, 0, "Arial", true},         {18, 0, 1, 0, "Arial", false},
        {18, 0, 1, 0, "Arial", true},
    };
    for (int i = 0; i < kFontCount; ++i) {
        HFONT font = GetTableFont(i);
        ASSERT_NE(font, nullptr) << i;
        const LOGFONTW log = LogFontOf(font);
        EXPECT_EQ(log.lfHeight, rows[i].height) << i;
        EXPECT_EQ(log.lfWidth, rows[i].width) << i;
        EXPECT_EQ(log.lfWeight, rows[i].weight) << i;
        EXPECT_EQ(log.lfPitchAndFamily, rows[i].pitchAndFamily) << i;
        EXPECT_EQ(log.lfUnderline != 0, rows[i].underline) << i;
        // The face is checked twice, once in the created font and once as the callback returns it,
        // so the table must pass the callback's text through unchanged.
        EXPECT_EQ(WideToUtf8(log.lfFaceName), rows[i].face) << i;
        EXPECT_EQ(BankFontFace(i), rows[i].face) << i;
    }
    // Indices just outside 0..kFontCount-1, on either side, give text id 0.
    EXPECT_EQ(FontFaceTextId(-1), 0u);
    EXPECT_EQ(FontFaceTextId(kFontCount), 0u);
    // The colours are the table's: a brush and a pen per colour, the dotted pen.
    for (int c = 0; c < kColorCount; ++c) {
        EXPECT_NE(GetTableBrush(c), nullptr) << c;
        EXPECT_NE(GetTablePen(c), nullptr) << c;
    }
    // The dotted pen is checked on its own index, PenDottedGrey, apart from the per-colour loop.
    EXPECT_NE(GetTablePen(PenDottedGrey), nullptr);
}

TEST_F(DrawingTest, WithoutTheLibrarysFaceTextsTheFontsTakeTheDefaultFace)
{
    library_.reset(); // nothing on the chain names a face
    // The old tables are destroyed before the rebuild, so the new fonts take the empty faces that
    // BankFontFace now returns instead of keeping the fixture's fonts.
    DestroyGdiTables();
    ASSERT_TRUE(CreateGdiTables(BankFontFace));
    for (int i = 0; i < kFontCount; ++i) {
        EXPECT_EQ(BankFontFace(i), "") << i;
        HFONT font = GetTableFont(i);
        ASSERT_NE(font, nullptr) << i;
        EXPECT_EQ(WideToUtf8(LogFontOf(font).lfFaceName), "") << i;
    }
    // Such a font still draws text.
    TestCanvas canvas(60, 20);
    HGDIOBJ old = SelectObject(canvas.dc(), GetTableFont(FontArial14));
    SIZE size{};
    // A font with an empty face name still measures text: the four characters of "Bank" must be
    // wider than 10 pixels.
    EXPECT_TRUE(GetTextExtentPoint32(canvas.dc(), "Bank", 4, &size));
    EXPECT_GT(size.cx, 10);
    SelectObject(canvas.dc(), old);
}

TEST_F(DrawingTest, ASkinRegionIsCopiedOneToOne)
{
    TestCanvas canvas(20, 20);
    // Copies the switch's on-state picture from the skin to canvas point (3, 2). The canvas starts
    // white, so every pixel outside that rectangle must stay white.
    ASSERT_TRUE(
        DrawSkinRegion(canvas.dc(), kSwitchOn.x, kSwitchOn.y, kSwitchWidth, kSwitchHeight, 3, 2, &skin));
    const BitmapPixels drawn = ReadBitmapPixels(canvas.bitmap());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 3 && x < 3 + kSwitchWidth && y >= 2 && y < 2 + kSwitchHeight;
            // Inside pixels map back to the skin by undoing the destination offset: canvas (3, 2)
            // reads skin (kSwitchOn.x, kSwitchOn.y), and canvas (4, 2) reads the next column to
            // the right.
            const COLORREF expected =
                inside ? SkinColor(skin, kSwitchOn.x + x - 3, kSwitchOn.y + y - 2) : RGB(255, 255, 255);
            ASSERT_EQ(drawn.ColorAt(x, y), expected) << x << "," << y;
        }
    // No skin: nothing drawn.
    TestCanvas untouched(4, 4);
    // A null skin makes the call return false and leaves the canvas white.
    EXPECT_FALSE(DrawSkinRegion(untouched.dc(), 0, 0, 4, 4, 0, 0, nullptr));
    EXPECT_EQ(ReadBitmapPixels(untouched.bitmap()).ColorAt(1, 1), RGB(255, 255, 255));
}

TEST_F(DrawingTest, ALargeButtonIsComposedThroughTheMaskOverTheSkinBehindIt)
{
    CDib mask;
    ASSERT_TRUE(mask.BorrowBitmapResource(Module(), IDB_LARGE_BUTTON_MASK));
    TestCanvas canvas(kLargeButtonMaskWidth, kLargeButtonMaskHeight);
    // The face and what lies behind it are read from the same skin, at different points.
    const SkinPoint face = kLargeButtonFace, behind = kMidiResetButtonBackground;
    // Both skin pointers name one bitmap. The background is read from behind, the face from face,
    // and the result lands at canvas (0, 0).
    ASSERT_TRUE(DrawSkinThroughMask(canvas.dc(), &skin, &skin, behind.x, behind.y, IDB_LARGE_BUTTON_MASK,
                                    BANKTEXT_MASK_KEY_INDEX, 0, 0, face.x, face.y));
    const BitmapPixels drawn = ReadBitmapPixels(canvas.bitmap());
    int faces = 0;
    for (int y = 0; y < kLargeButtonMaskHeight; ++y)
        for (int x = 0; x < kLargeButtonMaskWidth; ++x) {
            // Where the mask's palette index equals the key, the face shows; every other mask
            // pixel shows the background, so the loop checks the whole mask shape.
            const bool key = *mask.PixelAt(x, y) == BANKTEXT_MASK_KEY_INDEX;
            faces += key;
            const COLORREF expected =
                key ? SkinColor(skin, face.x + x, face.y + y) : SkinColor(skin, behind.x + x, behind.y + y);
            ASSERT_EQ(drawn.ColorAt(x, y), expected) << x << "," << y;
        }
    // At least one key pixel shows that the face path was exercised, not only the background.
    EXPECT_GT(faces, 0);
    // A mask the library lacks, or no skin: nothing drawn.
    EXPECT_FALSE(
        DrawSkinThroughMask(canvas.dc(), &skin, &skin, 0, 0, 4444, BANKTEXT_MASK_KEY_INDEX, 0, 0, 0, 0));
    // A null first skin pointer also makes the call fail.
    EXPECT_FALSE(DrawSkinThroughMask(canvas.dc(), nullptr, &skin, 0, 0, IDB_LARGE_BUTTON_MASK,
                                     BANKTEXT_MASK_KEY_INDEX, 0, 0, 0, 0));
}

TEST_F(DrawingTest, PictureOfTheLargeButtonsAsTheMainDialogComposesThem)
{
    // Each button over its own background, at rest, pressed (caption 2 pixels
    // lower, 1 to the right) and focused (bold caption), as the dialog draws it.
    struct Place {
        SkinPoint behind;
        const char* caption;
    };
    const Place places[] = {{kMidiInButtonBackground, "MIDI In..."},
                            {kMidiResetButtonBackground, "MIDI Reset"}};
    constexpr int kGap = 6;
    // Three columns (at rest, pressed, focused) by two rows (the two backgrounds), with kGap
    // between cells and around the edge. For a 100-pixel-wide button the width is 3 * (100 + 6) +
    // 6 = 324.
    const int width = 3 * (kLargeButtonWidth + kGap) + kGap, height = 2 * (kLargeButtonHeight + kGap) + kGap;
    TestCanvas canvas(width, height);
    // Fills the whole canvas with the skin, starting kGap above and to the left of the MIDI In
    // button, so the margins show the skin around the buttons.
    DrawSkinRegion(canvas.dc(), kMidiInButton.left - kGap, kMidiInButton.top - kGap, width, height, 0, 0,
                   &skin);
    for (int row = 0; row < 2; ++row)
        for (int state = 0; state < 3; ++state) {
            const bool pressed = state == 1;
            const int x = kGap + state * (kLargeButtonWidth + kGap),
                      y = kGap + row * (kLargeButtonHeight + kGap);
            const SkinPoint face = pressed ? kLargeButtonPressed : kLargeButtonFace;
            // Clipping to the cell keeps whatever the mask call paints inside this button's
            // rectangle. The region is deselected and deleted right after, so the caption is drawn
            // unclipped.
            HRGN clip = CreateRectRgn(x, y, x + kLargeButtonWidth, y + kLargeButtonHeight);
            SelectClipRgn(canvas.dc(), clip);
            ASSERT_TRUE(DrawSkinThroughMask(canvas.dc(), &skin, &skin, places[row].behind.x,
                                            places[row].behind.y, IDB_LARGE_BUTTON_MASK,
                                            BANKTEXT_MASK_KEY_INDEX, x, y, face.x, face.y));
            SelectClipRgn(canvas.dc(), nullptr);
            DeleteObject(clip);
            RECT text{x, y, x + kLargeButtonWidth, y + kLargeButtonHeight};
            // A pressed caption moves 1 pixel right and 2 pixels down, as in the dialog.
            if (pressed) OffsetRect(&text, 1, 2);
            SetBkMode(canvas.dc(), TRANSPARENT);
            SetTextColor(canvas.dc(), GetTableColor(kCaptionColour));
            HGDIOBJ old =
                SelectObject(canvas.dc(), GetTableFont(state == 2 ? kDialogFocusFont : kDialogFont));
            DrawText(canvas.dc(), places[row].caption, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            SelectObject(canvas.dc(), old);
        }
    // Written three times enlarged, and only when ZARN_SCREENSHOTS is set.
    LookAtCanvas(canvas, width, height, "bankdesk_large_buttons", 3);
}

} // namespace
} // namespace bank_drawing_tests
