// Routing of the synthesizer's MIDI channels to the MIDI submix or to user
// sources, and the settings kept per wave channel.

#include "engine/mixcore.h"

int ZarnIsMidiChannelRoutedToMidiSubmix(WORD /*deviceId*/, WORD /*midiChannel*/)
{
    // NOT BUILT YET: MIDI and wave.
    return 0;
}

WORD ZarnGetMidiChannelUserSource(WORD /*deviceId*/, WORD /*midiChannel*/)
{
    // NOT BUILT YET: MIDI and wave.
    return kNone;
}

void ZarnRouteMidiChannelToMidiSubmix(WORD /*deviceId*/, WORD /*midiChannel*/)
{
    // NOT BUILT YET: MIDI and wave.
}

void ZarnRouteMidiChannelToUserSource(WORD /*deviceId*/, WORD /*midiChannel*/, WORD /*userInput*/)
{
    // NOT BUILT YET: MIDI and wave.
}

void ZarnSetWaveChannelFidelity(WORD /*waveChannel*/, int /*on*/)
{
    // NOT BUILT YET: MIDI and wave.
}

int ZarnGetWaveChannelFidelity(WORD /*waveChannel*/)
{
    // NOT BUILT YET: MIDI and wave.
    return 0;
}

void ZarnSetInternalWaveSourceFilterCutoff(WORD /*waveChannel*/, WORD /*frequency*/)
{
    // NOT BUILT YET: MIDI and wave.
}

WORD ZarnGetInternalWaveSourceFilterCutoff(WORD /*waveChannel*/)
{
    // NOT BUILT YET: MIDI and wave.
    return 0;
}

void ZarnSetInternalWaveSourceFilterBandwidth(WORD /*waveChannel*/, WORD /*bandwidth*/)
{
    // NOT BUILT YET: MIDI and wave.
}

WORD ZarnGetInternalWaveSourceFilterBandwidth(WORD /*waveChannel*/)
{
    // NOT BUILT YET: MIDI and wave.
    return 0;
}
