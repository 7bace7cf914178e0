// The user instrument slot on the card's synthesizer, through the model: its
// list of 128 slots in their colours, the description of the selection,
// Browse, drops (an instrument, a bank snapshot, nothing selected, a file
// dropped on the list), clearing, the buttons by synthesizer mode, its
// snapshot part, and a picture of the list open.

#include "banks/bankdesk/slots/user_preset_slot.h"

#include "banks/bankdesk/drawing/drawing_resources.h"
#include "banks/bankdesk/model/sound_configuration.h"
#include "banks/bankdesk/snapshot/snapshot_file.h"
#include "banks/bankdesk/testing/banktext_loaded.h"
#include "banks/bankdesk/testing/fixed_text_metrics.h"
#include "banks/bankdesk/testing/open_list_window.h"
#include "banks/bankdesk/testing/snapshot_fixtures.h"
#include "banks/bankdesk/testing/synth_session.h"
#include "banks/bankdesk/testing/test_sound_files.h"
#include "controls/registry_settings.h"
#include "controls/resource_strings.h"
#include "platform/afx/button.h"
#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/shell/shell_testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Tests drive a CUserPresetSlot wired to a CSoundConfiguration model, an owner-drawn combo list
// and Browse and Clear buttons, then check what the list shows and what the engine holds after
// drops, browsing, clearing, mode broadcasts and snapshot reads. The fixture builds the GDI
// tables, synth session and owner window before the model, then attaches the combo, buttons and
// text metrics to the slot, subscribes the model to it, and lets Initialise fill the list last.
// File dialogs and message boxes are answered and counted through win_script, which SetUp and
// TearDown reset so each test sees only its own prompts. RecordingSlotOwner keeps what the slot
// asks of its owner, so tests can check those calls afterwards.
constexpr COLORREF kRed = RGB(255, 0, 0);
// A free slot is drawn in kGreen and a loaded one in kRed, and the tests compare item colours
// against these exact values.
constexpr COLORREF kGreen = RGB(0, 255, 0);
// CBS_NOINTEGRALHEIGHT keeps the 280-pixel-tall drop-down from being trimmed to whole rows, and
// CBS_OWNERDRAWVARIABLE lets each row hold its own height and item data.
constexpr DWORD kRecordList =
    WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_NOINTEGRALHEIGHT | WS_VSCROLL;

// Drains the queue without waiting, so injected mouse input and shell drops are handled before the
// next check; it returns as soon as the queue is empty.
void PumpMessages()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// LoadDroppedFile records each path and returns loadAnswer, which lets a test pick acceptance (1)
// or refusal (0); SetMidiOutput records every switch in the order it is made.
class RecordingSlotOwner : public IUserPresetSlotOwner {
  public:
    std::vector<std::string> snapshotsLoaded;
    std::vector<BOOL> midiOutput;
    int loadAnswer = 1;

    int LoadDroppedFile(const std::string& path) override
    {
        snapshotsLoaded.push_back(path);
        return loadAnswer;
    }
    void SetMidiOutput(BOOL on) override { midiOutput.push_back(on); }
};

class UserPresetSlotTest : public ::testing::Test {
  protected:
    // The order matters: the model needs the owner window, the combo and buttons must exist before
    // the slot attaches them, and Initialise runs after SubscribeToSources so the 128 rows are
    // built with everything wired.
    void SetUp() override
    {
        win_script::Reset();
        ASSERT_TRUE(banktext);
        DestroyGdiTables();
        ASSERT_TRUE(CreateGdiTables(BankFontFace));
        ASSERT_TRUE(SynthSession::SetUp());
        ASSERT_TRUE(owner.CreateMain());
        owner.ShowWindow(SW_SHOW);
        model = std::make_unique<CSoundConfiguration>(&owner, settings);
        ASSERT_TRUE(model->OpenEngine());
        ASSERT_TRUE(list.Create(kRecordList, RECT{20, 20, 260, 300}, &owner, IDC_USER_PRESETS));
        ASSERT_TRUE(browse.Create("Browse...", WS_CHILD | WS_VISIBLE, RECT{270, 20, 350, 42}, &owner,
                                  IDC_USER_PRESET_BROWSE));
        ASSERT_TRUE(clear.Create("Clear", WS_CHILD | WS_VISIBLE, RECT{360, 20, 440, 42}, &owner,
                                 IDC_USER_PRESET_RESTORE));
        slot = std::make_unique<CUserPresetSlot>(*model, slotOwner);
        slot->AttachCombo(&list);
        slot->SetButtons(&browse, &clear);
        slot->SetTextMetrics(&metrics);
        model->SetOwner(&owner);
        model->SetSources(nullptr, nullptr, slot.get(), nullptr);
        model->SubscribeToSources();
        slot->Initialise(&synthBankSlot);
    }
    void TearDown() override
    {
        // The slot holds a reference to *model, so it is destroyed first.
        slot.reset();
        model.reset();
        owner.DestroyMain();
        DestroyGdiTables();
        win_script::Reset();
    }

