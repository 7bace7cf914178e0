// The synthesizer-mode slot over the card's synthesizer: the mode combo and
// Browse in the factory and user lists, a refused mode's "select new file?"
// question with the factory files present and gone, a file dropped in the
// user list going through Select Synthesizer Mode, the factory/user
// switch, and restoring the snapshot section.

#include "banks/bankdesk/slots/synth_bank_slot.h"

#include "banks/bankdesk/engine/cpvosk_exception.h"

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
    // Everything made again from the start, with these factory banks and a
    // synthesizer that was never set up.
    void Reopen(SynthSession::FactoryBanks banks)
    {
        slot.reset();
        model.reset();
        for (CWnd* window : std::initializer_list<CWnd*>{&modeCombo, &browse, &bankCombo, &presetCombo, &drumButton})
            window->DestroyWindow();
        std::string error;
        ASSERT_EQ(SynthUpdateState(
                      [](SynthState& state) -> DWORD {
                          state = SynthState{};
                          return ZMR_OK;
                      },
                      &error),
                  static_cast<DWORD>(ZMR_OK))
            << error;
        win_script::Reset();
        Open(banks);
    }
    static WORD SynthBankInUse()
    {
        std::string error;
        const auto state = SynthReadState(&error);
        EXPECT_TRUE(state) << error;
        return state ? state->synthBankInUse : 0xFFFF;
    }
    static std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const auto& box : win_script::MessageBoxesAsked()) texts.push_back(box.text);
        return texts;
    }
    static std::string ErrorText(int code) { return CCPVoskException(code).GetErrorMessage(); }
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

    // The factory/user switch as the main dialog makes it, the dialog's
    // first row applied.
    void SwitchList(BOOL factory)
    {
        ApplyRowInDialog(0);
        ASSERT_EQ(slot->ChooseMode(factory), 0);
        model->GetEngine().SetFactoryMode(factory);
        slot->FillModeCombo();
        modeCombo.SetCurSel(0);
        slot->OnModeSelected();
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

TEST_F(SynthBankSlotTest, TheFactoryModesAreThoseOfTheBanksPresentFromTheStart)
{
    using Banks = SynthSession::FactoryBanks;
    const std::string only2M[] = {"2M Standard", "2M General MIDI", "2M MT-32", "2M GM - Off"};
    const std::string only8M[] = {"8M Standard", "8M GM - Off"};
    const struct {
        Banks banks;
        std::vector<std::string> modes;
        std::vector<int> missing;     // the codes told at the start
        std::vector<WORD> synthBanks; // what each mode selects
        std::vector<bool> loadsFile;  // the 8M file, or the 2M file for "2M GM - Off"
    } cases[] = {
        {SynthSession::kBoth,
         {only2M[0], only2M[1], only2M[2], only2M[3], only8M[0], only8M[1]},
         {},
         {0, 1, 2, 4, 3, 4},
         {false, false, false, true, true, true}},
        {SynthSession::kOnly2M, {only2M[0], only2M[1], only2M[2], only2M[3]}, {997}, {0, 1, 2, 4},
         {false, false, false, true}},
        {SynthSession::kOnly8M, {only8M[0], only8M[1]}, {998}, {3, 4}, {true, true}},
        {SynthSession::kNone, {"Standard"}, {998, 997}, {0}, {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.banks));
        Reopen(c.banks);
        std::vector<std::string> told;
        for (int code : c.missing) told.push_back(ErrorText(code));
        EXPECT_EQ(BoxTexts(), told);
        EXPECT_EQ(ComboTexts(modeCombo), c.modes);
        EXPECT_EQ(Shown(), c.modes[0]);
        win_script::Reset();
        // Each mode is chosen without a question; the rows that load a
        // file load their own factory bank.
        for (std::size_t i = c.modes.size(); i-- > 0;) {
            SCOPED_TRACE(c.modes[i]);
            Choose(c.modes[i]);
            EXPECT_EQ(Shown(), c.modes[i]);
            EXPECT_EQ(SynthBankInUse(), c.synthBanks[i]);
            if (c.loadsFile[i]) {
                EXPECT_EQ(BankFile(), FactoryBankPath(c.modes[i][0] == '8' ? kFactoryBank8M : kFactoryBank2M)
                                          .string());
            }
        }
        EXPECT_TRUE(win_script::MessageBoxesAsked().empty());

        // The switch to the user list: its modes start from the 2M factory
        // bank, which a missing file cannot give; the refusal is told and
        // the mode is in use all the same, with no question.
        SwitchList(FALSE);
        EXPECT_EQ(Shown(), "User Standard");
        EXPECT_EQ(SynthBankInUse(), 3);
        const bool has2M = c.banks == SynthSession::kBoth || c.banks == SynthSession::kOnly2M;
        EXPECT_EQ(BoxTexts(), has2M ? std::vector<std::string>{} : std::vector<std::string>{ErrorText(107)});
        // And back: the factory list again.
        win_script::Reset();
        SwitchList(TRUE);
        EXPECT_EQ(Shown(), c.modes[0]);
    }
}

TEST_F(SynthBankSlotTest, ARefusedFactoryFileAsksForANewOneThatThenPlays)
{
    const struct {
        const char* what;
        SynthSession::FactoryBanks banks;
        const char* file; // the factory bank that goes
        bool remove;      // else damaged
        const char* mode;
        int answer;
        UINT question;
        const char* shown; // the mode shown afterwards
        WORD synthBank;
    } cases[] = {
        {"8M gone, no", SynthSession::kBoth, kFactoryBank8M, true, "8M Standard", IDNO, IDS_MODE_FILE_NOT_FOUND,
         "2M Standard", 0},
        {"8M damaged, no", SynthSession::kBoth, kFactoryBank8M, false, "8M Standard", IDNO,
         IDS_MODE_FILE_UNRECOGNIZED, "2M Standard", 0},
        {"8M gone, yes", SynthSession::kBoth, kFactoryBank8M, true, "8M GM - Off", IDYES, IDS_MODE_FILE_NOT_FOUND,
         "8M GM - Off", 4},
        {"only 8M, gone, yes", SynthSession::kOnly8M, kFactoryBank8M, true, "8M Standard", IDYES,
         IDS_MODE_FILE_NOT_FOUND, "8M Standard", 3},
        {"only 2M, gone, yes", SynthSession::kOnly2M, kFactoryBank2M, true, "2M GM - Off", IDYES,
         IDS_MODE_FILE_NOT_FOUND, "2M GM - Off", 4},
        {"only 2M, damaged, no", SynthSession::kOnly2M, kFactoryBank2M, false, "2M GM - Off", IDNO,
         IDS_MODE_FILE_UNRECOGNIZED, "2M Standard", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reopen(c.banks);
        win_script::Reset();
        const auto factory = FactoryBankPath(c.file);
        if (c.remove) std::filesystem::remove(factory);
        else testing_support::WriteFileText(factory, "no longer a bank");
        const std::string replacement = WriteTestBank("big.sf2", {{"Big Piano", 0, 0}});
        win_script::AnswerMessageBox(c.answer);
        win_script::AnswerFileDialog({replacement});
        Choose(c.mode);
        const auto boxes = win_script::MessageBoxesAsked();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, LoadResString(c.question));
        EXPECT_EQ(boxes[0].caption, "Qor Zarn SoundFont Bank Manager");
        EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
        EXPECT_EQ(boxes[0].owner, owner.GetSafeHwnd());
        EXPECT_EQ(win_script::FileDialogsAsked().size(), c.answer == IDYES ? 1u : 0u);
        // Yes: the chosen file is loaded for the mode, which then plays.
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(SynthBankInUse(), c.synthBank);
        if (c.answer == IDYES) {
            EXPECT_EQ(BankFile(), replacement);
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
    // The mode chosen in the dialog is the one that plays.
    EXPECT_EQ(Shown(), "User GM - Off");
    EXPECT_EQ(SynthBankInUse(), 4);
    EXPECT_EQ(BankFile(), bank);
    EXPECT_EQ(slot->GetToolTipText(), "User GM - Off - " + bank);
    EXPECT_EQ(model->GetEngine().GetLastUserMode(), 1);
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

// The user modes' files stay empty until the user list is first switched on,
// which gives each empty one the factory bank: a fresh configuration's
// snapshot and settings name no file for them.
TEST_F(SynthBankSlotTest, AFreshConfigurationNamesNoUserModeFileUntilTheUserListIsOn)
{
    Open();
    const std::string factory = FactoryBankPath(kFactoryBank2M).string();
    const SynthModeSnapshot fresh = slot->CaptureSnapshot();
    EXPECT_TRUE(fresh.factory);
    EXPECT_EQ(fresh.userFiles, (std::array<std::string, 2>{"", ""}));
    // Select Synthesizer Mode shows the factory bank beside both user rows,
    // and showing them stores nothing.
    ModeFilePairs pairs;
    model->GetEngine().GetUserModeFiles(pairs);
    EXPECT_EQ(pairs, (ModeFilePairs{{"User Standard", factory}, {"User GM - Off", factory}}));
    EXPECT_EQ(slot->CaptureSnapshot().userFiles, (std::array<std::string, 2>{"", ""}));

    model->GetEngine().SetFactoryMode(FALSE);
    EXPECT_EQ(slot->CaptureSnapshot().userFiles, (std::array<std::string, 2>{factory, factory}));
}

} // namespace
