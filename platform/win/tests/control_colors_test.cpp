// The standard controls ask their parent for colours before they paint
// (WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT, WM_CTLCOLORBTN), and a dialog asks for
// its own background (WM_CTLCOLORDLG): a dialog answering a black brush with
// green text, and a parent answering nothing. Set
// ZARN_WRITE_PICTURES to a folder to get the green-on-black dialog's picture.
#include "platform/base/wide.h"
#include "platform/gdi/gdi.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/tests/dialog_test_support.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/win.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using dialog_tests::Item;
using win_tests::Pump;
using win_tests::WinTest;

// The ids run consecutively from 301, so kGroup is 302 and so on up to kCombo at 309. The test
// finds each control again through GetDlgItem with these ids.
enum : UINT {
    kText = 301,
    kGroup,
    kCheck,
    kRadio,
    kEdit,
    kReadOnly,
    kDisabled,
    kButton,
    kCombo,
};

constexpr COLORREF kGreen = RGB(0, 255, 0);

// This builds a visible dialog in dialog units with DS_SETFONT. It has one item for each kind of
// colour question: a static, a group box, a check box and a radio button, an editable, a read-only
// and a disabled edit, a drop-down combo whose edit child asks, and a push button.
DialogTemplate ColouredControls()
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
    t.x = 10;
    t.y = 10;
    t.cx = 160;
    t.cy = 130;
    t.caption = W("Colours");
    t.fontPointSize = 8;
    t.fontFace = W("MS Shell Dlg");
    t.items = {
        Item("STATIC", "Delay time", kText, SS_LEFT, 7, 7, 70, 10),
        Item("BUTTON", "Mode", kGroup, BS_GROUPBOX, 7, 20, 70, 46),
        Item("BUTTON", "Loop", kCheck, BS_AUTOCHECKBOX | WS_TABSTOP, 12, 32, 60, 12),
        Item("BUTTON", "Once", kRadio, BS_AUTORADIOBUTTON | WS_TABSTOP, 12, 48, 60, 12),
        Item("EDIT", "250 ms", kEdit, ES_LEFT | WS_BORDER | WS_TABSTOP, 85, 7, 68, 13),
        Item("EDIT", "Hall", kReadOnly, ES_LEFT | ES_READONLY | WS_BORDER, 85, 25, 68, 13),
        Item("EDIT", "Off", kDisabled, ES_LEFT | WS_BORDER | WS_DISABLED, 85, 43, 68, 13),
        Item("COMBOBOX", "Plate", kCombo, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 85, 61, 68, 60),
        Item("BUTTON", "OK", kButton, BS_PUSHBUTTON | WS_TABSTOP, 55, 105, 50, 14),
    };
    return t;
}

// What the dialog was asked and whether it answers.
struct Question {
    UINT message;
    HDC hdc;
    HWND control;
};
// This is a global because GreenOnBlack is a plain dialog procedure and cannot capture anything.
// SetUp empties it, so each test sees only its own questions.
std::vector<Question> asked;

// Green text on black, as the programs' dialogs answer.
INT_PTR GreenOnBlack(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Returning TRUE from WM_INITDIALOG lets the dialog manager give the first tab stop its focus,
    // which gives the edit a caret before the picture is taken.
    if (msg == WM_INITDIALOG) return TRUE;
    // The colour messages from WM_CTLCOLORMSGBOX to WM_CTLCOLORSTATIC form one consecutive range.
    // Any other message returns FALSE, so the dialog manager's own handling runs for it.
    if (msg < WM_CTLCOLORMSGBOX || msg > WM_CTLCOLORSTATIC) return FALSE;
    // For every colour message, wParam carries the asking control's DC and lParam its window. For
    // WM_CTLCOLORDLG that window is the dialog itself, which the first test checks.
    auto hdc = reinterpret_cast<HDC>(wParam);
    asked.push_back(Question{msg, hdc, reinterpret_cast<HWND>(lParam)});
    // Transparent mode lets the brush's black show behind each glyph. The black background colour
    // still applies wherever text is drawn opaque.
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, kGreen);
    SetBkColor(hdc, RGB(0, 0, 0));
    // A dialog procedure hands back the brush as its INT_PTR result. A stock brush is used, so
    // nothing has to be deleted afterwards.
    return reinterpret_cast<INT_PTR>(GetStockObject(BLACK_BRUSH));
}

// The colours in a control's client area as the top-level picture shows it.
struct Inks {
    // green accepts any strong green with weak red and blue, so smoothed edges of the green text
    // count as well as exact kGreen.
    int black = 0, green = 0, face = 0, white = 0;
    int dark = 0; // text in the window text colour, smoothed
    int grey = 0; // text in the grey text colour, smoothed
};

