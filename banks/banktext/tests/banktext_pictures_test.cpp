// The library's pictures and icons by id at their sizes and depths; the
// large buttons' mask keyed by index 253 exactly where the face's key lies;
// and the skin's places as the bank manager's windows use them: light
// ground under every label and on the dialogs' background and the menus'
// strip, a lit lamp and a dark one at the switch points, faces darker while
// pressed, and the keyboard's 26 white keys where the keyboard window draws
// them. A PNG of the skin goes to ZARN_SCREENSHOTS when it is set.

#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "banks/banktext/tests/banktext_test.h"
#include "controls/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/resources/dib.h"
#include "platform/resources/icons.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace bank_layout;

constexpr SkinRect Box(int x, int y, int width, int height)
{
    return {x, y, x + width, y + height};
}

struct PictureRow {
    UINT id;
    int width;
    int height;
    int bits;
};

const std::vector<PictureRow>& Pictures()
{
    static const std::vector<PictureRow> pictures = {
        {IDB_BANK_SKIN, 480, 850, 8},      {IDB_LARGE_BUTTON_MASK, 86, 27, 8},
        {IDB_PATTERN_HALFTONE, 8, 8, 1},   {IDB_PATTERN_GRAPHITE, 8, 8, 4},
        {IDB_PATTERN_NAVY, 8, 8, 4},       {IDB_PATTERN_TEAL, 8, 8, 4},
        {IDB_PATTERN_OLIVE, 8, 8, 4},      {IDB_PATTERN_PURPLE, 8, 8, 4},
        {IDB_PATTERN_DARK_RED, 8, 8, 4},   {IDB_PATTERN_DARK_GREEN, 8, 8, 4},
        {IDB_PATTERN_GRILLE, 8, 8, 4},     {IDB_PATTERN_DIAGONAL, 8, 8, 4},
        {IDB_PATTERN_CROSSHATCH, 8, 8, 4},
    };
    return pictures;
}

using BanktextPictures = BanktextTest;

TEST_F(BanktextPictures, EveryBitmapHasItsSizeAndDepth)
{
    for (const PictureRow& p : Pictures()) {
        auto dib = LoadDibResource(Module(), p.id);
        ASSERT_TRUE(dib.has_value()) << "bitmap " << p.id;
        EXPECT_EQ(dib->width, p.width) << p.id;
        EXPECT_EQ(dib->height, p.height) << p.id;
        EXPECT_EQ(dib->header.biBitCount, p.bits) << p.id;
        EXPECT_EQ(dib->colorCount, 1u << p.bits) << p.id; // each with its colour table
    }
}

TEST_F(BanktextPictures, EveryIconGroupHoldsItsImages)
{
    struct IconRow {
        UINT id;
        std::vector<int> sizes;
        int colours; // 0: 256
    };
    const IconRow icons[] = {
        {IDI_BANKDESK, {32, 16}, 16},
        {IDI_BANKDESK_DOCUMENT, {32}, 0},
        {IDI_SELECT_INSTRUMENT, {32}, 0},
    };
    for (const IconRow& icon : icons) {
        auto group = LoadIconGroup(Module(), icon.id);
        ASSERT_TRUE(group.has_value()) << "icon " << icon.id;
        ASSERT_EQ(group->entries.size(), icon.sizes.size()) << icon.id;
        for (std::size_t i = 0; i < icon.sizes.size(); ++i) {
            const IconGroupEntry& e = group->entries[i];
            EXPECT_EQ(e.width, icon.sizes[i]) << icon.id;
            EXPECT_EQ(e.height, icon.sizes[i]) << icon.id;
            EXPECT_EQ(e.colorCount, icon.colours) << icon.id;
            EXPECT_TRUE(LoadIconImage(Module(), e.imageId, false).has_value()) << icon.id;
        }
    }
}

// The skin and the mask held as the bank manager holds them.
class BankSkin : public BanktextPictures {
  protected:
    void SetUp() override
    {
        BanktextPictures::SetUp();
        ASSERT_TRUE(skin_.BorrowBitmapResource(Module(), IDB_BANK_SKIN));
        ASSERT_TRUE(skin_.CreatePaletteFromColorTable());
        ASSERT_TRUE(mask_.BorrowBitmapResource(Module(), IDB_LARGE_BUTTON_MASK));
    }
    RGBQUAD At(int x, int y) const
    {
        const BYTE* index = skin_.PixelAt(x, y);
        return index ? skin_.GetColor(*index) : RGBQUAD{};
    }
    static double Light(RGBQUAD c) { return 0.3 * c.rgbRed + 0.59 * c.rgbGreen + 0.11 * c.rgbBlue; }
    // The mean lightness of a rectangle of the skin.
    double MeanLight(const SkinRect& r) const
    {
        double sum = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                sum += Light(At(x, y));
        return sum / (r.Width() * r.Height());
    }
    CDib skin_;
    CDib mask_;
};

