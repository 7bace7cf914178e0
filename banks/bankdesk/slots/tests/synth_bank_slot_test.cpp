// The synthesizer-mode slot over the card's synthesizer: the mode combo and
// Browse in the factory and user lists, a refused mode's "select new file?"
// question with the factory files present and gone, a file dropped in the
// user list going through Select Synthesizer Mode, the factory/user
// switch, and restoring the snapshot section.

#include "banks/bankdesk/slots/synth_bank_slot.h"

#include "banks/bankdesk/model/tests/model_test_support.h"
#include "banks/bankdesk/testing/test_sound_files.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"
#include "platform/card/bankengine/factory_banks.h"
#include "platform/card/bankengine/synth_store.h"
#include "platform/testing/file_text.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/windows/window_geometry.h"

#include <filesystem>

namespace {

class SynthBankSlotTest : public ModelTest {
  protected:
    void Open(SynthSession::FactoryBanks banks = SynthSession::kBoth)
    {
        OpenModel(banks);
        ASSERT_TRUE(modeCombo.Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_VISIBLE, RECT{20, 100, 200, 300}, &owner,
                                     IDC_SYNTH_MODES));
        ASSERT_TRUE(browse.Create("Browse", BS_PUSHBUTTON | WS_VISIBLE, RECT{210, 100, 290, 124}, &owner, 1001));
        slot = std::make_unique<CSynthBankSlot>(*model);
        model->SetSources(slot.get(), nullptr, nullptr, nullptr);
        model->SubscribeToSources();
        slot->AddListener(&slotListener);
        slot->AttachCombo(&modeCombo);
        slot->SetBrowseButton(&browse);
        slot->Initialise();
        slotLog.Take();
    }
    void TearDown() override
    {
        slot.reset();
        ModelTest::TearDown();
    }
    std::string Shown() const { return modeCombo.GetCurSel() < 0 ? "" : Selected(modeCombo); }
    void Choose(const std::string& mode)
    {
        modeCombo.SetCurSel(modeCombo.FindStringExact(-1, mode.c_str()));
        slot->OnModeSelected();
    }
    std::string BankFile()
    {
        std::string file;
        model->GetBankFile(file);
        return file;
    }
    // Whether a synth bank of the synthesizer holds the file.
    static bool SynthBankHolds(const std::string& path)
    {
        std::string error;
        const auto state = SynthReadState(&error);
        if (!state) return false;
        for (int index : state->synthBanks)
            if (index >= 0 && static_cast<std::size_t>(index) < state->files.size() && state->files[index].path == path)
                return true;
        return false;
    }
    // A step in the next Select Synthesizer Mode: select the row, then Apply.
    static void ApplyRowInDialog(int row)
    {
        win_script::ActInDialog([row](HWND hwnd) {
            auto* dialog = dynamic_cast<CSelectSynthModeDlg*>(CWnd::FromHandlePermanent(hwnd));
            ASSERT_NE(dialog, nullptr);
            RECT rect{};
            ASSERT_TRUE(dialog->List().GetItemRect(row, &rect, LVIR_BOUNDS));
            POINT at{rect.left + 20, (rect.top + rect.bottom) / 2};
            ::ClientToScreen(dialog->List().GetSafeHwnd(), &at);
            win_input::Click(at);
        });
        win_script::ActInDialog([](HWND hwnd) { ::PostMessage(hwnd, WM_COMMAND, IDOK, 0); });
    }

    CComboBox modeCombo;
    CButton browse;
    std::unique_ptr<CSynthBankSlot> slot;
    NotificationLog slotLog;
    RecordingListener slotListener{slotLog, "slot"};
};

TEST_F(SynthBankSlotTest, TheFactoryListShowsItsModesAndRefusesFiles)
{
    Open();
    EXPECT_EQ(ComboTexts(modeCombo), (std::vector<std::string>{"2M Standard", "2M General MIDI", "2M MT-32",
                                                                "2M GM - Off", "8M Standard", "8M GM - Off"}));
    EXPECT_EQ(Shown(), "2M Standard");
    EXPECT_FALSE(browse.IsWindowEnabled());
    EXPECT_EQ(slot->AcceptsDrop(), 0);
    EXPECT_EQ(slot->DropFile(WriteTestBank("mine.sf2", {{"Mine", 0, 0}})), 0);
    EXPECT_EQ(win_script::MessageBoxesAsked().size(), 0u);
    EXPECT_EQ(slot->GetToolTipText().rfind("2M Standard - ", 0), 0u);

    Choose("8M Standard");
    EXPECT_EQ(Shown(), "8M Standard");
    const auto shown = slotLog.Take();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().code, static_cast<UINT>(BNC_SYNTH_MODE_SHOWN));
    EXPECT_EQ(shown.back().p1, 4u);
}