// The picture starts at the top-level window's outer corner, caption and frame included. A
// control's client pixel (x, y) therefore sits at its screen origin minus window.left/top, plus
// x/y. For example, with window.left at 100 and the control's client origin at screen x 140,
// column 0 of the control is picture column 40.
Inks InksOf(const BitmapPixels& picture, HWND topLevel, HWND control)
{
    RECT window{}, client{};
    GetWindowRect(topLevel, &window);
    GetClientRect(control, &client);
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    Inks inks;
    for (LONG y = 0; y < client.bottom; ++y)
        for (LONG x = 0; x < client.right; ++x) {
            COLORREF c = picture.ColorAt(origin.x - window.left + x, origin.y - window.top + y);
            inks.black += c == RGB(0, 0, 0);
            inks.green += GetGValue(c) > 128 && GetRValue(c) < 100 && GetBValue(c) < 100;
            inks.face += c == GetSysColor(COLOR_BTNFACE);
            inks.white += c == RGB(255, 255, 255);
            int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            inks.dark += r + g + b < 200;
            // grey counts only neutral pixels strictly between 60 and 170. Black, white and the
            // green text never match it.
            inks.grey += r == g && g == b && r > 60 && r < 170;
        }
    return inks;
}

class ControlColorsTest : public WinTest {
  protected:
    void SetUp() override
    {
        // The base fixture is set up first; only then is the shared question log cleared.
        WinTest::SetUp();
        asked.clear();
    }
};

