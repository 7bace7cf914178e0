// The library's menus item by item (texts with their mnemonics, tabs and
// blanks, commands, separators), its accelerator table, its version record,
// and how it joins and leaves the resource chain as an extension module.

#include "banks/banktext/tests/banktext_test.h"
#include "platform/resources/accelerators.h"
#include "platform/resources/menu_template.h"
#include "platform/resources/resource_chain.h"
#include "platform/resources/version_info.h"
#include "platform/win/input/input_types.h"

#include <algorithm>
#include <vector>

namespace {

// One item: a separator is {0, nullptr}.
struct ItemRow {
    UINT id;
    const char* text;
};

struct PopupRow {
    const char* text;
    std::vector<ItemRow> items;
};

// Loads the menu template with this id and checks that its top level holds exactly these popups,
// in order, each with exactly the listed children. The counts are asserted before the loops index
// either vector, so neither side is read past its end. A failed ASSERT here leaves only this
// helper, so the calling test goes on with its next check.
void ExpectMenu(HMODULE module, UINT id, const std::vector<PopupRow>& popups)
{
    auto menu = LoadMenuTemplate(module, id);
    ASSERT_TRUE(menu.has_value()) << "menu " << id;
    ASSERT_EQ(menu->items.size(), popups.size()) << "menu " << id;
    for (std::size_t p = 0; p < popups.size(); ++p) {
        const MenuTemplateItem& popup = menu->items[p];
        EXPECT_EQ(WideToUtf8(popup.text), popups[p].text) << id;
        ASSERT_TRUE(popup.IsPopup()) << popups[p].text;
        ASSERT_EQ(popup.children.size(), popups[p].items.size()) << popups[p].text;
        for (std::size_t i = 0; i < popup.children.size(); ++i) {
            const MenuTemplateItem& item = popup.children[i];
            const ItemRow& row = popups[p].items[i];
            // A row with null text must be a separator and a row with text must not. For example,
            // {0, nullptr} expects separator true, id 0 and empty text.
            EXPECT_EQ(item.separator, row.text == nullptr) << popups[p].text << " " << i;
            EXPECT_EQ(item.id, row.id) << popups[p].text << " " << i;
            // A null row text is compared as "", so a separator must carry no text.
            EXPECT_EQ(WideToUtf8(item.text), row.text ? row.text : "") << popups[p].text << " " << i;
        }
    }
}

using BanktextMenus = BanktextTest;

TEST_F(BanktextMenus, TheMenuBarAndTheClearMenusHoldTheirItems)
{
    // Texts are compared character for character, so the blank after the tab in the File items (as
    // in "\t Ctrl-N") and its absence in the Launch items are both pinned.
    ExpectMenu(Module(), IDR_BANKDESK_MENU,
               {
                   {"&File",
                    {
                        {32780, "&New Configuration\t Ctrl-N"},
                        {32781, "&Open Snapshot\t Ctrl-O"},
                        {0, nullptr},
                        {32782, "&Save Snapshot\t Ctrl-S"},
                        {32783, "Save Snapshot  &As...\t Ctrl-A"},
                        {0, nullptr},
                        {32784, "E&xit\t Alt-F4"},
                    }},
                   {"&Edit", {{32789, "Pre&ferences...\tCtrl+F"}}},
                   {"L&aunch",
                    {
                        {32779, "Zarn &Mixer\tCtrl-M"},
                        {0, nullptr},
                        {32787, "Multimedia &Control\tCtrl+C"},
                        {32790, "Me&dia Player\tCtrl+D"},
                        {32788, "MIDI P&layer\tCtrl+L"},
                    }},
                   {"&View", {{32791, "MIDI &In Device(s)...\tCtrl+I"}}},
                   {"&Help", {{32776, "&Help Topics"}, {0, nullptr}, {32778, "&About Qor Zarn..."}}},
               });
    // The second template has two popups of two commands each and no separators.
    ExpectMenu(Module(), IDR_CLEAR_MENUS,
               {
                   {"Clear Bank", {{32771, "Selected Variation Bank"}, {32772, "All Variation Banks"}}},
                   {"Clear Instrument", {{32773, "Current User Preset"}, {32774, "All User Presets"}}},
               });
}

TEST_F(BanktextMenus, EveryAcceleratorIsAControlKeyWithoutHighlighting)
{
    // A missing table gives a null handle, and the assert ends the test before the copy.
    HACCEL table = LoadAccelerators(Module(), IDR_BANKDESK_ACCELERATORS);
    ASSERT_NE(table, nullptr);
    // There are 32 slots for the 11 expected entries. CopyAcceleratorTable returns how many
    // entries it wrote, and the resize trims the unused slots so that the size check counts real
    // entries only.
    std::vector<ACCEL> entries(32);
    entries.resize(std::size_t(CopyAcceleratorTable(table, entries.data(), int(entries.size()))));
    // These are compared by index, so the table itself must list its keys in this alphabetical
    // order.
    const std::vector<std::pair<char, WORD>> expected = {
        {'A', 32783}, {'C', 32787}, {'D', 32790}, {'F', 32789}, {'I', 32791}, {'L', 32788},
        {'M', 32779}, {'N', 32780}, {'O', 32781}, {'P', 32785}, {'S', 32782},
    };
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].key, WORD(expected[i].first)) << i;
        EXPECT_EQ(entries[i].cmd, expected[i].second) << i;
        // Once the end flag is masked off, every entry must be exactly a virtual key with Control
        // and no-invert, with no Shift or Alt flag.
        EXPECT_EQ(entries[i].fVirt & ~0x80, FVIRTKEY | FCONTROL | FNOINVERT)
            << i; // 0x80: the table's last entry
    }
}

