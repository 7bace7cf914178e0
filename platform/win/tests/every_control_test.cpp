// The dialog with every control kind: filled through the messages and read
// back, ended by a scripted click, and its picture against the stored one.
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/tests/dialog_test_support.h"
#include "platform/win/tests/stored_picture.h"

#include <initializer_list>
#include <string>

namespace {

using namespace dialog_tests;

// What a control shows, read back through its messages.
std::string Checked(HWND dlg, int id)
{
    // IsDlgButtonChecked gives the BST_ value, so "2" means indeterminate.
    return std::to_string(IsDlgButtonChecked(dlg, id));
}

// "index:text" of a list box's or combo box's selection.
std::string ListChoice(HWND dlg, int id, UINT getSel, UINT getText)
{
    // LB_ERR and CB_ERR are -1, so with nothing selected the text is skipped and the result is
    // "-1:".
    auto index = SendDlgItemMessage(dlg, id, getSel, 0, 0);
    char text[256] = {};
    if (index >= 0)
        SendDlgItemMessage(dlg, id, getText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return std::to_string(index) + ":" + text;
}

// Adds each text in turn with the given add message. A sorted list would reorder them, and the
// expected indexes below assume it doesn't.
void AddStrings(HWND dlg, int id, UINT add, std::initializer_list<const char*> texts)
{
    for (const char* text : texts)
        SendDlgItemMessage(dlg, id, add, 0, reinterpret_cast<LPARAM>(text));
}

// Two columns and two rows, the first selected.
void FillView(HWND d)
{
    // Columns go in at positions 0 and 1, each 120 pixels wide, and each is tied to the subitem of
    // the same number.
    const char* headers[] = {"Name", "Decay"};
    for (int i = 0; i < 2; ++i) {
        LVCOLUMN column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.cx = 120;
        column.pszText = const_cast<char*>(headers[i]);
        column.iSubItem = i;
        SendDlgItemMessage(d, kView, LVM_INSERTCOLUMN, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(&column));
    }
    const char* rows[][2] = {{"Hall", "2.5 s"}, {"Room", "0.8 s"}};
    for (int i = 0; i < 2; ++i) {
        LVITEM item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = const_cast<char*>(rows[i][0]);
        // LVM_INSERTITEM sets only the row's first column. The second column's text is set next,
        // through iSubItem 1 on the same row.
        SendDlgItemMessage(d, kView, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        item.iSubItem = 1;
        item.pszText = const_cast<char*>(rows[i][1]);
        SendDlgItemMessage(d, kView, LVM_SETITEMTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(&item));
    }
    LVITEM state{};
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // wParam 0 selects and focuses row 0, which gives the "0:Hall/2.5 s" that ViewChoice reads
    // back.
    SendDlgItemMessage(d, kView, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
}

// "index:name/decay" of the list view's selected row.
std::string ViewChoice(HWND d)
{
    // A start of -1 makes the search begin at the first row. With no row selected the index is -1,
    // the loop is skipped, and the result is "-1:".
    auto index = SendDlgItemMessage(d, kView, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
    std::string out = std::to_string(index) + ":";
    for (int sub = 0; sub < 2 && index >= 0; ++sub) {
        char text[64] = {};
        LVITEM item{};
        item.iSubItem = sub;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendDlgItemMessage(d, kView, LVM_GETITEMTEXT, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(&item));
        // Joins the columns with a slash. For row 1 the result is "1:Room/0.8 s".
        out += (sub ? "/" : "") + std::string(text);
    }
    return out;
}

// Every kind of control: filled through its messages and read back, then
// reached with Tab and worked with the keys, and read back again.
TEST_F(DialogTest, EveryKindFilledNavigatedAndReadBack)
{
    using Act = void (*)(HWND);
    using Read = std::string (*)(HWND);
    // One control: after fill, read must give filled. Then keys runs once Tab has reached the
    // control, and read must give worked.
    struct Row {
        const char* what;
        int id;
        Act fill;
        Read read;
        std::string filled;
        Act keys; // nullptr: the control takes no keys
        std::string worked;
        int focus = 0; // the control Tab reaches for the keys (0: the row's own)
    };
    const Row rows[] = {
        {"single-line edit", kName, [](HWND d) { SetDlgItemText(d, kName, "Hall"); },
         [](HWND d) { return Text(d, kName); }, "Hall",
         [](HWND d) {
             // End first, so the "s" is added after "Hall" instead of replacing the text that Tab
             // selected.
             Key(d, VK_END);
             // Yields "Halls".
             Type(d, "s");
         },
         "Halls"},
        {"numeric edit", kCount, [](HWND d) { SetDlgItemInt(d, kCount, 42, FALSE); },
         [](HWND d) { return Text(d, kCount); }, "42", [](HWND d) { Type(d, "x7"); }, "7"},
        {"read-only edit", kShown, [](HWND d) { SetDlgItemText(d, kShown, "fixed"); },
         [](HWND d) { return Text(d, kShown); }, "fixed", [](HWND d) { Type(d, "z"); }, "fixed"},
        {"check box", kLoud, [](HWND d) { CheckDlgButton(d, kLoud, BST_CHECKED); },
         [](HWND d) { return Checked(d, kLoud); }, "1", [](HWND d) { Key(d, VK_SPACE); }, "0"},
        {"three-state box", kTri, [](HWND d) { CheckDlgButton(d, kTri, BST_INDETERMINATE); },
         [](HWND d) { return Checked(d, kTri); }, "2", [](HWND d) { Key(d, VK_SPACE); }, "0"},
        {"radio group", kHigh, [](HWND d) { CheckRadioButton(d, kLow, kHigh, kHigh); },
         [](HWND d) { return Checked(d, kLow) + Checked(d, kHigh); }, "01", [](HWND d) { Key(d, VK_UP); },
         "10"},
        {"group box", kGroup, [](HWND d) { SetDlgItemText(d, kGroup, "&Band"); },
         [](HWND d) { return Text(d, kGroup); }, "&Band", nullptr, ""},
        {"icon static", kIcon, [](HWND) {},
         [](HWND d) {
             // The icon comes from the template; STM_GETICON gives a non-null handle when the
             // control has one.
             return std::string(SendDlgItemMessage(d, kIcon, STM_GETICON, 0, 0) ? "icon" : "none");
         },
         "icon", nullptr, ""},
        {"picture static", kPicture, [](HWND) {},
         [](HWND d) {
             return std::string(SendDlgItemMessage(d, kPicture, STM_GETIMAGE, IMAGE_BITMAP, 0) ? "bitmap"
                                                                                               : "none");
         },
         "bitmap", nullptr, ""},
        {"list box", kList,
         [](HWND d) {
             AddStrings(d, kList, LB_ADDSTRING, {"Hall", "Room", "Plate"});
             // Selects index 0, "Hall".
             SendDlgItemMessage(d, kList, LB_SETCURSEL, 0, 0);
         },
         [](HWND d) { return ListChoice(d, kList, LB_GETCURSEL, LB_GETTEXT); }, "0:Hall",
         [](HWND d) { Key(d, VK_DOWN); }, "1:Room"},
        {"drop-down combo box", kCombo,
         [](HWND d) {
             AddStrings(d, kCombo, CB_ADDSTRING, {"Hall", "Room", "Plate"});
             // Selects index 2, "Plate", which also becomes the combo's edit text.
             SendDlgItemMessage(d, kCombo, CB_SETCURSEL, 2, 0);
         },
         [](HWND d) { return ListChoice(d, kCombo, CB_GETCURSEL, CB_GETLBTEXT) + "/" + Text(d, kCombo); },
         "2:Plate/Plate", [](HWND d) { Key(d, VK_UP); }, "1:Room/Room"},
        {"drop-down list", kPick,
         [](HWND d) {
             AddStrings(d, kPick, CB_ADDSTRING, {"Left", "Right"});
             SendDlgItemMessage(d, kPick, CB_SETCURSEL, 0, 0);
         },
         [](HWND d) { return ListChoice(d, kPick, CB_GETCURSEL, CB_GETLBTEXT); }, "0:Left",
         [](HWND d) { Key(d, VK_DOWN); }, "1:Right"},
        {"up-down with its buddy", kSpin,
         [](HWND d) {
             SendDlgItemMessage(d, kSpin, UDM_SETRANGE32, 0, 99);
             // The up-down's buddy is the numeric edit kCount, so setting 42 here also writes "42"
             // into that edit.
             SendDlgItemMessage(d, kSpin, UDM_SETPOS32, 0, 42);
         },
         [](HWND d) {
             // Reads both the buddy's text and the up-down's position, which must agree, as in
             // "42/42".
             return Text(d, kCount) + "/" + std::to_string(SendDlgItemMessage(d, kSpin, UDM_GETPOS32, 0, 0));
         },
         "42/42", [](HWND d) { Key(d, VK_UP); }, "8/8", kCount},
        {"trackbar", kLevel,
         [](HWND d) {
             // wParam TRUE redraws; MAKELONG packs the minimum 0 into the low word and the maximum
             // 10 into the high word.
             SendDlgItemMessage(d, kLevel, TBM_SETRANGE, TRUE, MAKELONG(0, 10));
             SendDlgItemMessage(d, kLevel, TBM_SETPOS, TRUE, 5);
         },
         [](HWND d) { return std::to_string(SendDlgItemMessage(d, kLevel, TBM_GETPOS, 0, 0)); }, "5",
         [](HWND d) { Key(d, VK_RIGHT); }, "6"},
        {"progress bar", kMeter,
         [](HWND d) {
             SendDlgItemMessage(d, kMeter, PBM_SETRANGE32, 0, 100);
             // PBM_SETPOS takes the position in wParam, so 30 goes there and lParam is 0.
             SendDlgItemMessage(d, kMeter, PBM_SETPOS, 30, 0);
         },
         [](HWND d) { return std::to_string(SendDlgItemMessage(d, kMeter, PBM_GETPOS, 0, 0)); }, "30",
         nullptr, ""},
        {"list view in report mode", kView, FillView, ViewChoice, "0:Hall/2.5 s",
         [](HWND d) { Key(d, VK_DOWN); }, "1:Room/0.8 s"},
    };
    // Open shows the modeless dialog and pumps its queue. All fills run before any key, so the
    // keys of a later row see the final state of earlier rows. The up-down row relies on this: Tab
    // selects the numeric edit's "42", typing "x7" leaves "7" because the edit refuses the x, and
    // Up on the buddy then steps 7 to 8.
    HWND dlg = Open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.fill(dlg);
        EXPECT_EQ(row.read(dlg), row.filled);
    }
    // Tab reaches each control that takes keys, in template order.
    for (const Row& row : rows) {
        if (!row.keys) continue;
        SCOPED_TRACE(row.what);
        const int target = row.focus ? row.focus : row.id;
        // At most 20 Tabs. If the control isn't reached by then, the ASSERT below stops the test
        // instead of tabbing forever.
        for (int step = 0; step < 20 && FocusedControl(dlg) != target; ++step)
            Key(dlg, VK_TAB);
        ASSERT_EQ(FocusedControl(dlg), target);
        row.keys(dlg);
        EXPECT_EQ(row.read(dlg), row.worked);
    }
    BOOL ok = FALSE;
    // 8 comes from the up-down's step up from the 7 typed into the numeric edit.
    EXPECT_EQ(GetDlgItemInt(dlg, kCount, &ok, FALSE), 8u);
    EXPECT_TRUE(ok);
    // Numbers read back signed, unsigned, or not at all.
    struct Number {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    };
    const Number numbers[] = {
        {" 17 ", FALSE, 17, TRUE},       {"-5", TRUE, static_cast<UINT>(-5), TRUE},
        {"-5", FALSE, 0, FALSE},         {"12ab", FALSE, 0, FALSE},
        {"", FALSE, 0, FALSE},           {"4294967295", FALSE, 4294967295u, TRUE},
        {"4294967296", FALSE, 0, FALSE}, {"2147483648", TRUE, 0, FALSE},
    };
    for (const Number& n : numbers) {
        SCOPED_TRACE(n.text);
        SetDlgItemText(dlg, kName, n.text);
        // 2 is neither TRUE nor FALSE, so the check after the call shows that translated was
        // written.
        BOOL translated = 2;
        // The name edit is reused to hold any text. " 17 " reads 17 despite its spaces, 4294967296
        // overflows an unsigned read, and 2147483648 is one past the largest signed value, so both
        // of those fail.
        EXPECT_EQ(GetDlgItemInt(dlg, kName, &translated, n.isSigned), n.value);
        EXPECT_EQ(translated, n.translated);
    }
    // 9999 names no control: GetDlgItem gives null and SetDlgItemText fails.
    EXPECT_EQ(GetDlgItem(dlg, 9999), nullptr);
    EXPECT_FALSE(SetDlgItemText(dlg, 9999, "x"));
    DestroyWindow(dlg);
}

TEST_F(DialogTest, ModalDialogEndsByAScriptedClick)
{
    HWND owner = CreateWindowEx(0, win_tests::kLogClass, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500,
                                400, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    struct Case {
        const char* what;
        void (*onInit)(HWND);
        INT_PTR result;
    };
    const Case cases[] = {
        {"click on OK", [](HWND d) { win_input::Click(CenterOf(GetDlgItem(d, IDOK))); }, IDOK},
        {"click on Cancel", [](HWND d) { win_input::Click(CenterOf(GetDlgItem(d, IDCANCEL))); }, IDCANCEL},
        {"escape", [](HWND) { win_input::PressAndReleaseKey(VK_ESCAPE); }, IDCANCEL},
        {"ended at once", [](HWND d) { EndDialog(d, 77); }, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for each case, so that initDialogs counts only this dialog.
        record = Record{};
        record.onInit = c.onInit;
        // DialogBoxIndirectParam runs its own modal loop. The case's onInit, posted from
        // WM_INITDIALOG, acts inside that loop, and its result is what comes back.
        INT_PTR result = DialogBoxIndirectParam(nullptr, EveryControl(), owner, DialogProc, 0);
        EXPECT_EQ(result, c.result);
        // The owner must be enabled again however the dialog ended.
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(record.initDialogs, 1);
    }
    // The owner is disabled while the dialog runs.
    record = Record{};
    record.onInit = [](HWND d) {
        EXPECT_TRUE(IsWindowVisible(d));
        // GW_OWNER gives owner, which must be disabled while the modal loop runs.
        EXPECT_FALSE(IsWindowEnabled(GetWindow(d, GW_OWNER)));
        EndDialog(d, IDOK);
    };
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, EveryControl(), owner, DialogProc, 0), IDOK);
    // A bad template class fails as a whole.
    DialogTemplate broken = EveryControl();
    broken.items.push_back(Item("NoSuchClass", "", 500, 0, 0, 0, 10, 10));
    // The added item's class doesn't exist, so the call is expected to return -1 and still leave
    // the owner enabled.
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, broken, owner, DialogProc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

TEST_F(DialogTest, ModalDialogsTakeTheScriptsStepsInOrderOnceShown)
{
    HWND owner = CreateWindowEx(0, win_tests::kLogClass, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500,
                                400, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    std::vector<std::string> seen;
    HWND outer = nullptr;
    // Steps run in the order queued, one for each shown modal dialog. The first step checks that
    // it runs after this dialog's only WM_INITDIALOG.
    win_script::ActInDialog([&](HWND d) {
        outer = d;
        seen.push_back("outer shown " + std::to_string(IsWindowVisible(d) && record.initDialogs == 1));
        win_input::Click(CenterOf(GetDlgItem(d, kLoud)));
    });
    win_script::ActInDialog([&](HWND d) {
        // The click of the step before was handled before this step ran.
        seen.push_back("outer checked " + std::to_string(IsDlgButtonChecked(d, kLoud)));
        // A dialog opened from a step takes the steps that follow.
        INT_PTR nested = DialogBoxIndirectParam(nullptr, EveryControl(), d, DialogProc, 0);
        // The nested dialog took the cancel step, so it returns IDCANCEL, which is 2. The confirm
        // step then goes to the outer dialog.
        seen.push_back("nested ended " + std::to_string(nested));
    });
    win_script::ActInDialog([&](HWND d) {
        seen.push_back(std::string(d == outer ? "outer" : "nested") + " cancelled");
        win_input::Click(CenterOf(GetDlgItem(d, IDCANCEL)));
    });
    win_script::ActInDialog([&](HWND d) {
        seen.push_back(std::string(d == outer ? "outer" : "nested") + " confirmed");
        win_input::Click(CenterOf(GetDlgItem(d, IDOK)));
    });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, EveryControl(), owner, DialogProc, 0), IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"outer shown 1", "outer checked 1", "nested cancelled",
                                              "nested ended 2", "outer confirmed"}));
    // All four steps were used up.
    EXPECT_EQ(win_script::DialogStepsLeft(), 0u);
    // Without steps a modal dialog waits for its person, here the dialog's own end.
    record = Record{};
    // With no steps queued, nothing acts on the dialog, so it ends only through onInit, returning
    // 5.
    record.onInit = [](HWND d) { EndDialog(d, 5); };
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, EveryControl(), owner, DialogProc, 0), 5);
    DestroyWindow(owner);
}

