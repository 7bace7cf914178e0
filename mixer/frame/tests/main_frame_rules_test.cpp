// The main frame's rules: where it opens from what was stored, its height,
// which dropped names it opens and which system commands open the credits.

#include "mixer/frame/main_frame_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace main_frame;

constexpr RECT kWorkArea{0, 30, 1024, 738};
constexpr int kHeight = 486;

struct PlaceCase {
    const char* what;
    RECT stored; // left, top, width, height
    int x, y, width;
};

// A stored coordinate off the work area takes the default; the place then
// stays whole on the work area (a stored place near its edge is moved back
// onto it, the stored width kept).
TEST(MainFrameRules, TheStoredPlaceIsUsedOnlyOnTheScreenAndKeptWholeOnTheWorkArea)
{
    const PlaceCase cases[] = {
        {"first start", {-1, -1, -1, -1}, 40, 70, kDefaultWidth},
        {"stored on the screen", {100, 200, 600, 500}, 100, 200, 600},
        {"left beyond the screen", {2000, 200, 600, 500}, 40, 200, 600},
        {"negative left", {-50, 200, 600, 500}, 40, 200, 600},
        {"top above the work area", {100, 10, 600, 500}, 100, 70, 600},
        {"top below the work area", {100, 738, 600, 500}, 100, 70, 600},
        {"last column and row", {1023, 737, 600, 500}, 1024 - 600, 738 - kHeight, 600},
        {"at the bottom's right", {900, 700, 254, 486}, 1024 - 254, 738 - kHeight, 254},
        {"lower than the bottom by a pixel", {100, 738 - kHeight + 1, 254, 486}, 100, 738 - kHeight, 254},
        {"on the bottom", {100, 738 - kHeight, 254, 486}, 100, 738 - kHeight, 254},
        {"width 0", {100, 200, 0, 500}, 100, 200, kDefaultWidth},
        {"width wider than the limit", {100, 200, 5000, 500}, 1024 - kMaxTrackWidth, 200, kMaxTrackWidth},
        {"width narrower than the limit", {100, 200, 20, 500}, 100, 200, kMinTrackWidth},
    };
    for (const PlaceCase& c : cases) {
        const FramePlace place = PlaceFrame(c.stored, kHeight, kWorkArea);
        EXPECT_EQ(place.x, c.x) << c.what;
        EXPECT_EQ(place.y, c.y) << c.what;
        EXPECT_EQ(place.width, c.width) << c.what;
    }
}

TEST(MainFrameRules, TheHeightIsCaptionMenuThreeEdgesAndTheSurface)
{
    EXPECT_EQ(FrameHeight(19, 19, 3), 19 + 19 + 9 + 439);
    EXPECT_EQ(FrameHeight(0, 0, 0), 439);
}

TEST(MainFrameRules, OnlyOneSnapshotExtensionCaseOpens)
{
    EXPECT_TRUE(IsDroppedSnapshotName("/home/a/Live.mxs"));
    EXPECT_TRUE(IsDroppedSnapshotName("/home/a/LIVE.MXS"));
    EXPECT_TRUE(IsDroppedSnapshotName("mxs"));
    EXPECT_FALSE(IsDroppedSnapshotName("/home/a/Live.Mxs"));
    EXPECT_FALSE(IsDroppedSnapshotName("/home/a/Live.mXS"));
    EXPECT_FALSE(IsDroppedSnapshotName("/home/a/Live.wav"));
    EXPECT_FALSE(IsDroppedSnapshotName("xs"));
    EXPECT_FALSE(IsDroppedSnapshotName(""));
}

TEST(MainFrameRules, SystemIdsSixteenToThirtyOneOpenTheCredits)
{
    for (UINT id = 0; id < 64; ++id) EXPECT_EQ(IsCreditsCommand(id), id >= 16 && id <= 31) << id;
    EXPECT_FALSE(IsCreditsCommand(kAlwaysOnTopCommand));
    EXPECT_FALSE(IsCreditsCommand(0xF010)); // SC_MOVE shares the low bits, not the rule
}

} // namespace
