// Every picture the mixer's Parts name by id is in the library at the size
// its user draws it, 8 bits per pixel with the skin's palette (the mixer
// draws its buttons with the skin's palette), the masks keyed by index 253
// where the picture in front shows; the icons are there at their sizes; and
// a knob drawn through its mask over the skin, as the mixer draws it, shows
// the knob inside and the skin's face around it. PNGs of the skin and of
// each knob strip go to ZARN_SCREENSHOTS when it is set.

#include "controls/control_bitmap_ids.h"
#include "controls/dib.h"
#include "controls/skin_layout.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/surface_layout.h"
#include "mixer/mixtext/tests/mixtext_module.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/resources/dib.h"
#include "platform/resources/icons.h"
#include "platform/resources/toolbar_template.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

struct PictureCase {
    UINT id;
    int width;
    int height;
};

using namespace strip_layout;

// The pictures by id and the size the Parts place them at (from the shared
// layout where a Part fixes it; the others at the size the art chose, kept
// by the same-state rows below).
std::vector<PictureCase> PictureCases()
{
    const PanelBox* panel = command_layout::kButtons;
    const PanelBox source = record_layout::kSourceButton;
    std::vector<PictureCase> cases = {
        {IDB_SKIN, kSkinWidth, kSkinHeight},
        // Knob masks: the frames of the strips they cut (the largest of each width).
        {IDB_LARGE_KNOB_MASK, FrameWidth(SkinStripKnobFrames, kKnobFrames), SkinStripKnobFrames.Height()},
        {IDB_SMALL_KNOB_MASK, FrameWidth(SkinAltKnobFrames, kKnobFrames), SkinAltKnobFrames.Height()},
        {IDB_LINK_BUTTON_MASK, kLinkButton.width, kLinkButton.height},
        // The popup faders: 144 x 10 tracks inside their 150 x 16 windows' frames.
        {IDB_POPUP_TRACK_STRIP, 144, 10},
        {IDB_POPUP_TRACK, 144, 10},
        {IDB_POPUP_TRACK_VERTICAL, 10, 144},
        {IDB_POPUP_THUMB, 17, 10},
        {IDB_POPUP_THUMB_VERTICAL, 12, 17},
        // The level display's silence, between its sign and its unit.
        {IDB_SILENCE, 13, 12},
        {IDB_SILENCE_DRAGGING, 13, 12},
        {IDB_SPIN_UP, 9, 6},
        {IDB_SPIN_UP_PRESSED, 9, 6},
        {IDB_SPIN_DOWN, 9, 6},
        {IDB_SPIN_DOWN_PRESSED, 9, 6},
        // The strips' buttons.
        {IDB_INSERTS, kInsertButton.width, kInsertButton.height},
        {IDB_INSERTS_PRESSED, kInsertButton.width, kInsertButton.height},
        {IDB_INSERTS_DISABLED, kInsertButton.width, kInsertButton.height},
        {IDB_NO_INSERTS, kInsertButton.width, kInsertButton.height},
        {IDB_NO_INSERTS_PRESSED, kInsertButton.width, kInsertButton.height},
        {IDB_NO_INSERTS_DISABLED, kInsertButton.width, kInsertButton.height},
        {IDB_LINK, kLinkButton.width, kLinkButton.height},
        {IDB_LINK_PRESSED, kLinkButton.width, kLinkButton.height},
        {IDB_LINK_DISABLED, kLinkButton.width, kLinkButton.height},
        {IDB_STEREO_BADGE, kStereoBadge.width, kStereoBadge.height},
        {IDB_DIGITAL_EXTERNAL, 19, 16},
        {IDB_DIGITAL_EXTERNAL_PRESSED, 19, 16},
        {IDB_DIGITAL_EXTERNAL_DISABLED, 19, 16},
        {IDB_DIGITAL_INTERNAL, 19, 16},
        {IDB_DIGITAL_INTERNAL_PRESSED, 19, 16},
        {IDB_DIGITAL_INTERNAL_DISABLED, 19, 16},
        // The command panel's buttons, at their places in its 52 x 65.
        {IDB_PANEL_EFFECTS, panel[0].width, panel[0].height},
        {IDB_PANEL_EFFECTS_PRESSED, panel[0].width, panel[0].height},
        {IDB_PANEL_BANKS, panel[1].width, panel[1].height},
        {IDB_PANEL_BANKS_PRESSED, panel[1].width, panel[1].height},
        {IDB_PANEL_SOURCES, panel[2].width, panel[2].height},
        {IDB_PANEL_SOURCES_PRESSED, panel[2].width, panel[2].height},
        {IDB_PANEL_ADD_MONO, panel[3].width, panel[3].height},
        {IDB_PANEL_ADD_MONO_PRESSED, panel[3].width, panel[3].height},
        {IDB_PANEL_ADD_MONO_DISABLED, panel[3].width, panel[3].height},
        {IDB_PANEL_ADD_DIGITAL, panel[4].width, panel[4].height},
        {IDB_PANEL_ADD_DIGITAL_PRESSED, panel[4].width, panel[4].height},
        {IDB_PANEL_ADD_DIGITAL_DISABLED, panel[4].width, panel[4].height},
        {IDB_PANEL_ADD_USER, panel[5].width, panel[5].height},
        {IDB_PANEL_ADD_USER_PRESSED, panel[5].width, panel[5].height},
        {IDB_PANEL_ADD_USER_DISABLED, panel[5].width, panel[5].height},
        {IDB_PANEL_MUTE, panel[6].width, panel[6].height},
        {IDB_PANEL_MUTE_PRESSED, panel[6].width, panel[6].height},
        {IDB_PANEL_LINK, panel[7].width, panel[7].height},
        {IDB_PANEL_LINK_PRESSED, panel[7].width, panel[7].height},
        {IDB_PANEL_VIEW, panel[8].width, panel[8].height},
        {IDB_PANEL_VIEW_PRESSED, panel[8].width, panel[8].height},
    };
    // The record source button's pictures, all of one size.
    for (UINT id :
         {4242, 4243, 4244, 4245, 4246, 4247, 4248, 4249, 4250, 4251, 4252, 4253, 4254, 4255, 4256, 4264,
          4265, 4295, 4296, 4297, 4298, 4299, 4300, 4301, 4302, 4303, 4305, 4306, 4307, 4308, 4309, 4310,
          4311, 4312, 4313, 4314, 4315, 4316, 172,  173,  180,  181,  182,  183,  185,  186,  187,  188})
        cases.push_back({id, source.width, source.height});
    return cases;
}

