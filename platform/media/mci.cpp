// Media-control commands: the table of open devices and the command records.

#include "platform/media/mci.h"

#include "platform/media/midi_sequencer.h"
#include "platform/win/core/message_queue.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>

using media_detail::MidiSequencer;

namespace {

// This id means every open device and is used by Close; Open never hands it out.
constexpr MCIDEVICEID kAllDevices = 0xFFFF;

struct DeviceTable {
    std::mutex mutex;
    std::map<MCIDEVICEID, std::shared_ptr<MidiSequencer>> devices;
    // The next id to hand out. It wraps back to 1 before reaching kAllDevices, so 1 follows
    // 0xFFFE.
    MCIDEVICEID nextId = 1;
};

DeviceTable& Devices()
{
    static DeviceTable table;
    return table;
}

// Returns a shared reference, so a device closed meanwhile stays alive until the caller drops it.
// An unknown id gives null.
std::shared_ptr<MidiSequencer> Find(MCIDEVICEID id)
{
    std::lock_guard lock(Devices().mutex);
    auto it = Devices().devices.find(id);
    return it == Devices().devices.end() ? nullptr : it->second;
}

std::string Lower(std::string s)
{
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

enum class DeviceKind { Sequencer, Video, Unknown };

DeviceKind KindOfType(const std::string& type)
{
    std::string t = Lower(type);
    if (t == "sequencer") return DeviceKind::Sequencer;
    if (t == "avivideo" || t == "mpegvideo" || t == "digitalvideo") return DeviceKind::Video;
    return DeviceKind::Unknown;
}

DeviceKind KindOfFile(const std::string& path)
{
    // The extension is what follows the last dot, case-folded, so "Song.MID" gives "mid". A path
    // without a dot has no extension and is Unknown.
    auto dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : Lower(path.substr(dot + 1));
    if (ext == "mid" || ext == "midi" || ext == "rmi") return DeviceKind::Sequencer;
    if (ext == "avi" || ext == "mpg" || ext == "mpeg" || ext == "mp4" || ext == "mov" || ext == "wmv")
        return DeviceKind::Video;
    return DeviceKind::Unknown;
}

MCIERROR ReadSong(const std::string& path, MidiSong& song)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return MCIERR_FILE_NOT_FOUND;
    std::vector<std::uint8_t> bytes;
    char buffer[65536];
    // The file is read 64 KiB at a time. The gcount test keeps the final short chunk, whose read
    // reports failure.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        // A file beyond kMidiFileMaxBytes is refused as soon as the running size passes the limit,
        // before the rest is read.
        if (bytes.size() > kMidiFileMaxBytes) return MCIERR_INVALID_FILE;
    }
    std::string error;
    // The parser's error text is not passed on; any parse failure becomes MCIERR_INVALID_FILE.
    return ReadMidiFile(bytes, song, error) ? 0 : MCIERR_INVALID_FILE;
}

void Notify(DWORD_PTR flags, DWORD_PTR param, MCIDEVICEID id)
{
    if (!(flags & MCI_NOTIFY) || !param) return;
    // Every command record begins with dwCallback, so any record can be read through
    // MCI_GENERIC_PARMS.
    auto window = reinterpret_cast<HWND>(reinterpret_cast<const MCI_GENERIC_PARMS*>(param)->dwCallback);
    if (window) PostMessage(window, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, id);
}

MCIERROR Open(DWORD_PTR flags, DWORD_PTR param)
{
    auto* p = reinterpret_cast<MCI_OPEN_PARMS*>(param);
    if (!p) return MCIERR_MISSING_PARAMETER;
    const char* type = (flags & MCI_OPEN_TYPE) ? p->lpstrDeviceType : nullptr;
    const char* element = (flags & MCI_OPEN_ELEMENT) ? p->lpstrElementName : nullptr;
    if (!type && !element) return MCIERR_MISSING_PARAMETER;
    // When both are given, an explicit type wins over the file's extension.
    DeviceKind kind = type ? KindOfType(type) : KindOfFile(element);
    if (kind == DeviceKind::Video) return MCIERR_NO_VIDEO_DEVICE;
    if (kind == DeviceKind::Unknown) return MCIERR_INVALID_DEVICE_NAME;
    // The kind checks come first, so a video open fails with MCIERR_NO_VIDEO_DEVICE even without a
    // file.
    if (!element) return MCIERR_MISSING_PARAMETER; // a sequencer plays a file
    if (midiOutGetNumDevs() == 0) return MCIERR_SEQ_NOMIDIPRESENT;
    MidiSong song;
    if (MCIERROR read = ReadSong(element, song)) return read;

    MCIDEVICEID id;
    {
        std::lock_guard lock(Devices().mutex);
        // Id allocation and insertion happen under one lock, so concurrent opens get distinct ids.
        id = Devices().nextId++;
        if (Devices().nextId == kAllDevices) Devices().nextId = 1;
        Devices().devices.emplace(id, std::make_shared<MidiSequencer>(id, std::move(song)));
    }
    p->wDeviceID = id;
    Notify(flags, param, id);
    return 0;
}

