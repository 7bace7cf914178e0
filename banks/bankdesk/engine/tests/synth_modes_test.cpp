// The synthesizer mode tables and the choice of a mode by its row.

#include "banks/bankdesk/engine/tests/engine_test_support.h"

#include "platform/card/bankengine/factory_banks.h"
#include "platform/card/bankengine/synth_store.h"
#include "platform/os/places.h"
#include "platform/testing/file_text.h"
#include "platform/win/dialogs/ui_script.h"

namespace {

// The factory bank's full path as a string, for comparing with the paths in recorded call texts.
std::string Factory(const char* name)
{
    return FactoryBankPath(name).string();
}

// One line per row: its name, its synth bank, the flags, and only the file name of its file. For
// example: "2M GM - Off bank 4 gm-off loads VIRUREV.SF2".
std::vector<std::string> Rows(const CSynthModeTable& table)
{
    std::vector<std::string> rows;
    for (const SynthModeEntry& m : table)
        rows.push_back(m.name + " bank " + std::to_string(m.bank) + (m.gmOff ? " gm-off" : "") +
                       (m.loadsFile ? " loads" : "") + (m.userPresets ? "" : " no-user-presets") + " " +
                       std::filesystem::path(m.file).filename().string());
    return rows;
}

// The mode table has rows only for the factory banks on disk. Each missing bank is reported in one
// box (0, 1, 1 or 2). With neither bank, a single "Standard" row on bank 0 with no file remains.
TEST_F(EngineTest, TheFactoryTableFollowsTheFactoryBanksPresent)
{
    const struct {
        SynthSession::FactoryBanks banks;
        std::vector<std::string> rows;
        std::size_t reports;
    } cases[] = {
        {SynthSession::kBoth,
         {"2M Standard bank 0 VIRUREV.SF2", "2M General MIDI bank 1 no-user-presets VIRUREV.SF2",
          "2M MT-32 bank 2 no-user-presets VIRUREV.SF2", "2M GM - Off bank 4 gm-off loads VIRUREV.SF2",
          "8M Standard bank 3 loads VIRUREV8.SF2", "8M GM - Off bank 4 gm-off loads VIRUREV8.SF2"},
         0},
        {SynthSession::kOnly2M,
         {"2M Standard bank 0 VIRUREV.SF2", "2M General MIDI bank 1 no-user-presets VIRUREV.SF2",
          "2M MT-32 bank 2 no-user-presets VIRUREV.SF2", "2M GM - Off bank 4 gm-off loads VIRUREV.SF2"},
         1},
        {SynthSession::kOnly8M, {"8M Standard bank 3 loads VIRUREV8.SF2", "8M GM - Off bank 4 gm-off loads VIRUREV8.SF2"}, 1},
        {SynthSession::kNone, {"Standard bank 0 "}, 2},
    };
    for (const auto& c : cases) {
        // Each case is traced by its first expected row, which is different in all four.
        SCOPED_TRACE(c.rows.front());
        // The recorded boxes are cleared so each case counts only its own reports.
        win_script::Reset();
        OpenEngine(c.banks);
        EXPECT_EQ(Rows(engine->GetModeTable()), c.rows);
        const auto boxes = win_script::MessageBoxesAsked();
        ASSERT_EQ(boxes.size(), c.reports);
        for (const auto& box : boxes) {
            EXPECT_EQ(box.caption, kBankdeskCaption);
            EXPECT_EQ(box.owner, owner.GetSafeHwnd());
        }
        // The binding goes and both factory files are removed, so the next case's SetUp creates
        // only the banks it asks for.
        engine.reset();
        std::filesystem::remove(FactoryBankPath(kFactoryBank2M));
        std::filesystem::remove(FactoryBankPath(kFactoryBank8M));
    }
}

// With only the 8M bank, row 1 is "8M GM - Off". It first asks for the file in place (313), then
// loads VIRUREV8.SF2 into synth bank 4 (203 with a record), then selects bank 4 with no record.
TEST_F(EngineTest, WithOnlyThe8MBankItsModesLoadTheirFileAndKeepTheirRows)
{
    OpenEngine(SynthSession::kOnly8M);
    seams->ClearCalls();
    engine->SelectSynthMode(1); // "8M GM - Off"
    const std::string file = Factory(kFactoryBank8M);
    // The size counts the terminating NUL: a 40-character path gives size=41.
    const std::string record =
        "{size=" + std::to_string(file.size() + 1) + ",text=\"" + file + "\",value=0x00000000,bank=0}";
    std::vector<std::string> calls = TakeCalls();
    ASSERT_EQ(calls.size(), 3u);
    // Only the message number is checked, since its result depends on what bank 4 held before.
    EXPECT_EQ(calls[0].substr(0, 4), "313 "); // the file in place, to fall back on
    EXPECT_EQ(calls[1], "203 h=1 4 " + record + " -> 0");
    EXPECT_EQ(calls[2], "203 h=1 4 null -> 0");
    EXPECT_EQ(engine->GetLastFactoryMode(), 1);
    EXPECT_TRUE(engine->IsGmOffMode(1));
    EXPECT_TRUE(engine->ModeTakesUserPresets(1));
    std::string name;
    EXPECT_EQ(engine->GetCurrentSynthBank(name), 1);
    EXPECT_EQ(name, "8M GM - Off");
}

// FindModeByBank only answers a question: it must not send ZMM_SET_SYNTH_BANK, even when two rows
// share the bank.
TEST_F(EngineTest, AQuestionAboutTheModeSwitchesNothing)
{
    OpenEngine();
    engine->SelectSynthMode(5); // "8M GM - Off": VIRUREV8.SF2 in synth bank 4
    engine->SelectSynthMode(0); // the last factory mode is now 0
    // The synthesizer left in bank 4 by someone else.
    ASSERT_EQ(SynthUpdateState([](SynthState& s) { s.synthBankInUse = 4; return DWORD(ZMR_OK); }, nullptr), ZMR_OK);
    seams->ClearCalls();
    std::string name;
    // Bank 4 is the rows 3 and 5: neither was chosen last; the file in place tells.
    EXPECT_EQ(engine->FindModeByBank(4, name), 5);
    EXPECT_EQ(name, "8M GM - Off");
    // A bank no row uses gives -1 and clears the name.
    EXPECT_EQ(engine->FindModeByBank(9, name), -1);
    EXPECT_EQ(name, "");
    for (DWORD message : TakeMessages())
        EXPECT_NE(message, static_cast<DWORD>(ZMM_SET_SYNTH_BANK));
}

// Rows 3 and 5 share synth bank 4; GetCurrentSynthBank answers with whichever of them was selected
// last.
TEST_F(EngineTest, TheLastChosenRowWinsAmongRowsOfOneBank)
{
    OpenEngine();
    engine->SelectSynthMode(3); // "2M GM - Off"
    std::string name;
    EXPECT_EQ(engine->GetCurrentSynthBank(name), 3);
    EXPECT_EQ(name, "2M GM - Off");
    engine->SelectSynthMode(5);
    EXPECT_EQ(engine->GetCurrentSynthBank(name), 5);
}

// When neither the last choice nor the loaded file settles between rows 3 and 5, the later row, 5,
// is the answer, from both GetCurrentSynthBank and FindModeByBank.
TEST_F(EngineTest, AmongRowsOfOneBankNeitherChosenLastNorLoadedTheLaterRowIsTheAnswer)
{
    OpenEngine();
    engine->SelectSynthMode(0); // the last factory mode: neither row 3 nor row 5
    // Synth bank 4 in use, holding a file neither row names.
    seams->ScriptAlways(ZMM_GET_SYNTH_BANK, {0, std::nullopt, 4, std::nullopt});
    seams->ScriptAlways(ZMM_GET_BANK_FILE,
                        {0, std::string("/elsewhere/other.sf2"), std::nullopt, std::nullopt});
    std::string name;
    EXPECT_EQ(engine->GetCurrentSynthBank(name), 5);
    EXPECT_EQ(name, "8M GM - Off");
    EXPECT_EQ(engine->FindModeByBank(4, name), 5);
}

// With only the 2M bank there is no row for synth bank 3. GetCurrentSynthBank reports mode 0 and
// switches the synthesizer there itself.
TEST_F(EngineTest, ASynthBankNoFactoryRowHasPutsTheSynthesizerIntoMode0)
{
    OpenEngine(SynthSession::kOnly2M);
    seams->Script(ZMM_GET_SYNTH_BANK, {0, std::nullopt, 3, std::nullopt});
    std::string name;
    EXPECT_EQ(engine->GetCurrentSynthBank(name), 0);
    EXPECT_EQ(name, "2M Standard");
    const std::vector<std::string> calls = TakeCalls();
    ASSERT_FALSE(calls.empty());
    // The last call selects synth bank 0 (203, bank 0, no record).
    EXPECT_EQ(calls.back(), "203 h=1 0 null -> 0");
}

// The 8M factory file is overwritten with text, so selecting row 4 raises ZMR_UNRECOGNIZED_BANK.
// The last factory mode stays 0 and the user mode files are untouched.
TEST_F(EngineTest, ARefusedFactoryFileLeavesTheUserFilesAlone)
{
    OpenEngine();
    engine->SetUserModeFile(0, "/banks/mine.sf2");
    engine->SetUserModeFile(1, "/banks/mine off.sf2");
    testing_support::WriteFileText(FactoryBankPath(kFactoryBank8M), "no longer a bank");
    EXPECT_EQ(Raised([&] { engine->SelectSynthMode(4); }), ZMR_UNRECOGNIZED_BANK);
    EXPECT_EQ(engine->GetLastFactoryMode(), 0);
    ModeFilePairs pairs;
    engine->GetUserModeFiles(pairs);
    EXPECT_EQ(pairs, (ModeFilePairs{{"User Standard", "/banks/mine.sf2"}, {"User GM - Off", "/banks/mine off.sf2"}}));
}

// In user mode a file that is not a bank is reported in a box rather than raised. The file that
// synth bank 0 already held, the 2M factory bank, takes its place in the stored user files.
TEST_F(EngineTest, ARefusedUserFileIsReplacedByTheFileInPlaceAndRemembered)
{
    OpenEngine();
    engine->SetFactoryMode(FALSE);
    const std::string text = (places::SystemDir() / "notes.txt").string();
    testing_support::WriteFileText(text, "not a bank");
    engine->SetUserModeFile(0, text);
    win_script::Reset();
    // Recorded boxes were reset just before, so exactly one box means exactly one report.
    engine->SelectSynthMode(0); // the error is shown at once, the mode still selected
    EXPECT_EQ(win_script::MessageBoxesAsked().size(), 1u);
    ModeFilePairs pairs;
    engine->GetUserModeFiles(pairs);
    EXPECT_EQ(pairs[0].second, Factory(kFactoryBank2M)); // what synth bank 0 held
    std::string name;
    EXPECT_EQ(engine->GetCurrentSynthBank(name), 0);
    EXPECT_EQ(name, "User Standard");

    // Neither the file nor the one in place loads: the 2M factory bank does.
    seams->Script(ZMM_SET_SYNTH_BANK, {ZMR_BAD_FORMAT, std::nullopt, std::nullopt, std::nullopt});
    seams->Script(ZMM_SET_SYNTH_BANK, {ZMR_BAD_FORMAT, std::nullopt, std::nullopt, std::nullopt});
    seams->ClearCalls();
    EXPECT_EQ(Raised([&] { engine->LoadSynthModeBank(1, "/banks/other.sf2"); }), ZMR_BAD_FORMAT);
    const std::vector<std::string> calls = TakeCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_NE(calls[3].find(Factory(kFactoryBank2M)), std::string::npos) << calls[3];
    engine->GetUserModeFiles(pairs);
    // The fallback is remembered as row 1's user file.
    EXPECT_EQ(pairs[1].second, Factory(kFactoryBank2M));
}

} // namespace