    // Casts the row's item data back to the ComboItemData the slot stored; use it only for an
    // index in 0..GetCount()-1.
    const ComboItemData& Item(int index) const
    {
        return *reinterpret_cast<const ComboItemData*>(list.GetItemData(index));
    }
    CBankEngine& Engine() { return model->GetEngine(); }

    BanktextLoaded banktext;
    TestBankdeskApp app;
    TestBankdeskOwner owner;
    CRegistrySettings settings;
    std::unique_ptr<CSoundConfiguration> model;
    COwnerDrawCombo list;
    CButton browse, clear;
    // With 12 pixels per character, a 20-character row gives an expected dropped width of 240.
    FixedTextMetrics metrics{12};
    CBankNotifier synthBankSlot;
    RecordingSlotOwner slotOwner;
    std::unique_ptr<CUserPresetSlot> slot;
};

TEST_F(UserPresetSlotTest, AnEmptyUserBankListsEverySlotFreeInGreen)
{
    ASSERT_EQ(list.GetCount(), 128);
    for (int i = 0; i < 128; ++i) {
        std::string name;
        Engine().GetUserPresetName(i, name);
        // Each row reads as a three-digit slot number and the engine's name, so slot 5 begins "005
        // - ".
        EXPECT_EQ(std::string(Item(i).text), Format("%03d - %s", i, name.c_str())) << i;
        EXPECT_EQ(Item(i).colour, kGreen) << i;
    }
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_TRUE(slot->GetRecords().empty());
    EXPECT_EQ(slot->GetDescription(), "");
    // The drop-down is as wide as the longest line.
    std::size_t longest = 0;
    for (int i = 0; i < 128; ++i)
        longest = std::max(longest, std::strlen(Item(i).text));
    EXPECT_EQ(list.GetDroppedWidth(), static_cast<int>(12 * longest));
}

TEST_F(UserPresetSlotTest, ADroppedWaveFillsTheSelectedSlotRedAndDescribesIt)
{
    const std::string wave = WriteTestWave("Whistle.wav");
    list.SetCurSel(5);
    EXPECT_TRUE(slot->DropFile(wave));
    // MIDI output is switched off for the load and back on afterwards, in that order, with exactly
    // two calls.
    EXPECT_EQ(slotOwner.midiOutput, (std::vector<BOOL>{FALSE, TRUE}));
    EXPECT_EQ(std::string(Item(5).text), "005 - Whistle");
    EXPECT_EQ(Item(5).colour, kRed);
    EXPECT_EQ(Item(4).colour, kGreen);
    EXPECT_EQ(list.GetCurSel(), 5);
    // The description joins the instrument name and the full path with " - ".
    EXPECT_EQ(slot->GetDescription(), "Whistle - " + wave);
    EXPECT_EQ(slot->GetRecords(), (std::vector<SnapshotUserPreset>{{5, wave, 0, 0, 0}}));

    // A file that is no sound: the model reports it, the slot stays as it was.
    const std::string text = (testing_support::CurrentPlaces().root() / "notes.txt").string();
    testing_support::WriteFileText(text, "words");
    list.SetCurSel(6);
    EXPECT_FALSE(slot->DropFile(text));
    // The failed load raises exactly one message box, and slot 6 keeps its free colour.
    ASSERT_EQ(win_script::MessageBoxesAsked().size(), 1u);
    EXPECT_EQ(Item(6).colour, kGreen);

    // Nothing selected: refused, nothing asked of the engine.
    list.SetCurSel(-1);
    EXPECT_FALSE(slot->DropFile(wave));
    // The refused drop adds nothing, so only slot 5's record remains.
    EXPECT_EQ(slot->GetRecords().size(), 1u);
}

