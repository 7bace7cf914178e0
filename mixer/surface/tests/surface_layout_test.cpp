// The surface's layout from counts and flags (each section alone and
// together, hidden and collapsed, with 0, 1 and many strips), and the view
// state's rules: strips coming and going, the section commands, the
// focused strip's renumbering, the saved flags and the frame's left edge.

#include "mixer/surface/surface_layout_model.h"
#include "mixer/surface/surface_view_state.h"
#include "mixer/surface/tests/rect_compare.h"

#include "varimix/varimix_ids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAreArray;

// Sets only the four show flags; collapsed keeps SurfaceFlags' default.
SurfaceFlags Flags(bool inputs, bool wave, bool midi, bool user)
{
    SurfaceFlags flags;
    flags.showInputs = inputs;
    flags.showWave = wave;
    flags.showMidi = midi;
    flags.showUser = user;
    return flags;
}

// One row of the table. Counts are braced as (mono, digital, user), as in the formula test, and
// the x values are in the layout's own coordinates.
struct LayoutCase {
    const char* name;
    SurfaceCounts counts;
    SurfaceFlags flags;
    // Where a section is hidden or empty, the expected x is where its first strip would start, so
    // the values still show the running position.
    int firstMono, firstDigital, wave, midi, panel, firstUser;
    std::vector<int> separators;
    int frameWidth;
    bool noStripVisible;
};

// All four sections shown and not collapsed.
const SurfaceFlags kAll = Flags(true, true, true, true);

// x of the first strip of each section (hidden ones where they would
// start), the panel's left edge, the separators and the frame's width.
const LayoutCase kLayouts[] = {
    {"wave and MIDI only", {0, 0, 0}, kAll, 0, 0, 0, 56, 122, 247, {112}, 254, false},
    {"one mono", {1, 0, 0}, kAll, 0, 66, 66, 122, 188, 313, {56, 178}, 320, false},
    {"four mono", {4, 0, 0}, kAll, 0, 234, 234, 290, 356, 481, {224, 346}, 488, false},
    {"one digital", {0, 1, 0}, kAll, 0, 0, 66, 122, 188, 313, {56, 178}, 320, false},
    {"two digital", {0, 2, 0}, kAll, 0, 0, 122, 178, 244, 369, {112, 234}, 376, false},
    {"one user", {0, 0, 1}, kAll, 0, 0, 0, 56, 122, 247, {112, 303}, 320, false},
    {"five user", {0, 0, 5}, kAll, 0, 0, 0, 56, 122, 247, {112, 527}, 544, false},
    {"every section",
     {2, 1, 3},
     kAll,
     0,
     122,
     188,
     244,
     310,
     435,
     {112, 178, 300, 603},
     620,
     false},
    {"full mixer", {4, 2, 5}, kAll, 0, 234, 356, 412, 478, 603, {224, 346, 468, 883}, 900, false},
    {"inputs hidden", {2, 1, 3}, Flags(false, true, true, true), 0, 0, 0, 56, 122, 247, {112, 415}, 432, false},
    {"user hidden", {2, 1, 3}, Flags(true, true, true, false), 0, 122, 188, 244, 310, 435, {112, 178, 300}, 442,
     false},
    {"wave hidden", {0, 0, 0}, Flags(true, false, true, true), 0, 0, 0, 0, 66, 191, {56}, 198, false},
    {"MIDI hidden", {1, 0, 0}, Flags(true, true, false, true), 0, 66, 66, 122, 132, 257, {56, 122}, 264, false},
    {"wave and MIDI hidden", {0, 0, 0}, Flags(true, false, false, true), 0, 0, 0, 0, 0, 125, {}, 132, true},
    {"only user strips", {0, 0, 2}, Flags(true, false, false, true), 0, 0, 0, 0, 0, 125, {237}, 254, false},
    {"everything hidden", {2, 1, 3}, Flags(false, false, false, false), 0, 0, 0, 0, 0, 125, {}, 132, true},
};

// gtest prints the case by its name alone in failure messages.
void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name;
}

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

