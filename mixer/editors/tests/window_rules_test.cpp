// The work-area rules the editor frames share with the effects list and the
// internal-sources dialog, and where an editor opens.

#include "mixer/editors/effects_frame_wnd.h"
#include "mixer/editors/window_rules.h"

#include "mixer/surface/tests/rect_compare.h"

#include "controls/registry_settings.h"

#include <gtest/gtest.h>

namespace {

constexpr DWORD kMissing = CRegistrySettings::kMissingDword;

TEST(WindowRules, ADraggedWindowKeepsItsTitleBelowTheWorkAreasTop)
{
    const RECT work{0, 30, 1024, 740};
    struct Case {
        RECT dragged;
        RECT kept;
    };
    const Case cases[] = {
        {{100, 10, 368, 336}, {100, 30, 368, 336}},   // above: only the top moves
        {{100, 30, 368, 356}, {100, 30, 368, 356}},   // on the edge
        {{-50, 400, 218, 726}, {-50, 400, 218, 726}}, // inside (sides and bottom are free)
        {{100, 700, 368, 1026}, {100, 700, 368, 1026}},
    };
    for (const Case& c : cases) EXPECT_EQ(KeepTopInWorkArea(c.dragged, work), c.kept) << c.dragged;
}

TEST(WindowRules, AWorkAreaChangePullsTheWindowBackInsideKeepingItsSize)
{
    const RECT work{0, 30, 1024, 700};
    struct Case {
        RECT window;
        RECT pulled;
    };
    const Case cases[] = {
        {{100, 500, 368, 826}, {100, 374, 368, 700}}, // below: up until the bottoms meet
        {{100, 10, 368, 336}, {100, 30, 368, 356}},   // above: down to the top
        {{100, 100, 368, 426}, {100, 100, 368, 426}}, // inside: unchanged
        {{5, 0, 273, 900}, {5, 30, 273, 930}},        // taller than the work area: its top wins
    };
    for (const Case& c : cases) EXPECT_EQ(PullIntoWorkArea(c.window, work), c.pulled) << c.window;
}

TEST(EditorPlacement, TheStoredPlaceCountsOnlyWhenItLiesOnTheScreen)
{
    const SIZE screen{1024, 768};
    const RECT work{0, 30, 1024, 740};
    struct Case {
        const char* what;
        DWORD storedX;
        DWORD storedY;
        POINT expected;
    };
    const Case cases[] = {
        {"first start", kMissing, kMissing, {40, 60}},
        {"stored place", 300, 200, {300, 200}},
        {"x past the screen", 2000, 200, {40, 200}},
        {"negative x", static_cast<DWORD>(-20), 200, {40, 200}},
        {"y past the screen", 300, 768, {300, 60}},
        {"y above the work area", 300, 0, {300, 30}},
        {"last pixel", 1023, 767, {1023, 767}},
    };
    for (const Case& c : cases) {
        const POINT at = EditorStartPosition(POINT{40, 60}, c.storedX, c.storedY, screen, work);
        EXPECT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_EQ(at.y, c.expected.y) << c.what;
    }
    // The caller's own y is raised too.
    EXPECT_EQ(EditorStartPosition(POINT{40, 5}, kMissing, kMissing, screen, work).y, 30);
}

} // namespace
