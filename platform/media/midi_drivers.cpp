// The installed MIDI output drivers (midi_driver.h): read from the registry
// at each listing, loaded once, their ports served as the media layer's own.

#include "platform/media/midi_driver.h"

#include "platform/base/ascii.h"
#include "platform/media/midi_device_list.h"
#include "platform/media/served_midi.h"
#include "platform/os/module.h"
#include "platform/registry/registry.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

namespace media_detail {
namespace {

// More ports than any driver offers; a larger count is not believed.
constexpr DWORD kMaxDriverPorts = 16;

std::string SlotValueName(int slot)
{
    return slot == 0 ? std::string("midi") : "midi" + std::to_string(slot);
}

// The module names installed, in the values' order.
std::vector<std::string> InstalledDrivers()
{
    std::vector<std::string> modules;
    RegReadScope scope;
    for (int slot = 0; slot < kMidiDriverSlots; ++slot)
        if (auto module = RegGetString(HKEY_LOCAL_MACHINE, kMidiDriversKey, SlotValueName(slot).c_str());
            module && !module->empty())
            modules.push_back(std::move(*module));
    return modules;
}

// One port of a driver, as the receiver of a served port.
class DriverPort final : public MidiOutputReceiver {
  public:
    DriverPort(MidiDriverEntry entry, UINT port) : entry_(entry), port_(port) {}

    MMRESULT Open() override { return entry_(port_, MODM_OPEN, 0, 0); }
    void Close() override { entry_(port_, MODM_CLOSE, 0, 0); }
    MMRESULT Receive(DWORD message) override { return entry_(port_, MODM_DATA, message, 0); }

  private:
    const MidiDriverEntry entry_;
    const UINT port_;
};

// The driver's ports; none when the module cannot be loaded or has no
// entry point (it is then not loaded again).
std::vector<std::shared_ptr<MidiOutputDevice>> LoadDriver(const std::string& module)
{
    std::vector<std::shared_ptr<MidiOutputDevice>> ports;
    HMODULE library = LoadLibrary(module.c_str());
    if (!library) return ports;
    const auto entry = reinterpret_cast<MidiDriverEntry>(GetProcAddress(library, "modMessage"));
    if (!entry) {
        FreeLibrary(library);
        return ports;
    }
    const DWORD count = std::min(entry(0, MODM_GETNUMDEVS, 0, 0), kMaxDriverPorts);
    for (UINT port = 0; port < count; ++port) {
        char name[MAXPNAMELEN] = {};
        if (entry(port, MODM_GETDEVCAPS, reinterpret_cast<DWORD_PTR>(name), sizeof name) != MMSYSERR_NOERROR)
            continue;
        name[MAXPNAMELEN - 1] = '\0';
        ports.push_back(MakeServedOutputDevice(name, std::make_shared<DriverPort>(entry, port)));
    }
    return ports;
}

struct Drivers {
    std::mutex mutex;
    // By lower-cased module name: the ports of each driver met so far.
    std::map<std::string, std::vector<std::shared_ptr<MidiOutputDevice>>> loaded;
};

Drivers& TheDrivers()
{
    static Drivers drivers;
    return drivers;
}

} // namespace

std::vector<std::shared_ptr<MidiOutputDevice>> DriverOutputs()
{
    const std::vector<std::string> modules = InstalledDrivers();
    std::vector<std::shared_ptr<MidiOutputDevice>> list;
    std::lock_guard lock(TheDrivers().mutex);
    for (const std::string& module : modules) {
        const std::string key = AsciiLower(module);
        auto it = TheDrivers().loaded.find(key);
        if (it == TheDrivers().loaded.end()) it = TheDrivers().loaded.emplace(key, LoadDriver(module)).first;
        list.insert(list.end(), it->second.begin(), it->second.end());
    }
    return list;
}

} // namespace media_detail

LONG InstallMidiDriver(std::string_view moduleName)
{
    std::optional<int> free;
    for (int slot = 0; slot < kMidiDriverSlots; ++slot) {
        const auto module = RegGetString(HKEY_LOCAL_MACHINE, kMidiDriversKey, media_detail::SlotValueName(slot).c_str());
        if (!module || module->empty()) {
            if (!free) free = slot;
        } else if (AsciiEqualIgnoringCase(*module, moduleName)) {
            return ERROR_SUCCESS;
        }
    }
    if (!free) return ERROR_ALREADY_EXISTS;
    return RegSetString(HKEY_LOCAL_MACHINE, kMidiDriversKey, media_detail::SlotValueName(*free).c_str(), moduleName);
}
