/*
 * Maps the engine's routing answers to the resource texts the aux bus panel and its menus show,
 * counting on each id family running in order by index.
 */
#include "mixer/surface/aux_bus/aux_routing_texts.h"

#include "mixer/app/engine_wrappers.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/control_text_ids.h"
#include "controls/resource_strings.h"

UINT PhysicalRoutingTextId(BOOL send, BOOL digital, WORD first, BOOL multiOut)
{
    // Returns 0 for a first channel with no label. Send, digital, first 2 gives the multi-out
    // card's 3/4 label with multiOut, and the front unit's without it.
    if (send) {
        if (!digital)
            return first == 0   ? IDS_SEND_ANALOG_OUT_1
                   : first == 2 ? IDS_SEND_ANALOG_OUT_3
                   : first == 4 ? IDS_SEND_ANALOG_OUT_5
                                : 0;
        if (first == 0) return IDS_BUS_LABEL_DIGITAL_OUT_1;
        if (first == 2) return multiOut ? IDS_BUS_LABEL_MULTI_DIGITAL_OUT_3 : IDS_BUS_LABEL_DIGITAL_OUT_3;
        return 0;
    }
    if (!digital) return first == 0 ? IDS_RETURN_ANALOG_IN_1 : first == 2 ? IDS_RETURN_ANALOG_IN_3 : 0;
    return first == 0 ? IDS_RETURN_DIGITAL_IN_1 : first == 2 ? IDS_RETURN_DIGITAL_IN_3 : 0;
}

std::string DescribeInputUser(CMixerEngineCalls& engine, BOOL digital, WORD input)
{
    int usedAsAux = 0;
    WORD index = 0;
    const BOOL used = engine.FindWherePhysicalInputUsed(digital, input, &usedAsAux, &index);
    // The aux return ids and analog source ids run in index order, so index 2 gives the third
    // one's text. Indexes from 4 on fall back to In Use.
    if (used && usedAsAux && index < 4) return LoadResString(IDS_AUX_RETURN_USER_1 + index);
    if (digital) return LoadResString(IDS_INPUT_IN_USE);
    return index < 4 ? LoadResString(IDS_SOURCE_ANALOG_1 + index) : LoadResString(IDS_INPUT_IN_USE);
}

std::string DescribeOutputUser(CMixerEngineCalls& engine, BOOL digital, WORD output)
{
    int usedAsAux = 0;
    WORD index = 0;
    const BOOL used = engine.FindWherePhysicalOutputUsed(digital, output, &usedAsAux, &index);
    if (used && usedAsAux && index < 4) return LoadResString(IDS_SOURCE_AUX_BUS_1 + index);
    // Any output not used by aux bus 0 to 3, including one the engine reports as unused, is
    // described as used by the stereo mix.
    return LoadResString(IDS_OUTPUT_STEREO_MIX_USER);
}
