// The Select Instrument dialog run modally over Banktext's template and
// skin, driven by injected input as a person drives it.

#include "banks/bankdesk/dialogs/select_instrument_dlg.h"

#include "banks/bankdesk/testing/banktext_loaded.h"
#include "controls/dib.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

PresetHeaderEntry Entry(const char* name, WORD preset, WORD bank)
{
    PresetHeaderEntry entry{preset, bank, {}};
    std::strncpy(entry.name, name, sizeof entry.name);
    return entry;
}

// The bank of the tests: a name with blanks behind it, names that differ in
// case, a drum kit on bank 128, equal preset numbers.
const CPresetHeaderArray kBank = {Entry("Piano   ", 1, 0), Entry("alpha", 5, 0), Entry("Standard Kit", 0, 128),
                                  Entry("Beta", 3, 8), Entry("Choir", 3, 0)};

class SelectInstrument : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(banktext) << LastLoadErrorText();
        ASSERT_TRUE(skin.BorrowBitmapResource(banktext.Module(), IDB_BANK_SKIN));
        skin.CreatePaletteFromColorTable();
    }
    void TearDown() override { win_script::Reset(); }

    // Runs the dialog; each step acts inside it once the input of the one
    // before has been handled. The last step must end it.
    INT_PTR Run(const std::vector<std::function<void()>>& steps)
    {
        for (const auto& step : steps)
            win_script::ActInDialog([step](HWND) { step(); });
        return dialog.DoModal();
    }

    POINT Screen(HWND window, POINT client)
    {
        ClientToScreen(window, &client);
        return client;
    }
    void ClickHeader(int column)
    {
        CListCtrl& list = dialog.List();
        int left = 0;
        for (int c = 0; c < column; ++c)
            left += list.GetColumnWidth(c);
        RECT row{};
        list.GetItemRect(0, &row, LVIR_BOUNDS);
        win_input::Click(Screen(list.GetSafeHwnd(), {left + 10, std::max<LONG>(2, row.top / 2)}));
    }
    POINT RowPoint(int row)
    {
        RECT rect{};
        dialog.List().GetItemRect(row, &rect, LVIR_LABEL);
        return Screen(dialog.List().GetSafeHwnd(), {rect.left + 5, (rect.top + rect.bottom) / 2});
    }
    void ClickRow(int row) { win_input::Click(RowPoint(row)); }
    // The chosen entry as "preset:bank", or "none".
    std::string Chosen() const
    {
        WORD preset = 0, bank = 0;
        return dialog.GetSelection(preset, bank) ? std::to_string(preset) + ":" + std::to_string(bank) : "none";
    }
    void ClickBelowRows()
    {
        RECT client{};
        dialog.List().GetClientRect(&client);
        win_input::Click(Screen(dialog.List().GetSafeHwnd(), {client.right / 2, client.bottom - 6}));
    }
    void ClickButton(int id)
    {
        RECT rect{};
        ::GetWindowRect(dialog.GetDlgItem(id)->GetSafeHwnd(), &rect);
        win_input::Click({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        CListCtrl& list = dialog.List();
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.push_back(std::string(list.GetItemText(row, 0).c_str()) + "|" + list.GetItemText(row, 1).c_str() +
                           "|" + list.GetItemText(row, 2).c_str());
        return rows;
    }
    BOOL OkEnabled() { return dialog.GetDlgItem(IDOK)->IsWindowEnabled(); }

    BanktextLoaded banktext;
    CDib skin;
    CSelectInstrumentDlg dialog{nullptr, &skin};
};

TEST_F(SelectInstrument, ShowsThreeColumnsSortedByNameWithTheFirstRowSelected)
{
    dialog.SetPresets(kBank);
    std::vector<std::string> headings, rows;
    std::vector<int> widths;
    int selected = -2;
    const INT_PTR result = Run({[&] {
        for (int c = 0; c < 3; ++c) {
            LVCOLUMN column{};
            char text[32] = {};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.pszText = text;
            column.cchTextMax = sizeof text;
            dialog.List().SendMessage(LVM_GETCOLUMN, c, reinterpret_cast<LPARAM>(&column));
            headings.push_back(text);
            widths.push_back(column.cx);
        }
        rows = Rows();
        selected = dialog.List().GetNextItem(-1, LVNI_SELECTED);
        ClickButton(IDCANCEL);
    }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(headings, (std::vector<std::string>{"Preset Name", "PresetID", "BankID"}));
    // The widths the dialog asks for, or the heading's in its font where it needs more.
    EXPECT_EQ(widths[0], 130);
    EXPECT_GE(widths[1], 55);
    EXPECT_GE(widths[2], 50);
    EXPECT_EQ(rows, (std::vector<std::string>{"alpha|005|000", "Beta|003|008", "Choir|003|000", "Piano|001|000",
                                              "Standard Kit|000|128"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(Chosen(), "none");
}

TEST_F(SelectInstrument, HeadingClicksSortAscendingThenDescending)
{
    dialog.SetPresets(kBank);
    std::vector<std::vector<std::string>> orders;
    auto names = [&] {
        std::vector<std::string> n;
        for (const std::string& row : Rows())
            n.push_back(row.substr(0, row.find('|')));
        orders.push_back(n);
    };
    Run({[&] { ClickHeader(1); },
         [&] { names(); ClickHeader(1); },
         [&] { names(); ClickHeader(2); },
         [&] { names(); ClickHeader(0); },
         [&] { names(); ClickHeader(0); },
         [&] { names(); ClickButton(IDCANCEL); }});
    ASSERT_EQ(orders.size(), 5u);
    // By preset: ascending, then descending (Beta and Choir share 3).
    EXPECT_EQ(orders[0].front(), "Standard Kit");
    EXPECT_EQ(orders[0].back(), "alpha");
    EXPECT_EQ(orders[1].front(), "alpha");
    EXPECT_EQ(orders[1].back(), "Standard Kit");
    // By bank, ascending: bank 128 last.
    EXPECT_EQ(orders[2].back(), "Standard Kit");
    EXPECT_EQ(orders[2][3], "Beta");
    // By name: clicking another column cleared its flag, so ascending first.
    EXPECT_EQ(orders[3], (std::vector<std::string>{"alpha", "Beta", "Choir", "Piano", "Standard Kit"}));
    EXPECT_EQ(orders[4], (std::vector<std::string>{"Standard Kit", "Piano", "Choir", "Beta", "alpha"}));
}

TEST_F(SelectInstrument, TheFirstClickOnTheNameAfterOpeningSortsDescending)
{
    dialog.SetPresets(kBank);
    std::string first;
    Run({[&] { ClickHeader(0); },
         [&] { first = Rows().front(); ClickButton(IDCANCEL); }});
    EXPECT_EQ(first, "Standard Kit|000|128");
}

TEST_F(SelectInstrument, OkFollowsWhereTheClicksAndKeysLeaveTheSelection)
{
    dialog.SetPresets(kBank);
    std::vector<BOOL> ok;
    const INT_PTR result = Run({[&] { ClickBelowRows(); },
                                [&] { ok.push_back(OkEnabled()); ClickRow(3); },
                                [&] { ok.push_back(OkEnabled()); ClickBelowRows(); },
                                [&] { ok.push_back(OkEnabled()); win_input::PressAndReleaseKey(VK_DOWN); },
                                [&] { ok.push_back(OkEnabled()); ClickButton(IDOK); }});
    EXPECT_EQ(ok, (std::vector<BOOL>{FALSE, TRUE, FALSE, TRUE}));
    EXPECT_EQ(result, IDOK);
    // The focus stayed on Piano when the click below the rows cleared the
    // selection; the key moved it on to the kit and selected it.
    EXPECT_EQ(Chosen(), "0:128");
}

TEST_F(SelectInstrument, ADoubleClickChoosesTheRow)
{
    dialog.SetPresets(kBank);
    const INT_PTR result = Run({[&] {
                                    ClickRow(4);
                                    ClickRow(4);
                                },
                                [&] { ClickButton(IDCANCEL); }}); // only when the double click did not end it
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Chosen(), "0:128");
}

TEST_F(SelectInstrument, OkWithNoRowSelectedChoosesNothing)
{
    dialog.SetPresets(kBank);
    // Ctrl goes down before the click, as a person's finger does.
    const INT_PTR result = Run({[&] { win_input::PressKey(VK_CONTROL); },
                                [&] { ClickRow(0); },
                                [&] { win_input::ReleaseKey(VK_CONTROL); },
                                [&] { ClickButton(IDOK); },
                                [&] { ClickButton(IDCANCEL); }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Chosen(), "none");
}

TEST_F(SelectInstrument, AnEmptyBankOpensWithOkDisabled)
{
    BOOL ok = TRUE;
    const INT_PTR result = Run({[&] { ok = OkEnabled(); ClickButton(IDCANCEL); }});
    EXPECT_FALSE(ok);
    EXPECT_EQ(result, IDCANCEL);
}

// The dialog's size and its list as the other skinned dialogs have them;
// OK and Cancel whole inside the dialog, as far below the list as above the
// dialog's bottom edge.
TEST_F(SelectInstrument, LooksLikeTheBankManagersOtherDialogs)
{
    dialog.SetPresets(kBank);
    BitmapPixels picture;
    RECT window{}, list{}, client{};
    std::vector<RECT> buttons;
    Run({[&] {
        const HWND hwnd = dialog.GetSafeHwnd();
        picture = WindowPicture(hwnd);
        if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
            EXPECT_TRUE(WriteWindowPng(hwnd, std::string(folder) + "/bankdesk_select_instrument.png"));
        }
        dialog.GetWindowRect(&window);
        dialog.GetClientRect(&client);
        dialog.List().GetWindowRect(&list);
        ::ScreenToClient(hwnd, reinterpret_cast<POINT*>(&list.left));
        ::ScreenToClient(hwnd, reinterpret_cast<POINT*>(&list.right));
        for (int id : {IDOK, IDCANCEL}) {
            RECT button{};
            ::GetWindowRect(dialog.GetDlgItem(id)->GetSafeHwnd(), &button);
            ::ScreenToClient(hwnd, reinterpret_cast<POINT*>(&button.left));
            ::ScreenToClient(hwnd, reinterpret_cast<POINT*>(&button.right));
            buttons.push_back(button);
        }
        ClickButton(IDCANCEL);
    }});
    EXPECT_EQ(window.right - window.left, 291);
    EXPECT_EQ(window.bottom - window.top, 295);
    EXPECT_EQ(list.right - list.left, 262);
    EXPECT_EQ(list.bottom - list.top, 160);
    EXPECT_GT(picture.width, 0);
    ASSERT_EQ(buttons.size(), 2u);
    for (const RECT& button : buttons) {
        EXPECT_EQ(button.bottom - button.top, 24);
        EXPECT_EQ(button.top, buttons[0].top) << "in one row";
        EXPECT_GT(button.top, list.bottom);
        EXPECT_LE(button.bottom, client.bottom) << "cut by the dialog's bottom edge";
    }
    EXPECT_LE(std::abs((buttons[0].top - list.bottom) - (client.bottom - buttons[0].bottom)), 1)
        << "the band above the buttons is " << buttons[0].top - list.bottom << " pixels, below "
        << client.bottom - buttons[0].bottom;
}

} // namespace