TEST_F(SynthBankSlotTest, ARefusedFactoryFileAsksForANewOne)
{
    const struct {
        const char* what;
        bool remove; // the 8M file gone (else damaged)
        UINT question;
        int answer;
    } cases[] = {{"gone, no", true, IDS_MODE_FILE_NOT_FOUND, IDNO},
                 {"damaged, no", false, IDS_MODE_FILE_UNRECOGNIZED, IDNO},
                 {"gone, yes", true, IDS_MODE_FILE_NOT_FOUND, IDYES}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        slot.reset();
        model.reset();
        modeCombo.DestroyWindow();
        browse.DestroyWindow();
        bankCombo.DestroyWindow();
        presetCombo.DestroyWindow();
        drumButton.DestroyWindow();
        win_script::Reset();
        Open();
        const auto bank8M = FactoryBankPath(kFactoryBank8M);
        if (c.remove) std::filesystem::remove(bank8M);
        else testing_support::WriteFileText(bank8M, "no longer a bank");
        const std::string replacement = WriteTestBank("big.sf2", {{"Big Piano", 0, 0}});
        win_script::AnswerMessageBox(c.answer);
        win_script::AnswerFileDialog({replacement});
        Choose("8M Standard");
        const auto boxes = win_script::MessageBoxesAsked();
        ASSERT_GE(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, LoadResString(c.question));
        EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
        EXPECT_EQ(boxes[0].owner, owner.GetSafeHwnd());
        if (c.answer == IDNO) {
            EXPECT_EQ(Shown(), "2M Standard");
            EXPECT_TRUE(win_script::FileDialogsAsked().empty());
        } else {
            ASSERT_EQ(win_script::FileDialogsAsked().size(), 1u);
            EXPECT_TRUE(SynthBankHolds(replacement));
        }
    }
}

TEST_F(SynthBankSlotTest, InTheUserListADroppedFileGoesToTheChosenMode)
{
    Open();
    model->GetEngine().SetFactoryMode(FALSE);
    slot->FillModeCombo();
    EXPECT_EQ(ComboTexts(modeCombo), (std::vector<std::string>{"User Standard", "User GM - Off"}));
    EXPECT_TRUE(browse.IsWindowEnabled());
    EXPECT_EQ(slot->AcceptsDrop(), 1);

    const std::string bank = WriteTestBank("Orchestra.sf2", {{"Tutti", 0, 0}});
    ApplyRowInDialog(1);
    EXPECT_EQ(slot->DropFile(bank), 1);
    EXPECT_TRUE(SynthBankHolds(bank));
    ModeFilePairs pairs;
    model->GetEngine().GetUserModeFiles(pairs);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].second, bank);
    // Selecting the mode then plays it.
    Choose("User GM - Off");
    EXPECT_EQ(Shown(), "User GM - Off");
    EXPECT_EQ(BankFile(), bank);
    EXPECT_EQ(slot->GetToolTipText(), "User GM - Off - " + bank);
}

TEST_F(SynthBankSlotTest, SwitchingToTheUserListTakesTheBrowsedFileFirst)
{
    Open();
    const std::string bank = WriteTestBank("Grand.sf2", {{"Grand", 0, 0}});
    win_script::AnswerFileDialog({bank});
    win_script::ActInDialog([](HWND hwnd) {
        ::PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDC_SYNTH_MODE_BROWSE, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, IDC_SYNTH_MODE_BROWSE)));
    });
    ApplyRowInDialog(0);
    EXPECT_EQ(slot->ChooseMode(FALSE), 0);
    ModeFilePairs pairs;
    model->GetEngine().GetUserModeFiles(pairs);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].second, bank);

    // Cancel changes nothing.
    win_script::ActInDialog([](HWND hwnd) { ::PostMessage(hwnd, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(slot->ChooseMode(TRUE), -1);
    EXPECT_TRUE(model->GetEngine().IsFactoryMode());
}

TEST_F(SynthBankSlotTest, ASnapshotWhoseUserFileIsGoneRestoresAsFactoryList)
{
    Open();
    const std::string kept = WriteTestBank("Kept.sf2", {{"Kept", 0, 0}});
    SynthModeSnapshot section;
    section.modeIndex = 1;
    section.factory = FALSE;
    section.lastUserMode = 0;
    section.userFiles = {kept + ".deleted", kept};
    EXPECT_EQ(slot->RestoreSnapshot(section), 0);
    EXPECT_TRUE(model->GetEngine().IsFactoryMode());
    EXPECT_EQ(Shown(), "2M General MIDI");

    section.userFiles = {kept, kept};
    EXPECT_EQ(slot->RestoreSnapshot(section), 1);
    EXPECT_FALSE(model->GetEngine().IsFactoryMode());
    EXPECT_EQ(Shown(), "User Standard");
    EXPECT_EQ(BankFile(), kept);
    const SynthModeSnapshot captured = slot->CaptureSnapshot();
    EXPECT_EQ(captured.modeIndex, 0);
    EXPECT_FALSE(captured.factory);
    EXPECT_EQ(captured.userFiles[0], kept);
    EXPECT_EQ(captured.synthBankFile, kept);
}

} // namespace
