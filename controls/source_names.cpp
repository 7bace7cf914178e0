/*
 * Turns the mixer's source kinds, effect numbers and record-select modes into display texts or
 * menu indices. SourceNameId maps a kind and index to a resource id that FormatStripSourceName
 * loads. DescribeEffectUsage asks IMixerQueries what feeds an effect and names it through that
 * same formatter. GetRecordSourceIndex converts the engine's record mode and its arguments into
 * the record menu's index.
 */
#include "controls/source_names.h"

#include "controls/control_text_ids.h"
#include "controls/resource_strings.h"

#include <string>

namespace {

UINT SourceNameId(int kind, int index)
{
    switch (kind) {
    case 0:
        // Relies on the analog ids being consecutive: index 2 gives IDS_SOURCE_ANALOG_1 + 2.
        return index >= 0 && index <= 3 ? IDS_SOURCE_ANALOG_1 + index : 0;
    case 1:
        return index == 0 ? IDS_SOURCE_DIGITAL_1 : index == 1 ? IDS_SOURCE_DIGITAL_2 : 0;
    case 2:
        return IDS_SOURCE_WAVE;
    case 3:
        return IDS_SOURCE_MIDI;
    case 4:
        // Two indices share one text: index 4 or 5 gives IDS_SOURCE_USER_PAIR_1 + 2, the third
        // pair's text.
        return index >= 0 && index <= 19 ? IDS_SOURCE_USER_PAIR_1 + index / 2 : 0;
    case kSourceAuxBus:
        return index >= 0 && index <= 3 ? IDS_SOURCE_AUX_BUS_1 + index : 0;
    default:
        return 0;
    }
}

} // namespace

void FormatStripSourceName(std::string& out, int kind, int index, int channel, BOOL withChannel)
{
    UINT id = SourceNameId(kind, index);
    // An unknown kind or index gives id 0, and then an empty string without any load.
    out = id ? LoadResString(id) : std::string();
    // Kinds 0 and 6 never get a channel suffix, even when withChannel is set.
    if (!withChannel || kind == 0 || kind == kSourceAuxBus) return;
    out += "[";
    // A channel other than 0 or 1 leaves just "[]".
    if (channel == 0) out += LoadResString(IDS_CHANNEL_LEFT);
    if (channel == 1) out += LoadResString(IDS_CHANNEL_RIGHT);
    out += "]";
}

WORD DescribeEffectUsage(WORD effect, std::string& out, IMixerQueries& mixer)
{
    if (effect >= mixer.GetEffectCount()) return 0xFFFF;
    if (!mixer.EffectInputInUse(effect, 0)) return effect;
    WORD index = 0, channel = 0;
    WORD kind = mixer.GetEffectInputUsage(effect, 0, TRUE, &index, &channel);
    // A nonzero kind is named as a source without its channel; kind 0 falls through to the
    // mono-input text.
    if (kind != 0) {
        FormatStripSourceName(out, kind, index, channel, FALSE);
        return effect;
    }
    // The strip index is zero-based, so index 2 shows as "<text> 3".
    out = LoadResString(IDS_MONO_INPUT_USAGE) + " " + std::to_string(index + 1);
    // When index 1 is reported in use, input 1's strip is appended: strips 0 and 1 give "<text>
    // 1+2".
    if (mixer.EffectOutputInUse(effect, 1)) {
        WORD second = 0, secondChannel = 0;
        mixer.GetEffectInputUsage(effect, 1, TRUE, &second, &secondChannel);
        out += "+" + std::to_string(second + 1);
    }
    return effect;
}

int GetEffectNameStringId(WORD effect)
{
    switch (effect) {
    case 0:
        return IDS_EFFECT_REVERB;
    case 1:
        return IDS_EFFECT_CHORUS;
    case 2:
        return IDS_EFFECT_FLANGER;
    case 3:
        return IDS_EFFECT_STEREO_ECHO;
    case 4:
        return IDS_EFFECT_AUTO_WAH;
    case 5:
        return IDS_EFFECT_PITCH_SHIFTER;
    case 6:
        return IDS_EFFECT_DISTORTION;
    case 7:
        return IDS_EFFECT_COMPRESSOR;
    case 8:
        return IDS_EFFECT_SHELVING_EQ_1;
    case 9:
        return IDS_EFFECT_SHELVING_EQ_2;
    case 12:
        return IDS_EFFECT_PARAMETRIC_EQ_1;
    case 13:
        return IDS_EFFECT_PARAMETRIC_EQ_2;
    default:
        // Effects 10, 11 and 14 and above have no name, and -1 tells the caller there is no text
        // to load.
        return -1;
    }
}

WORD GetRecordSourceIndex(IMixerQueries& mixer)
{
    WORD a = 10, b = 0;
    int variant = 0;
    WORD mode = mixer.GetRecordSelectMode(&a, &b, &variant);
    switch (mode) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return 14;
    case 3:
        return 15;
    case 4:
        // Aux bus a (0-3) maps to 2-5; for example, a = 1 gives 3.
        return static_cast<WORD>(a + 2);
    case 5:
        // The analog pairs (0,1) and (2,3) become 10 and 11; any other a is a single analog input,
        // so a = 2 gives 8.
        if (a == 0 && b == 1) return 10;
        if (a == 2 && b == 3) return 11;
        return static_cast<WORD>(a + 6);
    case 6:
        // For example, a = 0 gives 12 and a = 1 gives 13.
        return static_cast<WORD>(a + 12);
    case 7:
        // User pair a maps to 16 + a; for example, a = 4 gives 20.
        return static_cast<WORD>(a + 16);
    default:
        return 0xFFFF;
    }
}