class MixtextPictures : public MixtextTest {
  protected:
    PackedDib Picture(UINT id)
    {
        auto dib = LoadDibResource(Module(), id);
        if (!dib) ADD_FAILURE() << "bitmap " << id << ": " << LastResourceErrorText();
        return dib.value_or(PackedDib{});
    }
    BYTE Index(const PackedDib& dib, int x, int y)
    {
        const int row = dib.topDown ? y : dib.height - 1 - y;
        return dib.bits[std::size_t(row) * dib.stride + std::size_t(x)];
    }
};

TEST_F(MixtextPictures, EveryPictureIsThereAtItsSizeWithTheSkinsPalette)
{
    const PackedDib skin = Picture(IDB_SKIN);
    ASSERT_EQ(skin.colorCount, 256u);
    for (const PictureCase& c : PictureCases()) {
        const PackedDib dib = Picture(c.id);
        if (dib.width == 0) continue;
        EXPECT_EQ(dib.header.biBitCount, 8) << c.id;
        EXPECT_EQ(dib.width, c.width) << c.id;
        EXPECT_EQ(dib.height, c.height) << c.id;
        ASSERT_EQ(dib.colorCount, 256u) << c.id;
        EXPECT_EQ(std::memcmp(dib.colors.data(), skin.colors.data(), 256 * 4), 0)
            << c.id << ": another palette";
    }
    // The palette's first sixteen entries are the mixer's table colours.
    for (DWORD i = 0; i < DWORD(kColorCount); ++i) {
        const DibColor c = skin.Color(i);
        EXPECT_EQ(RGB(c.rgbRed, c.rgbGreen, c.rgbBlue),
                  RGB(kColorTable[i].red, kColorTable[i].green, kColorTable[i].blue))
            << i;
    }
}

