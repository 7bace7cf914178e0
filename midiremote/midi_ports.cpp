/*
 * Wraps the platform's MIDI devices in two port classes. The output port guards every field with
 * its own mutex, since thru sends come from the input thread while the window thread sends and
 * closes; the input port has no lock and is driven from the window thread. The platform calls
 * MidiInCallback with the port's address as the instance value; the callback unpacks each short
 * message and calls the port's OnShortMessage under one lock shared by all input ports.
 */
#include "midiremote/midi_ports.h"

#include "platform/win/core/message_queue.h"

namespace {

// Serialises the input callback with itself, across every input port.
std::mutex& CallbackLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

CMidiOutPort::~CMidiOutPort()
{
    std::lock_guard guard(lock_);
    CloseLocked();
}

MidiPortResult CMidiOutPort::SelectDevice(int index)
{
    // A negative index turns into a huge unsigned number, so -1 also gives MidiPortBadDevice.
    if (static_cast<UINT>(index) >= midiOutGetNumDevs()) return MidiPortBadDevice;
    std::lock_guard guard(lock_);
    deviceIndex_ = static_cast<UINT>(index);
    return MidiPortOk;
}

MidiPortResult CMidiOutPort::Open(int index)
{
    // SelectDevice takes lock_ itself, so it runs before this guard; std::mutex is not recursive.
    if (MidiPortResult selected = SelectDevice(index); selected != MidiPortOk) return selected;
    std::lock_guard guard(lock_);
    // A close that fails keeps the old device open and ends Open here.
    if (MidiPortResult closed = CloseLocked(); closed != MidiPortOk) return closed;
    lastError_ = midiOutOpen(&handle_, deviceIndex_, 0, 0, CALLBACK_NULL);
    if (lastError_ != MMSYSERR_NOERROR) {
        handle_ = nullptr;
        return MidiPortDeviceError;
    }
    isOpen_ = true;
    return MidiPortOk;
}

MidiPortResult CMidiOutPort::Close()
{
    std::lock_guard guard(lock_);
    return CloseLocked();
}

MidiPortResult CMidiOutPort::CloseLocked()
{
    if (!isOpen_) return MidiPortOk;
    lastError_ = midiOutClose(handle_);
    // A failed close keeps handle_ and isOpen_, so a later Close can try again.
    if (lastError_ != MMSYSERR_NOERROR) return MidiPortDeviceError;
    handle_ = nullptr;
    isOpen_ = false;
    return MidiPortOk;
}

void CMidiOutPort::Send(BYTE status, BYTE data1, BYTE data2)
{
    std::lock_guard guard(lock_);
    if (!isOpen_) return;
    // Status 0xB0, controller 7 and value 100 pack into 0x6407B0.
    midiOutShortMsg(handle_, DWORD(status) | DWORD(data1) << 8 | DWORD(data2) << 16);
}

bool CMidiOutPort::IsOpen() const
{
    std::lock_guard guard(lock_);
    return isOpen_;
}

MMRESULT CMidiOutPort::LastError() const
{
    std::lock_guard guard(lock_);
    return lastError_;
}

CMidiInPort::~CMidiInPort()
{
    Stop();
    Close();
}

MidiPortResult CMidiInPort::SelectDevice(int index)
{
    if (index < 0 || static_cast<UINT>(index) >= midiInGetNumDevs()) return MidiPortBadDevice;
    deviceIndex_ = index;
    return MidiPortOk;
}

MidiPortResult CMidiInPort::Open(int index)
{
    // A started port is stopped first, so that a later Start really starts
    // the new device.
    if (MidiPortResult stopped = Stop(); stopped != MidiPortOk) return stopped;
    if (MidiPortResult closed = Close(); closed != MidiPortOk) return closed;
    if (MidiPortResult selected = SelectDevice(index); selected != MidiPortOk) return selected;
    HMIDIIN handle = nullptr;
    // The port's address is the instance value and the callback casts it back, so the port object
    // must stay where it is while open.
    lastError_ = midiInOpen(&handle, static_cast<UINT>(deviceIndex_), reinterpret_cast<DWORD_PTR>(&MidiInCallback),
                            reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION);
    if (lastError_ != MMSYSERR_NOERROR) return MidiPortDeviceError;
    handle_ = handle;
    isOpen_ = true;
    return MidiPortOk;
}

MidiPortResult CMidiInPort::Close()
{
    if (!isOpen_) return MidiPortOk;
    lastError_ = midiInClose(handle_);
    if (lastError_ != MMSYSERR_NOERROR) return MidiPortDeviceError;
    handle_ = nullptr;
    isOpen_ = false;
    isStarted_ = false; // closing ends the input too
    return MidiPortOk;
}

MidiPortResult CMidiInPort::Start()
{
    if (isStarted_) return MidiPortOk;
    lastError_ = midiInStart(handle_);
    if (lastError_ != MMSYSERR_NOERROR) return MidiPortDeviceError;
    isStarted_ = true;
    return MidiPortOk;
}

MidiPortResult CMidiInPort::Stop()
{
    if (!isStarted_) return MidiPortOk;
    lastError_ = midiInStop(handle_);
    if (lastError_ != MMSYSERR_NOERROR) return MidiPortDeviceError;
    isStarted_ = false;
    return MidiPortOk;
}

void CMidiInPort::OnShortMessage(const MidiShortMessage&) {}

void MidiInCallback(HMIDIIN, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2)
{
    // Open, close and the other callback messages are dropped here and not counted.
    if (message != MIM_DATA || !instance) return;
    std::lock_guard guard(CallbackLock());
    auto* port = reinterpret_cast<CMidiInPort*>(instance);
    // param1 holds the status in its low byte, then data1, then data2; param2 holds the time
    // stamp.
    const MidiShortMessage shortMessage{static_cast<DWORD>(param2), static_cast<BYTE>(param1),
                                        static_cast<BYTE>(param1 >> 8), static_cast<BYTE>(param1 >> 16)};
    try {
        port->OnShortMessage(shortMessage);
    } catch (...) {
        // Nothing may unwind into the platform's input thread; the message is lost.
    }
    port->handled_.fetch_add(1);
}

CRemoteMidiIn::~CRemoteMidiIn()
{
    // Runs while the override still belongs to this object; the base destructor then finds the
    // port already stopped and closed.
    Stop();
    Close();
}

void CRemoteMidiIn::OnShortMessage(const MidiShortMessage& message)
{
    if (CMidiOutPort* thru = thruPort_.load()) thru->Send(message.status, message.data1, message.data2);
    // Control changes on any of the 16 input channels reach the window; PostMessage queues the
    // message and returns, so the input thread never waits for the window.
    if (message.status >= 0xB0 && message.status <= 0xBF)
        if (HWND target = targetWindow_.load())
            PostMessage(target, WM_MIDI_CC, message.data1, message.data2);
}
