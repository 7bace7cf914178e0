#pragma once
// The bank manager's notifications. The parts of the main dialog (slots,
// keyboard, octave selector, MIDI input, controller state, the
// sound-configuration model) do not call each other: a part announces what
// happened through its CBankNotifier and whoever registered as its
// IBankListener reacts.
//
// Registration order is broadcast order. A removed listener leaves a null
// slot (indices handed out stay valid; the array never shrinks). A
// broadcast calls the listeners present when it starts: one added during it
// is first called by the next broadcast, one removed during it is skipped
// from then on.
//
// Thread safety: notifications run synchronously on the broadcasting
// thread, which is the main dialog's thread except for BNC_SEND_MIDI and
// BNC_MIDI_INPUT, which the MIDI input callback thread broadcasts. The
// listener array is guarded by a lock that is held only while a slot is
// read or written, never while a listener runs, so a listener may add or
// remove listeners (or broadcast) and a broadcast on the MIDI thread never
// waits for a listener on another thread.

#include "platform/base/types.h"

#include <mutex>
#include <vector>

// The notification codes with their parameters (32-bit; "pointer" ones point
// to the sender's memory for the duration of the call). MidiMessageWords: p1
// points to the data word (low byte first data byte, high byte second), p2 to
// the status word (low byte channel 0-15, high byte message kind).
enum BankNotification : UINT {
    BNC_MEMORY_FIGURES = 0,        // p1 figure A in bytes, p2 A minus B
    BNC_LOAD_VARIATION_BANK = 1,   // p1 MIDI bank 1-127, p2 path (const char*)
    BNC_CLEAR_VARIATION_BANK = 3,  // p1 MIDI bank, p2 1 = every variation bank, 0 = only p1
    BNC_LOAD_SYNTH_MODE_FILE = 4,  // p1 mode index, p2 path
    BNC_SELECT_SYNTH_MODE = 7,     // p1 mode index
    BNC_SYNTH_MODE_SHOWN = 8,      // p1 mode index shown in the synth-bank combo (-1 none)
    BNC_LOAD_USER_PRESET = 9,      // p1 user instrument slot 0-127, p2 path
    BNC_CLEAR_USER_PRESET = 11,    // p1 1 = every user instrument, 0 = only p2; p2 slot
    BNC_MIDI_INPUT = 16,           // p1 data word pointer, p2 status word pointer
    BNC_OCTAVE_CHANGED = 17,       // p1 pointer to the 16-bit octave range index
    BNC_SYNTH_CHANGED = 28,        // the synthesizer changed: lists are refilled
    BNC_CONTROLLER_CHANGED = 30,   // from the MIDI controller state
    BNC_SEND_MIDI = 31,            // p1 data word pointer, p2 status word pointer
    BNC_SUSTAIN_CHANGED = 32,      // from the MIDI controller state
    BNC_KEYBOARD_NOTE = 33,        // p1 data word pointer, p2 status word pointer
};

// The two words of a MIDI short message as notifications 16, 31 and 33
// carry them.
struct MidiMessageWords {
    WORD data = 0;   // low byte first data byte, high byte second data byte
    WORD status = 0; // low byte channel 0-15, high byte message kind (0x90, 0xB0, ...)
};

// A pointer or integer as a notification parameter and back. A pointer
// parameter is passed at full width, never cut to 32 bits.
using NotifyParam = DWORD_PTR;
template <class T> NotifyParam PointerParam(T* pointer)
{
    return reinterpret_cast<NotifyParam>(pointer);
}
template <class T> T* ParamPointer(NotifyParam param)
{
    return reinterpret_cast<T*>(param);
}

class IBankListener {
  public:
    // The answer is not used by the notifier.
    virtual int OnNotify(UINT code, NotifyParam p1, NotifyParam p2) = 0;

  protected:
    ~IBankListener() = default;
};

class CBankNotifier {
  public:
    CBankNotifier() = default;
    virtual ~CBankNotifier();
    CBankNotifier(const CBankNotifier&) = delete;
    CBankNotifier& operator=(const CBankNotifier&) = delete;

    // Appends the listener; answers its index (the count before the call).
    virtual int AddListener(IBankListener* listener);
    // For 0 <= index < count the slot becomes null and TRUE is answered;
    // FALSE, nothing changed, otherwise.
    virtual BOOL RemoveListener(int index);
    // Calls OnNotify of every non-null listener in index order; answers the
    // count taken before the first call. An exception a listener lets out
    // ends the broadcast and passes on to the caller.
    virtual int Broadcast(UINT code, NotifyParam p1, NotifyParam p2);

    int GetListenerCount() const;

  private:
    IBankListener* ListenerAt(int index) const;

    mutable std::mutex mutex_; // the array; never held while a listener runs
    std::vector<IBankListener*> listeners_;
};