TEST_F(MixtextPictures, OnlyMasksUseTheKeyIndex)
{
    for (const PictureCase& c : PictureCases()) {
        if (c.id == IDB_LARGE_KNOB_MASK || c.id == IDB_SMALL_KNOB_MASK || c.id == IDB_LINK_BUTTON_MASK)
            continue;
        const PackedDib dib = Picture(c.id);
        int keyed = 0;
        for (int y = 0; y < dib.height; ++y)
            for (int x = 0; x < dib.width; ++x)
                keyed += Index(dib, x, y) == SkinKeyIndex;
        EXPECT_EQ(keyed, 0) << c.id;
    }
}

TEST_F(MixtextPictures, MasksShowTheKnobInsideAndTheBackgroundAtTheCorners)
{
    struct MaskCase {
        UINT id;
        int frameWidth, frameHeight; // the smallest frame the mask cuts
    } const masks[] = {
        {IDB_LARGE_KNOB_MASK, FrameWidth(SkinLargeKnobFrames, kKnobFrames), SkinLargeKnobFrames.Height()},
        {IDB_SMALL_KNOB_MASK, FrameWidth(SkinSmallKnobFrames, kKnobFrames), SkinSmallKnobFrames.Height()},
        {IDB_LINK_BUTTON_MASK, kLinkButton.width, kLinkButton.height},
    };
    for (const MaskCase& m : masks) {
        const PackedDib dib = Picture(m.id);
        ASSERT_GT(dib.width, 0) << m.id;
        EXPECT_EQ(Index(dib, m.frameWidth / 2, m.frameHeight / 2), SkinKeyIndex) << m.id;
        EXPECT_NE(Index(dib, 0, 0), SkinKeyIndex) << m.id;
        EXPECT_NE(Index(dib, dib.width - 1, 0), SkinKeyIndex) << m.id;
        EXPECT_NE(Index(dib, 0, dib.height - 1), SkinKeyIndex) << m.id;
        // Nothing of the knob lies in the rows the smaller frames lack.
        for (int y = m.frameHeight; y < dib.height; ++y)
            for (int x = 0; x < dib.width; ++x)
                EXPECT_NE(Index(dib, x, y), SkinKeyIndex) << m.id << " at " << x << ", " << y;
    }
}

TEST_F(MixtextPictures, IconsAreThereAtTheirSizes)
{
    auto program = LoadIconGroup(Module(), IDR_MAINFRAME);
    ASSERT_TRUE(program.has_value());
    std::map<int, int> sizes;
    for (const IconGroupEntry& e : program->entries)
        ++sizes[e.width];
    EXPECT_EQ(sizes[32], 1);
    EXPECT_EQ(sizes[16], 1);
    for (UINT id = IDI_EFFECT_FIRST; id <= IDI_EFFECT_PARAMETRIC_EQ_GREY; ++id) {
        auto group = LoadIconGroup(Module(), id);
        ASSERT_TRUE(group.has_value()) << id;
        ASSERT_EQ(group->entries.size(), 1u) << id;
        EXPECT_EQ(group->entries[0].width, 16) << id;
        EXPECT_EQ(group->entries[0].height, 16) << id;
        EXPECT_TRUE(LoadIconImage(Module(), group->entries[0].imageId, false).has_value()) << id;
    }
}

// The skin as a CDib borrowed in place, as the main frame holds it.
class SkinDib : public MixtextPictures {
  protected:
    void SetUp() override
    {
        MixtextPictures::SetUp();
        ASSERT_TRUE(skin_.BorrowBitmapResource(Module(), IDB_SKIN));
        ASSERT_TRUE(skin_.CreatePaletteFromColorTable());
    }
    CDib skin_;
};

void Screenshot(HBITMAP bitmap, const char* name)
{
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(WriteBitmapPng(bitmap, std::string(folder) + "/" + name));
    }
}

TEST_F(SkinDib, IsHeldInPlaceInTheLoadedLibrary)
{
    auto bytes = ResourceBytes(Module(), IDB_SKIN, RT_BITMAP);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(skin_.GetOwnership(), DibBorrowed);
    EXPECT_EQ(static_cast<const void*>(skin_.GetPackedDib().data()), static_cast<const void*>(bytes->data()));
    EXPECT_EQ(skin_.GetImageSize().cx, kSkinWidth);
}

