// Variation banks, user instruments and instrument lists through the
// binding, on the card's synthesizer with the build's factory banks.

#include "banks/bankdesk/engine/tests/engine_test_support.h"

#include "banks/bankdesk/testing/banktext_loaded.h"
#include "banks/bankdesk/testing/test_sound_files.h"
#include "platform/afx/list_ctrl.h"
#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"

#include <cstring>
#include <filesystem>
#include <functional>

namespace {

UserPresetRecord Record(DWORD slot, const std::string& path, bool wave, WORD bank, WORD preset)
{
    UserPresetRecord record;
    record.slot = slot;
    // A path longer than the record's field is cut to the field's size less one.
    std::strncpy(record.path, path.c_str(), sizeof record.path - 1);
    record.isWave = wave ? 1 : 0;
    record.sourceBank = bank;
    record.sourcePreset = preset;
    return record;
}

// Also loads the Banktext texts. If they cannot be loaded, SetUp stops the test.
class EngineBanks : public EngineTest {
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(banktext);
    }
    BanktextLoaded banktext;
};

TEST_F(EngineBanks, AVariationBankIsDescribedByItsFileOrWhoSuppliesIt)
{
    OpenEngine();
    // The second preset lives in bank 9, so loading this file into variation bank 5 also supplies
    // bank 9. That is the second case below.
    const std::string strings = WriteTestBank("strings.sf2", {{"Warm Strings", 0, 48}, {"Nine Pad", 9, 90}});
    engine->LoadUserBank(5, strings);
    const struct {
        BYTE bank;
        std::string description;
    } cases[] = {
        {5, strings},
        {9, "* Used by User Bank 005 *"},
        {8, "* Used by Synth Bank *"}, // the factory banks' variations
        {6, "* Not Used *"},
    };
    for (const auto& c : cases) {
        std::string text;
        engine->GetUserBankDescription(c.bank, text);
        EXPECT_EQ(text, c.description) << int(c.bank);
    }
    EXPECT_TRUE(engine->IsBankUsedByUserBank(9));
    EXPECT_FALSE(engine->IsBankUsedByUserBank(8));
    std::string own;
    engine->GetBankFileIfOwn(5, own, TRUE);
    EXPECT_EQ(own, strings);
    // A bank filled from another bank's file does not count as owning that file, so the answer is
    // empty.
    engine->GetBankFileIfOwn(9, own, TRUE); // supplied by bank 5: not its own
    EXPECT_EQ(own, "");
    // A file the engine refuses leaves the bank as it was.
    const std::string text = WriteTestWave("Ping.wav");
    // Refusing a WAVE file as a variation bank leaves bank 5 with its earlier file, and bank 9
    // still supplied by it.
    EXPECT_EQ(Raised([&] { engine->LoadUserBank(5, text); }), ZMR_BAD_FORMAT);
    engine->GetBankFileIfOwn(5, own, TRUE);
    EXPECT_EQ(own, strings);
    EXPECT_TRUE(engine->IsBankUsedByUserBank(9));
    engine->ClearAllUserBanks();
    std::string description;
    engine->GetUserBankDescription(5, description);
    EXPECT_EQ(description, "* Not Used *");
}

TEST_F(EngineBanks, AVariationBankIsClearedBeforeItsNewFileGoesIn)
{
    OpenEngine();
    const std::string strings = WriteTestBank("strings.sf2", {{"Warm Strings", 0, 48}});
    seams->ClearCalls();
    engine->LoadUserBank(5, strings);
    std::vector<std::string> changes;
    for (const std::string& call : TakeCalls())
        if (call.rfind("204 ", 0) == 0 || call.rfind("205 ", 0) == 0) changes.push_back(call.substr(0, 9));
    EXPECT_EQ(changes, (std::vector<std::string>{"205 h=1 5", "204 h=1 5"}));
}

TEST_F(EngineBanks, TheInstrumentListFollowsChannelTenAndTheModesRow)
{
    // With only the 8M bank present, the factory list has two rows: index 0 "8M Standard" and
    // index 1 "8M GM - Off".
    OpenEngine(SynthSession::kOnly8M);
    std::vector<std::string> list;
    engine->FillPresetList(0, list);
    ASSERT_EQ(list.size(), 128u);
    EXPECT_EQ(list[0], "Acoustic Grand Piano");
    EXPECT_EQ(list[127], "Gunshot");

    // Channel 10 under a mode whose row is not GM-off lists drum kits. Programs with no kit come
    // back as empty names.
    owner.channel = 10;
    owner.synthMode = 0; // "8M Standard": drum kits
    engine->FillPresetList(0, list);
    ASSERT_EQ(list.size(), 128u);
    EXPECT_EQ(list[0], "Standard Kit");
    EXPECT_EQ(list[24], "Electronic Kit");
    EXPECT_EQ(list[1], "");

    // In a full factory list, index 1 would be "2M General MIDI". Melodic names here show that the
    // engine read the row's gmOff flag.
    owner.synthMode = 1; // "8M GM - Off", by its row, though it stands at index 1
    engine->SelectSynthMode(1);
    engine->FillPresetList(0, list);
    ASSERT_EQ(list.size(), 128u);
    EXPECT_EQ(list[0], "Acoustic Grand Piano");

    // A bank that no file supplies gives a single placeholder line instead of 128 names.
    engine->FillPresetList(40, list); // a bank nobody supplies
    EXPECT_EQ(list, (std::vector<std::string>{"* No Instruments Available *"}));
}

