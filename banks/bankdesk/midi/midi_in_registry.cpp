// CMidiInManager: its settings and the ports it had open, in the registry.

#include "banks/bankdesk/midi/midi_in_manager.h"

#include "banks/bankdesk/engine/bankdesk_key.h"
#include "platform/base/format.h"

#include <algorithm>

namespace {

// The channel, the mode and the stored port list share this one subkey.
constexpr char kDevicesKey[] = "MIDIInDevices";
constexpr char kChannelValue[] = "MidiChannel";
constexpr char kModeValue[] = "SingleChannelMode";
constexpr char kCountValue[] = "Count";
// More stored ports than any machine has inputs are not looked for.
constexpr DWORD kMaxStoredDevices = 256;

// Value name of the i-th stored port, counted from 0, so index 0 gives "Device #0"; SaveDeviceList
// and LoadDeviceList must number the ports alike.
std::string DeviceValueName(std::size_t index)
{
    return "Device #" + std::to_string(index);
}

} // namespace

void CMidiInManager::LoadSettings()
{
    BankdeskKey key(settings_);
    DWORD channel = CRegistrySettings::kMissingDword;
    DWORD mode = CRegistrySettings::kMissingDword;
    settings_.GetDword(kDevicesKey, kChannelValue, &channel);
    settings_.GetDword(kDevicesKey, kModeValue, &mode);
    // A channel outside 1-16 (a damaged or hand-edited value) counts as the default.
    channel_ = channel >= 1 && channel <= 16 ? static_cast<int>(channel) : kDefaultMidiChannel;
    // A missing mode value turns single-channel mode on, and any stored nonzero value reads as 1,
    // so only a stored 0 turns it off.
    singleChannel_ = mode == CRegistrySettings::kMissingDword ? 1 : (mode != 0 ? 1 : 0);
}

void CMidiInManager::SaveSettings()
{
    BankdeskKey key(settings_);
    settings_.SetDword(kDevicesKey, kChannelValue, static_cast<DWORD>(channel_));
    settings_.SetDword(kDevicesKey, kModeValue, static_cast<DWORD>(singleChannel_));
}

void CMidiInManager::SaveDeviceList()
{
    BankdeskKey key(settings_);
    // The subkey is deleted first so that names of ports closed since the last save do not remain.
    settings_.DeleteKey(kDevicesKey);
    if (open_.empty()) return;
    // The count is the number of open ports, but a port whose name cannot be read leaves a gap in
    // the numbering, which LoadDeviceList passes over as an empty name.
    settings_.SetDword(kDevicesKey, kCountValue, static_cast<DWORD>(open_.size()));
    for (std::size_t i = 0; i < open_.size(); ++i) {
        std::string name;
        if (GetMidiInDeviceName(system_, open_[i].deviceId, &name))
            settings_.SetString(kDevicesKey, DeviceValueName(i).c_str(), name.c_str());
    }
}

void CMidiInManager::LoadDeviceList()
{
    // The Open calls below run with reporting_ false, and its earlier value is put back at the
    // end.
    const bool reporting = reporting_;
    reporting_ = false;
    std::vector<std::string> names;
    {
        BankdeskKey key(settings_);
        DWORD count = CRegistrySettings::kMissingDword;
        settings_.GetDword(kDevicesKey, kCountValue, &count);
        // A missing count means there is no stored list, and a stored count is capped at 256, so a
        // damaged value cannot drive thousands of lookups.
        if (count == CRegistrySettings::kMissingDword) count = 0;
        count = std::min(count, kMaxStoredDevices);
        for (DWORD i = 0; i < count; ++i) {
            char name[CRegistrySettings::kStringCapacity] = {};
            settings_.GetString(kDevicesKey, DeviceValueName(i).c_str(), name);
            // An empty name (a missing or unreadable value) is skipped.
            if (name[0] != '\0') names.emplace_back(name);
        }
    }
    const std::vector<MidiInDeviceName> devices = ListDevices();
    for (const std::string& name : names) {
        // Each stored name is matched against the present devices by name, and the first device
        // with that name is opened; a name no device has any more is dropped without a word.
        auto found = std::find_if(devices.begin(), devices.end(), [&name](const MidiInDeviceName& d) { return d.name == name; });
        if (found != devices.end()) Open(found->deviceId);
    }
    reporting_ = reporting;
}
