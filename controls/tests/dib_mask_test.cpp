// Drawing through a mask: key pixels of the mask show the picture in front,
// all others the background; the mask's colours are matched to the
// background's palette with the key index kept; parts that would read or
// write outside a picture are left out, not read or written.
#include "controls/dib.h"
#include "controls/testing/test_art.h"
#include "controls/testing/test_module.h"
#include "platform/gdi/tests/gdi_test_util.h"

#include <gtest/gtest.h>

namespace {

using namespace controls_test;

class MaskedDraw : public ::testing::Test {
  protected:
    void SetUp() override
    {
        skinBytes_ = PackedDibOf(SkinPicture(), SkinPalette());
        backgroundBytes_ = PackedDibOf(BackgroundPicture(), SkinPalette());
        ASSERT_TRUE(skin_.SetPackedDib(skinBytes_.data(), skinBytes_.size()));
        ASSERT_TRUE(background_.SetPackedDib(backgroundBytes_.data(), backgroundBytes_.size()));
        ASSERT_TRUE(background_.CreatePaletteFromColorTable());
    }

    ControlsTestModule module_;
    std::vector<BYTE> skinBytes_, backgroundBytes_;
    CDib skin_, background_;
};

TEST_F(MaskedDraw, KeyPixelsShowTheFrontPictureAndTheRestTheBackground)
{
    TestCanvas canvas(8, 6);
    // The skin's face from (1, 1) in front of the background from (4, 0),
    // whose cyan column lands on the mask's left column.
    ASSERT_TRUE(skin_.DrawThroughMask(module_.Handle(), canvas.dc(), &background_, 4, 0, IDB_TEST_MASK,
                                      kKeyIndex, 1, 1, 1, 1));
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(),
                                 {"........", ".cGbbGG.", ".cbbbbG.", ".cb##bG.", ".cG##GG.", "........"}),
              "");
}

TEST_F(MaskedDraw, AnotherKeyIndexMakesEveryMaskPixelBackground)
{
    TestCanvas canvas(6, 4);
    ASSERT_TRUE(skin_.DrawThroughMask(module_.Handle(), canvas.dc(), &background_, 4, 0, IDB_TEST_MASK, 7, 0,
                                      0, 1, 1));
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"cGGGGG", "cGGGGG", "cGGGGG", "cGGGGG"}), "");
}

TEST_F(MaskedDraw, FrontPictureRunningOutLimitsTheDrawToWhatItHas)
{
    TestCanvas canvas(6, 4);
    // From x = 12 the skin has 4 columns left: the mask's last two are not drawn.
    ASSERT_TRUE(skin_.DrawThroughMask(module_.Handle(), canvas.dc(), &background_, 4, 0, IDB_TEST_MASK,
                                      kKeyIndex, 0, 0, 12, 4));
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"cGgg..", "cggg..", "cggg..", "cGgg.."}), "");
}

TEST_F(MaskedDraw, NothingToDrawWhenThePicturesLieOutside)
{
    TestCanvas canvas(6, 4);
    EXPECT_EQ(skin_.DrawThroughMask(module_.Handle(), canvas.dc(), &background_, 4, 0, IDB_TEST_MASK,
                                    kKeyIndex, 0, 0, 40, 0),
              FALSE);
    EXPECT_EQ(skin_.DrawThroughMask(module_.Handle(), canvas.dc(), &background_, -2147483647, 0,
                                    IDB_TEST_MASK, kKeyIndex, 0, 0, 0, 0),
              FALSE);
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"......", "......", "......", "......"}), "");
}

TEST_F(MaskedDraw, RefusesMissingOrUnfitPictures)
{
    TestCanvas canvas(6, 4);
    CDib trueColour;
    ASSERT_TRUE(trueColour.AdoptPackedDib(MakePackedDib({"rg"}, 24, false)));
    CDib empty;
    HINSTANCE m = module_.Handle();
    EXPECT_EQ(skin_.DrawThroughMask(m, canvas.dc(), nullptr, 0, 0, IDB_TEST_MASK, kKeyIndex, 0, 0, 0, 0),
              FALSE);
    EXPECT_EQ(skin_.DrawThroughMask(m, canvas.dc(), &trueColour, 0, 0, IDB_TEST_MASK, kKeyIndex, 0, 0, 0, 0),
              FALSE);
    EXPECT_EQ(empty.DrawThroughMask(m, canvas.dc(), &background_, 0, 0, IDB_TEST_MASK, kKeyIndex, 0, 0, 0, 0),
              FALSE);
    EXPECT_EQ(skin_.DrawThroughMask(m, canvas.dc(), &background_, 0, 0, 9999, kKeyIndex, 0, 0, 0, 0), FALSE);
    EXPECT_EQ(skin_.DrawThroughMask(m, nullptr, &background_, 0, 0, IDB_TEST_MASK, kKeyIndex, 0, 0, 0, 0),
              FALSE);
    EXPECT_EQ(empty.DrawResourceThroughMask(m, canvas.dc(), IDB_TEST_BACKGROUND, 0, 0, IDB_TEST_MASK,
                                            kKeyIndex, 0, 0, 0, 0),
              FALSE);
    EXPECT_EQ(skin_.DrawResourceThroughMask(m, canvas.dc(), 9999, 0, 0, IDB_TEST_MASK, kKeyIndex, 0, 0, 0, 0),
              FALSE);
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"......", "......", "......", "......"}), "");
}

TEST_F(MaskedDraw, ResourceBackgroundBehindAFrameOfThePicture)
{
    std::vector<BYTE> framesBytes = PackedDibOf(FramesPicture(), SkinPalette());
    CDib frames;
    ASSERT_TRUE(frames.SetPackedDib(framesBytes.data(), framesBytes.size()));
    const std::vector<BYTE> before = framesBytes;
    TestCanvas canvas(8, 6);
    // The blue frame (x 6) in front of the module's background from (4, 1).
    ASSERT_TRUE(frames.DrawResourceThroughMask(module_.Handle(), canvas.dc(), IDB_TEST_BACKGROUND, 4, 1,
                                               IDB_TEST_MASK, kKeyIndex, 1, 1, 6, 0));
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(),
                                 {"........", ".cGbbGG.", ".cbbbbG.", ".cbbbbG.", ".cGbbGG.", "........"}),
              "");
    EXPECT_EQ(framesBytes, before); // worked on a copy
}

TEST_F(MaskedDraw, ResourceDrawStaysInsideThePicture)
{
    std::vector<BYTE> framesBytes = PackedDibOf(FramesPicture(), SkinPalette());
    CDib frames;
    ASSERT_TRUE(frames.SetPackedDib(framesBytes.data(), framesBytes.size()));
    TestCanvas canvas(6, 4);
    // From x = 9 the picture has 3 columns: only those are composed and drawn.
    ASSERT_TRUE(frames.DrawResourceThroughMask(module_.Handle(), canvas.dc(), IDB_TEST_BACKGROUND, 4, 0,
                                               IDB_TEST_MASK, kKeyIndex, 0, 0, 9, 0));
    EXPECT_EQ(CompareWithPicture(canvas.bitmap(), {"cGb...", "cbb...", "cbb...", "cGb..."}), "");
}

} // namespace
