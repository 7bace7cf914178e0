// The variation-bank slot over the card's synthesizer: the list's texts and
// colours (a bank used by a user bank in red), loading by drop and by
// Browse, refused drops, a dropped snapshot, clearing one bank and all, the
// modes without variation banks, and restoring its snapshot section.

#include "banks/bankdesk/slots/variation_bank_slot.h"

#include "banks/bankconv/testing/sf1_fixture.h"
#include "banks/bankdesk/model/tests/model_test_support.h"
#include "banks/bankdesk/testing/test_sound_files.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"

#include <cstdlib>
#include <filesystem>

namespace {

class CSnapshotOpener : public IBankdeskDropOwner {
  public:
    int AcceptsDrop() override { return 1; }
    int LoadDroppedFile(const std::string& path) override
    {
        opened.push_back(path);
        return 1;
    }
    std::vector<std::string> opened;
};

class VariationBankSlotTest : public ModelTest {
  protected:
    void Open()
    {
        OpenModel();
        ASSERT_TRUE(list.Create(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | WS_VISIBLE,
                                RECT{20, 100, 260, 400}, &owner, 1008));
        ASSERT_TRUE(browse.Create("Browse", BS_PUSHBUTTON | WS_VISIBLE, RECT{270, 100, 350, 124}, &owner, 1000));
        ASSERT_TRUE(clear.Create("Clear", BS_PUSHBUTTON | WS_VISIBLE, RECT{270, 130, 350, 154}, &owner, 1018));
        slot = std::make_unique<CVariationBankSlot>(*model);
        model->SetSources(nullptr, slot.get(), nullptr, nullptr);
        model->SubscribeToSources();
        slot->AttachCombo(&list);
        slot->SetBrowseButton(&browse);
        slot->SetClearButton(&clear);
        slot->SetSnapshotOpener(&opener, [](const std::string& path) {
            return path.size() > 4 && path.compare(path.size() - 4, 4, ".sbs") == 0;
        });
        slot->Initialise(nullptr);
    }
    void TearDown() override
    {
        slot.reset();
        ModelTest::TearDown();
    }
    std::string Item(int index) const { return slot->GetItemTexts().at(index); }

    COwnerDrawCombo list;
    CButton browse, clear;
    CSnapshotOpener opener;
    std::unique_ptr<CVariationBankSlot> slot;
};

TEST_F(VariationBankSlotTest, TheListShowsEachBankAndWhoUsesIt)
{
    Open();
    ASSERT_EQ(list.GetCount(), 127);
    EXPECT_EQ(Item(0), "001 - * Not Used *");
    EXPECT_EQ(slot->GetItemColour(0), CVariationBankSlot::kFreeColour);
    EXPECT_EQ(list.GetCurSel(), 0);
    EXPECT_TRUE(slot->GetRecords().empty());
    EXPECT_EQ(slot->GetToolTip(), "");

    // A bank whose presets sit in banks 5 and 9, dropped on bank 5; another
    // browsed into bank 2.
    const std::string strings = WriteTestBank("strings.sf2", {{"Warm Strings", 0, 48}, {"Nine Pad", 9, 90}});
    list.SetCurSel(4);
    EXPECT_EQ(slot->DropFile(strings), 1);
    EXPECT_EQ(list.GetCurSel(), 4);
    const std::string brass = WriteTestBank("brass.sf2", {{"Brass", 0, 61}});
    list.SetCurSel(1);
    win_script::AnswerFileDialog({brass});
    slot->BrowseSelectedBank();
    ASSERT_EQ(slot->GetRecords().size(), 2u);
    EXPECT_EQ(slot->GetRecords()[0].bankIndex, 1);
    EXPECT_EQ(slot->GetRecords()[0].path, brass);
    EXPECT_EQ(slot->GetRecords()[1].bankIndex, 4);
    EXPECT_EQ(slot->GetRecords()[1].path, strings);

    // A bank with a file of its own shows the file's name; one that another
    // user bank's file fills names that bank. Both are red; a free bank, and
    // one the synth bank's file fills (the factory set's variations of bank
    // 8), are green.
    const std::string usedBy5 = Format(LoadResString(IDS_USED_BY_USER_BANK_NUMBER).c_str(), 5);
    const struct {
        int index;
        std::string text;
        COLORREF colour;
    } items[] = {{1, "002 - brass.sf2", CVariationBankSlot::kUsedColour},
                 {2, "003 - * Not Used *", CVariationBankSlot::kFreeColour},
                 {4, "005 - strings.sf2", CVariationBankSlot::kUsedColour},
                 {5, "006 - * Not Used *", CVariationBankSlot::kFreeColour},
                 {7, "008 - " + LoadResString(IDS_USED_BY_SYNTH_BANK), CVariationBankSlot::kFreeColour},
                 {8, "009 - " + usedBy5, CVariationBankSlot::kUsedColour}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.index);
        EXPECT_EQ(Item(item.index), item.text);
        EXPECT_EQ(slot->GetItemColour(item.index), item.colour);
        EXPECT_EQ(list.ItemText(item.index, list.GetItemData(item.index)), item.text);
    }
    // The tool tip: the selected bank's description and its file's path.
    EXPECT_EQ(slot->GetToolTip(), "brass.sf2 - " + brass);
    list.SetCurSel(4);
    slot->UpdateToolTip();
    EXPECT_EQ(slot->GetToolTip(), "strings.sf2 - " + strings);
    list.SetCurSel(8);
    slot->UpdateToolTip();
    EXPECT_EQ(slot->GetToolTip(), "");