TEST_F(ControlColorsTest, ControlsTakeTheDialogsGreenOnBlack)
{
    HWND dlg = CreateDialogIndirectParam(nullptr, ColouredControls(), nullptr, GreenOnBlack, 0);
    ASSERT_NE(dlg, nullptr);
    // The dialog is activated and the message queue pumped, so every paint and colour question has
    // happened before the picture is taken.
    SetActiveWindow(dlg);
    Pump();
    BitmapPixels picture = WindowPicture(dlg);
    if (const char* folder = std::getenv("ZARN_WRITE_PICTURES")) {
        ASSERT_TRUE(WriteWindowPng(dlg, std::string(folder) + "/control_colors.png"));
    }
    // The drop-down combo's edit is its first child window. It asks for colours on its own behalf,
    // so its own handle is what the log should hold.
    HWND comboEdit = GetWindow(GetDlgItem(dlg, kCombo), GW_CHILD);
    ASSERT_NE(comboEdit, nullptr);

    // The dialog's own background takes the brush it answers to WM_CTLCOLORDLG.
    bool askedForDialog = false;
    // Any single WM_CTLCOLORDLG from the dialog with a non-null DC is enough to pass.
    for (const Question& q : asked)
        askedForDialog |= q.message == WM_CTLCOLORDLG && q.control == dlg && q.hdc;
    EXPECT_TRUE(askedForDialog);
    RECT window{}, client{};
    GetWindowRect(dlg, &window);
    GetClientRect(dlg, &client);
    POINT origin{0, 0};
    ClientToScreen(dlg, &origin);
    // Each corner sits one pixel inside the client edges. For a client area 320 wide, the x values
    // are 1 and 318.
    const POINT corners[] = {
        {1, 1}, {client.right - 2, 1}, {1, client.bottom - 2}, {client.right - 2, client.bottom - 2}};
    for (POINT p : corners)
        EXPECT_EQ(picture.ColorAt(origin.x - window.left + p.x, origin.y - window.top + p.y), RGB(0, 0, 0))
            << p.x << "," << p.y;

    struct Case {
        const char* name;
        HWND control; // the window that asks and paints
        UINT message;
        bool coloured; // black background with green text
    };
    // The check box, radio button, group box, read-only edit and disabled edit all ask
    // WM_CTLCOLORSTATIC. Only the editable edits ask WM_CTLCOLOREDIT, and the push button asks
    // WM_CTLCOLORBTN but is expected to ignore the answer.
    const Case cases[] = {
        {"text static", GetDlgItem(dlg, kText), WM_CTLCOLORSTATIC, true},
        {"group box", GetDlgItem(dlg, kGroup), WM_CTLCOLORSTATIC, true},
        {"check box", GetDlgItem(dlg, kCheck), WM_CTLCOLORSTATIC, true},
        {"radio button", GetDlgItem(dlg, kRadio), WM_CTLCOLORSTATIC, true},
        {"edit", GetDlgItem(dlg, kEdit), WM_CTLCOLOREDIT, true},
        {"read-only edit", GetDlgItem(dlg, kReadOnly), WM_CTLCOLORSTATIC, true},
        {"disabled edit", GetDlgItem(dlg, kDisabled), WM_CTLCOLORSTATIC, true},
        {"combo box's edit", comboEdit, WM_CTLCOLOREDIT, true},
        {"push button", GetDlgItem(dlg, kButton), WM_CTLCOLORBTN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool found = false;
        for (const Question& q : asked)
            if (q.control == c.control && q.message == c.message && q.hdc) found = true;
        EXPECT_TRUE(found) << "the dialog is asked with the control's DC and window";
        Inks inks = InksOf(picture, dlg, c.control);
        if (!c.coloured) {
            // A push button's face keeps the button colours.
            EXPECT_EQ(inks.green, 0);
            EXPECT_GT(inks.face, 0);
        } else if (c.control == GetDlgItem(dlg, kDisabled)) {
            EXPECT_GT(inks.black, 0);
            EXPECT_EQ(inks.green, 0) << "a disabled edit's text stays grey";
            EXPECT_GT(inks.grey, 0);
        } else {
            EXPECT_GT(inks.black, 0);
            EXPECT_GT(inks.green, 0);
        }
    }
    DestroyWindow(dlg);
}

// A parent answering zero keeps the system look, the same as DefWindowProc's
// default colours; a parent window that never answers gets that default.
TEST_F(ControlColorsTest, ZeroAnswerKeepsTheDefaultLook)
{
    // The standard control classes are registered before the children are created by class name
    // below, outside any dialog.
    RegisterStandardControls();
    struct Host {
        win_tests::WindowLog log;
        HWND window = nullptr;
        std::vector<HWND> controls;
    };
    // make builds a 200 by 100 popup at the given left edge with five children. With answerZero,
    // the host's handler returns 0 for every colour message. Without it, no handler is set and the
    // host answers as its logged class does.
    auto make = [](Host& host, bool answerZero, LONG left) {
        if (answerZero)
            host.log.handler = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) return 0;
                return std::nullopt;
            };
        host.window = win_tests::CreateLoggedAt(&host.log, win_tests::kLogClass, WS_POPUP | WS_VISIBLE,
                                                RECT{left, 40, left + 200, 140});
        struct Child {
            const char* cls;
            const char* text;
            DWORD style;
            RECT place;
        };
        const Child children[] = {
            {"STATIC", "Delay time", SS_LEFT, {5, 5, 95, 20}},
            {"EDIT", "250 ms", ES_LEFT | WS_BORDER, {100, 5, 195, 25}},
            {"EDIT", "Hall", ES_LEFT | ES_READONLY, {100, 30, 195, 50}},
            {"BUTTON", "Loop", BS_AUTOCHECKBOX, {5, 30, 95, 50}},
            {"BUTTON", "OK", BS_PUSHBUTTON, {5, 60, 95, 85}},
        };
        for (const Child& c : children)
            host.controls.push_back(CreateWindowEx(0, c.cls, c.text, WS_CHILD | WS_VISIBLE | c.style,
                                                   c.place.left, c.place.top, c.place.right - c.place.left,
                                                   c.place.bottom - c.place.top, host.window, nullptr,
                                                   nullptr, nullptr));
    };
    // Both hosts have the same size and children, placed apart so they do not overlap. That makes
    // their pictures the same size and comparable pixel by pixel.
    Host zero, fallback;
    make(zero, true, 40);
    make(fallback, false, 300);
    Pump();
    BitmapPixels zeroPicture = WindowPicture(zero.window), fallbackPicture = WindowPicture(fallback.window);
    ASSERT_EQ(zeroPicture.pixels.size(), fallbackPicture.pixels.size());
    EXPECT_EQ(zeroPicture.pixels, fallbackPicture.pixels);
    EXPECT_GT(zero.log.Count(WM_CTLCOLORSTATIC), 0);
    EXPECT_GT(zero.log.Count(WM_CTLCOLOREDIT), 0);
    EXPECT_GT(zero.log.Count(WM_CTLCOLORBTN), 0);
    for (HWND control : zero.controls) {
        Inks inks = InksOf(zeroPicture, zero.window, control);
        EXPECT_EQ(inks.green, 0);
        EXPECT_GT(inks.dark, 0) << "the text in the window text colour";
    }
    // The static and the read-only edit on the button face, the edit on white.
    RECT box{};
    GetClientRect(zero.controls[0], &box);
    // half is half the static's client area; for example, a 90 by 15 client area gives 675. The
    // same threshold is used for the two edits.
    const int half = box.right * box.bottom / 2;
    EXPECT_GT(InksOf(zeroPicture, zero.window, zero.controls[0]).face, half);
    EXPECT_GT(InksOf(zeroPicture, zero.window, zero.controls[2]).face, half);
    EXPECT_GT(InksOf(zeroPicture, zero.window, zero.controls[1]).white, half);
    DestroyWindow(zero.window);
    DestroyWindow(fallback.window);
}

