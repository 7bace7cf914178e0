#pragma once
// The synthesizer's MIDI input. Each engine device is a MIDI output port of
// the platform named as the device (kZarnDeviceNames), which a program opens
// by that name to play the synthesizer. The ports are those of the
// synthesizer's MIDI driver (kSynthMidiDriver, synth_midi_driver.cpp), a
// MIDI output driver of the media layer (platform/media/midi_driver.h): once
// it is installed, every process of the user has them, whether or not it
// loads the bank engine, and they play the one synthesizer. Every short
// message they receive is recorded in the simulated card's folder
// (<runtime>/card/synth-midi), where a test or a second process reads it
// back. The newest kSynthMidiKept messages at least are kept. Thread-safe;
// any process of the user.

#include "platform/base/types.h"

#include <cstddef>
#include <string>
#include <vector>

struct SynthMidiMessage {
    DWORD port = 0;    // the engine device whose input received it
    DWORD message = 0; // packed: status | data1 << 8 | data2 << 16

    bool operator==(const SynthMidiMessage&) const = default;
};

inline constexpr std::size_t kSynthMidiKept = 65536;

// The driver's module name, as the engine server installs it
// (InstallMidiDriver). A port opens only while the card is plugged in and
// enabled (else MMSYSERR_NODRIVER), and refuses a message it cannot record
// (MMSYSERR_ERROR).
inline constexpr char kSynthMidiDriver[] = "Synthmidi.drv";

// Records one received message; false with the reason in *error when it
// cannot be written.
bool SynthRecordMidi(DWORD port, DWORD message, std::string* error);

// Every message recorded and still kept, oldest first; empty when none was
// (also when the record cannot be read: *error then says why).
std::vector<SynthMidiMessage> SynthReceivedMidi(std::string* error = nullptr);

// Forgets every recorded message.
void SynthForgetMidi();