    // Clearing the selected bank, then all.
    list.SetCurSel(1);
    slot->ClearSelectedBank();
    EXPECT_EQ(Item(1), "002 - * Not Used *");
    EXPECT_EQ(slot->GetItemColour(1), CVariationBankSlot::kFreeColour);
    EXPECT_EQ(slot->GetRecords().size(), 1u);
    slot->ClearAllBanks();
    EXPECT_TRUE(slot->GetRecords().empty());
    EXPECT_EQ(Item(8), "009 - * Not Used *");
    EXPECT_EQ(slot->GetItemColour(8), CVariationBankSlot::kFreeColour);
}

TEST_F(VariationBankSlotTest, DropsOfSnapshotsBanksAndSoundFont1Files)
{
    Open();
    const std::string bank = WriteTestBank("organ.sf2", {{"Organ", 0, 16}});
    const std::string sbk = (std::filesystem::path(std::getenv("ZARN_HOME")) / "old.sbk").string();
    sf1_fixture::WriteFile(sbk, sf1_fixture::Build(sf1_fixture::SmallBank()));

    // A snapshot goes to the main dialog whatever is selected.
    list.SetCurSel(-1);
    EXPECT_EQ(slot->DropFile("/music/Studio.sbs"), 1);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"/music/Studio.sbs"});
    // Nothing selected: a bank is refused.
    EXPECT_EQ(slot->DropFile(bank), 0);
    EXPECT_TRUE(slot->GetRecords().empty());
    // A SoundFont 1 file is not converted: the engine's refusal is reported.
    list.SetCurSel(2);
    win_script::Reset();
    EXPECT_EQ(slot->DropFile(sbk), 0);
    EXPECT_EQ(win_script::MessageBoxesAsked().size(), 1u);
    EXPECT_EQ(Item(2), "003 - * Not Used *");
    // With Browse disabled drops are refused.
    browse.EnableWindow(FALSE);
    EXPECT_EQ(slot->AcceptsDrop(), 0);
    EXPECT_EQ(slot->DropFile(bank), 0);
    browse.EnableWindow(TRUE);
    EXPECT_EQ(slot->DropFile(bank), 1);
    EXPECT_EQ(Item(2), "003 - organ.sf2");
}

TEST_F(VariationBankSlotTest, ModesWithoutVariationBanksFollowTheirRow)
{
    Open();
    const struct {
        int mode;
        const char* shown; // nullptr: the banks
    } cases[] = {{2, "Not Used in MT-32"}, {0, nullptr}, {1, "Not Used in General MIDI"}, {3, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        slot->OnSynthModeChanged(c.mode);
        if (c.shown) {
            ASSERT_EQ(list.GetCount(), 1);
            EXPECT_EQ(list.ItemText(0, list.GetItemData(0)), c.shown);
            EXPECT_EQ(list.GetCurSel(), 0);
        }
        const BOOL enabled = c.shown ? FALSE : TRUE;
        EXPECT_EQ(browse.IsWindowEnabled(), enabled);
        EXPECT_EQ(clear.IsWindowEnabled(), enabled);
        EXPECT_EQ(list.IsWindowEnabled(), enabled);
        if (!c.shown) slot->RebuildBankList();
    }
    // The user list's rows take variation banks.
    model->GetEngine().SetFactoryMode(FALSE);
    slot->OnSynthModeChanged(1);
    EXPECT_TRUE(browse.IsWindowEnabled());
}

TEST_F(VariationBankSlotTest, ASnapshotSectionRestoresItsBanks)
{
    Open();
    const std::string a = WriteTestBank("a.sf2", {{"A", 0, 1}});
    const std::string b = WriteTestBank("b.sf2", {{"B", 0, 2}});
    list.SetCurSel(0);
    ASSERT_EQ(slot->DropFile(a), 1);
    EXPECT_FALSE(slot->RestoreSnapshot({{6, b}, {126, a}, {9, a + ".gone"}}));
    EXPECT_TRUE(win_script::MessageBoxesAsked().empty()); // a missing file is no question
    const auto records = slot->CaptureSnapshot();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].bankIndex, 6);
    EXPECT_EQ(records[0].path, b);
    EXPECT_EQ(records[1].bankIndex, 126);
    EXPECT_EQ(Item(0), "001 - * Not Used *");
    EXPECT_EQ(Item(126), "127 - a.sf2");
    EXPECT_TRUE(slot->RestoreSnapshot({{2, a}}));
    EXPECT_EQ(slot->CaptureSnapshot().size(), 1u);
}

} // namespace