// DefWindowProc answers the system's colours: the brush and the DC's colours.
TEST_F(ControlColorsTest, DefWindowProcAnswersTheSystemColours)
{
    win_tests::WindowLog log;
    // The logged window here only supplies a DC for direct DefWindowProc calls.
    HWND window = win_tests::CreateLogged(&log);
    HDC hdc = GetDC(window);
    struct Case {
        UINT message;
        int background;
    };
    const Case cases[] = {
        {WM_CTLCOLORSTATIC, COLOR_3DFACE}, {WM_CTLCOLORBTN, COLOR_3DFACE},     {WM_CTLCOLORDLG, COLOR_3DFACE},
        {WM_CTLCOLOREDIT, COLOR_WINDOW},   {WM_CTLCOLORLISTBOX, COLOR_WINDOW},
    };
    for (const Case& c : cases) {
        // Setting both colours to green first shows that DefWindowProc overwrites them rather than
        // leaving them as they were.
        SetTextColor(hdc, kGreen);
        SetBkColor(hdc, kGreen);
        LRESULT brush = DefWindowProc(window, c.message, reinterpret_cast<WPARAM>(hdc), 0);
        EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), GetSysColorBrush(c.background)) << c.message;
        EXPECT_EQ(GetTextColor(hdc), GetSysColor(COLOR_WINDOWTEXT));
        EXPECT_EQ(GetBkColor(hdc), GetSysColor(c.background));
    }
    ReleaseDC(window, hdc);
    DestroyWindow(window);
}

} // namespace

namespace {

// An owner-drawn button is drawn over its parent's WM_CTLCOLORBTN brush
// whole and when pressed; a change of focus leaves the owner's drawing.
TEST_F(ControlColorsTest, AnOwnerDrawnButtonLiesOnItsParentsBrush)
{
    RegisterStandardControls();
    win_tests::WindowLog log;
    // The test owns this brush and deletes it only after the parent is destroyed, so it is never
    // deleted while it can still be answered.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    std::vector<UINT> actions;
    log.handler = [&](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg == WM_CTLCOLORBTN) return reinterpret_cast<LRESULT>(red);
        if (msg != WM_DRAWITEM) return std::nullopt;
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // Each WM_DRAWITEM action is logged in order, so the test can check which drawings the
        // button asked for.
        actions.push_back(dis->itemAction);
        RECT corner{0, 0, 2, 2}; // the owner draws only a blue corner
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(dis->hDC, &corner, blue);
        DeleteObject(blue);
        return TRUE;
    };
    // The borderless popup sits at screen 0,0, so picture coordinates equal parent client
    // coordinates. The 20 by 10 button covers x 10 to 29 and y 10 to 19.
    HWND parent =
        win_tests::CreateLoggedAt(&log, win_tests::kLogClass, WS_POPUP | WS_VISIBLE, {0, 0, 60, 40});
    HWND button = CreateWindowEx(0, WC_BUTTON, "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 20, 10,
                                 parent, nullptr, nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    Pump();
    BitmapPixels shown = WindowPicture(parent);
    // (10,10) is the button's top-left pixel, where the owner draws blue. (15,15) lies in the
    // button's red fill.
    EXPECT_EQ(shown.ColorAt(10, 10), RGB(0, 0, 255));
    EXPECT_EQ(shown.ColorAt(15, 15), RGB(255, 0, 0));
    // This paints the button pixel (5,5), which is parent pixel (15,15), black. Whether the next
    // redraw refills the button with the parent's brush then shows in that one pixel.
    auto markBlack = [button] {
        HDC dc = GetDC(button);
        RECT mark{5, 5, 6, 6};
        FillRect(dc, &mark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(button, dc);
    };
    // Pressed: filled again before the owner draws the change.
    markBlack();
    // Pressing must refill the whole button with red before the ODA_SELECT drawing, wiping out the
    // black mark.
    SendMessage(button, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(WindowPicture(parent).ColorAt(15, 15), RGB(255, 0, 0));
    // Focused: the owner's drawing stays as it was.
    markBlack();
    // A focus change yields ODA_FOCUS without refilling the button, so the black mark survives.
    SetFocus(button);
    Pump();
    EXPECT_EQ(WindowPicture(parent).ColorAt(15, 15), RGB(0, 0, 0));
    // The first action is the whole drawing, the second comes from the press, and the last comes
    // from the focus change.
    ASSERT_GE(actions.size(), 3u);
    EXPECT_EQ(actions[0], ODA_DRAWENTIRE);
    EXPECT_EQ(actions[1], ODA_SELECT);
    EXPECT_EQ(actions.back(), ODA_FOCUS);
    DestroyWindow(parent);
    DeleteObject(red);
}

} // namespace
