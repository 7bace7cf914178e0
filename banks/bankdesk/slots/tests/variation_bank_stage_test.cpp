// The variation banks as the main dialog shows them, driven by injected
// input: the Clear Bank menu opened by the Restore button clears the
// selected bank or all of them, and a dismissed menu clears nothing; the
// open list and the open menu are pictured for looking at.

#include "banks/bankdesk/slots/tests/variation_stage.h"

#include "banks/bankdesk/model/tests/model_test_support.h"
#include "banks/bankdesk/testing/open_list_window.h"
#include "banks/bankdesk/testing/test_sound_files.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/window_picture.h"

#include <cstdlib>
#include <string>

namespace {

using variation_stage::CVariationStage;

class VariationStageTest : public ModelTest {
  protected:
    void Open()
    {
        OpenModel();
        DestroyGdiTables();
        ASSERT_TRUE(CreateGdiTables(BankFontFace));
        ASSERT_TRUE(skin.BorrowBitmapResource(banktext.Module(), IDB_BANK_SKIN));
        ASSERT_TRUE(skin.CreatePaletteFromColorTable());
        ASSERT_TRUE(stage.Create(&skin, 60, 40));
        slot = std::make_unique<CVariationBankSlot>(*model);
        model->SetSources(nullptr, slot.get(), nullptr, nullptr);
        model->SubscribeToSources();
        stage.Attach(slot.get());
        slot->Initialise(nullptr);
        Pump();
    }
    void TearDown() override
    {
        slot.reset();
        stage.DestroyWindow();
        skin.Release();
        DestroyGdiTables();
        ModelTest::TearDown();
    }
    // Loads a bank of one preset into bank index `index` (a drop on the list).
    std::string LoadInto(int index, const std::string& name)
    {
        stage.list.SetCurSel(index);
        const std::string path = WriteTestBank(name, {{"Preset", 0, 0}});
        EXPECT_EQ(slot->DropFile(path), 1);
        return path;
    }
    // A press on Restore, then at the open menu `inMenu` (handed the popup).
    void ClickRestore(std::function<void(HWND popup)> inMenu)
    {
        stage.atIdle.push_back(std::move(inMenu));
        win_input::Click(CVariationStage::Middle(stage.restore));
        Pump();
    }
    // A click on an item of the open Clear Bank popup.
    void ClickItem(UINT position)
    {
        RECT item{};
        ASSERT_TRUE(GetMenuItemRect(nullptr, stage.openedPopup, position, &item));
        win_input::Click(POINT{item.left + 12, (item.top + item.bottom) / 2});
    }
    // The screen around the stage and what opened over it, when pictures are asked for.
    void Picture(const char* name, const RECT& extra)
    {
        const char* folder = std::getenv("ZARN_SCREENSHOTS");
        if (!folder) return;
        RECT area{};
        stage.GetWindowRect(&area);
        UnionRect(&area, &area, &extra);
        EXPECT_TRUE(WriteScreenPng(area, std::string(folder) + "/" + name + ".png"));
    }

