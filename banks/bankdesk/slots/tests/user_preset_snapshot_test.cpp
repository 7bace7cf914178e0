// The user instruments through a bank snapshot on the card's synthesizer:
// the preset the user chose is what is saved and restored (two presets of
// one name stay apart), an instrument loaded elsewhere is found by its name,
// and a record whose file is gone fails alone. A second process (the card's
// console) reads what the synthesizer holds.

#include "banks/bankdesk/slots/user_preset_snapshot.h"

#include "banks/bankdesk/engine/tests/engine_test_support.h"
#include "banks/bankdesk/snapshot/snapshot_file.h"
#include "banks/bankdesk/soundfont/preset_headers.h"
#include "banks/bankdesk/testing/banktext_loaded.h"
#include "banks/bankdesk/testing/snapshot_fixtures.h"
#include "banks/bankdesk/testing/test_sound_files.h"
#include "platform/afx/list_ctrl.h"
#include "platform/os/places.h"
#include "platform/testing/program_run.h"
#include "platform/testing/temp_places.h"

#include <filesystem>

namespace {

using namespace snapshot_fixtures;

class UserPresetSnapshot : public EngineTest {
  protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(banktext);
        OpenEngine();
    }

    // Loads `path` into `slot` as the user does, picking the row of preset
    // `preset` in the Select Instrument dialog.
    void LoadChoosing(BYTE slot, const std::string& path, WORD preset)
    {
        win_script::ActInDialog([preset](HWND dialog) {
            CListCtrl* list =
                static_cast<CListCtrl*>(CWnd::FromHandle(GetDlgItem(dialog, IDC_INSTRUMENT_LIST)));
            for (int row = 0; row < list->GetItemCount(); ++row) {
                const auto* entry = reinterpret_cast<const PresetHeaderEntry*>(list->GetItemData(row));
                if (entry->preset == preset)
                    list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            }
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        engine->LoadUserPreset(slot, path);
    }

    // What the card's console, another process, says of the synthesizer.
    static std::string SynthAsAnotherProcessSees()
    {
        const testing_support::ProgramRun run =
            testing_support::RunProgram(places::InstallDir() / "zarn-card", {"synth"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    }

    BanktextLoaded banktext;
};

TEST_F(UserPresetSnapshot, TwoPresetsOfOneNameRestoreTheOneTheUserChose)
{
    const std::string bank = WriteTestBank("twins.sf2", {{"Piano", 0, 0}, {"Organ", 0, 16}, {"Piano", 0, 5}});
    const std::string wave = WriteTestWave("Ping.wav");
    LoadChoosing(3, bank, 5);
    engine->LoadUserPreset(9, wave);
    LoadChoosing(20, bank, 16);

    BankSnapshot saved = EmptySnapshot();
    saved.userPresets = CollectUserPresetRecords(*engine);
    EXPECT_EQ(saved.userPresets,
              (std::vector<SnapshotUserPreset>{
                  {3, bank, 0, 0, 5}, {9, wave, 1, 0xFFFF, 0xFFFF}, {20, bank, 0, 0, 16}}));
    const std::filesystem::path file = testing_support::CurrentPlaces().root() / "twins.sbs";
    std::string error;
    ASSERT_TRUE(WriteBankSnapshotFile(file, saved, &error)) << error;

    engine->ClearAllUserPresets();
    const SnapshotFileRead read = ReadBankSnapshotFile(file);
    ASSERT_TRUE(read.opened);
    ASSERT_EQ(read.decoded.status, SnapshotReadStatus::Complete);
    EXPECT_TRUE(RestoreUserPresetRecords(*engine, read.decoded.snapshot.userPresets));

    const std::string synth = SynthAsAnotherProcessSees();
    for (const std::string& line : {"003  Piano - bank 0 preset 5 of " + bank, "009  Ping - " + wave,
                                    "020  Organ - bank 0 preset 16 of " + bank})
        EXPECT_NE(synth.find(line), std::string::npos) << line << "\n" << synth;
    // Restored through this binding, the choice is known again for the next save.
    EXPECT_EQ(CollectUserPresetRecords(*engine), saved.userPresets);
}

TEST_F(UserPresetSnapshot, AnInstrumentLoadedElsewhereIsFoundByItsName)
{
    const std::string bank = WriteTestBank("twins.sf2", {{"Piano", 0, 5}, {"Piano", 0, 0}, {"Bass", 1, 33}});
    LoadChoosing(3, bank, 0);
    LoadChoosing(4, bank, 33);
    // Another binding (a later run of the bank manager) never saw the choice:
    // it takes the first preset of that name.
    Make();
    ASSERT_TRUE(engine->Open());
    EXPECT_EQ(CollectUserPresetRecords(*engine),
              (std::vector<SnapshotUserPreset>{{3, bank, 0, 0, 5}, {4, bank, 0, 1, 33}}));
}

TEST_F(UserPresetSnapshot, ARecordWhoseFileIsGoneOrChangedFailsAloneAndIsKeptAsItWas)
{
    const std::string bank = WriteTestBank("kit.sf2", {{"Kit", 128, 0}, {"Lead", 0, 81}});
    const std::string gone = WriteTestBank("gone.sf2", {{"Gone", 0, 2}});
    const std::string wave = WriteTestWave("Ping.wav");
    LoadChoosing(1, bank, 81);
    LoadChoosing(2, gone, 2);
    engine->LoadUserPreset(5, wave);
    std::filesystem::remove(gone);
    // A file that is no sound file any more keeps bank and preset 0.
    const std::vector<SnapshotUserPreset> records = CollectUserPresetRecords(*engine);
    EXPECT_EQ(records, (std::vector<SnapshotUserPreset>{
                           {1, bank, 0, 0, 81}, {2, gone, 0, 0, 0}, {5, wave, 1, 0xFFFF, 0xFFFF}}));

    engine->ClearAllUserPresets();
    EXPECT_FALSE(RestoreUserPresetRecords(*engine, records));
    EXPECT_NE(engine->IsUserPresetLoaded(1), 0);
    EXPECT_EQ(engine->IsUserPresetLoaded(2), 0);
    EXPECT_NE(engine->IsUserPresetLoaded(5), 0);

    // A path the engine's record cannot hold is not cut to another file's name.
    EXPECT_FALSE(RestoreUserPresetRecords(*engine, {{7, std::string(259, 'x'), 0, 0, 0}}));
    EXPECT_EQ(engine->IsUserPresetLoaded(7), 0);
}

} // namespace
