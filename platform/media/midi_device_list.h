#pragma once
// The virtual devices plugged into this process, in plugging order, and the
// way to the ALSA sequencer's ports (alsa_sequencer.h).

#include "platform/media/midi_device.h"

namespace media_detail {

void PlugVirtualInput(std::shared_ptr<MidiInputDevice> device);
void PlugVirtualOutput(std::shared_ptr<MidiOutputDevice> device);
void UnplugVirtualInput(const MidiInputDevice* device);
void UnplugVirtualOutput(const MidiOutputDevice* device);

} // namespace media_detail
