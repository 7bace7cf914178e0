// The dialog with every control kind: filled through the messages and read
// back, ended by a scripted click, and its picture against the stored one.
#include "platform/win/tests/dialog_test_support.h"
#include "platform/win/window_picture.h"

#include <cstdlib>

namespace {

using namespace dialog_tests;

TEST_F(DialogTest, FilledThroughMessagesAndReadBack)
{
    HWND dlg = Open();
    SetDlgItemText(dlg, kName, "Hall reverb");
    SetDlgItemInt(dlg, kCount, 42, FALSE);
    SetDlgItemText(dlg, kShown, "fixed");
    CheckDlgButton(dlg, kLoud, BST_CHECKED);
    CheckDlgButton(dlg, kTri, BST_INDETERMINATE);
    CheckRadioButton(dlg, kLow, kHigh, kHigh);
    SetDlgItemText(dlg, kGroup, "Band");
    HICON icon = LoadIcon(nullptr, 32512 /* the application icon */);
    SendDlgItemMessage(dlg, kIcon, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    BOOL ok = FALSE;
    struct Expect {
        int id;
        std::string text;
        UINT check;
    };
    const Expect table[] = {
        {kName, "Hall reverb", 0},
        {kCount, "42", 0},
        {kShown, "fixed", 0},
        {kLoud, "&Loud", BST_CHECKED},
        {kTri, "T&hree", BST_INDETERMINATE},
        {kLow, "Lo&w", BST_UNCHECKED},
        {kHigh, "Hi&gh", BST_CHECKED},
        {kGroup, "Band", 0},
        {IDOK, "OK", 0},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.id);
        EXPECT_EQ(Text(dlg, e.id), e.text);
        EXPECT_EQ(IsDlgButtonChecked(dlg, e.id), e.check);
    }
    EXPECT_EQ(GetDlgItemInt(dlg, kCount, &ok, FALSE), 42u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(SendDlgItemMessage(dlg, kIcon, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(icon));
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
        BOOL translated = 2;
        EXPECT_EQ(GetDlgItemInt(dlg, kName, &translated, n.isSigned), n.value);
        EXPECT_EQ(translated, n.translated);
    }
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
        record = Record{};
        record.onInit = c.onInit;
        INT_PTR result = DialogBoxIndirectParam(nullptr, EveryControl(), owner, DialogProc, 0);
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(record.initDialogs, 1);
    }
    // The owner is disabled while the dialog runs.
    record = Record{};
    record.onInit = [](HWND d) {
        EXPECT_TRUE(IsWindowVisible(d));
        EXPECT_FALSE(IsWindowEnabled(GetWindow(d, GW_OWNER)));
        EndDialog(d, IDOK);
    };
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, EveryControl(), owner, DialogProc, 0), IDOK);
    // A bad template class fails as a whole.
    DialogTemplate broken = EveryControl();
    broken.items.push_back(Item("NoSuchClass", "", 500, 0, 0, 0, 10, 10));
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, broken, owner, DialogProc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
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
    SetFocus(GetDlgItem(dlg, IDOK));
    Pump(dlg);
    const char* renew = std::getenv("ZARN_WRITE_PICTURES");
    if (renew) {
        ASSERT_TRUE(WriteWindowPng(dlg, std::string(renew) + "/dialog_every_control.png"));
    }
    BitmapPixels now = WindowPicture(dlg);
    HBITMAP stored = ReadBitmapPng(std::string(ZARN_WIN_TEST_DATA) + "/dialog_every_control.png");
    ASSERT_NE(stored, nullptr);
    BitmapPixels kept = ReadBitmapPixels(stored);
    DeleteObject(stored);
    ASSERT_EQ(kept.width, now.width);
    ASSERT_EQ(kept.height, now.height);
    // Pixel by pixel, allowing for small differences in rendering.
    int differing = 0;
    for (LONG y = 0; y < now.height; ++y) {
        for (LONG x = 0; x < now.width; ++x) {
            COLORREF a = kept.ColorAt(x, y), b = now.ColorAt(x, y);
            int diff = std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                       std::abs(GetBValue(a) - GetBValue(b));
            if (diff > 48) ++differing;
        }
    }
    EXPECT_LE(differing, now.width * now.height / 200); // at most half a percent
    DestroyWindow(dlg);
}

} // namespace