    CDib skin;
    CVariationStage stage;
    std::unique_ptr<CVariationBankSlot> slot;
};

TEST_F(VariationStageTest, TheClearBankMenuClearsTheSelectedBankOrAll)
{
    Open();
    LoadInto(1, "Brass.sf2");
    LoadInto(4, "Strings.sf2");
    LoadInto(6, "Organ.sf2");
    stage.list.SetCurSel(4);

    // The menu opens below the button, its two items drawn over the skin.
    RECT button{};
    stage.restore.GetWindowRect(&button);
    ClickRestore([&](HWND popup) {
        RECT opened{};
        ::GetWindowRect(popup, &opened);
        EXPECT_EQ(opened.left, button.left);
        EXPECT_EQ(opened.top, button.bottom);
        Picture("bankdesk_clear_bank_menu", opened);
        ClickItem(0);
    });
    EXPECT_EQ(stage.commands, std::vector<UINT>{ID_CLEAR_SELECTED_BANK});
    const auto menus = win_script::TrackedMenus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].owner, stage.GetSafeHwnd());
    ASSERT_EQ(menus[0].items.size(), 2u);
    EXPECT_EQ(menus[0].items[0].id, static_cast<UINT>(ID_CLEAR_SELECTED_BANK));
    EXPECT_EQ(menus[0].items[1].id, static_cast<UINT>(ID_CLEAR_ALL_BANKS));
    for (const auto& item : menus[0].items) EXPECT_TRUE(item.type & MFT_OWNERDRAW);
    EXPECT_EQ(slot->GetItemTexts()[4], "005 - * Not Used *");
    EXPECT_EQ(slot->GetItemTexts()[1], "002 - Brass.sf2");
    EXPECT_EQ(slot->GetRecords().size(), 2u);

    // Dismissed by a click elsewhere: nothing is cleared.
    ClickRestore([&](HWND) { win_input::Click(CVariationStage::Middle(stage.browse)); });
    Pump();
    EXPECT_EQ(stage.commands.size(), 1u);
    EXPECT_EQ(slot->GetRecords().size(), 2u);

    // The second item clears every bank.
    ClickRestore([&](HWND) { ClickItem(1); });
    EXPECT_EQ(stage.commands, (std::vector<UINT>{ID_CLEAR_SELECTED_BANK, ID_CLEAR_ALL_BANKS}));
    EXPECT_TRUE(slot->GetRecords().empty());
    EXPECT_EQ(slot->GetItemTexts()[6], "007 - * Not Used *");
}

TEST_F(VariationStageTest, TheClearInstrumentMenuIsTheOtherPopup)
{
    Open();
    win_script::ChooseMenuCommand(ID_CLEAR_ALL_PRESETS);
    EXPECT_TRUE(TrackClearMenu(ClearMenu::Instrument, &stage, &stage.browse, &skin));
    Pump();
    const auto menus = win_script::TrackedMenus();
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_EQ(menus[0].items.size(), 2u);
    EXPECT_EQ(menus[0].items[0].id, static_cast<UINT>(ID_CLEAR_CURRENT_PRESET));
    EXPECT_EQ(menus[0].items[1].id, static_cast<UINT>(ID_CLEAR_ALL_PRESETS));
    EXPECT_EQ(stage.commands, std::vector<UINT>{ID_CLEAR_ALL_PRESETS});
    // Nothing to open it under, or for.
    EXPECT_FALSE(TrackClearMenu(ClearMenu::Bank, &stage, nullptr, &skin));
    EXPECT_FALSE(TrackClearMenu(ClearMenu::Bank, nullptr, &stage.restore, &skin));
    EXPECT_EQ(win_script::TrackedMenus().size(), 1u);
}

TEST_F(VariationStageTest, TheOpenListShowsEachBankInItsColour)
{
    Open();
    LoadInto(1, "Brass Section.sf2");
    stage.list.SetCurSel(4);
    const std::string strings = WriteTestBank("Warm Strings.sf2", {{"Warm Strings", 0, 48}, {"Nine Pad", 9, 90}});
    ASSERT_EQ(slot->DropFile(strings), 1);
    stage.list.SetCurSel(0);
    slot->UpdateToolTip();

    // Opened by a click on its field, as a person opens it.
    win_input::Click(CVariationStage::Middle(stage.list));
    Pump();
    ASSERT_TRUE(stage.list.GetDroppedState());
    const HWND open = OpenListWindow(stage.GetSafeHwnd());
    ASSERT_NE(open, nullptr);
    RECT dropped{};
    ::GetWindowRect(open, &dropped);
    // As wide as the longest text.
    EXPECT_GT(dropped.right - dropped.left, bank_layout::kVariationBanks.right - bank_layout::kVariationBanks.left);
    Picture("bankdesk_variation_banks_open", dropped);
    win_input::PressAndReleaseKey(VK_ESCAPE);
    Pump();
    EXPECT_FALSE(stage.list.GetDroppedState());
}

} // namespace