// Take the row "one mono". The mono strip spans 0 to 56, and a separator at 56 puts digital and
// wave at 66. MIDI follows at 122 with a separator at 178. The panel starts at 188, user strips
// start 125 later at 313, and the frame is 320 wide.
TEST_P(LayoutTable, PlacesEverySectionAndFitsTheFrame)
{
    const LayoutCase& c = GetParam();
    const CSurfaceLayout layout(c.counts, c.flags);
    EXPECT_EQ(layout.Strip(StripMonoAnalog, 0).left, c.firstMono);
    EXPECT_EQ(layout.Strip(StripStereoDigital, 0).left, c.firstDigital);
    EXPECT_EQ(layout.Strip(StripWave, 0).left, c.wave);
    EXPECT_EQ(layout.Strip(StripMidi, 0).left, c.midi);
    EXPECT_EQ(layout.PanelLeft(), c.panel);
    EXPECT_EQ(layout.Strip(StripUser, 0).left, c.firstUser);
    EXPECT_THAT(layout.Separators(), ElementsAreArray(c.separators));
    EXPECT_EQ(layout.FrameWidth(), c.frameWidth);
    EXPECT_EQ(layout.NoStripVisible(), c.noStripVisible);
    // Strips of a section follow each other; every strip is 56 x 439 at y 0.
    for (WORD type : {StripMonoAnalog, StripStereoDigital, StripUser}) {
        // Index 1 is asked for even in sections with no strips, so this also checks where a
        // further strip would go.
        const RECT second = layout.Strip(type, 1);
        EXPECT_EQ(second.left - layout.Strip(type, 0).left, 56);
        EXPECT_EQ(second.top, 0);
        EXPECT_EQ(second.right - second.left, 56);
        EXPECT_EQ(second.bottom, 439);
    }
    // The panel's windows keep their places relative to its left edge.
    const int x0 = c.panel;
    // Offsets from the panel's left: the aux bus panel is 130 by 142 at the top, and the record
    // and command panels sit side by side at y 148 with 4 between them (43 wide, then from 47).
    // The stereo strip runs from 213 to 429.
    EXPECT_EQ(layout.AuxBusPanel(), (RECT{x0, 0, x0 + 130, 142}));
    EXPECT_EQ(layout.RecordPanel(), (RECT{x0, 148, x0 + 43, 213}));
    EXPECT_EQ(layout.CommandPanel(), (RECT{x0 + 47, 148, x0 + 99, 213}));
    EXPECT_EQ(layout.StereoMixStrip(), (RECT{x0, 213, x0 + 116, 429}));
}