MCIERROR Close(MCIDEVICEID id, DWORD_PTR flags, DWORD_PTR param)
{
    std::vector<std::shared_ptr<MidiSequencer>> closing;
    {
        std::lock_guard lock(Devices().mutex);
        for (auto it = Devices().devices.begin(); it != Devices().devices.end();) {
            // kAllDevices takes every entry; any other id matches at most one.
            if (id == kAllDevices || it->first == id) {
                closing.push_back(std::move(it->second));
                it = Devices().devices.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Closing all devices succeeds even when none is open.
    if (closing.empty() && id != kAllDevices) return MCIERR_INVALID_DEVICE_ID;
    // Stop runs after the table lock is released, so stopping does not hold up other threads'
    // commands.
    for (auto& device : closing)
        device->Stop(); // aborts a pending notification
    // Dropping the references here destroys each device before the close is reported, unless a
    // running command still holds it through Find.
    closing.clear();
    Notify(flags, param, id);
    return 0;
}

MCIERROR Status(MidiSequencer& device, DWORD_PTR flags, DWORD_PTR param)
{
    auto* p = reinterpret_cast<MCI_STATUS_PARMS*>(param);
    // Without MCI_STATUS_ITEM, dwItem is never read.
    if (!p || !(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
    switch (p->dwItem) {
    case MCI_STATUS_LENGTH:
        p->dwReturn = device.LengthMs();
        return 0;
    case MCI_STATUS_POSITION:
        p->dwReturn = device.PositionMs();
        return 0;
    case MCI_STATUS_MODE:
        p->dwReturn = device.Playing() ? MCI_MODE_PLAY : MCI_MODE_STOP;
        return 0;
    default:
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
}

MCIERROR Command(MCIDEVICEID id, UINT command, DWORD_PTR flags, DWORD_PTR param)
{
    auto device = Find(id);
    if (!device) return MCIERR_INVALID_DEVICE_ID;
    MCIERROR result = 0;
    switch (command) {
    case MCI_PLAY: {
        HWND window = nullptr;
        // With MCI_NOTIFY the device gets the window and reports the end of playback itself, so
        // this case returns before the generic Notify.
        if ((flags & MCI_NOTIFY) && param)
            window = reinterpret_cast<HWND>(reinterpret_cast<const MCI_PLAY_PARMS*>(param)->dwCallback);
        result = device->Play(window);
        // MCI_WAIT blocks the caller until playback ends, and only when Play succeeded.
        if (!result && (flags & MCI_WAIT)) device->WaitUntilStopped();
        return result;
    }
    case MCI_STOP:
        device->Stop();
        break;
    case MCI_SEEK:
        // A seek must name start or end. When both flags are set, MCI_SEEK_TO_START wins.
        if (flags & MCI_SEEK_TO_START)
            device->SeekToStart();
        else if (flags & MCI_SEEK_TO_END)
            device->SeekToEnd();
        else
            return MCIERR_MISSING_PARAMETER;
        break;
    case MCI_STATUS:
        result = Status(*device, flags, param);
        break;
    case MCI_WINDOW:
    case MCI_WHERE:
        return MCIERR_UNSUPPORTED_FUNCTION; // no video window
    default:
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
    // Only a successful command posts MCI_NOTIFY_SUCCESSFUL.
    if (!result) Notify(flags, param, id);
    return result;
}

} // namespace

MCIERROR mciSendCommand(MCIDEVICEID device, UINT command, DWORD_PTR flags, DWORD_PTR param)
{
    // Open and Close manage the table themselves; every other command needs an existing device.
    if (command == MCI_OPEN) return Open(flags, param);
    if (command == MCI_CLOSE) return Close(device, flags, param);
    return Command(device, command, flags, param);
}

BOOL mciGetErrorString(MCIERROR error, char* text, UINT cchText)
{
    const char* found = nullptr;
    // An unknown code returns FALSE before text is touched.
    switch (error) {
    case 0:
        found = "The specified command was carried out.";
        break;
    case MCIERR_INVALID_DEVICE_ID:
        found = "The device is not open: invalid device identifier.";
        break;
    case MCIERR_UNRECOGNIZED_COMMAND:
        found = "The device does not know this command.";
        break;
    case MCIERR_INVALID_DEVICE_NAME:
        found = "The device type or file type is not one this system plays.";
        break;
    case MCIERR_UNSUPPORTED_FUNCTION:
        found = "The device cannot carry out this command.";
        break;
    case MCIERR_FILE_NOT_FOUND:
        found = "The file cannot be found.";
        break;
    case MCIERR_INVALID_FILE:
        found = "The file is not a standard MIDI file that can be played.";
        break;
    case MCIERR_MISSING_PARAMETER:
        found = "The command needs a parameter that was not given.";
        break;
    case MCIERR_NO_VIDEO_DEVICE:
        found = "There is no video device: this system does not play video.";
        break;
    case MCIERR_SEQ_NOMIDIPRESENT:
        found = "There is no MIDI output device to play through.";
        break;
    case MCIERR_SEQ_PORT_INUSE:
        found = "The MIDI output device is in use by another program.";
        break;
    case MCIERR_SEQ_PORT_MISCERROR:
        found = "The MIDI output device could not be opened.";
        break;
    default:
        return FALSE;
    }
    if (!text || cchText == 0) return FALSE;
    // The text is cut to leave room for the terminator: with cchText 10, nine characters and a NUL
    // are written.
    std::size_t n = std::min<std::size_t>(std::strlen(found), cchText - 1);
    std::memcpy(text, found, n);
    text[n] = '\0';
    return TRUE;
}
