#pragma once
// The virtual devices plugged into this process, in plugging order, the
// ports of the installed MIDI drivers (midi_driver.h) and the way to the ALSA
// sequencer's ports (alsa_sequencer.h).

#include "platform/media/midi_device.h"

class MidiOutputReceiver;

namespace media_detail {

void PlugVirtualInput(std::shared_ptr<MidiInputDevice> device);
void PlugVirtualOutput(std::shared_ptr<MidiOutputDevice> device);
void UnplugVirtualInput(const MidiInputDevice* device);
void UnplugVirtualOutput(const MidiOutputDevice* device);

// An output device whose messages go to `receiver` (served_midi.h), plugged
// into no list.
std::shared_ptr<MidiOutputDevice> MakeServedOutputDevice(std::string name,
                                                         std::shared_ptr<MidiOutputReceiver> receiver);

// The ports of the drivers installed now, in their order; a driver named for
// the first time is loaded.
std::vector<std::shared_ptr<MidiOutputDevice>> DriverOutputs();

} // namespace media_detail
