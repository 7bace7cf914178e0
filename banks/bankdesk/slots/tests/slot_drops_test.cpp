// Files dropped from the file manager onto the slots' lists, through the
// platform's drop: a bank snapshot, a SoundFont 2 bank and a SoundFont 1
// bank onto the variation banks and onto the synthesizer modes in the
// factory and in the user list, each with what it did to the synthesizer.

#include "banks/bankdesk/slots/synth_bank_slot.h"
#include "banks/bankdesk/slots/variation_bank_slot.h"

#include "banks/bankconv/testing/sf1_fixture.h"
#include "banks/bankdesk/dialogs/select_synth_mode_dlg.h"
#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "banks/bankdesk/model/tests/model_test_support.h"
#include "banks/bankdesk/snapshot/snapshot_file.h"
#include "banks/bankdesk/testing/snapshot_fixtures.h"
#include "banks/bankdesk/testing/test_sound_files.h"
#include "banks/bankdesk/drawing/owner_draw_combo.h"
#include "platform/card/bankengine/synth_store.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// This class plays the main dialog's part as drop owner. It accepts every drop and keeps each path
// handed to it as a snapshot to open. It also keeps every change of the MIDI output flag.
class CDroppedSnapshotOpener : public IBankdeskDropOwner {
  public:
    int AcceptsDrop() override { return 1; }
    int LoadDroppedFile(const std::string& path) override
    {
        opened.push_back(path);
        return 1;
    }
    // As the main dialog: the flag the engine binding reads.
    void SetMidiOutput(BOOL on) override
    {
        midiOutput.push_back(on);
        // Before Open sets main, a change is only recorded.
        if (main) main->midiOutput = on;
    }
    TestBankdeskOwner* main = nullptr;
    std::vector<std::string> opened;
    std::vector<BOOL> midiOutput; // every change of the MIDI output flag
};

class SlotDropsTest : public ModelTest {
  protected:
    void Open()
    {
        OpenModel();
        opener.main = &owner;
        owner.SetWindowPos(nullptr, 40, 40, 480, 400, SWP_NOZORDER | SWP_SHOWWINDOW);
        // The combos and buttons carry the IDs the slots look for: modes IDC_SYNTH_MODES, its
        // Browse 1001, banks 1008, their Browse 1000 and Restore 1018.
        ASSERT_TRUE(modes.Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_VISIBLE, RECT{20, 100, 200, 300}, &owner,
                                 IDC_SYNTH_MODES));
        ASSERT_TRUE(modeBrowse.Create("Browse", BS_PUSHBUTTON | WS_VISIBLE, RECT{210, 100, 290, 124}, &owner, 1001));
        ASSERT_TRUE(banks.Create(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_VISIBLE,
                                 RECT{20, 200, 260, 380}, &owner, 1008));
        ASSERT_TRUE(bankBrowse.Create("Browse", BS_PUSHBUTTON | WS_VISIBLE, RECT{270, 200, 350, 224}, &owner, 1000));
        ASSERT_TRUE(restore.Create("Restore", BS_PUSHBUTTON | WS_VISIBLE, RECT{270, 230, 350, 254}, &owner, 1018));
        // Both slots hold the model by reference, so TearDown resets them before the model goes.
        synthSlot = std::make_unique<CSynthBankSlot>(*model);
        variationSlot = std::make_unique<CVariationBankSlot>(*model);
        // Wired as the main dialog wires them.
        model->SetSources(synthSlot.get(), variationSlot.get(), nullptr, nullptr);
        model->SubscribeToSources();
        // A path counts as a snapshot whenever IsBankSnapshotFile returns nonzero; the slots use
        // this rule to tell snapshot files from bank files.
        const auto isSnapshot = [](const std::string& path) { return IsBankSnapshotFile(path) != 0; };
        synthSlot->AttachCombo(&modes);
        synthSlot->SetBrowseButton(&modeBrowse);
        synthSlot->SetSnapshotOpener(&opener, isSnapshot);
        variationSlot->AttachCombo(&banks);
        variationSlot->SetBrowseButton(&bankBrowse);
        variationSlot->SetClearButton(&restore);
        variationSlot->SetSnapshotOpener(&opener, isSnapshot);
        synthSlot->Initialise();
        // The variation slot is initialised after the synth slot and is given it.
        variationSlot->Initialise(synthSlot.get());
    }
    void TearDown() override
    {
        variationSlot.reset();
        synthSlot.reset();
        ModelTest::TearDown();
    }
    // One file dragged from the file manager and let go over a control.
    static void Drop(const std::string& path, const CWnd& onto)
    {
        RECT r{};
        onto.GetWindowRect(&r);
        // The point is 10 pixels in from the left edge, halfway down, so it falls on the closed
        // combo itself.
        const POINT at{r.left + 10, (r.top + r.bottom) / 2};
        win_input::MoveMouse(at);
        // The button is held through DropFiles, as during a real drag. The pump lets the press be
        // handled before the drop.
        win_input::PressButton(win_input::Button::Left);
        Pump();
        win_shell::DropFiles(at, {path});
        win_input::ReleaseButton(win_input::Button::Left);
        Pump();
    }
    static WORD SynthBankInUse()
    {
        std::string error;
        const auto state = SynthReadState(&error);
        // 0xFFFF marks a failed read and matches no expected bank.
        return state ? state->synthBankInUse : 0xFFFF;
    }
    std::string BankFile()
    {
        std::string file;
        model->GetBankFile(file);
        return file;
    }
    // An empty selection gives "", so Selected is only asked when there is a row.
    std::string ShownMode() const { return modes.GetCurSel() < 0 ? "" : Selected(modes); }

    CComboBox modes;
    COwnerDrawCombo banks;
    CButton modeBrowse, bankBrowse, restore;
    CDroppedSnapshotOpener opener;
    std::unique_ptr<CSynthBankSlot> synthSlot;
    std::unique_ptr<CVariationBankSlot> variationSlot;
};

