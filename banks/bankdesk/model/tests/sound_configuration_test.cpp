// CSoundConfiguration: its reactions to the slots' notifications, the
// audition lists and what they send to the synthesizer.

#include "banks/bankdesk/model/tests/model_test_support.h"

#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "banks/bankdesk/testing/posted_message_recorder.h"
#include "banks/bankdesk/testing/test_sound_files.h"
#include "platform/card/bankengine/bank_engine_protocol.h"
#include "platform/card/bankengine/factory_banks.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/windows/system_metrics.h"

#include <algorithm>
#include <functional>
#include <thread>

namespace {

// Packed short messages on channel 16 (the settings' channel).
constexpr DWORD BankSelect(int bank)
{
    // Packs a control change on channel 16 with controller 0 (bank select) and the bank as its
    // value, so BankSelect(9) gives 0x0900BF.
    return 0xBFu | static_cast<DWORD>(bank) << 16;
}
// Packs a program change on channel 16 with the program as its only data byte, so
// ProgramChange(90) gives 0x5ACF.
constexpr DWORD ProgramChange(int program)
{
    return 0xCFu | static_cast<DWORD>(program) << 8;
}

// Runs the call and returns the code of a CCPVoskException thrown from it, or 0 when it returns
// normally; any other exception still escapes.
int RaisedCode(const std::function<void()>& run)
{
    try {
        run();
    } catch (const CCPVoskException& error) {
        return error.GetCode();
    }
    return 0;
}

// Each row is notified in turn on one model; what it broadcast, the
// selected audition bank and the engine state it changed are read back.
TEST_F(ModelTest, ReactionsToTheSlotsNotifications)
{
    OpenModel();
    const std::string strings = WriteTestBank("strings.sf2", {{"Warm Strings", 0, 48}, {"Nine Pad", 9, 90}});
    const std::string synthBank = WriteTestBank("synth.sf2", {{"Own Piano", 0, 0}, {"Own Organ", 0, 16}});
    const std::string wave = WriteTestWave("Ping.wav");
    // The path of a file that is never written, for the row that expects a missing file to be
    // reported.
    const std::string missing = strings + ".gone";
    std::string text;
    // One notification per row: its code and two parameters, the codes the model must broadcast,
    // the text of the bank combo's first entry afterwards, and a check of the state the row
    // changed.
    struct Row {
        const char* what;
        UINT code;
        NotifyParam p1, p2;
        std::vector<UINT> broadcast;
        std::string firstBank; // the synth bank's entry
        std::function<bool()> holds;
    };
    // The rows run in order on one model, so each starts from the state the previous rows left.
    // The clear rows expect banks loaded earlier to be gone, and the 8M Standard rows rely on the
    // file loaded before them.
    const std::vector<Row> rows = {
        {"load variation bank 5", 1, 5, PointerParam(strings.c_str()), {0}, "000 - 2M Standard",
         [&] { return model->HasBank(5) && model->HasBank(9) && Selected(bankCombo) == "005 - strings.sf2"; }},
        {"clear variation bank 5", 3, 5, 0, {0}, "000 - 2M Standard", [&] { return !model->HasBank(5); }},
        {"load variation bank 7 again", 1, 7, PointerParam(strings.c_str()), {0}, "000 - 2M Standard",
         [&] { return Selected(bankCombo) == "007 - strings.sf2"; }},
        {"clear every variation bank", 3, 1, 1, {0}, "000 - 2M Standard",
         [&] { return !model->HasBank(7) && !model->HasBank(9); }},
        {"a missing variation bank file is reported", 1, 6, PointerParam(missing.c_str()), {0},
         "000 - 2M Standard", [&] {
             // Only one box is expected because each row ends by resetting the script's record.
             const auto boxes = win_script::MessageBoxesAsked();
             return boxes.size() == 1 && boxes[0].text == CCPVoskException(ZMR_BAD_PATH).GetErrorMessage();
         }},
        {"load the 8M Standard mode's file, which then plays", 4, 4, PointerParam(synthBank.c_str()), {28, 0},
         "000 - 8M Standard", [&] {
             model->GetBankFile(text);
             return text == synthBank;
         }},
        {"select 2M General MIDI", 7, 1, 0, {28, 0}, "000 - 2M General MIDI", [&] { return true; }},
        {"select 8M Standard, which loads its own file", 7, 4, 0, {28, 0}, "000 - 8M Standard", [&] {
             model->GetBankFile(text);
             return text == FactoryBankPath(kFactoryBank8M).string();
         }},
        {"load user instrument 3", 9, 3, PointerParam(wave.c_str()), {0}, "000 - 8M Standard",
         [&] { return model->GetEngine().IsUserPresetLoaded(3) != 0; }},
        {"clear user instrument 3", 11, 0, 3, {0}, "000 - 8M Standard",
         [&] { return model->GetEngine().IsUserPresetLoaded(3) == 0; }},
        {"clear every user instrument", 11, 1, 0, {0}, "000 - 8M Standard", [&] { return true; }},
    };
    // Each row's broadcast codes are drained and its message boxes reset before the next row, so
    // every check sees only that row's effects.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        model->OnNotify(row.code, row.p1, row.p2);
        EXPECT_EQ(TakeCodes(), row.broadcast);
        // Entry 0 of the bank list names the synthesizer mode, so this checks which mode the
        // notification left selected.
        EXPECT_EQ(bankCombo.GetLBText(0).c_str(), row.firstBank);
        EXPECT_TRUE(row.holds());
        win_script::Reset();
    }
}

