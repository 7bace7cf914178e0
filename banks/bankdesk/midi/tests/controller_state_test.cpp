// The controller state: the bytes each controller sends, sustain and MIDI
// reset, incoming MIDI interpreted and echoed, the worker and its busy flag.

#include "banks/bankdesk/midi/tests/midi_test_support.h"

#include "platform/os/handle.h"
#include "platform/os/sync.h"

#include <thread>

namespace {

// An empty brace list gives an empty vector, which is how the tests say that nothing was sent.
std::vector<DWORD> SendsOf(std::initializer_list<DWORD> messages)
{
    return std::vector<DWORD>(messages);
}

// Runs `work` on a thread of its own, as the MIDI input callback does.
template <class Work> void OnOtherThread(Work work)
{
    // join makes the caller wait until the work has finished, so the checks that follow see its
    // effects.
    std::thread thread(work);
    thread.join();
}

TEST_F(MidiTest, EachControllerSendsItsMessagesOnTheChannelSetting)
{
    struct Case {
        int controller;
        int value;
        int channel;
        std::vector<DWORD> sent;
    };
    const Case cases[] = {
        {ModulationWheel, 5, 16, {Packed(0xBF, 1, 5)}},
        {ChannelPressure, 90, 16, {Packed(0xDF, 90)}},
        {PitchWheel, 8192, 16, {Packed(0xEF, 0x00, 0x40)}},
        {PitchWheel, 16383, 16, {Packed(0xEF, 0x7F, 0x7F)}},
        {PitchWheel, 0, 1, {Packed(0xE0, 0, 0)}},
        {PitchWheelRange, 12, 1, {Packed(0xB0, 100, 0), Packed(0xB0, 101, 0), Packed(0xB0, 6, 12)}},
        {Volume, 100, 10, {Packed(0xB9, 7, 100)}},
        {Expression, 127, 16, {Packed(0xBF, 11, 127)}},
        {Pan, 64, 16, {Packed(0xBF, 10, 64)}},
        {EffectSend1, 40, 16, {Packed(0xBF, 91, 40)}},
        {EffectSend2, 41, 16, {Packed(0xBF, 93, 41)}},
        {BreathControl, 3, 16, {Packed(0xBF, 2, 3)}},
        {Enhance1, 1, 16, {Packed(0xBF, 21, 1)}},
        {Enhance2, 2, 16, {Packed(0xBF, 22, 2)}},
        {Enhance3, 3, 16, {Packed(0xBF, 23, 3)}},
        {Enhance4, 4, 16, {Packed(0xBF, 24, 4)}},
        {BankSelect, 3, 16, {Packed(0xBF, 0, 3)}}, // no slot shows it, but it is sent
        // Held inside the entry's range: a data byte never reaches 0x80.
        {Volume, 300, 16, {Packed(0xBF, 7, 127)}},
        {PitchWheel, 40000, 16, {Packed(0xEF, 0x7F, 0x7F)}},
    };
    // The status byte's low nibble is the channel setting minus one, so 16 gives 0xBF, 10 gives
    // 0xB9 and 1 gives 0xB0; the pitch wheel splits its 14-bit value into LSB then MSB, so 8192
    // becomes 0x00 and 0x40.
    for (const Case& c : cases) {
        owner.channel = c.channel;
        EXPECT_EQ(state->SetValue(c.controller, c.value, kNoOriginControl), 1) << c.controller;
        EXPECT_EQ(Sent(), c.sent) << "controller " << c.controller << " = " << c.value;
    }
    // The stored value is the clamped one: the earlier 300 was sent and kept as 127.
    EXPECT_EQ(state->GetValue(Volume), 127); // stored as sent
}

TEST_F(MidiTest, TheStartTableAndAnIndexOutsideIt)
{
    const WORD starts[kControllerCount] = {0, 0, 8192, 2, 100, 127, 64, 0, 0, 0, 1, 2, 3, 4, 0};
    for (int index = 0; index < kControllerCount; ++index) {
        // Every entry repeats its start value first and last; its other two fields, low 0 and high
        // 16383 for the pitch wheel or 127 otherwise, are the limits that the narrowing test below
        // clamps to.
        const ControllerEntry entry = StartEntry(index);
        EXPECT_EQ(entry, (ControllerEntry{starts[index], 0, static_cast<WORD>(index == PitchWheel ? 16383 : 127),
                                          starts[index]}))
            << index;
    }
    // Indices 15 and -1 fall outside the 15-entry table, so SetValue returns 0 and sends nothing.
    EXPECT_EQ(state->SetValue(15, 3, kNoOriginControl), 0);
    EXPECT_EQ(state->SetValue(-1, 3, kNoOriginControl), 0);
    EXPECT_EQ(Sent(), SendsOf({}));
}

TEST_F(MidiTest, AValueBeyondANarrowedEntryIsSentAtItsEdge)
{
    // Narrows Pan to 20 through 100, so 120 is sent as 100 and 3 as 20.
    state->SetEntry(Pan, {64, 20, 100, 64});
    state->SetValue(Pan, 120, kNoOriginControl);
    state->SetValue(Pan, 3, kNoOriginControl);
    EXPECT_EQ(Sent(), SendsOf({Packed(0xBF, 10, 100), Packed(0xBF, 10, 20)}));
}

TEST_F(MidiTest, AFailedRangeSelectionIsTriedOnceMoreAndTheRestLeftOut)
{
    state->AddListener(&refuser); // after the model: each message reaches the port, then is refused
    // The first range-selection message is refused, tried once more and refused again; CC101 and
    // CC6 are then left out and the call returns 0, but the value 12 is still stored.
    EXPECT_EQ(state->SetValue(PitchWheelRange, 12, kNoOriginControl), 0);
    EXPECT_EQ(Sent(), SendsOf({Packed(0xBF, 100, 0), Packed(0xBF, 100, 0)}));
    EXPECT_EQ(state->GetValue(PitchWheelRange), 12);
}

TEST_F(MidiTest, SustainTogglesAndAFailedSendPutsTheStateBack)
{
    state->ToggleSustain();
    EXPECT_EQ(state->GetSustain(), 1);
    state->ToggleSustain();
    EXPECT_EQ(state->GetSustain(), 0);
    EXPECT_EQ(Sent(), SendsOf({Packed(0xBF, 64, 127), Packed(0xBF, 64, 0)}));

    const int index = state->AddListener(&refuser);
    // The refused toggle is still put on the port, which is where the single 127 in the final
    // check comes from; SetSustain(1) adds nothing to it.
    state->ToggleSustain();
    EXPECT_EQ(state->GetSustain(), 0) << "the synthesizer did not get the pedal";
    state->RemoveListener(index);
    state->SetSustain(1);
    EXPECT_EQ(Sent(), SendsOf({Packed(0xBF, 64, 127)})) << "SetSustain stores only";
}

TEST_F(MidiTest, MidiResetSendsInItsOrderAndLeavesBankSelect)
{
    state->AddListener(&listener);
    state->SetValue(BankSelect, 5, kNoOriginControl);
    state->SetValue(Volume, 20, kNoOriginControl);
    state->ToggleSustain();
    // Sent() and Announced() discard the setup's traffic so that only the reset's is checked.
    Sent();
    state->DrainWorker();
    Announced();

    state->MidiReset();
    // The reset sends all-sound-off first, then pedal off and pitch-wheel centre, then the
    // remaining controllers at their start values; bank select is not sent and keeps 5.
    EXPECT_EQ(Sent(), SendsOf({Packed(0xBF, 120, 0), Packed(0xBF, 64, 0), Packed(0xEF, 0, 0x40), Packed(0xBF, 1, 0),
                               Packed(0xBF, 100, 0), Packed(0xBF, 101, 0), Packed(0xBF, 6, 2), Packed(0xBF, 7, 100),
                               Packed(0xBF, 11, 127), Packed(0xBF, 10, 64), Packed(0xBF, 21, 1), Packed(0xBF, 22, 2),
                               Packed(0xBF, 23, 3), Packed(0xBF, 24, 4), Packed(0xDF, 0), Packed(0xBF, 91, 0),
                               Packed(0xBF, 93, 0), Packed(0xBF, 2, 0)}));
    EXPECT_EQ(state->GetSustain(), 0);
    EXPECT_EQ(state->GetValue(BankSelect), 5);
    state->DrainWorker();
    const std::vector<RecordedNotification> seen = Announced();
    // Fifteen notifications: one for sustain, then one for each of the fourteen controllers other
    // than bank select.
    ASSERT_EQ(seen.size(), 15u);
    EXPECT_EQ(seen[0], (RecordedNotification{"slot", BNC_SUSTAIN_CHANGED, 0, kNoOriginControl}));
    EXPECT_EQ(seen[1], (RecordedNotification{"slot", BNC_CONTROLLER_CHANGED, PitchWheel, kNoOriginControl}));
    EXPECT_EQ(seen[14], (RecordedNotification{"slot", BNC_CONTROLLER_CHANGED, BreathControl, kNoOriginControl}));
}

TEST_F(MidiTest, ResendAllAndTheAuditionProgram)
{
    state->SetSustain(1);
    state->ResendAll();
    const std::vector<DWORD> sent = Sent();
    // Bank select is second to last and the pedal last, so the stored sustain of 1 goes out as
    // 127.
    ASSERT_EQ(sent.size(), 18u); // 15 controllers, the range's two selections, the pedal
    EXPECT_EQ(sent.front(), Packed(0xBF, 1, 0));
    EXPECT_EQ(sent[sent.size() - 2], Packed(0xBF, 0, 0));
    EXPECT_EQ(sent.back(), Packed(0xBF, 64, 127));
    owner.singleChannel = FALSE;
    // With single-channel mode off, the program goes out on the channel setting, here 16, as 0xCF.
    state->SendAuditionProgram(5);
    EXPECT_EQ(Sent(), SendsOf({Packed(0xCF, 5)}));
    // No preset selected (the combo's index -1): no program at all.
    EXPECT_EQ(state->SendAuditionProgram(-1), 0);
    EXPECT_EQ(Sent(), SendsOf({}));
}

// An incoming message as the MIDI input manager hands it on.
void Incoming(CMidiControllerState& state, DWORD packed)
{
    // Splits the packed message into the data and status words that OnNotify reads through the two
    // parameters.
    MidiMessageWords words = WordsOfPackedMessage(packed);
    state.OnNotify(BNC_MIDI_INPUT, PointerParam(&words.data), PointerParam(&words.status));
}

TEST_F(MidiTest, IncomingMessagesAreEchoedAndInterpretedOnTheWatchedChannel)
{
    state->AddListener(&listener);
    struct Case {
        DWORD message;
        BOOL single;
        int controller; // -1: the table stays
        WORD value;
        std::vector<RecordedNotification> announced;
    };
    // With channel 1 watched, a channel-2 message is interpreted only in single-channel mode, and
    // its notification then carries kNoOriginControl; the others carry 0xFFFF. The pitch wheel's
    // 0x01 and 0x02 give 2 * 128 + 1 = 257; pedal 100 is announced raw without touching the table;
    // unknown controllers, notes and clock are only echoed.
    const Case cases[] = {
        {Packed(0xB1, 7, 90), FALSE, -1, 0, {}}, // channel 2, display channel 1: echoed only
        {Packed(0xB1, 7, 90), TRUE, Volume, 90, {{"slot", BNC_CONTROLLER_CHANGED, Volume, kNoOriginControl}}},
        {Packed(0xB0, 6, 24), FALSE, PitchWheelRange, 24, {{"slot", BNC_CONTROLLER_CHANGED, PitchWheelRange, 0xFFFF}}},
        {Packed(0xB0, 1, 9), FALSE, ModulationWheel, 9, {{"slot", BNC_CONTROLLER_CHANGED, ModulationWheel, 0xFFFF}}},
        {Packed(0xB0, 2, 8), FALSE, BreathControl, 8, {{"slot", BNC_CONTROLLER_CHANGED, BreathControl, 0xFFFF}}},
        {Packed(0xB0, 10, 3), FALSE, Pan, 3, {{"slot", BNC_CONTROLLER_CHANGED, Pan, 0xFFFF}}},
        {Packed(0xB0, 11, 4), FALSE, Expression, 4, {{"slot", BNC_CONTROLLER_CHANGED, Expression, 0xFFFF}}},
        {Packed(0xB0, 23, 77), FALSE, Enhance3, 77, {{"slot", BNC_CONTROLLER_CHANGED, Enhance3, 0xFFFF}}},
        {Packed(0xB0, 91, 5), FALSE, EffectSend1, 5, {{"slot", BNC_CONTROLLER_CHANGED, EffectSend1, 0xFFFF}}},
        {Packed(0xB0, 93, 6), FALSE, EffectSend2, 6, {{"slot", BNC_CONTROLLER_CHANGED, EffectSend2, 0xFFFF}}},
        {Packed(0xD0, 33), FALSE, ChannelPressure, 33, {{"slot", BNC_CONTROLLER_CHANGED, ChannelPressure, 0xFFFF}}},
        {Packed(0xE0, 0x01, 0x02), FALSE, PitchWheel, 257, {{"slot", BNC_CONTROLLER_CHANGED, PitchWheel, 0xFFFF}}},
        {Packed(0xB0, 64, 100), FALSE, -1, 0, {{"slot", BNC_SUSTAIN_CHANGED, 100, 0xFFFF}}},
        {Packed(0xB0, 12, 1), FALSE, -1, 0, {}}, // a controller the table has not
        {Packed(0x90, 60, 100), FALSE, -1, 0, {}},
        {Packed(0xF8, 0, 0), FALSE, -1, 0, {}},
    };
    for (const Case& c : cases) {
        owner.channel = 1;
        owner.singleChannel = c.single;
        const WORD before = c.controller >= 0 ? state->GetValue(c.controller) : 0;
        Incoming(*state, c.message);
        state->DrainWorker();
        // In single-channel mode the echo goes out on the channel setting, and with setting 1 the
        // low nibble is cleared.
        const DWORD echoed = c.single ? (c.message & ~0x0Fu) : c.message; // single-channel: sent on the setting
        EXPECT_EQ(Sent(), SendsOf({echoed})) << std::hex << c.message;
        if (c.controller >= 0) {
            EXPECT_EQ(state->GetValue(c.controller), c.value) << std::hex << c.message;
            // Each case changes the value, so the check cannot pass just because the old value was
            // left in place.
            EXPECT_NE(before, c.value);
        }
        EXPECT_EQ(Announced(), c.announced) << std::hex << c.message;
    }
    EXPECT_EQ(state->GetValue(Volume), 90);
}

TEST_F(MidiTest, AProgramChangeReachesTheMainDialogWithTheLastBankReceived)
{
    owner.channel = 1;
    Incoming(*state, Packed(0xC0, 7));
    Incoming(*state, Packed(0xB0, 0, 2));
    Incoming(*state, Packed(0xC0, 5));
    Incoming(*state, Packed(0xB0, 32, 9));
    Incoming(*state, Packed(0xC0, 6));
    // Each program change carries the last bank received: 0 before any bank, then 2 from CC0, then
    // 9 from CC32.
    EXPECT_EQ(Posted().WaitFor(3), (std::vector<PostedBankMessage>{{WM_BANKDESK_PROGRAM_CHANGE, 7, 0},
                                                                    {WM_BANKDESK_PROGRAM_CHANGE, 5, 2},
                                                                    {WM_BANKDESK_PROGRAM_CHANGE, 6, 9}}));
    EXPECT_EQ(state->GetLastReceivedBank(), 9);
}

TEST_F(MidiTest, AFailedEchoOnTheInputThreadPostsTheErrorInsteadOfABox)
{
    state->AddListener(&refuser);
    // A refused echo on a thread other than the test's is posted as an error message, and no
    // message box is asked for.
    OnOtherThread([this] { Incoming(*state, Packed(0x90, 60, 100)); });
    EXPECT_EQ(Posted().WaitFor(1), (std::vector<PostedBankMessage>{{WM_BANKDESK_MIDI_ERROR, 0, 0}}));
    EXPECT_TRUE(win_script::MessageBoxesAsked().empty());
}

TEST_F(MidiTest, AKeyboardNoteIsSentAndItsRefusalRaisedToTheKeyboard)
{
    MidiMessageWords note = ChannelMessage(kMidiNoteOn, 15, 60, 64);
    EXPECT_EQ(state->OnNotify(BNC_KEYBOARD_NOTE, PointerParam(&note.data), PointerParam(&note.status)), 1);
    EXPECT_EQ(Sent(), SendsOf({Packed(0x9F, 60, 64)}));
    state->AddListener(&refuser);
    // A refused keyboard note throws instead of posting, and a notification code that the state
    // ignores returns 0.
    EXPECT_THROW(state->OnNotify(BNC_KEYBOARD_NOTE, PointerParam(&note.data), PointerParam(&note.status)),
                 CCPVoskException);
    EXPECT_EQ(state->OnNotify(BNC_MEMORY_FIGURES, 0, 0), 0);
}

// A listener that holds the worker in its notification 30 until the test lets it go.
class HeldListener : public IBankListener {
  public:
    // Both are manual-reset events created unsignalled, so once set they stay set for every later
    // wait.
    HeldListener() : entered_(CreateEvent(nullptr, TRUE, FALSE, nullptr)), release_(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {}
    ~HeldListener()
    {
        CloseHandle(entered_);
        CloseHandle(release_);
    }
    int OnNotify(UINT code, NotifyParam, NotifyParam) override
    {
        // Only controller changes are held: it signals that it has entered, blocks until released,
        // then counts the call.
        if (code != BNC_CONTROLLER_CHANGED) return 0;
        SetEvent(entered_);
        WaitForSingleObject(release_, INFINITE);
        calls.fetch_add(1);
        return 0;
    }
    void WaitEntered() { WaitForSingleObject(entered_, INFINITE); }
    void Release() { SetEvent(release_); }
    std::atomic<int> calls{0};

  private:
    HANDLE entered_;
    HANDLE release_;
};

TEST_F(MidiTest, TheBusyFlagShowsTheWorkerAtWorkAndRemovalWaitsForIt)
{
    HeldListener held;
    const int index = state->AddListener(&held);
    EXPECT_EQ(state->IsBusy(), 0);
    state->SetValue(Volume, 50, 2004);
    // Once the worker is inside the listener, IsBusy reports 1.
    held.WaitEntered();
    EXPECT_EQ(state->IsBusy(), 1);
    std::atomic<bool> removed{false};
    // RemoveListener runs on its own thread because it waits for the held notification; releasing
    // the listener lets both finish.
    std::thread remover([&] {
        state->RemoveListener(index);
        removed.store(true);
    });
    held.Release();
    remover.join();
    EXPECT_TRUE(removed.load());
    EXPECT_EQ(held.calls.load(), 1);
    state->SetValue(Volume, 51, 2004);
    state->DrainWorker();
    EXPECT_EQ(state->IsBusy(), 0);
    // The second value's notification never reaches the removed listener, so the count stays 1.
    EXPECT_EQ(held.calls.load(), 1) << "removed listeners are not called";
}

TEST_F(MidiTest, TheWorkerEndsWithItsOwnerAfterTheMessagesBeforeTheQuit)
{
    state->AddListener(&listener);
    for (int i = 0; i < 50; ++i)
        state->SetValue(Volume, i, 2000);
    const DWORD worker = state->WorkerThreadId();
    EXPECT_NE(worker, 0u);
    // StopWorker lets all 50 queued notifications through before the worker ends, after which the
    // worker's thread id reads 0 and sending still works.
    state->StopWorker();
    EXPECT_EQ(Announced().size(), 50u);
    EXPECT_EQ(state->WorkerThreadId(), 0u);
    EXPECT_EQ(state->SetValue(Volume, 1, 2000), 1) << "sending goes on without the worker";
}

} // namespace
