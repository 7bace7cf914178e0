/*
 * Builds the internal-sources texts from resource formats filled with 1-based numbers, and gives
 * each device's channel count. That count bounds both the assign dialog's channel list and
 * IsInternalSourceChannel.
 */
#include "mixer/surface/internal_sources/source_texts.h"

#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/resource_strings.h"

#include <cstdio>

namespace {

// Text `id` with its printf-style numbers filled in (the library's own formats).
template <class... A> std::string Format(UINT id, A... numbers)
{
    const std::string format = LoadResString(id);
    char text[128] = {};
    // snprintf cuts the text to fit the 128-byte buffer and ends it with a terminator.
    std::snprintf(text, sizeof text, format.c_str(), numbers...);
    return text;
}

} // namespace

WORD ChannelCountOf(WORD device)
{
    switch (device) {
    case SourceMidiA:
    case SourceMidiB:
        return 16;
    case SourceWave:
        return 6;
    default:
        return 0;
    }
}

bool IsInternalSourceChannel(WORD device, WORD channel)
{
    return channel < ChannelCountOf(device);
}

std::string SourceRowText(WORD device, WORD channel)
{
    // A wave channel is a pair of wave outputs: channel 2 shows as 5/6.
    if (device == SourceWave) return Format(IDS_WAVE_PAIR_ROW, 2 * channel + 1, 2 * channel + 2);
    const UINT prefix = device == SourceMidiA ? IDS_MIDI_DEVICE_A_ROW : IDS_MIDI_DEVICE_B_ROW;
    // The device prefix and the channel text are joined, with the channel shown 1-based.
    return LoadResString(prefix) + Format(IDS_MIDI_CHANNEL_ROW, channel + 1);
}

std::string ChannelEntryText(WORD device, WORD channel)
{
    if (device == SourceWave) return Format(IDS_WAVE_PAIR_ENTRY, 2 * channel + 1, 2 * channel + 2);
    return Format(IDS_MIDI_CHANNEL_ENTRY, channel + 1);
}

std::string UserStripName(WORD input)
{
    // 0xFFFF means no input and gives an empty name.
    if (input == 0xFFFF) return {};
    // Inputs come in pairs: inputs 2 and 3 both give strip number 2.
    return Format(IDS_USER_STRIP_NAME, input / 2 + 1);
}