TEST_F(ModelTest, CodesWithoutAReactionAskNothingOfTheEngine)
{
    OpenModel();
    seams->ClearCalls();
    // The first parameter points at a real WORD, so any code that read it as a pointer would find
    // valid memory; the test still expects no engine call at all.
    WORD octave = 2;
    // Every code here must leave the engine, the listeners and the synthesizer untouched.
    for (UINT code : {0u, 2u, 5u, 6u, 10u, 12u, 15u, 16u, 17u, 18u, 27u, 28u, 29u, 30u, 32u, 33u, 34u, 1000u})
        model->OnNotify(code, PointerParam(&octave), 0);
    EXPECT_TRUE(seams->Calls().empty());
    EXPECT_TRUE(TakeCodes().empty());
    EXPECT_TRUE(TakeMidi().empty());
}

TEST_F(ModelTest, AModeTheEngineRefusesGoesBackToTheSlotWithoutARefresh)
{
    OpenModel();
    // Makes the engine answer the set-synth-bank request with ZMR_BAD_PATH.
    seams->Script(ZMM_SET_SYNTH_BANK, {ZMR_BAD_PATH, std::nullopt, std::nullopt, std::nullopt});
    seams->ClearCalls();
    // The refusal comes out of OnNotify as an exception carrying the engine's code, not as a
    // message box.
    EXPECT_EQ(RaisedCode([&] { model->OnNotify(BNC_SELECT_SYNTH_MODE, 4, 0); }), ZMR_BAD_PATH);
    EXPECT_TRUE(TakeCodes().empty());
    EXPECT_TRUE(win_script::MessageBoxesAsked().empty());
    // Asking for the user bank file is part of building the lists, so any such call means a
    // refresh happened after the refusal.
    for (const BankEngineCall& call : seams->Calls())
        EXPECT_NE(call.message, static_cast<DWORD>(ZMM_GET_USER_BANK_FILE)) << "the lists were rebuilt";
    // The bank list still names the mode it had before.
    EXPECT_EQ(Selected(bankCombo), "000 - 2M Standard");
}

// The drum switch follows the mode's row: GM-off rows have no drum kits.
struct DrumRow {
    bool userList;
    int mode;
    bool enabled;
};

// Runs rows through one model. Each row sets the engine's factory or user list, puts the drum
// button in the opposite state, announces the shown mode, and checks the button's new state and
// the one broadcast.
class DrumButton : public ModelTest {
  protected:
    void Expect(const std::vector<DrumRow>& rows)
    {
        for (const DrumRow& row : rows) {
            SCOPED_TRACE(testing::Message() << "user list " << row.userList << " mode " << row.mode);
            // A user-list row turns factory mode off; every other row turns it on.
            model->GetEngine().SetFactoryMode(row.userList ? FALSE : TRUE);
            // Starting from the opposite state proves that the notification itself set the button.
            drumButton.EnableWindow(!row.enabled);
            // The mode goes through INT_PTR so that -1 keeps its sign in the notify parameter.
            model->OnNotify(BNC_SYNTH_MODE_SHOWN, static_cast<NotifyParam>(static_cast<INT_PTR>(row.mode)), 0);
            EXPECT_EQ(drumButton.IsWindowEnabled() != FALSE, row.enabled);
            EXPECT_EQ(TakeCodes(), std::vector<UINT>{0}); // the lists were rebuilt
        }
    }
};

