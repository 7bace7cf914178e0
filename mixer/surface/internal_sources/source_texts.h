#pragma once
// The texts the internal-sources windows build from the mixer's resource
// library: a routed channel's row ("MIDI A Channel 10", "Wave 5/6"), a
// channel entry of the assign dialog, and a user strip's name. Also the
// channel counts of the three internal source devices. UI thread only (the
// texts come from the current resource module).

#include "platform/base/types.h"

#include <string>

// InternalSourceDevice: the synthesizer's two MIDI devices and the wave device.
enum InternalSourceDevice : WORD {
    SourceMidiA = 0,
    SourceMidiB = 1,
    SourceWave = 2,
};
inline constexpr WORD kInternalSourceDevices = 3;

// Channels 0-15 for the MIDI devices, 0-5 (the wave channel pairs) for the
// wave device, 0 for anything else.
WORD ChannelCountOf(WORD device);
// Whether (device, channel) names a channel of an internal source.
bool IsInternalSourceChannel(WORD device, WORD channel);

// The list row of a routed channel: texts 4008/4009 + 4010 with channel + 1,
// or 4000 with the pair 2 x channel + 1, 2 x channel + 2.
std::string SourceRowText(WORD device, WORD channel);
// The assign dialog's channel entry: text 4273 with channel + 1, or 4269 with
// the wave pair.
std::string ChannelEntryText(WORD device, WORD channel);
// A user strip fed by physical input `input`: text 4001 with input / 2 + 1;
// empty for 0xFFFF (no input).
std::string UserStripName(WORD input);