TEST_F(SlotDropsTest, EachSlotTakesASnapshotASoundFont2AndASoundFont1File)
{
    Open();
    // The dropped files go in a folder under ZARN_HOME, which is created if it is absent.
    const fs::path folder = fs::path(std::getenv("ZARN_HOME")) / "dropped";
    fs::create_directories(folder);
    const std::string snapshot = (folder / "Studio.sbs").string();
    sf1_fixture::WriteFile(snapshot, snapshot_fixtures::Encoded(snapshot_fixtures::EmptySnapshot()));
    const std::string sf2 = WriteTestBank("Ensemble.sf2", {{"Ensemble", 0, 0}});
    const std::string sf1 = (folder / "Vintage.sbk").string();
    sf1_fixture::WriteFile(sf1, sf1_fixture::Build(sf1_fixture::SmallBank()));
    // This is the bank file in use right after Open. Every row but the last SoundFont 2 row
    // expects it unchanged.
    const std::string factory2M = BankFile();

    enum Onto { kVariationBanks, kFactoryModes, kUserModes };
    const struct {
        const char* what;
        Onto onto;
        std::string file;
        bool opened;          // handed to the main dialog as a snapshot
        bool silent;          // the MIDI output off while the file went in
        int dialogRow;        // the row applied in Select Synthesizer Mode; -1: no dialog
        int refusal;          // the engine's code told in a box; 0: none
        std::string bank3;    // what variation bank 3 shows afterwards
        std::string modeFile; // the file of the synth bank in use afterwards
        WORD synthBank;       // the synth bank in use afterwards
    } rows[] = {
        {"snapshot on the banks", kVariationBanks, snapshot, true, false, -1, 0, "003 - * Not Used *", factory2M, 0},
        {"SoundFont 2 on the banks", kVariationBanks, sf2, false, true, -1, 0, "003 - Ensemble.sf2", factory2M, 0},
        {"SoundFont 1 on the banks", kVariationBanks, sf1, false, true, -1, ZMR_BAD_FORMAT, "003 - Ensemble.sf2",
         factory2M, 0},
        {"snapshot on the factory modes", kFactoryModes, snapshot, false, false, -1, 0, "003 - Ensemble.sf2",
         factory2M, 0},
        {"SoundFont 2 on the factory modes", kFactoryModes, sf2, false, false, -1, 0, "003 - Ensemble.sf2",
         factory2M, 0},
        {"SoundFont 1 on the factory modes", kFactoryModes, sf1, false, false, -1, 0, "003 - Ensemble.sf2",
         factory2M, 0},
        {"snapshot on the user modes", kUserModes, snapshot, true, false, -1, 0, "003 - Ensemble.sf2", factory2M, 3},
        {"SoundFont 1 on the user modes", kUserModes, sf1, false, false, 1, ZMR_UNRECOGNIZED_BANK,
         "003 - Ensemble.sf2", factory2M, 3},
        {"SoundFont 2 on the user modes", kUserModes, sf2, false, false, 1, 0, "003 - Ensemble.sf2", sf2, 4},
    };
    // The rows build on each other. Bank 3 keeps Ensemble.sf2 from the second row through the
    // refused SoundFont 1. The user list is switched on once, at the first user row, and then
    // stays on, so its first mode gives synth bank 3.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.onto == kUserModes && model->GetEngine().IsFactoryMode()) {
            // The user list, its first mode playing.
            model->GetEngine().SetFactoryMode(FALSE);
            synthSlot->FillModeCombo();
            modes.SetCurSel(0);
            synthSlot->OnModeSelected();
            ASSERT_EQ(ShownMode(), "User Standard");
        }
        // Each drop on the banks lands on row index 2, which the expected texts show as variation
        // bank 3.
        banks.SetCurSel(2);
        win_script::Reset();
        opener.opened.clear();
        // The records and the MIDI taken here are cleared, so the checks below see only this drop.
        opener.midiOutput.clear();
        TakeMidi();
        if (row.dialogRow >= 0) {
            win_script::ActInDialog([&](HWND hwnd) {
                auto* dialog = dynamic_cast<CSelectSynthModeDlg*>(CWnd::FromHandlePermanent(hwnd));
                ASSERT_NE(dialog, nullptr);
                dialog->List().SetItemState(row.dialogRow, LVIS_SELECTED, LVIS_SELECTED);
                ::PostMessage(hwnd, WM_COMMAND, IDOK, 0);
            });
        } else {
            // A dialog that should not come is cancelled (and seen below).
            win_script::ActInDialog([](HWND hwnd) { ::PostMessage(hwnd, WM_COMMAND, IDCANCEL, 0); });
        }
        Drop(row.file, row.onto == kVariationBanks ? static_cast<const CWnd&>(banks) : modes);
        // One step left means the cancelling step was never used, so no dialog came. For a dialog
        // row, its step must have been used.
        EXPECT_EQ(win_script::DialogStepsLeft(), row.dialogRow >= 0 ? 0u : 1u);
        EXPECT_EQ(opener.opened, row.opened ? std::vector<std::string>{row.file} : std::vector<std::string>{});
        std::vector<std::string> boxes;
        for (const auto& box : win_script::MessageBoxesAsked()) boxes.push_back(box.text);
        // A refusal is told as the engine's error message for its code. For example,
        // ZMR_BAD_FORMAT is told for the SoundFont 1 on the banks.
        EXPECT_EQ(boxes, row.refusal ? std::vector<std::string>{CCPVoskException(row.refusal).GetErrorMessage()}
                                     : std::vector<std::string>{});
        // For a silent row, the output goes off and then back on around the load, and no MIDI is
        // sent in between.
        const std::vector<BOOL> switched = row.silent ? std::vector<BOOL>{FALSE, TRUE} : std::vector<BOOL>{};
        EXPECT_EQ(opener.midiOutput, switched);
        if (row.silent) {
            EXPECT_TRUE(TakeMidi().empty());
        }
        EXPECT_EQ(variationSlot->GetItemTexts().at(2), row.bank3);
        EXPECT_EQ(BankFile(), row.modeFile);
        EXPECT_EQ(SynthBankInUse(), row.synthBank);
    }
    // The last row applied dialog row 1, so "User GM - Off" is left playing.
    EXPECT_EQ(ShownMode(), "User GM - Off");
}

} // namespace