TEST_F(DrumButton, FollowsTheShownModesRow)
{
    OpenModel();
    // In the factory list, modes 3 and 5 disable the button, while 0, 4, -1 and 6 enable it. In
    // the user list, mode 1 disables it and mode 0 enables it.
    Expect({{false, 0, true}, {false, 3, false}, {false, 4, true}, {false, 5, false}, {false, -1, true},
            {false, 6, true}, {true, 0, true}, {true, 1, false}});
}

TEST_F(DrumButton, FollowsTheRowWhereverItStands)
{
    // With only the 8M factory bank the mode rows stand at other indexes, so the same mode index
    // gives another answer.
    OpenModel(SynthSession::kOnly8M);
    Expect({{false, 1, false}, {false, 0, true}}); // "8M GM - Off" stands at index 1 here
}

TEST_F(ModelTest, MidiFromTheControllerStateIsSentOnTheCallingThread)
{
    OpenModel();
    // The notification is made on another thread and the MIDI is read after the join, so the
    // message must have been sent during the call, not queued for the UI thread.
    std::thread midiInput([&] {
        // The data word holds note 60 in its low byte and velocity 100 in its high byte. The
        // status word holds 0x90 in its high byte and channel 2 in its low byte.
        MidiMessageWords note{static_cast<WORD>(60 | 100 << 8), static_cast<WORD>(0x90 << 8 | 2)};
        model->OnNotify(BNC_SEND_MIDI, PointerParam(&note.data), PointerParam(&note.status));
    });
    midiInput.join();
    // In single-channel mode the channel is replaced: status 0x9F, data 0x3C (60) and 0x64 (100)
    // pack into 0x643C9F.
    EXPECT_EQ(TakeMidi(), std::vector<DWORD>{0x643C9F}); // single-channel: on the settings' channel 16
    EXPECT_TRUE(TakeCodes().empty());

    owner.singleChannel = FALSE;
    MidiMessageWords control{static_cast<WORD>(7 | 90 << 8), static_cast<WORD>(0xB0 << 8 | 3)};
    model->OnNotify(BNC_SEND_MIDI, PointerParam(&control.data), PointerParam(&control.status));
    // With single-channel off the word's own channel stays: 0xB0 with channel 3 gives status 0xB3,
    // and controller 7 with value 90 gives 0x5A07B3.
    EXPECT_EQ(TakeMidi(), std::vector<DWORD>{0x5A07B3});
}

TEST_F(ModelTest, TheBankListNamesTheSynthModeAndEveryUsedVariationBank)
{
    OpenModel();
    const std::string strings = WriteTestBank("strings.sf2", {{"Warm Strings", 0, 48}, {"Nine Pad", 9, 90}});
    // Bank 5's file also supplies bank 9 through its "Nine Pad" preset, so both banks join the
    // list.
    model->GetEngine().LoadUserBank(5, strings);
    model->GetEngine().SelectSynthMode(1);
    model->RefreshAuditionLists();
    // A bank of its own file is named by the file's name, as the variation
    // list names it (its folder would push the name out of the combo).
    const std::vector<std::string> expected = {"000 - 2M General MIDI", "005 - strings.sf2", "008 - * Used by Synth Bank *",
                                               "009 - * Used by User Bank 005 *"};
    EXPECT_EQ(ComboTexts(bankCombo), expected);
    EXPECT_EQ(model->GetBankTexts(), expected);
    // The numbers run parallel to the texts: entry i of one is bank i of the other.
    EXPECT_EQ(model->GetBankNumbers(), (std::vector<BYTE>{0, 5, 8, 9}));
    // Each list opens wide enough for its widest entry beside its scroll bar.
    const int scrollBar = GetSystemMetrics(SM_CXVSCROLL);
    // The widest entry has 31 characters, so the bank list must open at least 7 × 31 = 217 pixels
    // plus the scroll bar.
    EXPECT_GE(bankCombo.GetDroppedWidth(),
              kPixelsPerCharacter * static_cast<int>(expected[3].size()) + scrollBar);
    size_t longestPreset = 0;
    for (const std::string& text : model->GetPresetTexts())
        longestPreset = std::max(longestPreset, text.size());
    EXPECT_GE(presetCombo.GetDroppedWidth(),
              kPixelsPerCharacter * static_cast<int>(longestPreset) + scrollBar);
    EXPECT_EQ(model->IndexOfBank(8), 2);
    // Bank 6 is not listed and gives index 0, the same as the first entry.
    EXPECT_EQ(model->IndexOfBank(6), 0);
    // 0x109 has low byte 9, and bank 9 is listed.
    EXPECT_EQ(model->HasBank(0x109), TRUE); // the low byte counts
}