TEST_F(UserPresetSlotTest, BrowseAndAFileDroppedOnTheListLoadTheSelectedSlot)
{
    const std::string wave = WriteTestWave("Whistle.wav");
    const std::string bell = WriteTestWave("Bell.wav");
    list.SetCurSel(4);
    win_script::AnswerFileDialog({wave});
    slot->OnBrowse();
    ASSERT_EQ(win_script::FileDialogsAsked().size(), 1u);
    const win_script::FileDialogAsked asked = win_script::FileDialogsAsked()[0];
    // With no file loaded yet the dialog opens with an empty initial file and three filters.
    EXPECT_EQ(asked.initialFile, "");
    EXPECT_EQ(asked.filters.size(), 3u);
    EXPECT_EQ(std::string(Item(4).text), "004 - Whistle");
    EXPECT_EQ(Item(4).colour, kRed);

    // Browse again starts at the slot's file, in that file's folder (so that
    // Open finds it); a cancelled dialog changes nothing.
    win_script::CancelFileDialog();
    slot->OnBrowse();
    ASSERT_EQ(win_script::FileDialogsAsked().size(), 2u);
    EXPECT_EQ(win_script::FileDialogsAsked()[1].initialFile, "Whistle.wav");
    EXPECT_EQ(win_script::FileDialogsAsked()[1].initialDir,
              std::filesystem::path(wave).parent_path().string());
    EXPECT_EQ(std::string(Item(4).text), "004 - Whistle");

    // Without a selection no dialog is shown.
    list.SetCurSel(-1);
    slot->OnBrowse();
    EXPECT_EQ(win_script::FileDialogsAsked().size(), 2u);

    // The slot's drop target is on its list: a file dropped there fills the selected slot.
    list.SetCurSel(7);
    // (30, 25) in the owner's client area lies inside the combo, whose rectangle starts at (20,
    // 20); injection needs screen coordinates.
    POINT onList{30, 25};
    ClientToScreen(owner.GetSafeHwnd(), &onList);
    win_input::MoveMouse(onList);
    // The left button is held down across the shell drop and messages are pumped on each side, so
    // the press and the drop are handled in that order.
    win_input::PressButton(win_input::Button::Left);
    PumpMessages();
    win_shell::DropFiles(onList, {bell});
    win_input::ReleaseButton(win_input::Button::Left);
    PumpMessages();
    EXPECT_EQ(std::string(Item(7).text), "007 - Bell");
    EXPECT_EQ(Item(7).colour, kRed);
}

TEST_F(UserPresetSlotTest, ADroppedSnapshotIsLoadedWholeByTheMainDialog)
{
    const std::filesystem::path file = testing_support::CurrentPlaces().root() / "set.sbs";
    ASSERT_TRUE(WriteBankSnapshotFile(file, snapshot_fixtures::EmptySnapshot(), nullptr));
    list.SetCurSel(3);
    // Both calls reach the owner and DropFile returns its answer unchanged, first 1 and then 0.
    for (int answer : {1, 0}) {
        slotOwner.loadAnswer = answer;
        EXPECT_EQ(slot->DropFile(file.string()), answer);
    }
    EXPECT_EQ(slotOwner.snapshotsLoaded, (std::vector<std::string>{file.string(), file.string()}));
    // A snapshot drop never touches MIDI output and never loads slot 3.
    EXPECT_TRUE(slotOwner.midiOutput.empty());
    EXPECT_EQ(Engine().IsUserPresetLoaded(3), 0);
}

TEST_F(UserPresetSlotTest, ClearingTakesTheSelectedSlotOrAllAndTheListFollows)
{
    const std::string wave = WriteTestWave("Ping.wav");
    // Fills slots 1, 2 and 3 with the same wave so that clearing one can be told apart from its
    // neighbours.
    for (int s : {1, 2, 3}) {
        list.SetCurSel(s);
        ASSERT_TRUE(slot->DropFile(wave));
    }
    list.SetCurSel(2);
    slot->ClearCurrent();
    EXPECT_EQ(Engine().IsUserPresetLoaded(2), 0);
    EXPECT_EQ(Item(2).colour, kGreen);
    EXPECT_EQ(Item(1).colour, kRed);
    EXPECT_EQ(slot->GetDescription(), "");

    // No selection: the engine is left alone, the list rebuilt.
    list.SetCurSel(-1);
    // With no selection the engine keeps slot 1 loaded, yet the list is still rebuilt to all 128
    // rows.
    slot->ClearCurrent();
    EXPECT_NE(Engine().IsUserPresetLoaded(1), 0);
    EXPECT_EQ(list.GetCount(), 128);

    // ClearAll frees every loaded slot, so slots 1 and 3 turn green and no records remain.
    slot->ClearAll();
    for (int s : {1, 3})
        EXPECT_EQ(Item(s).colour, kGreen) << s;
    EXPECT_TRUE(slot->GetRecords().empty());
}

