#pragma once
// CMidiControllerState: the one object through which the bank manager plays
// the card's synthesizer directly. It keeps the table of the 15 controllers
// (controller_table.h) with their current values and the sustain state,
// builds and sends every controller's message, echoes incoming MIDI (from
// the MIDI input manager, notification 16) and the keyboard's notes
// (notification 33) to the synthesizer, interprets incoming messages into
// the table and owns the worker thread on which the resulting screen
// updates run, off the MIDI input callback thread.
//
// Every message leaves as notification 31 (BNC_SEND_MIDI) to the
// sound-configuration model, which hands it to CBankEngine::SendShortMessage.
// The worker broadcasts 30 (BNC_CONTROLLER_CHANGED: controller index, origin
// control id or 0xFFFF) and 32 (BNC_SUSTAIN_CHANGED: value, 0xFFFF) and posts
// WM_BANKDESK_PROGRAM_CHANGE to the main dialog.
//
// Threads: the main dialog's thread (sliders, buttons, snapshots, keyboard),
// the MIDI input callback thread (OnNotify 16: sends, posts, never waits for
// a window) and the worker (notifications 30 and 32; their listeners reach
// windows only by posting). The table's values and the sustain state are
// atomic. A listener removed from another thread is no longer called once
// RemoveListener returns, so the main dialog detaches the slots and the
// sustain button before the worker is stopped.

#include "banks/bankdesk/engine/bankdesk_owner.h"
#include "banks/bankdesk/midi/controller_table.h"
#include "banks/bankdesk/midi/midi_worker.h"
#include "banks/bankdesk/model/bank_notifier.h"

#include <array>
#include <atomic>
#include <mutex>

// The origin of a change no slider made.
constexpr WORD kNoOriginControl = 0xFFFF;
// The audition program change: kind 0xC0 on channel index 15 (MIDI channel 16).
constexpr WORD kAuditionProgramStatus = 0xC00F;

class CMidiControllerState : public CBankNotifier, public IBankListener {
  public:
    // The worker starts here; the table is empty until the main dialog
    // installs its entries (SetEntry).
    explicit CMidiControllerState(IBankdeskOwner* owner = nullptr);
    // Leaves the sources it listens to, then stops the worker.
    ~CMidiControllerState() override;

    // The main dialog: the MIDI channel and single-channel settings, and the
    // window that gets the posted messages. Set before anything is sent.
    void SetOwner(IBankdeskOwner* owner) { owner_.store(owner); }

    void SetEntry(int index, const ControllerEntry& entry);
    void GetEntry(int index, ControllerEntry* entry) const;
    WORD GetValue(int index) const;

    // Stores the value (held in the entry's range), sends it and has the
    // worker announce it (notification 30 with `origin`), whether or not the
    // send succeeded. 0 for an index outside 0-14 (nothing happens), else
    // the result of the send (1 sent, 0 failed).
    int SetValue(int index, int value, WORD origin);
    // The controller's messages for the value; the result of the last send.
    int SendController(int index, int value);

    void ToggleSustain();
    // Control change 64 = value; a failed send flips the stored state back.
    int SendSustain(BYTE value);
    BYTE GetSustain() const { return sustain_.load(); }
    void SetSustain(BYTE state) { sustain_.store(state); }

    // All 15 values in index order, then control change 64 (127 when on).
    void ResendAll();
    // All sound off, sustain off (sent and announced), the start values of
    // every controller but BankSelect.
    void MidiReset();
    // The audition program change (kAuditionProgramStatus); nothing, and 0,
    // for a negative program (no preset selected).
    int SendAuditionProgram(int program);

    // Listens to the keyboard's and the MIDI input manager's notifications.
    void ConnectSources(CBankNotifier* keyboard, CBankNotifier* midiInput);

    // Notification 31 with the message; 1, or 0 when the send failed (on the
    // main thread the failure is shown to the user first; on another
    // thread the caller tells the main dialog with WM_BANKDESK_MIDI_ERROR).
    int SendMidi(WORD data, WORD status);

    // The last bank received by control change 0 or 32 (0 until one comes).
    WORD GetLastReceivedBank() const { return lastBank_.load(); }
    // 1 while the worker handles a message (the main dialog refuses to close).
    LONG IsBusy() const { return worker_.IsBusy(); }
    // Waits until the worker has handled everything posted so far.
    void DrainWorker() { worker_.DrainToIdle(); }
    DWORD WorkerThreadId() const { return worker_.ThreadId(); }
    void StopWorker() { worker_.Stop(); }

    // Codes 16 (incoming MIDI) and 33 (a keyboard note). A keyboard note's
    // send failure is raised to the keyboard (CCPVoskException).
    int OnNotify(UINT code, NotifyParam p1, NotifyParam p2) override;

    // Called on another thread than the worker, returns once the listener is
    // out of any broadcast of the worker.
    BOOL RemoveListener(int index) override;

  private:
    struct AtomicEntry {
        std::atomic<WORD> value{0};
        std::atomic<WORD> minimum{0};
        std::atomic<WORD> maximum{0};
        std::atomic<WORD> defaultValue{0};
    };

    int Channel() const;
    bool SingleChannel() const;
    void PostToMain(UINT message, WPARAM wParam, LPARAM lParam) const;
    // Sends without catching: a refusal raises CCPVoskException.
    void SendMidiRaising(WORD data, WORD status);
    void OnMidiInput(const MidiMessageWords& words);
    void Interpret(const MidiMessageWords& words);
    void HandleWorkerMessage(UINT message, WPARAM wParam, LPARAM lParam);

    std::atomic<IBankdeskOwner*> owner_;
    const DWORD uiThread_;
    std::array<AtomicEntry, kControllerCount> entries_;
    std::atomic<BYTE> sustain_{0};
    std::atomic<WORD> lastBank_{0};
    CBankNotifier* keyboard_ = nullptr;
    CBankNotifier* midiInput_ = nullptr;
    int keyboardIndex_ = -1;
    int midiInputIndex_ = -1;
    // Held by the worker while it broadcasts; RemoveListener waits for it.
    std::mutex broadcastMutex_;
    CMidiWorker worker_; // last: started when everything above exists, stopped first
};
