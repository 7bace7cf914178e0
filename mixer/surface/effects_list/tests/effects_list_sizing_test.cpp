// The effects list's sizing rule, edge by edge.

#include "mixer/surface/effects_list/effects_list_sizing.h"

#include "platform/win/core/window_types.h"

#include <gtest/gtest.h>

namespace {

// One drag: the edge, what the system proposes, whether a limit should apply, and the rectangle
// expected after.
struct SizingCase {
    WPARAM edge;
    RECT proposed;
    BOOL limited;
    RECT expected;
};

// RECT has no equality operator, so the four fields are compared one by one.
bool Same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(EffectsListSizing, NeverTallerThanItsRowsNorMuchWiderThanMade)
{
    // The window at (100, 100), 80 x 200; at most 90 wide and 300 high.
    const RECT current{100, 100, 180, 300};
    // With left and top at 100 the caps are right 190 and bottom 400. So bottom 450 becomes 400,
    // while 350 and 380 are inside and report FALSE, and right 250 becomes 190.
    const SizingCase cases[] = {
        {WMSZ_BOTTOM, {100, 100, 180, 350}, FALSE, {100, 100, 180, 350}},
        {WMSZ_BOTTOM, {100, 100, 180, 450}, TRUE, {100, 100, 180, 400}},
        {WMSZ_BOTTOM, {100, 100, 180, 380}, FALSE, {100, 100, 180, 380}},
        {WMSZ_BOTTOMRIGHT, {100, 100, 250, 380}, TRUE, {100, 100, 190, 380}},
        {WMSZ_RIGHT, {100, 100, 250, 500}, TRUE, {100, 100, 190, 500}},
        {WMSZ_RIGHT, {100, 100, 150, 300}, FALSE, {100, 100, 150, 300}},
        {WMSZ_LEFT, {40, 100, 180, 300}, TRUE, {100, 100, 190, 400}},
        {WMSZ_TOP, {100, 20, 180, 300}, TRUE, {100, 100, 190, 400}},
        {WMSZ_TOPLEFT, {90, 90, 180, 300}, TRUE, {100, 100, 190, 400}},
        {WMSZ_TOPRIGHT, {100, 90, 200, 300}, TRUE, {100, 100, 190, 400}},
        {WMSZ_BOTTOMLEFT, {60, 100, 180, 330}, TRUE, {100, 100, 180, 400}},
    };
    // Each case works on a copy, so its proposed rectangle is unchanged. The edge is streamed so
    // that a failure names the case, and the rectangle is printed because RECT has no printer.
    for (const SizingCase& c : cases) {
        RECT rect = c.proposed;
        EXPECT_EQ(LimitEffectsListSizing(c.edge, &rect, current, 90, 300), c.limited) << c.edge;
        EXPECT_TRUE(Same(rect, c.expected)) << "edge " << c.edge << ": " << rect.left << "," << rect.top
                                            << "," << rect.right << "," << rect.bottom;
    }
}

} // namespace
