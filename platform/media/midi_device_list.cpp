// Numbering of the MIDI devices: virtual devices first, then the output
// ports of the installed drivers, then the sequencer's.

#include "platform/media/midi_device_list.h"

#include "platform/media/alsa_sequencer.h"

#include <algorithm>
#include <mutex>

namespace media_detail {
namespace {

// Both lists are guarded by the one mutex and are copied out whole under it, so a listing never
// sees a list while it is being changed.
struct VirtualDevices {
    std::mutex mutex;
    std::vector<std::shared_ptr<MidiInputDevice>> inputs;
    std::vector<std::shared_ptr<MidiOutputDevice>> outputs;
};

// A function-local static is built on its first use, so plugging works before any other code of
// this file has run.
VirtualDevices& Virtuals()
{
    static VirtualDevices devices;
    return devices;
}

// Drops every entry holding this exact object, matched by address. An address not in the list
// leaves it unchanged. Other shared_ptr copies, such as those in listings already taken, keep the
// object alive.
template <typename T> void Remove(std::vector<std::shared_ptr<T>>& list, const T* device)
{
    std::erase_if(list, [&](const auto& d) { return d.get() == device; });
}

} // namespace

// Appending keeps plugging order, which is the numbering order; the same device plugged twice
// takes two numbers.
void PlugVirtualInput(std::shared_ptr<MidiInputDevice> device)
{
    std::lock_guard lock(Virtuals().mutex);
    Virtuals().inputs.push_back(std::move(device));
}

void PlugVirtualOutput(std::shared_ptr<MidiOutputDevice> device)
{
    std::lock_guard lock(Virtuals().mutex);
    Virtuals().outputs.push_back(std::move(device));
}

void UnplugVirtualInput(const MidiInputDevice* device)
{
    std::lock_guard lock(Virtuals().mutex);
    Remove(Virtuals().inputs, device);
}

void UnplugVirtualOutput(const MidiOutputDevice* device)
{
    std::lock_guard lock(Virtuals().mutex);
    Remove(Virtuals().outputs, device);
}

// The lock covers only the copy of the virtual inputs, not the AlsaInputs call. ALSA ports are
// numbered after the virtual inputs.
std::vector<std::shared_ptr<MidiInputDevice>> ListMidiInputs()
{
    std::vector<std::shared_ptr<MidiInputDevice>> list;
    {
        std::lock_guard lock(Virtuals().mutex);
        list = Virtuals().inputs;
    }
    auto alsa = AlsaInputs();
    list.insert(list.end(), alsa.begin(), alsa.end());
    return list;
}

// With two virtual outputs and one driver port, the driver port is number 2 and the first ALSA
// port is number 3.
std::vector<std::shared_ptr<MidiOutputDevice>> ListMidiOutputs()
{
    std::vector<std::shared_ptr<MidiOutputDevice>> list;
    {
        std::lock_guard lock(Virtuals().mutex);
        list = Virtuals().outputs;
    }
    auto drivers = DriverOutputs();
    list.insert(list.end(), drivers.begin(), drivers.end());
    auto alsa = AlsaOutputs();
    list.insert(list.end(), alsa.begin(), alsa.end());
    return list;
}

} // namespace media_detail