TEST_F(EngineBanks, AUserInstrumentIsASampleOrAPresetChosenFromItsBank)
{
    OpenEngine();
    const std::string text = (testing_support::CurrentPlaces().root() / "notes.txt").string();
    testing_support::WriteFileText(text, "words, not sounds");
    // A file that is neither SoundFont nor WAVE is refused with the bank manager's own code 107.
    EXPECT_EQ(Raised([&] { engine->LoadUserPreset(3, text); }), BDE_NOT_A_SOUND_FILE);

    engine->LoadUserPreset(3, WriteTestWave("Whistle.wav"));
    // Loaded state 2 marks a sample; its name is the file name without extension.
    EXPECT_EQ(engine->IsUserPresetLoaded(3), 2);
    std::string name;
    engine->GetUserPresetName(3, name);
    EXPECT_EQ(name, "Whistle");

    // A bank: the Select Instrument dialog lists it; the user picks "Nine Pad".
    const std::string bank = WriteTestBank("pads.sf2", {{"Warm Strings", 0, 48}, {"Nine Pad", 9, 90}});
    std::vector<std::string> listed;
    // The dialog script is registered before the call that opens the dialog.
    win_script::ActInDialog([&](HWND dialog) {
        CListCtrl* list = static_cast<CListCtrl*>(CWnd::FromHandle(GetDlgItem(dialog, IDC_INSTRUMENT_LIST)));
        for (int row = 0; row < list->GetItemCount(); ++row)
            listed.push_back(list->GetItemText(row, 0).c_str());
        // Row 0 is "Nine Pad" because the list is sorted by name, as the check of `listed`
        // confirms.
        list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); // "Nine Pad" sorts first
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    // Cleared so that only the preference changes made by this load are compared.
    owner.releaseChanges.clear();
    engine->LoadUserPreset(7, bank);
    EXPECT_EQ(listed, (std::vector<std::string>{"Nine Pad", "Warm Strings"}));
    // The preference goes FALSE while the Select Instrument dialog holds focus, then its earlier
    // TRUE is put back.
    EXPECT_EQ(owner.releaseChanges, (std::vector<BOOL>{FALSE, TRUE}));
    // Loaded state 1 marks a preset taken from a bank.
    EXPECT_EQ(engine->IsUserPresetLoaded(7), 1);
    engine->GetUserPresetName(7, name);
    EXPECT_EQ(name, "Nine Pad");
    std::string file;
    engine->GetUserPresetNameOrEmpty(7, file);
    EXPECT_EQ(file, bank);

    // Cancel loads nothing and leaves the slot as it was.
    win_script::ActInDialog([](HWND dialog) { SendMessage(dialog, WM_COMMAND, IDCANCEL, 0); });
    engine->LoadUserPreset(7, WriteTestBank("other.sf2", {{"Other", 0, 1}}));
    engine->GetUserPresetName(7, name);
    EXPECT_EQ(name, "Nine Pad");

    engine->ClearUserPreset(7);
    EXPECT_EQ(engine->IsUserPresetLoaded(7), 0);
    engine->GetUserPresetName(7, name);
    // Clearing slot 7 brings back the default set's instrument for that program.
    EXPECT_EQ(name, "Clavinet"); // the default set's program 7 again
}

TEST_F(EngineBanks, ASnapshotsInstrumentsAreRestoredWhereTheirFilesStillFit)
{
    OpenEngine();
    const std::string bank = WriteTestBank("kit.sf2", {{"Kit A", 128, 0}, {"Lead", 0, 81}});
    const std::string wave = WriteTestWave("Ping.wav");
    const std::vector<UserPresetRecord> records = {Record(1, bank, false, 128, 0), Record(2, wave, true, 0, 0),
                                                   Record(3, bank, false, 0, 81)};
    // All three records restore, so the call answers true.
    EXPECT_TRUE(engine->RestoreUserPresets(records));
    for (BYTE slot : {1, 2, 3})
        EXPECT_NE(engine->IsUserPresetLoaded(slot), 0) << int(slot);

    engine->ClearAllUserPresets();
    // The sample's file is now a bank: that record is passed over, the others restored.
    testing_support::WriteFileText(wave, testing_support::ReadFileText(bank));
    EXPECT_FALSE(engine->RestoreUserPresets(records));
    EXPECT_EQ(engine->IsUserPresetLoaded(1), 1);
    EXPECT_EQ(engine->IsUserPresetLoaded(2), 0);
    EXPECT_EQ(engine->IsUserPresetLoaded(3), 1);
}

// The synthesizer hands a file's path back in 259 bytes: a file whose path
// is longer is refused with a message of its own before anything is sent,
// so the banks, the mode and the instruments keep what they had.
TEST_F(EngineBanks, AFileWhosePathTheSynthesizerCannotGiveBackIsRefusedBeforeAnythingChanges)
{
    OpenEngine();
    // Leaves the factory list, so a user mode's bank can be loaded below.
    engine->SetFactoryMode(FALSE);
    const std::string strings = WriteTestBank("strings.sf2", {{"Warm Strings", 0, 48}});
    engine->LoadUserBank(5, strings);
    std::filesystem::path deep = testing_support::CurrentPlaces().root();
    // Directories are appended until the folder's path alone reaches 260 characters. Any file
    // inside it is then too long for RequirePathFits.
    while (deep.string().size() < 260)
        deep /= "Kl\xc3\xa4nge f\xc3\xbcr sp\xc3\xa4ter";
    std::filesystem::create_directories(deep);
    const std::string bank = WriteTestBankIn(deep, "strings.sf2", {{"Warm Strings", 0, 48}});
    const std::string wave = WriteTestWaveIn(deep, "ping.wav");
    std::string modeFile;
    engine->GetBankFile(modeFile);
    // Drains earlier calls, so each load below is checked on its own.
    TakeCalls();
    const struct {
        const char* what;
        std::function<void()> load;
    } loads[] = {
        {"a variation bank", [&] { engine->LoadUserBank(5, bank); }},
        {"a user mode's bank", [&] { engine->LoadSynthModeBank(0, bank); }},
        {"a user instrument of a bank", [&] { engine->LoadUserPreset(3, bank); }},
        {"a user instrument that is a sample", [&] { engine->LoadUserPreset(4, wave); }},
    };
    for (const auto& l : loads) {
        EXPECT_EQ(Raised(l.load), BDE_PATH_TOO_LONG) << l.what;
        // Refused before sending, so the engine sees no call at all.
        EXPECT_EQ(TakeCalls(), std::vector<std::string>{}) << l.what;
    }
    // Raised catches the exception, so no error box is shown.
    EXPECT_TRUE(win_script::MessageBoxesAsked().empty());
    std::string text;
    // Bank 5 and the mode's file keep what they had before the refused loads.
    engine->GetUserBankDescription(5, text);
    EXPECT_EQ(text, strings);
    engine->GetBankFile(text);
    EXPECT_EQ(text, modeFile);
}

TEST_F(EngineBanks, AnInstrumentWithoutADescriptorIsSaidSo)
{
    OpenEngine();
    // First answer: result 0 with the no-descriptor status. Second answer: a bad-preset refusal.
    // Both must read as the same placeholder, without an exception.
    seams->Script(ZMM_GET_PRESET_NAME, {0, "", ZPS_NO_DESCRIPTOR, std::nullopt});
    seams->Script(ZMM_GET_PRESET_NAME, {ZMR_BAD_PRESET, std::nullopt, std::nullopt, std::nullopt});
    std::string name;
    engine->GetUserPresetName(4, name);
    EXPECT_EQ(name, "* No Descriptor *");
    engine->GetUserPresetName(4, name);
    EXPECT_EQ(name, "* No Descriptor *");
}

TEST_F(EngineBanks, MemoryFiguresComeInBytesAndALockHoldsOffOtherClients)
{
    OpenEngine();
    int a = 0, b = 0;
    engine->GetMemorySizes(a, b);
    // 128 << 20 is 134217728, so the first figure is in bytes, not kilobytes.
    EXPECT_EQ(a, 128 << 20);
    EXPECT_GT(b, 0);
    EXPECT_TRUE(engine->LockSynthConfiguration(TRUE));
    // A second client with no owner. While the first holds the lock, its load is refused with
    // ZMR_LOCKED.
    CBankEngine other(nullptr, settings);
    ASSERT_TRUE(other.Open());
    EXPECT_EQ(Raised([&] { other.LoadUserBank(3, WriteTestBank("x.sf2", {{"X", 0, 0}})); }), ZMR_LOCKED);
    EXPECT_TRUE(engine->LockSynthConfiguration(FALSE));
    // Raised answers 0 when nothing is thrown, so the clear succeeds once the lock is released.
    EXPECT_EQ(Raised([&] { other.ClearUserBank(3); }), 0);
}

} // namespace
