/*
 * Maps a bus send's routing to string ids: a short label for the button and a longer name for the
 * menu. Each is chosen first by route kind, then by effect or output pair, with the record-source
 * and multi-out flags deciding some cases. Both functions return 0 when no text fits.
 */
#include "mixer/surface/strip/aux_bus_labels.h"

#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/control_text_ids.h"
#include "controls/source_names.h"

namespace {

// The route kinds as AuxBusSendRoute.kind holds them. -1, and any other value, fall to the default
// case, which gives 0.
constexpr int kToNothing = 0;
constexpr int kToEffect = 1;
constexpr int kToOutputs = 2;

// A negative id from GetEffectNameStringId becomes 0, the no-text id.
UINT EffectNameId(WORD effect)
{
    const int id = GetEffectNameStringId(effect);
    return id < 0 ? 0 : static_cast<UINT>(id);
}

} // namespace

UINT AuxBusButtonLabelId(const AuxBusSendRoute& route, const AuxBusLabelContext& context)
{
    switch (route.kind) {
    // An unrouted bus reads as the record source when the engine records it.
    case kToNothing: return context.recordSource ? IDS_BUS_IS_RECORD_SOURCE : IDS_ROUTED_NOWHERE;
    case kToEffect: {
        // A few names are too long for the button and have short forms.
        const UINT id = EffectNameId(route.value);
        if (id == IDS_EFFECT_STEREO_ECHO) return IDS_BUS_LABEL_STEREO_ECHO;
        if (id == IDS_PITCH_SHIFTER_LONG_NAME) return IDS_EFFECT_PITCH_SHIFTER;
        if (id == IDS_EFFECT_DISTORTION) return IDS_BUS_LABEL_DISTORTION;
        return id;
    }
    case kToOutputs:
        // value is the pair's first output: 0, 2 or 4. Digital pair 4 and any other value have no
        // label. A digital route at 2 with the multi-out card gives the multi-digital label.
        switch (route.value) {
        case 0: return route.digital ? IDS_BUS_LABEL_DIGITAL_OUT_1 : IDS_BUS_LABEL_ANALOG_OUT_1;
        case 2:
            if (!route.digital) return IDS_BUS_LABEL_ANALOG_OUT_3;
            return context.multiOutCard ? IDS_BUS_LABEL_MULTI_DIGITAL_OUT_3 : IDS_BUS_LABEL_DIGITAL_OUT_3;
        case 4: return route.digital ? 0 : IDS_BUS_LABEL_ANALOG_OUT_5;
        default: return 0;
        }
    default: return 0;
    }
}

UINT AuxBusMenuNameId(const AuxBusSendRoute& route, const AuxBusLabelContext& context)
{
    switch (route.kind) {
    case kToNothing: return context.recordSource ? IDS_BUS_MENU_RECORD_SOURCE : IDS_ROUTED_NOWHERE;
    case kToEffect: {
        const UINT id = EffectNameId(route.value);
        // The menu has room for the long name, so the short pitch shifter id is swapped for it,
        // the reverse of the button's mapping.
        return id == IDS_EFFECT_PITCH_SHIFTER ? IDS_PITCH_SHIFTER_LONG_NAME : id;
    }
    case kToOutputs:
        switch (route.value) {
        case 0: return route.digital ? IDS_MENU_DIGITAL_OUT_1 : IDS_MENU_ANALOG_OUT_1;
        case 2:
            if (!route.digital) return IDS_MENU_ANALOG_OUT_3;
            return context.multiOutCard ? IDS_MENU_MULTI_DIGITAL_OUT_3 : IDS_MENU_DIGITAL_OUT_3;
        case 4: return route.digital ? 0 : IDS_MENU_ANALOG_OUT_5;
        default: return 0;
        }
    default: return 0;
    }
}