TEST_F(BanktextMenus, TheVersionRecordNamesTheLibrary)
{
    auto record = LoadVersionRecord(Module());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->fixed.dwFileVersionMS, DWORD(0x00010005));
    EXPECT_EQ(record->fixed.dwFileVersionLS, DWORD(0x00000001));
    EXPECT_EQ(record->fixed.dwProductVersionMS, DWORD(0x00010005));
    EXPECT_EQ(record->fixed.dwProductVersionLS, DWORD(0x00000000));
    EXPECT_EQ(record->fixed.dwFileType, VFT_DLL);
    // The lookup below searches only this single string table.
    ASSERT_EQ(record->tables.size(), 1u);
    // Returns the first value whose key matches. "(none)" for a missing key makes the failure
    // message show that the key is absent, rather than letting it pass against an empty expected
    // text.
    auto value = [&](const char* name) {
        for (const auto& [key, text] : record->tables[0].values)
            if (WideToUtf8(key) == name) return WideToUtf8(text);
        return std::string("(none)");
    };
    // These three keys must hold the same text.
    for (const char* name : {"FileDescription", "Comments", "InternalName"})
        EXPECT_EQ(value(name), "Qor Zarn SoundFont Bank Manager English Resources") << name;
    EXPECT_EQ(value("OriginalFilename"), "Banktext.dll");
    EXPECT_EQ(value("FileVersion"), "1, 5, 0, 1");
    EXPECT_EQ(value("ProductVersion"), "1, 5, 0, 0");
}

// Takes a fresh copy of the chain and compares handles, so it reflects the chain at the moment of
// the call.
bool OnChain(HMODULE module)
{
    const std::vector<HINSTANCE> chain = ResourceChain();
    return std::find(chain.begin(), chain.end(), module) != chain.end();
}

// A plain test rather than the fixture, because it loads and frees the library itself to watch the
// entry point add it to the chain and remove it.
TEST(BanktextModule, ItsEntryPointPutsItsResourcesOnTheChainUntilItIsFreed)
{
    HMODULE module = LoadLibrary(BANKTEXT_MODULE_NAME);
    ASSERT_NE(module, nullptr) << LastLoadErrorText();
    EXPECT_TRUE(OnChain(module));
    // Found by the framework's lookups without naming the module.
    EXPECT_EQ(WideToUtf8(AfxLoadString(IDS_WINDOW_TITLE)), "Qor Zarn SoundFont Bank Manager");
    HINSTANCE found = nullptr;
    EXPECT_TRUE(AfxFindResourceHandle(IDD_BANKDESK_DIALOG, RT_DIALOG, &found));
    EXPECT_EQ(found, module);
    // A second reference keeps it there; the last one takes it off.
    HMODULE again = LoadLibrary("banktext");
    EXPECT_EQ(again, module);
    // Freeing one of two references must not take the module off the chain.
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_TRUE(OnChain(module));
    // This is the last reference, so the module's detach must take it off the chain.
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_FALSE(OnChain(module));
    // With the module gone, no module on the chain has this id, so the lookup yields an empty
    // text.
    EXPECT_EQ(WideToUtf8(AfxLoadString(IDS_WINDOW_TITLE)), "");
}

TEST(BanktextModule, FreedWhileItIsTheResourceModuleTheProgramTakesItsPlace)
{
    HMODULE module = LoadLibrary(BANKTEXT_MODULE_NAME);
    ASSERT_NE(module, nullptr) << LastLoadErrorText();
    // Makes the library the framework's resource module, so that freeing it has to reset that
    // handle.
    AfxSetResourceHandle(module);
    EXPECT_TRUE(FreeLibrary(module));
    // The check expects the handle to read null after the free, not the freed module.
    EXPECT_EQ(AfxGetResourceHandle(), nullptr);
}

} // namespace