TEST_F(SkinDib, PicturesOfTheSkinAndItsKnobStrips)
{
    TestCanvas whole(kSkinWidth, kSkinHeight);
    ASSERT_TRUE(skin_.DrawRegion(whole.dc(), 0, 0, 0, 0, kSkinWidth, kSkinHeight));
    Screenshot(whole.bitmap(), "mixtext_skin.png");
    const struct {
        const SkinRect& strip;
        const char* name;
    } strips[] = {
        {SkinStripKnobFrames, "mixtext_knobs_strip_pan.png"},
        {SkinLargeKnobFrames, "mixtext_knobs_editor_large.png"},
        {SkinSmallKnobFrames, "mixtext_knobs_small.png"},
        {SkinAltKnobFrames, "mixtext_knobs_trim.png"},
    };
    for (const auto& s : strips) {
        TestCanvas canvas(s.strip.Width(), s.strip.Height());
        ASSERT_TRUE(skin_.DrawRegion(canvas.dc(), 0, 0, s.strip.left, s.strip.top, s.strip.Width(),
                                     s.strip.Height()));
        // The strip is a knob in every frame: its centre differs from the
        // centre of the next frame only where the pointer passes.
        const BitmapPixels pixels = ReadBitmapPixels(canvas.bitmap());
        const int w = FrameWidth(s.strip, kKnobFrames);
        EXPECT_NE(pixels.ColorAt(w / 2, s.strip.Height() / 2), pixels.ColorAt(0, 0)) << s.name;
        Screenshot(canvas.bitmap(), s.name);
    }
}

TEST_F(SkinDib, AKnobThroughItsMaskShowsTheKnobOverTheStripFace)
{
    // The pan knob of a strip, frame 15 (centred), at its background point.
    const int frame = 15, w = FrameWidth(SkinStripKnobFrames, kKnobFrames);
    const SkinPoint background = SkinPanKnobBackground;
    TestCanvas canvas(w, SkinStripKnobFrames.Height());
    ASSERT_TRUE(skin_.DrawThroughMask(Module(), canvas.dc(), &skin_, background.x, background.y,
                                      IDB_LARGE_KNOB_MASK, SkinKeyIndex, 0, 0,
                                      SkinStripKnobFrames.left + frame * w, SkinStripKnobFrames.top));
    const BitmapPixels shown = ReadBitmapPixels(canvas.bitmap());
    TestCanvas source(kSkinWidth, kSkinHeight);
    ASSERT_TRUE(skin_.DrawRegion(source.dc(), 0, 0, 0, 0, kSkinWidth, kSkinHeight));
    const BitmapPixels skin = ReadBitmapPixels(source.bitmap());
    // The knob's middle comes from the frame, the corners from the face.
    EXPECT_EQ(shown.ColorAt(w / 2, 14),
              skin.ColorAt(SkinStripKnobFrames.left + frame * w + w / 2, 14 + SkinStripKnobFrames.top));
    EXPECT_EQ(shown.ColorAt(0, 0), skin.ColorAt(background.x, background.y));
    EXPECT_EQ(shown.ColorAt(w - 1, 27), skin.ColorAt(background.x + w - 1, background.y + 27));
    Screenshot(canvas.bitmap(), "mixtext_pan_knob_on_strip.png");
}

} // namespace

namespace {

// The main frame's hidden toolbar: its buttons in order, one 16 x 15 image
// each in bitmap 128.
TEST_F(MixtextPictures, TheToolbarNamesItsButtonsOverItsImages)
{
    const auto toolbar = LoadToolbarTemplate(Module(), IDR_MAINFRAME);
    ASSERT_TRUE(toolbar.has_value()) << LastResourceErrorText();
    EXPECT_EQ(toolbar->imageWidth, 16);
    EXPECT_EQ(toolbar->imageHeight, 15);
    EXPECT_EQ(toolbar->commands, (std::vector<UINT>{57601, 57603, 0, ID_SHOW_EFFECTS_LIST,
                                                    ID_SHOW_INTERNAL_SOURCES, 0, 57664}));
    const PackedDib images = Picture(IDR_MAINFRAME);
    EXPECT_EQ(images.width, 16 * 5);
    EXPECT_EQ(images.height, 15);
}

} // namespace