// A remembered selection at or beyond the new entry count falls back to the
// first entry; one below it stays. Each row selects a preset in the list
// shown, then another bank, and fills the presets again.
TEST_F(ModelTest, ARememberedSelectionBeyondTheNewListFallsBackToTheFirstEntry)
{
    OpenModel();
    const std::string strings = WriteTestBank("strings.sf2", {{"Warm Strings", 0, 48}, {"Nine Pad", 9, 90}});
    model->GetEngine().LoadUserBank(5, strings);
    model->RefreshAuditionLists();
    struct Row {
        int preset, bankEntry;
        std::string shown;
    };
    // The expected texts of the last two rows are read here, while the preset list still shows the
    // first bank's 128 entries.
    const Row rows[] = {
        {100, 3, "090 - Nine Pad"},              // bank 9 has one preset
        {0, 0, "000 - Acoustic Grand Piano"},    //
        {127, 2, "000 - Wide Piano"},            // bank 8 has four
        {3, 0, model->GetPresetTexts().at(3)},   // 3 is below 128: kept
        {127, 0, model->GetPresetTexts().back()}, // the same list
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        // A failed selection would make the row prove nothing, so it stops the test.
        ASSERT_NE(presetCombo.SetCurSel(row.preset), CB_ERR);
        bankCombo.SetCurSel(row.bankEntry);
        // Refilling the presets compares the remembered index with the new entry count.
        model->FillAuditionPresets();
        EXPECT_EQ(Selected(presetCombo), row.shown);
    }
    // The bank list shrinks under its selection.
    bankCombo.SetCurSel(3);
    model->GetEngine().ClearUserBank(5);
    model->RefreshAuditionLists();
    EXPECT_EQ(ComboTexts(bankCombo), (std::vector<std::string>{"000 - 2M Standard", "008 - * Used by Synth Bank *"}));
    EXPECT_EQ(bankCombo.GetCurSel(), 0);
}

TEST_F(ModelTest, ABankWithoutInstrumentsShowsOneDisabledEntryAndSendsNothing)
{
    OpenModel();
    const std::string strings = WriteTestBank("strings.sf2", {{"Warm Strings", 0, 48}});
    model->GetEngine().LoadUserBank(5, strings);
    model->RefreshAuditionLists();
    // Drains the bank select and program change that the refresh sent.
    TakeMidi();
    // The engine no longer names a supplier of bank 5 when its list is asked.
    seams->Script(ZMM_FIND_BANK_USER, {ZMR_OK, std::nullopt, kZarnNoBankUser, std::nullopt});
    model->SelectAuditionBank(5);
    EXPECT_EQ(ComboTexts(presetCombo), std::vector<std::string>{"* No Instruments Available *"});
    EXPECT_EQ(presetCombo.GetCurSel(), 0);
    EXPECT_FALSE(presetCombo.IsWindowEnabled());
    EXPECT_TRUE(model->GetPresetNumbers().empty());
    // With no preset numbers there is nothing to send.
    model->SendAuditionSelection();
    EXPECT_TRUE(TakeMidi().empty());
    model->EnableAuditionControls(TRUE);
    EXPECT_TRUE(bankCombo.IsWindowEnabled());
    EXPECT_FALSE(presetCombo.IsWindowEnabled()); // a single entry stays disabled
}

