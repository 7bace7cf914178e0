// Where the standard controls put what they draw: the edit's caret and
// margins, where an edit and a combo box say their text goes, a combo box's
// choice too wide for its field, and the buttons' label alignment, wrapping
// and push-like look.

#include "platform/gdi/gdi.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/windows/window_geometry.h"

using namespace win_tests;

namespace {

class ControlLooks : public WinTest {
  protected:
    void SetUp() override
    {
        WinTest::SetUp();
        RegisterStandardControls();
        host_ = CreateLoggedAt(&log_, kLogClass, WS_POPUP | WS_VISIBLE, {0, 0, 300, 120});
    }
    void TearDown() override
    {
        DestroyWindow(host_); // the controls free their state as they go
        WinTest::TearDown();
    }
    HWND Control(const char* cls, const char* text, DWORD style, RECT place)
    {
        return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                              place.right - place.left, place.bottom - place.top, host_, nullptr, nullptr,
                              nullptr);
    }
    // The control's part of the host's picture, once painted.
    BitmapPixels Picture(HWND control)
    {
        Pump();
        auto all = WindowPicture(host_);
        RECT r;
        GetWindowRect(control, &r);
        BitmapPixels part;
        part.width = r.right - r.left;
        part.height = r.bottom - r.top;
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                part.pixels.push_back(all.At(x, y));
        return part;
    }

    WindowLog log_;
    HWND host_ = nullptr;
};

bool IsInk(COLORREF c)
{
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
}

// The box around the dark pixels (text, caret) inside `area`; empty when none.
RECT InkBox(const BitmapPixels& p, RECT area)
{
    RECT box{area.right, area.bottom, area.left, area.top};
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x)
            if (IsInk(p.ColorAt(x, y))) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

// The separate runs of rows that hold ink: one per line of text.
int InkLines(const BitmapPixels& p, RECT area)
{
    int lines = 0;
    bool inLine = false;
    for (LONG y = area.top; y < area.bottom; ++y) {
        bool ink = false;
        for (LONG x = area.left; x < area.right && !ink; ++x)
            ink = IsInk(p.ColorAt(x, y));
        if (ink && !inLine) ++lines;
        inLine = ink;
    }
    return lines;
}

TEST_F(ControlLooks, TheEditCaretStandsInTheMarginBeforeTheFirstCharacter)
{
    HWND edit = Control(WC_EDIT, "5", 0, {10, 10, 110, 30});
    auto plain = Picture(edit);
    RECT all{0, 0, plain.width, plain.height};
    RECT text = InkBox(plain, all);
    ASSERT_LT(text.left, text.right);
    const LONG margin = LOWORD(static_cast<DWORD>(SendMessage(edit, EM_GETMARGINS, 0, 0)));
    EXPECT_GE(margin, 1);
    EXPECT_GE(text.left, margin + 1); // the text begins after the inset and the margin

    SetFocus(edit); // the caret before "5"
    auto focused = Picture(edit);
    LONG caret = -1;
    for (LONG x = 0; x < focused.width && caret < 0; ++x)
        for (LONG y = 0; y < focused.height; ++y)
            if (focused.At(x, y) != plain.At(x, y)) {
                caret = x;
                break;
            }
    ASSERT_GE(caret, 0);
    EXPECT_LT(caret, text.left); // clear of the character's ink
    // Nothing of the character is drawn over.
    for (LONG y = 0; y < plain.height; ++y)
        for (LONG x = text.left; x < text.right; ++x)
            ASSERT_EQ(focused.At(x, y), plain.At(x, y)) << x << "," << y;

    // Wider margins move the text; the font's own come back with EC_USEFONTINFO.
    SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(12, 4));
    EXPECT_EQ(SendMessage(edit, EM_GETMARGINS, 0, 0), MAKELRESULT(12, 4));
    SetFocus(nullptr);
    EXPECT_EQ(InkBox(Picture(edit), all).left, text.left + 12 - margin);
    SendMessage(edit, EM_SETMARGINS, EC_USEFONTINFO, 0);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessage(edit, EM_GETMARGINS, 0, 0))), margin);
}

