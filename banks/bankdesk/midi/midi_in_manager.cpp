// CMidiInManager: opening, closing and listening to the MIDI input ports.

#include "banks/bankdesk/midi/midi_in_manager.h"

#include "banks/bankdesk/dialogs/midi_in_device_dlg.h"
#include "banks/bankdesk/engine/bankdesk_owner.h"
#include "banks/bankdesk/midi/midi_message_words.h"
#include "platform/afx/wait_cursor.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
#include "platform/win/dialogs/dialogs.h"

#include <algorithm>
#include <cstring>

bool GetMidiInDeviceName(IMidiInSystem& system, UINT deviceId, std::string* name)
{
    MIDIINCAPS caps{};
    // A device whose capabilities cannot be read yields no name, and callers skip it.
    if (system.GetDevCaps(deviceId, &caps) != MMSYSERR_NOERROR) return false;
    // Forced termination so a name filling the whole buffer still ends inside it.
    caps.szPname[MAXPNAMELEN - 1] = '\0';
    *name = caps.szPname;
    return true;
}

CMidiInManager::CMidiInManager(CRegistrySettings& settings, IMidiInSystem& system)
    : settings_(settings), system_(system)
{
    LoadSettings();
}

CMidiInManager::~CMidiInManager()
{
    // Settings are saved while open_ still lists every port, before CloseAll empties it.
    SaveSettings();
    CloseAll();
}

bool CMidiInManager::IsOpen(UINT deviceId) const
{
    return std::any_of(open_.begin(), open_.end(), [deviceId](const MidiInDeviceRef& r) { return r.deviceId == deviceId; });
}

int CMidiInManager::Open(UINT deviceId)
{
    // Opening an already open port succeeds without touching it.
    if (IsOpen(deviceId)) return 1;
    HMIDIIN handle = nullptr;
    MMRESULT result;
    {
        CWaitCursor wait;
        // The manager's address is the callback instance, so the manager must outlive every port
        // it opens.
        result = system_.Open(&handle, deviceId, reinterpret_cast<DWORD_PTR>(&CMidiInManager::MidiInCallback),
                              reinterpret_cast<DWORD_PTR>(this), kMidiInOpenFlags);
    }
    if (result != MMSYSERR_NOERROR) {
        Report(result);
        return 0;
    }
    open_.push_back({deviceId, handle});
    result = system_.Start(handle);
    if (result != MMSYSERR_NOERROR) {
        // A port that cannot start delivers nothing: it is let go again.
        system_.Close(handle);
        open_.pop_back();
        Report(result);
        return 0;
    }
    return 1;
}

int CMidiInManager::Close(UINT deviceId)
{
    auto it = std::find_if(open_.begin(), open_.end(), [deviceId](const MidiInDeviceRef& r) { return r.deviceId == deviceId; });
    // A port that is not open counts as closed.
    if (it == open_.end()) return 1;
    // Stopped before closing so no callback arrives while the handle goes away.
    system_.Stop(it->handle);
    const MMRESULT result = system_.Close(it->handle);
    if (result != MMSYSERR_NOERROR) {
        Report(result);
        return 0;
    }
    open_.erase(it);
    // Runs only after a successful close, so notes played through the removed port are silenced.
    SilenceUsedChannels();
    return 1;
}

void CMidiInManager::CloseAll()
{
    while (!open_.empty())
        if (!Close(open_.back().deviceId)) break; // a port that will not close stays; the rest are left as they are
}

void CMidiInManager::ReleaseAll()
{
    // Every open id is queued, even one whose close then fails and stays in open_.
    for (const MidiInDeviceRef& r : open_)
        released_.push_back(r.deviceId);
    CloseAll();
}

void CMidiInManager::ReacquireAll()
{
    for (UINT id : released_)
        Open(id);
    released_.clear();
}

