// The skin's layout as the Parts place it: every rectangle inside the
// picture, the pictures apart from one another except where the Parts' own
// numbers make two share rows or columns, the knob strips 31 frames of the
// sizes the controls cut; and every face of the mixer's font table drawn
// with one of the bundled DejaVu faces.

#include "controls/skin_layout.h"
#include "platform/base/wide.h"
#include "platform/gdi/font_faces.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace {

bool Overlap(const SkinRect& a, const SkinRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(SkinLayout, EveryPlaceLiesInsideTheSkin)
{
    for (const SkinAtlasEntry& e : SkinAtlasRects) {
        EXPECT_GE(e.rect.left, 0) << e.name;
        EXPECT_GE(e.rect.top, 0) << e.name;
        EXPECT_LE(e.rect.right, kSkinWidth) << e.name;
        EXPECT_LE(e.rect.bottom, kSkinHeight) << e.name;
        EXPECT_GT(e.rect.Width(), 0) << e.name;
        EXPECT_GT(e.rect.Height(), 0) << e.name;
    }
    // Places the panels read that are not pictures of their own.
    for (const SkinPoint& p : {SkinGainKnobBackground, SkinPanKnobBackground, SkinRecordKnobBackground,
                               SkinInsertHeader, MenuSkinOffset, MenuBarSkinOffset})
        EXPECT_TRUE(p.x >= 0 && p.x < kSkinWidth && p.y >= 0 && p.y < kSkinHeight) << p.x << ", " << p.y;
    EXPECT_LE(MenuBarSkinOffset.x + kMenuBarTileWidth, SkinMenuPatch.right);
}

TEST(SkinLayout, PicturesShareOnlyTheRowsThePartsGiveThemTogether)
{
    // Neighbours whose rectangles, as the Parts number them, overlap: the
    // two effect panels by one row, the distortion, echo and chorus editors'
    // panels by one row each, the reverb's panel and the internal-sources
    // dialog by three, the panel's end cap and its collapsed fill.
    const std::set<std::pair<std::string, std::string>> allowed = {
        {"SkinEffectPanel", "SkinEffectPanelWithKnob"}, {"SkinDistortionPanel", "SkinEchoPanel"},
        {"SkinChorusPanel", "SkinEchoPanel"},           {"SkinReverbPanel", "SkinSourcesDialog"},
        {"SkinPanelCollapsedFill", "SkinPanelEndCap"},
    };
    for (std::size_t i = 0; i < std::size(SkinAtlasRects); ++i)
        for (std::size_t j = i + 1; j < std::size(SkinAtlasRects); ++j) {
            const SkinAtlasEntry &a = SkinAtlasRects[i], &b = SkinAtlasRects[j];
            if (!Overlap(a.rect, b.rect)) continue;
            std::pair<std::string, std::string> names{a.name, b.name};
            if (names.first > names.second) std::swap(names.first, names.second);
            EXPECT_TRUE(allowed.count(names)) << a.name << " overlaps " << b.name;
        }
}

TEST(SkinLayout, KnobStripsHold31FramesOfTheControlsSizes)
{
    struct Strip {
        SkinRect rect;
        int width, height;
    } const strips[] = {
        {SkinStripKnobFrames, 26, 28},
        {SkinLargeKnobFrames, 26, 27},
        {SkinSmallKnobFrames, 19, 17},
        {SkinAltKnobFrames, 19, 18},
    };
    for (const Strip& s : strips) {
        EXPECT_EQ(FrameWidth(s.rect, kKnobFrames), s.width);
        EXPECT_EQ(s.rect.Height(), s.height);
        EXPECT_GE(s.rect.Width(), kKnobFrames * s.width);
    }
}

TEST(SkinLayout, EditorPanelsFillTheirViewsBelowTheHeader)
{
    for (int effect = 0; effect < kEditorCount; ++effect) {
        const SkinRect panel = SkinEditorPanel(effect);
        EXPECT_EQ(panel.Width(), SkinEditorHeader.Width()) << effect;
        EXPECT_EQ(panel.Height() + kEditorPanelTop + kEditorNonClientHeight, kEditorHeight[effect]) << effect;
    }
    EXPECT_EQ(SkinEditorHeader.Height(), kEditorHeaderHeight);
}

TEST(SkinLayout, EveryFontOfTheTableIsDrawnWithABundledFace)
{
    for (int i = 0; i < kFontCount; ++i) {
        const FontRow& row = kFontTable[i];
        LOGFONTW font{};
        font.lfHeight = row.height;
        font.lfWidth = row.width;
        font.lfWeight = row.weight;
        font.lfPitchAndFamily = row.pitchAndFamily;
        const WString face = Utf8ToWide(row.face);
        std::copy(face.begin(), face.end(), font.lfFaceName);
        const FaceFile file = ChooseFaceFile(font);
        ASSERT_FALSE(file.path.empty()) << row.face;
        EXPECT_TRUE(std::filesystem::exists(file.path)) << file.path;
        const bool fixed = std::string(row.face).find("Courier") != std::string::npos;
        EXPECT_EQ(file.family, fixed ? "DejaVu Sans Mono" : "DejaVu Sans Condensed") << row.face;
        EXPECT_EQ(file.path.find("Bold") != std::string::npos, row.weight >= 600) << row.face;
    }
}

} // namespace