TEST_F(ControlLooks, AnEditAndAComboBoxSayWhereTheirTextIsLaidOut)
{
    // The edit: its formatting rectangle begins where its text's ink does
    // and lies inside the margins.
    HWND edit = Control(WC_EDIT, "Wg", 0, {10, 10, 110, 30});
    RECT format{};
    SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    auto picture = Picture(edit);
    const RECT text = InkBox(picture, RECT{0, 0, picture.width, picture.height});
    const DWORD margins = static_cast<DWORD>(SendMessage(edit, EM_GETMARGINS, 0, 0));
    EXPECT_LE(format.left, text.left);
    EXPECT_GE(format.left, static_cast<LONG>(LOWORD(margins)));
    EXPECT_LE(format.right, picture.width - static_cast<LONG>(HIWORD(margins)));
    EXPECT_GT(format.right, format.left);

    // A drop-down list: its text is drawn inside rcItem, left of the button.
    HWND list = Control(WC_COMBOBOX, "", CBS_DROPDOWNLIST, {120, 10, 220, 110});
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Wave & Midi"));
    SendMessage(list, CB_SETCURSEL, 0, 0);
    COMBOBOXINFO info{};
    ASSERT_TRUE(SendMessage(list, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(info.hwndCombo, list);
    EXPECT_EQ(info.hwndItem, nullptr);
    EXPECT_NE(info.hwndList, nullptr);
    EXPECT_LE(info.rcItem.right, info.rcButton.left);
    picture = Picture(list);
    // Searched from just inside the sunken edge up to the button.
    const RECT shown =
        InkBox(picture, RECT{info.rcItem.left - 2, info.rcItem.top, info.rcButton.left, info.rcItem.bottom});
    ASSERT_LT(shown.left, shown.right);
    EXPECT_GE(shown.left, info.rcItem.left);
    EXPECT_LE(shown.right, info.rcItem.right);

    // A drop-down combo: rcItem is its edit child's place.
    HWND combo = Control(WC_COMBOBOX, "", CBS_DROPDOWN, {10, 40, 110, 140});
    ASSERT_TRUE(SendMessage(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
    ASSERT_NE(info.hwndItem, nullptr);
    RECT child{};
    GetWindowRect(info.hwndItem, &child);
    MapWindowPoints(nullptr, combo, reinterpret_cast<POINT*>(&child), 2);
    EXPECT_EQ(info.rcItem.left, child.left);
    EXPECT_EQ(info.rcItem.right, child.right);
    info.cbSize = 0;
    EXPECT_FALSE(SendMessage(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
}

// A drop-down list's choice too wide for its field even in the narrowest
// form of the font ends in three dots, not in a letter cut in half: the
// last six columns of ink (two dots) lie on the baseline only.
TEST_F(ControlLooks, AComboBoxsChoiceTooWideForItsFieldEndsInAnEllipsis)
{
    HWND list = Control(WC_COMBOBOX, "", CBS_DROPDOWNLIST, {10, 10, 110, 110});
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("000 - Acoustic Grand Piano Concert Hall"));
    SendMessage(list, CB_SETCURSEL, 0, 0);
    COMBOBOXINFO info{};
    ASSERT_TRUE(SendMessage(list, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
    const auto picture = Picture(list);
    const RECT field{info.rcItem.left, info.rcItem.top, info.rcButton.left, info.rcItem.bottom};
    const RECT shown = InkBox(picture, field);
    ASSERT_GT(shown.right - shown.left, (field.right - field.left) / 2) << "the choice fills its field";
    const RECT end = InkBox(picture, RECT{shown.right - 6, field.top, shown.right, field.bottom});
    EXPECT_LE(end.bottom - end.top, 2)
        << "rows " << end.top << " to " << end.bottom << " end it: a cut letter";
}

TEST_F(ControlLooks, ScrollCaretBringsTheCaretBackIntoView)
{
    HWND edit = Control(WC_EDIT, "0123456789ABCDEFGHIJ", 0, {10, 10, 210, 30});
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 20, 20); // the caret after the last character, all in view
    MoveWindow(edit, 10, 10, 40, 20, TRUE);
    auto before = Picture(edit);
    RECT left{0, 0, 12, before.height};
    ASSERT_LT(InkBox(before, left).left, left.right); // "0" still shows at the left
    EXPECT_TRUE(SendMessage(edit, EM_SCROLLCARET, 0, 0));
    auto after = Picture(edit);
    EXPECT_NE(after.pixels, before.pixels);
    // The caret, last in line, is now inside the edit.
    RECT right{after.width - 6, 0, after.width, after.height};
    EXPECT_LT(InkBox(after, right).left, right.right);
}

TEST_F(ControlLooks, ButtonLabelsFollowTheirAlignmentAndWrap)
{
    struct Case {
        const char* name;
        DWORD style;
        int lines;
        char horizontal; // 'l', 'c' or 'r': where the label's ink sits
        char vertical;   // 't', 'c' or 'b'
    };
    const Case cases[] = {
        {"a push button centres", BS_PUSHBUTTON, 1, 'c', 'c'},
        {"left and top", BS_PUSHBUTTON | BS_LEFT | BS_TOP, 1, 'l', 't'},
        {"right and bottom", BS_PUSHBUTTON | BS_RIGHT | BS_BOTTOM, 1, 'r', 'b'},
        {"a check box's label goes left", BS_AUTOCHECKBOX | BS_VCENTER, 1, 'l', 'c'},
        {"multiline wraps", BS_PUSHBUTTON | BS_MULTILINE, 2, 'c', 'c'},
    };
    for (const auto& c : cases) {
        const bool wide = !(c.style & BS_MULTILINE);
        HWND button = Control(WC_BUTTON, wide ? "Go" : "Apply every change", c.style, {10, 10, 110, 70});
        auto p = Picture(button);
        RECT inside{3, 3, p.width - 3, p.height - 3};
        RECT ink = InkBox(p, inside);
        ASSERT_LT(ink.left, ink.right) << c.name;
        EXPECT_EQ(InkLines(p, inside), c.lines) << c.name;
        const LONG centreX = (ink.left + ink.right) / 2, centreY = (ink.top + ink.bottom) / 2;
        const char h = centreX < p.width / 3 ? 'l' : centreX > p.width * 2 / 3 ? 'r' : 'c';
        const char v = centreY < p.height / 3 ? 't' : centreY > p.height * 2 / 3 ? 'b' : 'c';
        EXPECT_EQ(h, c.horizontal) << c.name;
        EXPECT_EQ(v, c.vertical) << c.name;
        DestroyWindow(button);
    }
}

TEST_F(ControlLooks, APushLikeCheckBoxLooksLikeAButtonPushedInWhileChecked)
{
    HWND plain = Control(WC_BUTTON, "Loop", BS_AUTOCHECKBOX, {10, 10, 90, 34});
    HWND pushLike = Control(WC_BUTTON, "Loop", BS_AUTOCHECKBOX | BS_PUSHLIKE, {100, 10, 180, 34});
    // No check box square: the face colour where a plain check box has its white box.
    auto plainLook = Picture(plain);
    auto up = Picture(pushLike);
    const LONG markY = plainLook.height / 2;
    EXPECT_EQ(plainLook.ColorAt(5, markY), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(up.ColorAt(5, markY), GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(up.ColorAt(0, 0), GetSysColor(COLOR_BTNSHADOW)); // raised
    SendMessage(pushLike, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(pushLike, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    auto down = Picture(pushLike);
    EXPECT_EQ(down.ColorAt(0, 0), GetSysColor(COLOR_BTNSHADOW)); // pushed in
    // The label moves with the face.
    RECT all{2, 2, down.width - 2, down.height - 2};
    EXPECT_EQ(InkBox(down, all).left, InkBox(up, all).left + 1);
}

} // namespace