TEST_F(BankSkin, TheMaskKeysTheLargeFaceWithinTheButtonsSize)
{
    int key = 0;
    for (int y = 0; y < kLargeButtonMaskHeight; ++y)
        for (int x = 0; x < kLargeButtonMaskWidth; ++x) {
            const bool isKey = *mask_.PixelAt(x, y) == BANKTEXT_MASK_KEY_INDEX;
            key += isKey;
            // Nothing of the face beyond the button's 84 x 24, and its
            // middle and the middles of its edges all face.
            if (x >= kLargeButtonWidth || y >= kLargeButtonHeight) {
                EXPECT_FALSE(isKey) << x << "," << y;
            }
            const bool inner = x >= kLargeButtonRadius && x < kLargeButtonWidth - kLargeButtonRadius &&
                               y < kLargeButtonHeight;
            if (inner) {
                EXPECT_TRUE(isKey) << x << "," << y;
            }
        }
    // The corners are rounded off.
    for (auto [x, y] : {std::pair{0, 0}, {kLargeButtonWidth - 1, 0}, {0, kLargeButtonHeight - 1}})
        EXPECT_NE(*mask_.PixelAt(x, y), BANKTEXT_MASK_KEY_INDEX) << x << "," << y;
    EXPECT_GT(key, kLargeButtonWidth * kLargeButtonHeight * 9 / 10);
}

TEST_F(BankSkin, EveryLabelAndTextGroundIsLightAndPlain)
{
    // Under the labels the main dialog prints in black: a patch at each point.
    for (const LabelPlace& label : kLabels) {
        const SkinRect under = Box(label.x, label.y + 2, 12, 10);
        EXPECT_GT(MeanLight(under), 150) << "label " << label.textId;
    }
    // The dialogs' background at their largest, the menus' strip.
    EXPECT_GT(MeanLight(kDialogArea), 170);
    EXPECT_GT(MeanLight(kMenuStrip), 170);
    for (int y = kMenuStrip.top; y < kMenuStrip.bottom; ++y)
        for (int x = kMenuStrip.left; x < kMenuStrip.right; ++x)
            ASSERT_GT(Light(At(x, y)), 150) << x << "," << y;
}

TEST_F(BankSkin, SwitchesAndFacesShowTheirStates)
{
    // The lamp's middle: lit green, or dark.
    const RGBQUAD on = At(kSwitchOn.x + 6, kSwitchOn.y + 7), off = At(kSwitchOff.x + 6, kSwitchOff.y + 7);
    EXPECT_GT(on.rgbGreen, 200);
    EXPECT_GT(on.rgbGreen, on.rgbRed + 60);
    EXPECT_LT(Light(off), 90);
    // A pressed face is darker than the face at rest.
    const SkinRect smallFace = Box(kSmallButtonFace.x + 4, kSmallButtonFace.y + 3, 35, 9);
    const SkinRect smallPressed = Box(kSmallButtonPressed.x + 4, kSmallButtonPressed.y + 3, 35, 9);
    EXPECT_GT(MeanLight(smallFace), MeanLight(smallPressed) + 10);
    const SkinRect largeFace = Box(kLargeButtonFace.x + 6, kLargeButtonFace.y + 4, 72, 16);
    const SkinRect largePressed = Box(kLargeButtonPressed.x + 6, kLargeButtonPressed.y + 4, 72, 16);
    EXPECT_GT(MeanLight(largeFace), MeanLight(largePressed) + 10);
    // Both faces light enough for their black captions.
    EXPECT_GT(MeanLight(smallPressed), 140);
    EXPECT_GT(MeanLight(largePressed), 140);
}

TEST_F(BankSkin, TheKeyboardsWhiteKeysLieWhereItsWindowDrawsThem)
{
    const SkinRect place = kKeyboardPlace;
    const int keyWidth = place.Width() / 26;
    for (int k = 0; k < 26; ++k) {
        const int x = place.left + k * keyWidth + keyWidth / 2;
        for (int y : {place.top + 6, place.top + 30})
            EXPECT_GT(Light(At(x, y)), 200) << "key " << k << " row " << y;
    }
    // Beside the keys (left of the first, right of the last) the keybed is dark.
    EXPECT_LT(Light(At(place.left - 2, place.top + 20)), 80);
    EXPECT_LT(Light(At(place.right + 2, place.top + 20)), 80);
}

TEST_F(BankSkin, PictureOfTheWholeSkin)
{
    TestCanvas whole(kBankSkinWidth, kBankSkinHeight);
    ASSERT_TRUE(skin_.DrawRegion(whole.dc(), 0, 0, 0, 0, kBankSkinWidth, kBankSkinHeight));
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(WriteBitmapPng(whole.bitmap(), std::string(folder) + "/banktext_skin.png"));
    }
}

} // namespace