TEST_F(UserPresetSlotTest, TheButtonsFollowTheSynthesizerModeShown)
{
    // In factory mode the buttons are enabled only for modes 0 and 3; with factory mode off, modes
    // 0, 1 and 2 all enable them.
    const struct {
        BOOL factory;
        int mode;
        bool enabled;
    } cases[] = {{TRUE, 0, true},  {TRUE, 1, false}, {TRUE, 2, false}, {TRUE, 3, true},
                 {FALSE, 1, true}, {FALSE, 2, true}, {FALSE, 0, true}};
    for (const auto& c : cases) {
        Engine().SetFactoryMode(c.factory);
        // The mode reaches the slot through the notifier handed to Initialise, as the first
        // parameter of the broadcast.
        synthBankSlot.Broadcast(BNC_SYNTH_MODE_SHOWN, static_cast<NotifyParam>(c.mode), 0);
        EXPECT_EQ(browse.IsWindowEnabled() != FALSE, c.enabled) << c.factory << " " << c.mode;
        EXPECT_EQ(clear.IsWindowEnabled() != FALSE, c.enabled) << c.factory << " " << c.mode;
    }
}

TEST_F(UserPresetSlotTest, ASnapshotRestoresItsInstrumentsAndSaysWhenOneIsMissing)
{
    const std::string bank = WriteTestBank("pads.sf2", {{"Warm Strings", 0, 48}, {"Nine Pad", 9, 90}});
    const std::string wave = WriteTestWave("Ping.wav");
    const std::string gone = WriteTestWave("Gone.wav");
    const std::vector<SnapshotUserPreset> records = {
        {1, bank, 0, 9, 90}, {2, wave, 1, 0xFFFF, 0xFFFF}, {3, gone, 1, 0xFFFF, 0xFFFF}};
    // All three files exist, so every record restores and WriteSnapshot gives back the same list.
    EXPECT_TRUE(slot->ReadSnapshot(records));
    EXPECT_EQ(slot->WriteSnapshot(), records);
    for (int s : {1, 2, 3})
        EXPECT_EQ(Item(s).colour, kRed) << s;

    std::filesystem::remove(gone);
    // With Gone.wav removed the read reports failure, yet slots 1 and 2 are still restored and
    // only slot 3 is left free.
    EXPECT_FALSE(slot->ReadSnapshot(records));
    // Slot 1's record names bank 9 preset 90, so the row shows "Nine Pad", not the bank's first
    // preset.
    EXPECT_EQ(std::string(Item(1).text), "001 - Nine Pad");
    EXPECT_EQ(Item(2).colour, kRed);
    EXPECT_EQ(Item(3).colour, kGreen);
}

TEST_F(UserPresetSlotTest, PictureOfTheListOpen)
{
    const std::string wave = WriteTestWave("Whistle.wav");
    // Sets the dialog font and a fixed 15-pixel row height before loading, so the picture shows
    // rows at a known size.
    list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetTableFont(kDialogFont)), TRUE);
    list.SetItemHeight(-1, 15);
    list.SetCurSel(2);
    ASSERT_TRUE(slot->DropFile(wave));
    list.ShowDropDown();
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The queue is pumped first so the drop-down has actually opened before its state and window
    // are looked up.
    ASSERT_EQ(list.GetDroppedState(), TRUE);
    const HWND openList = OpenListWindow(owner.GetSafeHwnd());
    ASSERT_NE(openList, nullptr);
    // Pictures are written only when ZARN_SCREENSHOTS names a folder; without it the test checks
    // only that the list opened.
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(WriteWindowPng(owner.GetSafeHwnd(), std::string(folder) + "/bankdesk_user_presets.png"));
        EXPECT_TRUE(WriteWindowPng(openList, std::string(folder) + "/bankdesk_user_presets_open.png"));
    }
    // Closes the drop-down before teardown destroys the owner window.
    list.ShowDropDown(FALSE);
}

} // namespace