INSTANTIATE_TEST_SUITE_P(Sections, LayoutTable, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(SurfaceLayout, TheFrameWidthFollowsTheFormulaForEveryMixer)
{
    // 56 x (m + d + u) + 254, 10 for each shown section with strips, less
    // 56 per hidden Wave or MIDI strip and 10 more when both are hidden.
    for (int m = 0; m <= 4; ++m)
        for (int d = 0; d <= 2; ++d)
            for (int u = 0; u <= 5; ++u)
                for (int hidden = 0; hidden < 16; ++hidden) {
                    // Each of the 16 values hides by bits: bit 0 inputs, bit 1 wave, bit 2 MIDI,
                    // bit 3 user.
                    const SurfaceFlags flags = Flags(!(hidden & 1), !(hidden & 2), !(hidden & 4), !(hidden & 8));
                    // Hidden inputs take both mono and digital out of the sum, along with their
                    // separators.
                    const int mm = flags.showInputs ? m : 0, dd = flags.showInputs ? d : 0;
                    const int uu = flags.showUser ? u : 0;
                    // For m=2, d=1, u=3 with only wave hidden: 56*6 + 254 + 30 - 56 = 564.
                    int width = 56 * (mm + dd + uu) + 254 + 10 * ((mm > 0) + (dd > 0) + (uu > 0));
                    width -= 56 * (!flags.showWave + !flags.showMidi);
                    if (!flags.showWave && !flags.showMidi) width -= 10;
                    EXPECT_EQ(CSurfaceLayout({m, d, u}, flags).FrameWidth(), width)
                        << m << " " << d << " " << u << " hidden " << hidden;
                }
}

TEST(SurfaceLayout, BackgroundCopiesSeparatorsAndThePanelOrTheLonePanel)
{
    const CSurfaceLayout typical({2, 1, 3}, kAll);
    // For {2, 1, 3} with all sections shown, the last field of the first four copies matches the
    // "every section" row's separators 112, 178, 300 and 603. The fifth copy's last field matches
    // its panel left, 310.
    EXPECT_THAT(typical.Background(613),
                ElementsAreArray(std::vector<SkinCopy>{{56, 0, 10, 439, 112},
                                                       {56, 0, 10, 439, 178},
                                                       {56, 0, 10, 439, 300},
                                                       {56, 0, 10, 439, 603},
                                                       {1078, 2, 116, 439, 310},
                                                       {1235, 2, 9, 439, 426}}));
    SurfaceFlags collapsed = Flags(false, false, false, false);
    collapsed.collapsed = true;
    EXPECT_THAT(CSurfaceLayout({2, 1, 3}, collapsed).Background(140),
                ElementsAreArray(std::vector<SkinCopy>{
                    {1078, 2, 115, 439, 0}, {1232, 2, 21, 439, 115}, {1246, 2, 15, 439, 136}}));
    // Hidden strips without collapsing: the panel alone is closed by its cap.
    EXPECT_THAT(CSurfaceLayout({0, 0, 0}, Flags(true, false, false, true)).Background(126),
                ElementsAreArray(std::vector<SkinCopy>{{1078, 2, 115, 439, 0}, {1232, 2, 21, 439, 115}}));
    // One less than the previous call's argument (125 instead of 126) gives a different set of
    // three copies, with the panel copy 116 wide instead of 115.
    EXPECT_THAT(CSurfaceLayout({0, 0, 0}, Flags(true, false, false, true)).Background(125),
                ElementsAreArray(std::vector<SkinCopy>{
                    {1078, 2, 116, 439, 0}, {1235, 2, 9, 439, 116}, {1235, 2, 8, 439, 125}}));
}

// Strips are added in mono, digital, user order with true, which the first test shows makes a
// section visible.
CSurfaceViewState StateWith(int mono, int digital, int user)
{
    CSurfaceViewState state;
    for (int i = 0; i < mono; ++i)
        state.StripAdded(StripMonoAnalog, true);
    for (int i = 0; i < digital; ++i)
        state.StripAdded(StripStereoDigital, true);
    for (int i = 0; i < user; ++i)
        state.StripAdded(StripUser, true);
    return state;
}

TEST(SurfaceViewState, FirstStripShowsItsSectionAndTheLastOneGoneHidesIt)
{
    CSurfaceViewState state;
    state.ToggleInputs(); // hidden while empty
    state.StripAdded(StripMonoAnalog, true);
    EXPECT_TRUE(state.Flags().showInputs);
    state.StripAdded(StripStereoDigital, true);
    state.StripRemoved(StripMonoAnalog, 0);
    EXPECT_TRUE(state.Flags().showInputs); // a digital strip is left
    state.StripRemoved(StripStereoDigital, 0);
    EXPECT_FALSE(state.Flags().showInputs);
    EXPECT_EQ(state.Counts(), (SurfaceCounts{0, 0, 0}));

    // Strips rebuilt from the engine keep the saved flags.
    CSurfaceViewState rebuilt;
    // Saved values in order are inputs, wave, MIDI, user and collapsed. Inputs and user are off
    // here, so adding with false leaves them hidden.
    rebuilt.Restore({0, 1, 1, 0, 0});
    rebuilt.StripAdded(StripMonoAnalog, false);
    rebuilt.StripAdded(StripUser, false);
    EXPECT_FALSE(rebuilt.Flags().showInputs);
    EXPECT_FALSE(rebuilt.Flags().showUser);
    // A removal of a strip the state does not count changes nothing.
    rebuilt.StripRemoved(StripStereoDigital, 0);
    // Counts are (mono, digital, user); the unknown digital removal left them as they were.
    EXPECT_EQ(rebuilt.Counts(), (SurfaceCounts{1, 0, 1}));
}

TEST(SurfaceViewState, CollapsedFollowsWhatIsVisible)
{
    // After hiding wave, MIDI and inputs only the user strip shows, so hiding user leaves nothing
    // and sets collapsed.
    CSurfaceViewState state = StateWith(1, 0, 1);
    state.ToggleWave();
    state.ToggleMidi();
    state.ToggleInputs();
    EXPECT_FALSE(state.Flags().collapsed);
    state.ToggleUser(); // nothing shows any more
    EXPECT_TRUE(state.Flags().collapsed);
    state.ToggleUser();
    EXPECT_FALSE(state.Flags().collapsed);

    // Collapsing hides every section; expanding shows every section with strips.
    CSurfaceViewState full = StateWith(2, 0, 0);
    full.ToggleCollapsed();
    EXPECT_EQ(full.Flags(), (SurfaceFlags{false, false, false, true, true})); // empty user section keeps its flag
    EXPECT_TRUE(full.NoStripVisible());
    full.ToggleCollapsed();
    // Wave and MIDI come back though they count no strips. User shows again because it kept its
    // flag while collapsed.
    EXPECT_EQ(full.Flags(), (SurfaceFlags{true, true, true, true, false}));

    // A new strip while collapsed shows itself and ends the collapse.
    full.ToggleCollapsed();
    full.StripAdded(StripUser, true);
    EXPECT_FALSE(full.Flags().collapsed);
}

TEST(SurfaceViewState, TheFocusedStripFollowsRenumberingAndGoesWithItsStrip)
{
    struct Case {
        FocusedStrip focused;
        WORD removedType, removedIndex;
        std::optional<FocusedStrip> after;
    };
    // A removal below the focused index shifts it down one, and removing the focused strip clears
    // it. A removal above it, or in another section, leaves it as it was.
    const Case cases[] = {
        {{StripMonoAnalog, 2}, StripMonoAnalog, 0, FocusedStrip{StripMonoAnalog, 1}},
        {{StripMonoAnalog, 2}, StripMonoAnalog, 2, std::nullopt},
        {{StripMonoAnalog, 1}, StripMonoAnalog, 2, FocusedStrip{StripMonoAnalog, 1}},
        {{StripUser, 1}, StripMonoAnalog, 0, FocusedStrip{StripUser, 1}},
        {{StripUser, 3}, StripUser, 1, FocusedStrip{StripUser, 2}},
    };
    for (const Case& c : cases) {
        CSurfaceViewState state = StateWith(3, 0, 4);
        state.SetFocused(c.focused.type, c.focused.index);
        state.StripRemoved(c.removedType, c.removedIndex);
        EXPECT_EQ(state.Focused(), c.after) << c.focused.type << "/" << c.focused.index;
    }
    CSurfaceViewState cleared = StateWith(1, 0, 0);
    cleared.SetFocused(StripMonoAnalog, 0);
    cleared.AllStripsRemoved();
    EXPECT_FALSE(cleared.Focused());
}

TEST(SurfaceViewState, SavedFlagsAreTakenOnlyWhenZeroOrOne)
{
    CSurfaceViewState state = StateWith(1, 0, 1);
    state.Restore({0, 2, 0xFFFFFFFF, 0, 1});
    // 2 and a missing value keep the defaults; collapsed agrees with what shows.
    EXPECT_EQ(state.Flags(), (SurfaceFlags{false, true, true, false, false}));
    // Saved() reports what is in effect. The rejected wave and MIDI values come out as 1, and
    // collapsed as 0 because wave and MIDI show.
    EXPECT_EQ(state.Saved(), (SavedViewFlags{0, 1, 1, 0, 0}));
    state.Restore({0, 0, 0, 0, 0});
    // With every section off nothing shows, so collapsed turns on though its saved value is 0.
    EXPECT_TRUE(state.Flags().collapsed);
}

TEST(SurfaceViewState, TheFrameGrowsToTheLeftForInputsAndStaysOnTheScreen)
{
    const SurfaceFlags shown = kAll;
    // With inputs shown, a mono strip moves the left edge out by one strip: 300 - 56 = 244.
    EXPECT_EQ(FrameLeftAfterStripAdded(StripMonoAnalog, shown, RECT{300, 0, 620, 500}, 1024), 244);
    EXPECT_EQ(FrameLeftAfterStripAdded(StripStereoDigital, shown, RECT{56, 0, 400, 500}, 1024), 0);
    // With inputs hidden the new strip does not show, so the left edge stays.
    EXPECT_EQ(FrameLeftAfterStripAdded(StripMonoAnalog, Flags(false, true, true, true), RECT{300, 0, 620, 500}, 1024),
              300);
    // User strips grow to the right unless the frame reaches the screen's edge.
    EXPECT_EQ(FrameLeftAfterStripAdded(StripUser, shown, RECT{300, 0, 620, 500}, 1024), 300);
    // The frame from 600 to 970 plus a 56-wide strip would end at 1026, past the screen's 1024, so
    // the frame moves left one strip to 544.
    EXPECT_EQ(FrameLeftAfterStripAdded(StripUser, shown, RECT{600, 0, 970, 500}, 1024), 544);
    EXPECT_EQ(FrameLeftAfterStripAdded(StripUser, shown, RECT{30, 0, 1000, 500}, 1024), 0);
    // A removal undoes the growth: mono gives 244 + 56 = 300, while a user strip leaves the left
    // edge where it was.
    EXPECT_EQ(FrameLeftAfterStripRemoved(StripMonoAnalog, shown, RECT{244, 0, 620, 500}), 300);
    EXPECT_EQ(FrameLeftAfterStripRemoved(StripUser, shown, RECT{244, 0, 620, 500}), 244);
    // A left of 900 with width 300 would end at 1200, so it is pulled back to 1024 - 300 = 724. A
    // frame wider than the screen goes to 0, and one that fits keeps its left.
    EXPECT_EQ(FrameLeftOnScreen(900, 300, 1024), 724);
    EXPECT_EQ(FrameLeftOnScreen(100, 1200, 1024), 0);
    EXPECT_EQ(FrameLeftOnScreen(100, 300, 1024), 100);
}

} // namespace
