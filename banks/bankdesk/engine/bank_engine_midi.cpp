// CBankEngine: the synthesizer's MIDI output port.

#include "banks/bankdesk/engine/bank_engine.h"

#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "platform/win/core/message_queue.h"

#include <algorithm>

namespace {

// This status byte is never sent.
constexpr BYTE kActiveSensing = 0xFE;
constexpr BYTE kMaxDataByte = 0x7F;
constexpr int kPortDevices = 2; // the engine devices whose ports are tried

// This covers status bytes 0x80-0xEF, the channel messages. System messages, 0xF0 and up, keep
// their status byte.
bool IsChannelMessage(BYTE status)
{
    return status >= 0x80 && status <= 0xEF;
}

} // namespace

BOOL CBankEngine::OpenMidiOut(BOOL open)
{
    std::lock_guard lock(midiMutex_);
    return OpenMidiOutLocked(open);
}

BOOL CBankEngine::OpenMidiOutLocked(BOOL open)
{
    // Opening an open port, or closing a closed one, does nothing and succeeds.
    if (!open && midiOut_ == nullptr) return TRUE;
    if (open && midiOut_ != nullptr) return TRUE;
    if (!open) {
        midiOutClose(midiOut_);
        midiOut_ = nullptr;
        midiOutName_.clear();
        return TRUE;
    }
    // A port is matched by name: engine device 0's name, else device 1's, must equal a MIDI output
    // port's product name. An engine device with no name is passed over.
    for (int device = 0; device < kPortDevices; ++device) {
        const std::string name = GetDeviceName(device);
        if (name.empty()) continue;
        for (UINT port = 0; port < midiOutGetNumDevs(); ++port) {
            MIDIOUTCAPS caps{};
            if (midiOutGetDevCaps(port, &caps, sizeof caps) != MMSYSERR_NOERROR || name != caps.szPname) continue;
            // A failed open of a matching port abandons that engine device and moves to the next
            // one.
            if (midiOutOpen(&midiOut_, port, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
                midiOut_ = nullptr;
                break; // the next engine device
            }
            midiOutName_ = name;
            // The main window is told once, each time a port actually opens.
            if (owner_) PostMessage(owner_->GetMainWindow(), WM_BANKDESK_MIDI_OUT_OPENED, 0, 0);
            return TRUE;
        }
    }
    return FALSE;
}

std::string CBankEngine::GetMidiOutPortName() const
{
    std::lock_guard lock(midiMutex_);
    return midiOutName_;
}

BOOL CBankEngine::IsMidiOutputAllowed(BYTE status) const
{
    // Without an owner, everything except active sensing is allowed.
    return (owner_ == nullptr || owner_->IsMidiOutputOn()) && status != kActiveSensing;
}

void CBankEngine::SendShortMessage(BYTE status, BYTE channel, BYTE data1, BYTE data2)
{
    if (!IsMidiOutputAllowed(status)) return;
    std::lock_guard lock(midiMutex_);
    // The port opens lazily under the same lock that OpenMidiOut takes.
    if (midiOut_ == nullptr && !OpenMidiOutLocked(TRUE)) throw CCPVoskException(BDE_MIDI_DEVICE_UNAVAILABLE);
    // System messages keep their status byte; a channel message goes to the
    // settings' channel in single-channel mode.
    BYTE first = status;
    if (IsChannelMessage(status)) {
        // For example, in single-channel mode with channel setting 10, status 0x93 becomes 0x99.
        // Otherwise status 0x90 with channel 3 becomes 0x93.
        first = owner_ && owner_->IsSingleChannel()
                    ? static_cast<BYTE>((status & 0xF0) | ((owner_->GetMidiChannel() - 1) & 0x0F))
                    : static_cast<BYTE>(status | (channel & 0x0F));
    }
    // Data bytes are 7-bit: a value above 127 would read as a status byte.
    const DWORD message = first | static_cast<DWORD>(std::min(data1, kMaxDataByte)) << 8 |
                          static_cast<DWORD>(std::min(data2, kMaxDataByte)) << 16;
    // The status goes in byte 0, data1 in byte 1 and data2 in byte 2. A data1 of 200 is sent as
    // 127.
    const MMRESULT sent = midiOutShortMsg(midiOut_, message);
    if (sent == MMSYSERR_NOERROR) return;
    // Only these two errors close the port. Any other error keeps the port open and still raises.
    if (sent == MMSYSERR_NODRIVER || sent == MMSYSERR_INVALHANDLE) OpenMidiOutLocked(FALSE); // reopened next time
    throw CCPVoskException(BDE_MIDI_DEVICE_UNAVAILABLE);
}
