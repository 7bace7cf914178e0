#pragma once
// The MIDI remote control's two ports over the platform's MIDI devices:
// CMidiInPort (and CRemoteMidiIn, which passes every incoming message
// through to the output and hands control changes to the main window) and
// CMidiOutPort.
//
// Threads: the ports are opened, started, stopped and closed on the window
// thread. The input callback (MidiInCallback) runs on the device's input
// thread under one process-wide lock; it sends the thru message and posts
// WM_MIDI_CC, never waits for the window. The output port is used by both
// threads (thru sends from the input thread; echoes, NRPN sequences, device
// changes and close from the window thread): its own lock covers every
// operation, so no send ever goes to a handle that is being closed.

#include "platform/media/midi.h"
#include "platform/win/core/window_types.h"

#include <atomic>
#include <cstdint>
#include <mutex>

// The result of every port operation.
enum MidiPortResult : int {
    MidiPortOk = 0,
    MidiPortBadDevice = 2,     // the index names no device the platform reports
    MidiPortDeviceError = 100, // the platform call failed; its code is in LastError()
};

// A control change arrived: wParam the controller number, lParam the value
// (each as received).
constexpr UINT WM_MIDI_CC = WM_APP;

// A short message as the input callback hands it on.
struct MidiShortMessage {
    DWORD timeStamp; // milliseconds since input started
    BYTE status, data1, data2;
};

class CMidiOutPort {
  public:
    CMidiOutPort() = default;
    virtual ~CMidiOutPort();
    CMidiOutPort(const CMidiOutPort&) = delete;
    CMidiOutPort& operator=(const CMidiOutPort&) = delete;

    // MidiPortBadDevice unless index (as an unsigned number) is below the
    // output device count.
    MidiPortResult SelectDevice(int index);
    // Selects the device (a bad index leaves an open port open), closes the
    // port when open, then opens the device.
    MidiPortResult Open(int index);
    MidiPortResult Close();
    // Sends status | data1 << 8 | data2 << 16; nothing when not open.
    void Send(BYTE status, BYTE data1, BYTE data2);

    bool IsOpen() const;
    MMRESULT LastError() const;

  private:
    MidiPortResult CloseLocked();

    mutable std::mutex lock_;
    UINT deviceIndex_ = 0;
    HMIDIOUT handle_ = nullptr;
    MMRESULT lastError_ = MMSYSERR_NOERROR;
    bool isOpen_ = false;
};

class CMidiInPort {
  public:
    CMidiInPort() = default;
    // Stops the port when started and closes it when open.
    virtual ~CMidiInPort();
    CMidiInPort(const CMidiInPort&) = delete;
    CMidiInPort& operator=(const CMidiInPort&) = delete;

    // MidiPortBadDevice unless 0 <= index < the input device count.
    MidiPortResult SelectDevice(int index);
    // Stops a started port and closes an open one (returning a failure of
    // that close), selects the device and opens it with MidiInCallback.
    MidiPortResult Open(int index);
    MidiPortResult Close();
    // Starts input; a port that is not open fails with MidiPortDeviceError.
    MidiPortResult Start();
    MidiPortResult Stop();

    bool IsOpen() const { return isOpen_; }
    bool IsStarted() const { return isStarted_; }
    int DeviceIndex() const { return deviceIndex_; }
    MMRESULT LastError() const { return lastError_; }
    // Short messages handed to OnShortMessage so far (any thread may ask).
    std::uint64_t MessagesHandled() const { return handled_.load(); }

  protected:
    // One incoming short message, on the input thread.
    virtual void OnShortMessage(const MidiShortMessage& message);

  private:
    friend void MidiInCallback(HMIDIIN, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR);

    int deviceIndex_ = 0;
    HMIDIIN handle_ = nullptr;
    MMRESULT lastError_ = MMSYSERR_NOERROR;
    bool isOpen_ = false;
    bool isStarted_ = false;
    std::atomic<std::uint64_t> handled_{0};
};

// The remote control's input: every message goes on to the thru port, and a
// control change (0xB0-0xBF) is posted to the target window as WM_MIDI_CC.
class CRemoteMidiIn : public CMidiInPort {
  public:
    CRemoteMidiIn() = default;
    // Input ends before this part of the object goes, so no message reaches
    // a port half taken apart.
    ~CRemoteMidiIn() override;

    // Wired by the main dialog before the port is opened.
    void SetThruPort(CMidiOutPort* port) { thruPort_.store(port); }
    void SetTargetWindow(HWND window) { targetWindow_.store(window); }

  protected:
    void OnShortMessage(const MidiShortMessage& message) override;

  private:
    std::atomic<CMidiOutPort*> thruPort_{nullptr};
    std::atomic<HWND> targetWindow_{nullptr};
};

// The platform's input callback: MIM_DATA goes to the port whose address is
// the instance value; every other callback message is ignored.
void MidiInCallback(HMIDIIN handle, UINT message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2);
