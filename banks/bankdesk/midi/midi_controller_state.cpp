// CMidiControllerState: the controller table, its messages and the worker.

#include "banks/bankdesk/midi/midi_controller_state.h"

#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "platform/os/thread.h"
#include "platform/win/core/message_queue.h"

// uiThread_ records the constructing thread, and SendMidi treats that thread as the only one
// allowed to show an error box, so the object must be built on the main dialog's thread.
CMidiControllerState::CMidiControllerState(IBankdeskOwner* owner)
    : owner_(owner), uiThread_(GetCurrentThreadId()),
      worker_([this](UINT message, WPARAM wParam, LPARAM lParam) { HandleWorkerMessage(message, wParam, lParam); })
{
}

CMidiControllerState::~CMidiControllerState()
{
    // The sources are left before the worker stops, so no incoming note or message can post to a
    // worker that is shutting down.
    if (keyboard_ && keyboardIndex_ >= 0) keyboard_->RemoveListener(keyboardIndex_);
    if (midiInput_ && midiInputIndex_ >= 0) midiInput_->RemoveListener(midiInputIndex_);
    worker_.Stop();
}

int CMidiControllerState::Channel() const
{
    // The owner is read once into a local so a concurrent SetOwner cannot swap it between the null
    // test and the call; with no owner, setting 16 is used.
    const IBankdeskOwner* owner = owner_.load();
    return ChannelIndexOfSetting(owner ? owner->GetMidiChannel() : 16);
}

bool CMidiControllerState::SingleChannel() const
{
    const IBankdeskOwner* owner = owner_.load();
    // With no owner the mode counts as single-channel, so OnMidiInput interprets messages on every
    // channel.
    return owner == nullptr || owner->IsSingleChannel() != FALSE;
}

void CMidiControllerState::PostToMain(UINT message, WPARAM wParam, LPARAM lParam) const
{
    const IBankdeskOwner* owner = owner_.load();
    if (owner) PostMessage(owner->GetMainWindow(), message, wParam, lParam);
}

void CMidiControllerState::SetEntry(int index, const ControllerEntry& entry)
{
    // An out-of-range index is ignored without a trace.
    if (index < 0 || index >= kControllerCount) return;
    AtomicEntry& e = entries_[static_cast<std::size_t>(index)];
    e.minimum.store(entry.minimum);
    e.maximum.store(entry.maximum);
    e.defaultValue.store(entry.defaultValue);
    // Each field is its own atomic; a reader racing this call can see a mix of old and new fields.
    e.value.store(entry.value);
}

void CMidiControllerState::GetEntry(int index, ControllerEntry* entry) const
{
    // An out-of-range index gives an all-zero entry, which BuildControllerMessages then holds
    // every value against.
    if (index < 0 || index >= kControllerCount) {
        *entry = {};
        return;
    }
    const AtomicEntry& e = entries_[static_cast<std::size_t>(index)];
    *entry = {e.value.load(), e.minimum.load(), e.maximum.load(), e.defaultValue.load()};
}

WORD CMidiControllerState::GetValue(int index) const
{
    if (index < 0 || index >= kControllerCount) return 0;
    return entries_[static_cast<std::size_t>(index)].value.load();
}

int CMidiControllerState::SetValue(int index, int value, WORD origin)
{
    if (index < 0 || index >= kControllerCount) return 0;
    ControllerEntry entry;
    GetEntry(index, &entry);
    // The clamped value is stored, while SendController gets the raw value and clamps it again
    // through BuildControllerMessages, so what is stored matches what is sent.
    entries_[static_cast<std::size_t>(index)].value.store(ClampControllerValue(index, entry, value));
    const int result = SendController(index, value);
    // Posted whatever the send returned; the origin travels in lParam so the slider that made the
    // change can tell its own update apart.
    worker_.Post(WM_MIDIWORKER_CONTROLLER, static_cast<WORD>(index), origin);
    return result;
}