TEST_F(ModelTest, TheAuditionSelectionIsSentAsBankSelectAndProgramChange)
{
    OpenModel();
    const std::string strings = WriteTestBank("strings.sf2", {{"Warm Strings", 0, 48}, {"Nine Pad", 9, 90}});
    model->GetEngine().LoadUserBank(5, strings);
    model->RefreshAuditionLists();
    // Refreshing the lists sends the selection: bank 0, program 0.
    EXPECT_EQ(TakeMidi(), (std::vector<DWORD>{BankSelect(0), ProgramChange(0)}));

    // Entry 3 is bank 9, whose only preset is program 90.
    bankCombo.SetCurSel(3);
    model->OnAuditionBankSelected();
    EXPECT_EQ(TakeMidi(), (std::vector<DWORD>{BankSelect(9), ProgramChange(90)}));

    // While the owner's output flag is off, sending the selection produces nothing. Turning it
    // back on sends the same pair again.
    owner.midiOutput = FALSE; // the main dialog's MIDI output flag
    model->SendAuditionSelection();
    EXPECT_TRUE(TakeMidi().empty());
    owner.midiOutput = TRUE;
    model->SendAuditionSelection();
    EXPECT_EQ(TakeMidi(), (std::vector<DWORD>{BankSelect(9), ProgramChange(90)}));
}

// Program changes received from MIDI input: the bank and program when
// listed, else program 0 of the bank, else the synth bank.
TEST_F(ModelTest, AReceivedProgramChangeSelectsWhatIsListed)
{
    OpenModel();
    const std::string strings = WriteTestBank("strings.sf2", {{"Warm Strings", 0, 48}, {"Nine Pad", 9, 90}});
    model->GetEngine().LoadUserBank(5, strings);
    struct Row {
        int program, bank;
        std::string selectedBank, selectedPreset;
        std::vector<DWORD> sent; // the last two messages
    };
    // Rows run on one model in order. Bank 5 lists 48 but not 12 or 0, so 12 falls back to the
    // synth bank. Bank 8 is listed without program 90, so program 0 is sent. Banks 40 and 0xFFFF
    // are not listed and go to bank 0.
    const Row rows[] = {
        {90, 9, "009 - * Used by User Bank 005 *", "090 - Nine Pad", {BankSelect(9), ProgramChange(90)}},
        {48, 5, "005 - strings.sf2", "048 - Warm Strings", {BankSelect(5), ProgramChange(48)}},
        {12, 5, "000 - 2M Standard", "012 - Marimba", {BankSelect(0), ProgramChange(12)}}, // neither 12 nor 0 in 5
        {90, 8, "008 - * Used by Synth Bank *", "000 - Wide Piano", {BankSelect(8), ProgramChange(0)}},
        {24, 40, "000 - 2M Standard", "024 - Nylon Guitar", {BankSelect(0), ProgramChange(24)}},
        {19, 0xFFFF, "000 - 2M Standard", "019 - Church Organ", {BankSelect(0), ProgramChange(19)}},
        {0, 8, "008 - * Used by Synth Bank *", "000 - Wide Piano", {BankSelect(8), ProgramChange(0)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.program << " in " << row.bank);
        model->SelectAudition(row.program, row.bank);
        EXPECT_EQ(Selected(bankCombo), row.selectedBank);
        EXPECT_EQ(Selected(presetCombo), row.selectedPreset);
        // Only the last two messages are compared, since a selection may send others before them.
        const std::vector<DWORD> sent = TakeMidi();
        // Guarantees that end() − 2 stays inside the vector.
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(std::vector<DWORD>(sent.end() - 2, sent.end()), row.sent);
    }
}

TEST_F(ModelTest, TheAuditionControlsAreEnabledAsAsked)
{
    OpenModel();
    for (BOOL enable : {FALSE, TRUE}) {
        model->EnableAuditionControls(enable);
        EXPECT_EQ(bankCombo.IsWindowEnabled(), enable);
        // With 128 presets listed, the preset combo follows the request; a list of one entry would
        // stay disabled.
        EXPECT_EQ(presetCombo.IsWindowEnabled(), enable); // 128 presets
    }
}

TEST_F(ModelTest, MemoryFiguresAreAnnouncedInBytes)
{
    OpenModel();
    // Scripts the memory request's two figures as 524288 and 262144.
    seams->Script(ZMM_GET_MEMORY_SIZES, {ZMR_OK, std::nullopt, 524288, 262144});
    model->RefreshMemory();
    // The first figure is doubled (1048576). The second is twice the first minus the second: 2 ×
    // (524288 − 262144) = 524288.
    EXPECT_EQ(log.Take(), (std::vector<RecordedNotification>{{"listener", 0, 1048576, 524288}}));
    seams->Script(ZMM_GET_MEMORY_SIZES, {ZMR_OK, std::nullopt, 100, 612}); // B above A
    model->RefreshMemory();
    // With B above A the second figure goes negative: 2 × (100 − 612) = −1024, read as UINT.
    EXPECT_EQ(log.Take(), (std::vector<RecordedNotification>{{"listener", 0, 200, static_cast<UINT>(-1024)}}));
}

TEST_F(ModelTest, AMissingEngineIsReportedAndTheModelStaysClosed)
{
    // Names an engine device module that is not there, so opening must fail.
    ASSERT_TRUE(RegisterBankEngineDevice("Nobankengine.DLL"));
    // A model of its own, never opened through OpenModel, so the fixture's model plays no part.
    CSoundConfiguration closed(&owner, settings);
    EXPECT_FALSE(closed.OpenEngine());
    EXPECT_FALSE(closed.IsEngineOpen());
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CCPVoskException(BDE_ENGINE_MISSING).GetErrorMessage());
    closed.CloseEngine(); // not open: nothing
    std::vector<std::string> names;
    closed.GetSynthModeNames(names);
    EXPECT_TRUE(names.empty());
    // Neither closing nor asking for names raises a second box.
    EXPECT_EQ(win_script::MessageBoxesAsked().size(), 1u);
}

