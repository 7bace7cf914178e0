// CBankEngine: binding, opening and closing, settings.

#include "banks/bankdesk/engine/bank_engine.h"

#include "banks/bankdesk/engine/bankdesk_key.h"
#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "controls/registry_settings.h"
#include "platform/os/system_paths.h"

#include <cstring>

namespace {

// The registry section that holds all five synth settings read and written below.
constexpr char kSynthSettings[] = "SynthSettings";

} // namespace

// Only binds the engine library and reads the settings; no device is opened here.
CBankEngine::CBankEngine(IBankdeskOwner* owner, CRegistrySettings& settings) : owner_(owner), settings_(settings)
{
    LoadEngineLibrary();
    LoadSynthSettings();
}

CBankEngine::~CBankEngine()
{
    {
        // OpenMidiOutLocked is called with midiMutex_ held. The settings are then saved, and the
        // library is freed last, after nothing else needs the entry point.
        std::lock_guard lock(midiMutex_);
        OpenMidiOutLocked(FALSE);
    }
    SaveSynthSettings();
    FreeEngineLibrary();
}

BOOL CBankEngine::LoadEngineLibrary()
{
    const BOOL bound = library_.Load();
    // entry_ is taken whether or not Load succeeded. Send and SendDevice check it for null.
    entry_ = library_.Entry();
    return bound;
}

BOOL CBankEngine::FreeEngineLibrary()
{
    entry_ = nullptr;
    return library_.Free();
}

DWORD CBankEngine::Send(DWORD message, DWORD_PTR p1, DWORD_PTR p2) const
{
    // Without an entry point every request returns ZMR_OK, so it does nothing and reports success.
    return entry_ ? entry_(handle_, message, p1, p2) : ZMR_OK;
}

DWORD CBankEngine::SendDevice(DWORD message, DWORD_PTR p1, DWORD_PTR p2) const
{
    // Device-wide requests pass handle 0 instead of handle_.
    return entry_ ? entry_(0, message, p1, p2) : ZMR_OK;
}

std::string CBankEngine::SystemDir() const
{
    char dir[1024] = {};
    const UINT length = GetSystemDirectory(dir, sizeof dir);
    // GetSystemDirectory returns the copied length on success, or the size it needs when the
    // buffer is too small. Any length that does not fit gives an empty string.
    return length > 0 && length < sizeof dir ? std::string(dir, length) : std::string();
}

BOOL CBankEngine::Open()
{
    if (!entry_) throw CCPVoskException(BDE_ENGINE_MISSING);
    // On success ZMM_OPEN writes the engine's handle into handle_.
    DWORD result = SendDevice(ZMM_OPEN, reinterpret_cast<DWORD_PTR>(&handle_), 0);
    if (result != ZMR_OK) {
        // The fallback returns 0 once some device opens and -1 when there are none, which keeps
        // the first error. Otherwise it returns the last device's error.
        const int fallback = OpenFirstAvailableDevice();
        if (fallback != -1) result = static_cast<DWORD>(fallback);
    }
    if (result != ZMR_OK) {
        entry_ = nullptr; // failed for good: every later request does nothing
        throw CCPVoskException(static_cast<int>(result));
    }
    // The stored factory mode is applied again after every open.
    SetFactoryMode(factory_);
    return TRUE;
}

int CBankEngine::OpenFirstAvailableDevice()
{
    DWORD count = 0;
    SendDevice(ZMM_GET_DEVICE_COUNT, reinterpret_cast<DWORD_PTR>(&count), 0);
    // Only the low word of the count is used.
    const int devices = LOWORD(count);
    if (devices == 0) return -1;
    DWORD result = ZMR_OK;
    for (int device = 0; device < devices; ++device) {
        // Each device is selected, then opened with its index as the second parameter. The first
        // one that opens is recorded in selectedDevice_. If every device fails, the last result is
        // returned.
        result = SendDevice(ZMM_SELECT_DEVICE, static_cast<DWORD_PTR>(device), 0);
        if (result == ZMR_OK)
            result = SendDevice(ZMM_OPEN, reinterpret_cast<DWORD_PTR>(&handle_), static_cast<DWORD_PTR>(device));
        if (result == ZMR_OK) {
            selectedDevice_ = device;
            return 0;
        }
    }
    return static_cast<int>(result);
}

void CBankEngine::Close()
{
    // MIDI out is closed first. A close failure throws after MIDI out is already closed.
    OpenMidiOut(FALSE);
    if (const DWORD result = Send(ZMM_CLOSE, 0, 0); result != ZMR_OK)
        throw CCPVoskException(static_cast<int>(result));
}

std::string CBankEngine::GetDeviceName(int device)
{
    ZarnDeviceInfo info{};
    info.size = kZarnDeviceInfoSize;
    // `size` is set before the request. The result is an empty name when there is no library, the
    // index is negative or the request fails.
    if (!entry_ || device < 0 || SendDevice(ZMM_GET_DEVICE_INFO, static_cast<DWORD_PTR>(device),
                                            reinterpret_cast<DWORD_PTR>(&info)) != ZMR_OK)
        return {};
    // strnlen stops at the end of the array when the name has no terminator.
    return std::string(info.name, strnlen(info.name, sizeof info.name));
}

void CBankEngine::LoadSynthSettings()
{
    BankdeskKey key(settings_);
    DWORD value = 0;
    settings_.GetDword(kSynthSettings, "FactoryMode", &value);
    // A missing FactoryMode means factory mode on; otherwise any nonzero value counts as on. Both
    // synth modes are cut to a byte, and a missing value gives 0.
    factory_ = value == CRegistrySettings::kMissingDword ? TRUE : (value != 0);
    settings_.GetDword(kSynthSettings, "LastFactorySynthMode", &value);
    lastFactoryMode_ = value == CRegistrySettings::kMissingDword ? 0 : static_cast<BYTE>(value);
    settings_.GetDword(kSynthSettings, "LastUserSynthMode", &value);
    lastUserMode_ = value == CRegistrySettings::kMissingDword ? 0 : static_cast<BYTE>(value);
    char text[CRegistrySettings::kStringCapacity];
    settings_.GetString(kSynthSettings, "UserGMOnFile", text);
    userGmOnFile_ = text;
    settings_.GetString(kSynthSettings, "UserGMOffFile", text);
    userGmOffFile_ = text;
}

void CBankEngine::SaveSynthSettings() const
{
    BankdeskKey key(settings_);
    // Writes the same five names LoadSynthSettings reads, with factory mode stored as 1 or 0.
    settings_.SetDword(kSynthSettings, "FactoryMode", factory_ ? 1 : 0);
    settings_.SetDword(kSynthSettings, "LastFactorySynthMode", lastFactoryMode_);
    settings_.SetDword(kSynthSettings, "LastUserSynthMode", lastUserMode_);
    settings_.SetString(kSynthSettings, "UserGMOnFile", userGmOnFile_.c_str());
    settings_.SetString(kSynthSettings, "UserGMOffFile", userGmOffFile_.c_str());
}
