#pragma once
// The system's MIDI inputs with a recorder in between: every open, start,
// stop and close is logged with its device and flags, a device can be made
// to hide its capabilities (as a driver that answers nothing), and the
// callback of an open input can be called directly with any message kind.

#include "banks/bankdesk/midi/midi_in_system.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class RecordingMidiIn final : public IMidiInSystem {
  public:
    std::set<UINT> unreadableCaps;

    UINT GetNumDevs() override { return SystemMidiIn().GetNumDevs(); }
    MMRESULT GetDevCaps(UINT deviceId, MIDIINCAPS* caps) override
    {
        if (unreadableCaps.count(deviceId)) return MMSYSERR_NODRIVER;
        return SystemMidiIn().GetDevCaps(deviceId, caps);
    }
    MMRESULT Open(HMIDIIN* handle, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags) override
    {
        const MMRESULT result = SystemMidiIn().Open(handle, deviceId, callback, instance, flags);
        Log("open " + std::to_string(deviceId) + " flags " + Hex(flags) + (result ? " failed" : ""));
        if (result == MMSYSERR_NOERROR) {
            std::lock_guard lock(mutex_);
            devices_[*handle] = deviceId;
            callback_ = callback;
            instance_ = instance;
        }
        return result;
    }
    MMRESULT Start(HMIDIIN handle) override
    {
        Log("start " + DeviceOf(handle));
        return SystemMidiIn().Start(handle);
    }
    MMRESULT Stop(HMIDIIN handle) override
    {
        Log("stop " + DeviceOf(handle));
        return SystemMidiIn().Stop(handle);
    }
    MMRESULT Close(HMIDIIN handle) override
    {
        const MMRESULT result = SystemMidiIn().Close(handle);
        Log("close " + DeviceOf(handle));
        return result;
    }
    MMRESULT GetErrorText(MMRESULT result, char* text, UINT cchText) override
    {
        return SystemMidiIn().GetErrorText(result, text, cchText);
    }

    // Everything logged since the last look (taken).
    std::vector<std::string> Take()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(log_, {});
    }
    // Calls the callback last given to an open, as the input thread would.
    void Inject(UINT msg, DWORD_PTR param1, DWORD_PTR param2 = 0)
    {
        DWORD_PTR callback, instance;
        {
            std::lock_guard lock(mutex_);
            callback = callback_;
            instance = instance_;
        }
        reinterpret_cast<MIDIINPROC>(callback)(nullptr, msg, instance, param1, param2);
    }

  private:
    static std::string Hex(DWORD value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "0x%X", value);
        return text;
    }
    std::string DeviceOf(HMIDIIN handle)
    {
        std::lock_guard lock(mutex_);
        auto it = devices_.find(handle);
        return it == devices_.end() ? "?" : std::to_string(it->second);
    }
    void Log(std::string entry)
    {
        std::lock_guard lock(mutex_);
        log_.push_back(std::move(entry));
    }

    std::mutex mutex_;
    std::vector<std::string> log_;
    std::map<HMIDIIN, UINT> devices_;
    DWORD_PTR callback_ = 0;
    DWORD_PTR instance_ = 0;
};
