#pragma once
// MIDI devices on the ALSA sequencer. The process opens one sequencer client,
// "Zarn", on first use, with two ports other ALSA programs connect to: "Zarn
// MIDI In" (they write to it) and "Zarn MIDI Out" (they read from it). Devices:
// first these two, then every other client's port that can be subscribed to
// (readable ports are inputs, writable ports outputs). Opening another client's
// readable port subscribes our input port to it; messages to another client's
// writable port go straight from our output port. One reader thread turns
// incoming events into short messages for the device their source names.

#include "platform/media/midi_device.h"

namespace media_detail {

// Empty when the machine has no sequencer (or it cannot be opened).
std::vector<std::shared_ptr<MidiInputDevice>> AlsaInputs();
std::vector<std::shared_ptr<MidiOutputDevice>> AlsaOutputs();

} // namespace media_detail

// Why the sequencer cannot be used, or "" when it can.
std::string AlsaSequencerUnavailableReason();
// Sequencer addresses ("client:port") of this process's own ports, "" without
// a sequencer.
std::string AlsaOwnInputPortAddress();
std::string AlsaOwnOutputPortAddress();
