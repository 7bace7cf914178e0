#pragma once
// The stereo-mix strip's output tables: the routing button's text for what
// the engine answers, the output pair each command of menu 195 routes the
// stereo mix to, and where a pair in use sits in that menu. Plain functions
// over constant tables.

#include "platform/base/types.h"

#include <optional>
#include <vector>

// The text id the routing button shows; 0 for a left output the table does
// not name (the button then shows no text).
UINT StereoRoutingTextId(BOOL routed, BOOL digital, WORD leftOutput, BOOL multiOutCard);

// An output command of menu 195 and the pair it routes the stereo mix to.
struct StereoOutputRoute {
    int digital = 0;
    WORD left = 0;
    WORD right = 0;
};
// nullopt for a command that names no output pair.
std::optional<StereoOutputRoute> StereoOutputRouteOf(UINT command);

// The positions in submenu 0 of menu 195 of the items that name the pair
// starting at `firstOutput` (analog 0, 2, 4; digital 0, 2); empty for any
// other pair.
std::vector<int> StereoMenuPositionsOfPair(BOOL digital, WORD firstOutput);
