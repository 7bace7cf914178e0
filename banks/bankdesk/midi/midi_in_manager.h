#pragma once
// CMidiInManager: the MIDI input ports the bank manager listens to, so that
// an external keyboard plays the card's synthesizer through it and moves its
// controller sliders. It opens and closes ports, turns every incoming short
// message into notification 16 (BNC_MIDI_INPUT, MidiMessageWords) for its
// listener, the controller state, keeps the MIDI channel (1-16) and
// single-channel settings, remembers the open ports by name across runs in
// the registry ("MIDIInDevices" under the bank manager's key), lets them go
// while the application is in the background and takes them back.
//
// A member of the main dialog. Everything runs on the main dialog's thread
// except MidiInCallback, which runs on the input's own thread and only
// splits the message and broadcasts it. Closing a port stops its callbacks
// before its entry leaves the open list.

#include "banks/bankdesk/model/bank_notifier.h"
#include "banks/bankdesk/midi/midi_in_system.h"

#include <atomic>
#include <string>
#include <vector>

class CRegistrySettings;
class CDib;
class CWnd;

struct MidiInDeviceRef {
    UINT deviceId = 0;
    HMIDIIN handle = nullptr;
};

// A device as the Select MIDI In Device dialog lists it.
struct MidiInDeviceName {
    UINT deviceId = 0;
    std::string name;
};

constexpr int kDefaultMidiChannel = 16;
// The flags every input is opened with: a callback function, and
// MIM_MOREDATA while messages wait behind the one delivered.
constexpr DWORD kMidiInOpenFlags = CALLBACK_FUNCTION | MIDI_IO_STATUS;

// The product name of input device `deviceId`; false when its capabilities
// cannot be read.
bool GetMidiInDeviceName(IMidiInSystem& system, UINT deviceId, std::string* name);

class CMidiInManager : public CBankNotifier {
  public:
    // Reads the settings from the registry (LoadSettings).
    CMidiInManager(CRegistrySettings& settings, IMidiInSystem& system = SystemMidiIn());
    // Saves the settings and closes every port.
    ~CMidiInManager() override;

    // 1 when the port is open afterwards (also when it already was); 0 after
    // a failure that has been reported.
    int Open(UINT deviceId);
    // 1 when closed and out of the open list; 0 after a reported failure
    // (the entry stays).
    int Close(UINT deviceId);
    // Closes every port, the most recently opened first.
    void CloseAll();

    // The Select MIDI In Device dialog over `parent`, painted from `skin`
    // (may be null); IDOK when it was confirmed with Open or Apply (channel
    // and mode are then taken), else 0. A device chosen there is opened or
    // closed.
    int RunDialog(CWnd* parent, const CDib* skin);

    void ReleaseAll();
    void ReacquireAll();
    void SaveDeviceList();
    void LoadDeviceList();
    void LoadSettings();
    void SaveSettings();
    void SetErrorReporting(BOOL on) { reporting_ = on != FALSE; }

    // The product names of the open ports in open-list order, ", " between them.
    std::string GetOpenDeviceNames();
    // Every device whose capabilities can be read, in device order.
    std::vector<MidiInDeviceName> ListDevices();

    const std::vector<MidiInDeviceRef>& OpenDevices() const { return open_; }
    bool IsOpen(UINT deviceId) const;

    int GetChannel() const { return channel_; }
    // Held inside 1-16.
    void SetChannel(int channel);
    int GetSingleChannel() const { return singleChannel_; }
    void SetSingleChannel(int on) { singleChannel_ = on != 0 ? 1 : 0; }

    // The input callback given to the system (instance: the manager).
    static void MidiInCallback(HMIDIIN handle, UINT msg, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);

  private:
    void Report(MMRESULT result);
    // Notification 16 for an incoming packed message (callback thread).
    void Deliver(DWORD packed);
    // All notes off (control change 123) on channel 0 and on every channel
    // an input has played on since the last time, so that no note sticks
    // when its port goes away.
    void SilenceUsedChannels();

    CRegistrySettings& settings_;
    IMidiInSystem& system_;
    std::vector<MidiInDeviceRef> open_;
    std::vector<UINT> released_;
    bool reporting_ = true;
    int channel_ = kDefaultMidiChannel;
    int singleChannel_ = 1;
    // Bit n: channel n has had a channel message from an input (callback thread sets).
    std::atomic<unsigned> usedChannels_{0};
};