int CMidiControllerState::SendController(int index, int value)
{
    ControllerEntry entry;
    GetEntry(index, &entry);
    const ControllerMessages messages = BuildControllerMessages(index, entry, value, Channel());
    // No message for the index (for example an index outside 0-14) means nothing is sent and 0 is
    // returned.
    if (messages.count == 0) return 0;
    if (index == PitchWheelRange) {
        // The parameter selection first; when it fails it is tried once
        // more and the rest is left out.
        const MidiMessageWords& select = messages.words[0];
        if (!SendMidi(select.data, select.status)) return SendMidi(select.data, select.status);
        int result = 0;
        // Only the last send's result is returned; an earlier failure among several messages is
        // not reflected.
        for (std::size_t i = 1; i < messages.count; ++i)
            result = SendMidi(messages.words[i].data, messages.words[i].status);
        return result;
    }
    int result = 0;
    for (std::size_t i = 0; i < messages.count; ++i)
        result = SendMidi(messages.words[i].data, messages.words[i].status);
    return result;
}

void CMidiControllerState::ToggleSustain()
{
    // The state is stored before the send so SendSustain's flip-back on failure restores the
    // previous state.
    if (sustain_.load() == 1) {
        sustain_.store(0);
        SendSustain(0);
    } else {
        sustain_.store(1);
        SendSustain(127);
    }
}

int CMidiControllerState::SendSustain(BYTE value)
{
    const MidiMessageWords words = ChannelMessage(kMidiControlChange, Channel(), kCcSustain, value & 0x7F);
    const int result = SendMidi(words.data, words.status);
    // The state shows what the synthesizer last received.
    if (!result) sustain_.store(sustain_.load() == 0 ? 1 : 0);
    return result;
}

void CMidiControllerState::ResendAll()
{
    for (int index = 0; index < kControllerCount; ++index)
        SendController(index, GetValue(index));
    const MidiMessageWords words =
        ChannelMessage(kMidiControlChange, Channel(), kCcSustain, sustain_.load() == 1 ? 127 : 0);
    // Sent directly rather than through SendSustain, so a failure here leaves the stored sustain
    // state unchanged.
    SendMidi(words.data, words.status);
}

void CMidiControllerState::MidiReset()
{
    const MidiMessageWords soundOff = ChannelMessage(kMidiControlChange, Channel(), kCcAllSoundOff, 0);
    SendMidi(soundOff.data, soundOff.status);
    // Setting 0 first means a failed SendSustain(0) flips the state to 1, matching a synthesizer
    // that may still hold sustain.
    sustain_.store(0);
    SendSustain(0);
    Broadcast(BNC_SUSTAIN_CHANGED, 0, kNoOriginControl);
    // Each SetValue posts its own controller announcement with no origin, so every slider
    // refreshes.
    for (const ResetValue& reset : kResetValues)
        SetValue(reset.controller, reset.value, kNoOriginControl);
}

int CMidiControllerState::SendAuditionProgram(int program)
{
    if (program < 0) return 0; // no preset selected: no program to send
    // The program is cut to 7 bits: 130 becomes 2.
    return SendMidi(static_cast<WORD>(program & 0x7F), kAuditionProgramStatus);
}

void CMidiControllerState::ConnectSources(CBankNotifier* keyboard, CBankNotifier* midiInput)
{
    keyboard_ = keyboard;
    midiInput_ = midiInput;
    // The index each AddListener returns is what the destructor hands back to RemoveListener.
    if (keyboard_) keyboardIndex_ = keyboard_->AddListener(this);
    if (midiInput_) midiInputIndex_ = midiInput_->AddListener(this);
}

void CMidiControllerState::SendMidiRaising(WORD data, WORD status)
{
    // The pointers refer to this call's own copies, so a listener must read them before Broadcast
    // returns.
    Broadcast(BNC_SEND_MIDI, PointerParam(&data), PointerParam(&status));
}

