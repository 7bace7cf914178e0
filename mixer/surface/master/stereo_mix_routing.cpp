/*
 * Maps the stereo mix's output routing three ways through fixed tables and switches: to the
 * routing button's text, to the output pair a menu-195 command selects, and back to the submenu
 * items that name a pair.
 */
#include "mixer/surface/master/stereo_mix_routing.h"

#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"

namespace {

struct RouteRow {
    UINT command;
    StereoOutputRoute route;
};

// Two commands route to the digital pair starting at output 2, so StereoMenuPositionsOfPair gives
// two positions, 5 and 1, for that pair.
constexpr RouteRow kRoutes[] = {
    {ID_STEREO_ANALOG_12, {0, 0, 1}},        {ID_STEREO_DIGITAL_12, {1, 0, 1}},
    {ID_STEREO_DIGITAL_34, {1, 2, 3}},       {ID_STEREO_MULTI_DIGITAL_34, {1, 2, 3}},
    {ID_STEREO_ANALOG_34, {0, 2, 3}},        {ID_STEREO_ANALOG_56, {0, 4, 5}},
};

} // namespace

UINT StereoRoutingTextId(BOOL routed, BOOL digital, WORD leftOutput, BOOL multiOutCard)
{
    if (!routed) return IDS_ROUTED_NOWHERE;
    if (digital) {
        switch (leftOutput) {
        case 0: return IDS_STEREO_DIGITAL_OUT_1;
        // The same digital pair gets a different text when the card is a multi-out card.
        case 2: return multiOutCard ? IDS_STEREO_MULTI_DIGITAL_OUT_3 : IDS_STEREO_DIGITAL_OUT_3;
        default: return 0;
        }
    }
    switch (leftOutput) {
    case 0: return IDS_MENU_ANALOG_OUT_1;
    case 2: return IDS_STEREO_ANALOG_OUT_3;
    case 4: return IDS_STEREO_ANALOG_OUT_5;
    default: return 0;
    }
}

std::optional<StereoOutputRoute> StereoOutputRouteOf(UINT command)
{
    for (const RouteRow& row : kRoutes)
        if (row.command == command) return row.route;
    return std::nullopt;
}

std::vector<int> StereoMenuPositionsOfPair(BOOL digital, WORD firstOutput)
{
    // Submenu 0 of menu 195: analog 1/2, front unit digital 3/4, analog 3/4,
    // analog 5/6, digital 1/2, digital 3/4 of the multi-out card.
    if (digital) {
        if (firstOutput == 0) return {4};
        if (firstOutput == 2) return {5, 1};
        return {};
    }
    switch (firstOutput) {
    case 0: return {0};
    case 2: return {2};
    case 4: return {3};
    default: return {};
    }
}