TEST_F(ModelTest, TheModelSubscribesToItsSourcesInTheirOrderOnlyWithAnOwner)
{
    OpenModel();
    CBankNotifier synthSlot, variationSlot, controllerState;
    // The third source is null, so subscribing must skip it.
    model->SetSources(&synthSlot, &variationSlot, nullptr, &controllerState);
    model->SetOwner(nullptr);
    model->SubscribeToSources();
    // Without an owner, subscribing adds no listener.
    EXPECT_EQ(synthSlot.GetListenerCount(), 0);
    model->SetOwner(&owner);
    model->SubscribeToSources();
    // Each non-null source gets exactly one listener.
    for (CBankNotifier* source : {&synthSlot, &variationSlot, &controllerState})
        EXPECT_EQ(source->GetListenerCount(), 1);
    // A broadcast from the synth slot reaches the model, which selects mode 1 and relists the
    // banks.
    synthSlot.Broadcast(BNC_SELECT_SYNTH_MODE, 1, 0);
    EXPECT_EQ(Selected(bankCombo), "000 - 2M General MIDI");
}

TEST_F(ModelTest, OpeningTheMidiOutputTellsTheMainWindow)
{
    OpenModel();
    PostedMessageRecorder posted(owner.GetSafeHwnd());
    // Drops whatever was posted before the test's own checks.
    posted.Take();
    EXPECT_TRUE(model->SetMidiOutput(FALSE));
    EXPECT_TRUE(posted.Take().empty());
    EXPECT_TRUE(model->SetMidiOutput(TRUE));
    ::PostMessage(owner.GetSafeHwnd(), WM_BANKDESK_PROGRAM_CHANGE, 5, 0xFFFF);
    EXPECT_EQ(posted.Take(), (std::vector<PostedBankMessage>{{WM_BANKDESK_MIDI_OUT_OPENED, 0, 0},
                                                             {WM_BANKDESK_PROGRAM_CHANGE, 5, 0xFFFF}}));
    // Posted from the MIDI worker's thread: waited for, not polled.
    std::thread worker([&] { ::PostMessage(owner.GetSafeHwnd(), WM_BANKDESK_MIDI_ERROR, 0, 0); });
    // WaitFor blocks until one message arrives, since the worker's post may land after this line
    // is reached.
    EXPECT_EQ(posted.WaitFor(1), (std::vector<PostedBankMessage>{{WM_BANKDESK_MIDI_ERROR, 0, 0}}));
    worker.join();
    EXPECT_TRUE(model->LockSynthConfiguration(TRUE));
    EXPECT_TRUE(model->LockSynthConfiguration(FALSE));
}

} // namespace