void CMidiInManager::Report(MMRESULT result)
{
    if (!reporting_) return;
    char text[260] = {};
    // If the system has no text for the code, the box shows an empty message.
    if (system_.GetErrorText(result, text, sizeof text) != MMSYSERR_NOERROR) text[0] = '\0';
    CWnd* main = AfxGetMainWnd();
    MessageBox(main ? main->GetSafeHwnd() : nullptr, text, kBankdeskCaption, MB_OK | MB_ICONERROR);
}

void CMidiInManager::MidiInCallback(HMIDIIN, UINT msg, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR)
{
    // Only short messages are passed on; other callback kinds are ignored.
    if (msg != MIM_DATA && msg != MIM_MOREDATA) return;
    reinterpret_cast<CMidiInManager*>(instance)->Deliver(static_cast<DWORD>(param1));
}

void CMidiInManager::Deliver(DWORD packed)
{
    MidiMessageWords words = WordsOfPackedMessage(packed);
    // Channel messages only: a note on channel 3 sets bit 8 (1 << 3).
    if (WordsKind(words) < kMidiSystem) usedChannels_.fetch_or(1u << WordsChannel(words));
    Broadcast(BNC_MIDI_INPUT, PointerParam(&words.data), PointerParam(&words.status));
}

void CMidiInManager::SilenceUsedChannels()
{
    // Clearing the mask here starts tracking afresh; a mask of 0b1000 becomes 0b1001, silencing
    // channels 0 and 3.
    const unsigned used = usedChannels_.exchange(0) | 1u; // channel 0 always, as the dialog's Close did
    for (int channel = 0; channel < 16; ++channel) {
        if ((used & 1u << channel) == 0) continue;
        MidiMessageWords words = ChannelMessage(kMidiControlChange, channel, kCcAllNotesOff, 0);
        // Sent as incoming input so the listener echoes it to the synthesizer like a played
        // message.
        Broadcast(BNC_MIDI_INPUT, PointerParam(&words.data), PointerParam(&words.status));
    }
}

std::vector<MidiInDeviceName> CMidiInManager::ListDevices()
{
    std::vector<MidiInDeviceName> devices;
    const UINT count = system_.GetNumDevs();
    for (UINT id = 0; id < count; ++id) {
        std::string name;
        // Ids whose capabilities fail are left out, so the list can have gaps.
        if (GetMidiInDeviceName(system_, id, &name)) devices.push_back({id, name});
    }
    return devices;
}

std::string CMidiInManager::GetOpenDeviceNames()
{
    std::string names;
    for (const MidiInDeviceRef& r : open_) {
        std::string name;
        // A port whose name cannot be read is left out, along with its separator.
        if (!GetMidiInDeviceName(system_, r.deviceId, &name)) continue;
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names;
}

void CMidiInManager::SetChannel(int channel)
{
    // 0 becomes 1 and 20 becomes 16.
    channel_ = std::clamp(channel, 1, 16);
}

int CMidiInManager::RunDialog(CWnd* parent, const CDib* skin)
{
    CMidiInDeviceDlg dialog(parent, skin);
    std::vector<UINT> openIds;
    for (const MidiInDeviceRef& r : open_)
        openIds.push_back(r.deviceId);
    dialog.SetOpenDevices(openIds);
    dialog.SetDevices(ListDevices());
    dialog.SetChannel(channel_);
    dialog.SetSingleChannel(singleChannel_);
    int result = static_cast<int>(dialog.DoModal());
    if (result == IDOK) {
        SetChannel(dialog.GetChannel());
        SetSingleChannel(dialog.GetSingleChannel());
    } else {
        result = 0;
    }
    // The chosen device is opened or closed even when the dialog was cancelled.
    if (dialog.GetChosenDevice() >= 0) {
        const UINT device = static_cast<UINT>(dialog.GetChosenDevice());
        if (dialog.GetAction() == CMidiInDeviceDlg::kOpenDevice)
            Open(device);
        else
            Close(device);
    }
    return result;
}