// The dialog as drawn, against our stored picture of it. ZARN_WRITE_PICTURES
// names a folder to write the pictures to when they are to be renewed.
TEST_F(DialogTest, PictureMatchesTheStoredOne)
{
    HWND dlg = Open();
    SetDlgItemText(dlg, kName, "Hall reverb");
    SetDlgItemInt(dlg, kCount, 42, FALSE);
    SetDlgItemText(dlg, kShown, "fixed");
    CheckDlgButton(dlg, kLoud, BST_CHECKED);
    CheckDlgButton(dlg, kTri, BST_INDETERMINATE);
    CheckRadioButton(dlg, kLow, kHigh, kHigh);
    AddStrings(dlg, kList, LB_ADDSTRING, {"Hall", "Room", "Plate", "Spring"});
    SendDlgItemMessage(dlg, kList, LB_SETCURSEL, 1, 0);
    AddStrings(dlg, kCombo, CB_ADDSTRING, {"Large hall", "Small room"});
    SendDlgItemMessage(dlg, kCombo, CB_SETCURSEL, 0, 0);
    AddStrings(dlg, kPick, CB_ADDSTRING, {"Left", "Right"});
    SendDlgItemMessage(dlg, kPick, CB_SETCURSEL, 1, 0);
    SendDlgItemMessage(dlg, kSpin, UDM_SETRANGE32, 0, 99);
    SendDlgItemMessage(dlg, kSpin, UDM_SETPOS32, 0, 42);
    SendDlgItemMessage(dlg, kLevel, TBM_SETRANGE, TRUE, MAKELONG(0, 10));
    SendDlgItemMessage(dlg, kLevel, TBM_SETPOS, TRUE, 7);
    SendDlgItemMessage(dlg, kMeter, PBM_SETRANGE32, 0, 100);
    SendDlgItemMessage(dlg, kMeter, PBM_SETPOS, 60, 0);
    FillView(dlg);
    // Puts the focus on OK, so the picture doesn't depend on where Open left the focus.
    SetFocus(GetDlgItem(dlg, IDOK));
    // Handles the queued messages so that the dialog is fully updated before it is compared.
    Pump(dlg);
    win_tests::ExpectMatchesStoredPicture(dlg, "dialog_every_control.png");
    DestroyWindow(dlg);
}

} // namespace