int CMidiControllerState::SendMidi(WORD data, WORD status)
{
    try {
        SendMidiRaising(data, status);
        return 1;
    } catch (const CCPVoskException& error) {
        // A box only on the main thread: the MIDI input thread never waits
        // for a window; its caller posts WM_BANKDESK_MIDI_ERROR instead.
        if (GetCurrentThreadId() == uiThread_) error.ReportError();
        return 0;
    }
}

int CMidiControllerState::OnNotify(UINT code, NotifyParam p1, NotifyParam p2)
{
    const WORD* data = ParamPointer<const WORD>(p1);
    const WORD* status = ParamPointer<const WORD>(p2);
    // A notification with either pointer null is ignored and reports 0.
    if (data == nullptr || status == nullptr) return 0;
    switch (code) {
    case BNC_MIDI_INPUT:
        OnMidiInput(MidiMessageWords{*data, *status});
        return 1;
    case BNC_KEYBOARD_NOTE:
        // Not caught here: a failed keyboard note raises to the keyboard, which broadcast it.
        SendMidiRaising(*data, *status);
        return 1;
    default:
        return 0;
    }
}

void CMidiControllerState::OnMidiInput(const MidiMessageWords& words)
{
    // Every incoming message is echoed to the synthesizer, whatever its channel; only the table
    // update is limited to the chosen channel.
    const int sent = SendMidi(words.data, words.status);
    if (SingleChannel() || WordsChannel(words) == Channel()) Interpret(words);
    // Posted after interpreting, so the table still follows the message even when the echo failed.
    if (!sent) PostToMain(WM_BANKDESK_MIDI_ERROR, 0, 0);
}

void CMidiControllerState::Interpret(const MidiMessageWords& words)
{
    const IncomingEffect effect = InterpretIncoming(words);
    switch (effect.kind) {
    case IncomingEffect::BankReceived:
        lastBank_.store(effect.value);
        break;
    case IncomingEffect::Controller:
        // The incoming value is stored as received, without being held in the entry's range.
        entries_[static_cast<std::size_t>(effect.controller)].value.store(effect.value);
        worker_.Post(WM_MIDIWORKER_CONTROLLER, static_cast<WPARAM>(effect.controller), kNoOriginControl);
        break;
    case IncomingEffect::Sustain:
        worker_.Post(WM_MIDIWORKER_SUSTAIN, effect.value, 0);
        break;
    case IncomingEffect::Program:
        // The program travels with the last bank received, so the main dialog can resolve both
        // together.
        worker_.Post(WM_MIDIWORKER_PROGRAM, effect.value, lastBank_.load());
        break;
    case IncomingEffect::None:
        break;
    }
}

void CMidiControllerState::HandleWorkerMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MIDIWORKER_CONTROLLER: {
        // Held across the broadcast so RemoveListener on another thread can wait until this
        // broadcast is over.
        std::lock_guard lock(broadcastMutex_);
        Broadcast(BNC_CONTROLLER_CHANGED, wParam & 0xFFFF, static_cast<NotifyParam>(lParam) & 0xFFFF);
        break;
    }
    case WM_MIDIWORKER_SUSTAIN: {
        std::lock_guard lock(broadcastMutex_);
        Broadcast(BNC_SUSTAIN_CHANGED, wParam & 0xFFFF, kNoOriginControl);
        break;
    }
    // No lock is taken here, because this case only posts and does not broadcast.
    case WM_MIDIWORKER_PROGRAM:
        PostToMain(WM_BANKDESK_PROGRAM_CHANGE, wParam & 0xFFFF, lParam & 0xFFFF);
        break;
    default:
        break;
    }
}

BOOL CMidiControllerState::RemoveListener(int index)
{
    const BOOL removed = CBankNotifier::RemoveListener(index);
    // After removal no later broadcast reaches the listener; taking and at once releasing the
    // mutex waits out a broadcast already in progress. On the worker's own thread this is skipped,
    // because the worker may already hold the mutex.
    if (GetCurrentThreadId() != worker_.ThreadId()) std::lock_guard lock(broadcastMutex_);
    return removed;
}
