// Dialogs from templates with the standard controls: creation in dialog
// units, keyboard navigation, mnemonics and the default button, the
// notifications each input causes, icon and picture statics, edits and
// owner-drawn buttons.
#include "platform/win/painting/resource_bitmaps.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/tests/dialog_test_support.h"

#include <cstdlib>

namespace {

using namespace dialog_tests;

// Builds dialogs from DialogTemplate values, either through Open or directly with
// CreateDialogIndirectParam, then drives them with real input from win_input or the Key and Type
// helpers. Each test checks the results through focus, control text, styles, painted pixels and
// the fixture's record of commands, owner-draw requests and WM_INITDIALOG calls. Tests clear
// record.commands after opening and pumping, so only the notifications caused by the input under
// test are compared. Table-driven tests wrap each case in SCOPED_TRACE so a failure names its
// case, and they destroy every dialog before the next case opens one.
TEST_F(DialogTest, ControlsArePlacedInDialogUnitsOfTheDialogFont)
{
    HWND dlg = Open();
    // A dialog unit is a quarter of the font's average character width and an eighth of its
    // height, so mapping a 4 x 8 rectangle yields the pixels of one base unit on each axis; later
    // expectations scale template values by these.
    RECT units{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(dlg, &units));
    // DejaVu Sans Condensed at 8 points (11 pixels): about 6 x 13 pixels per base unit.
    EXPECT_GE(units.right, 5);
    EXPECT_LE(units.right, 7);
    EXPECT_GE(units.bottom, 12);
    EXPECT_LE(units.bottom, 14);
    RECT client;
    GetClientRect(dlg, &client);
    // Integer scaling as the dialog manager does it: with units.right 6, a width of W dialog units
    // becomes W * 6 / 4 pixels, truncated.
    EXPECT_EQ(client.right, kEveryControlWidth * units.right / 4);
    EXPECT_EQ(client.bottom, kEveryControlHeight * units.bottom / 8);
    HWND ok = GetDlgItem(dlg, IDOK);
    RECT r;
    GetWindowRect(ok, &r);
    POINT origin{0, 0};
    ClientToScreen(dlg, &origin);
    // OK is at (263, 7) in EveryControl; with 6 x 13 base units that is 263 * 6 / 4 = 394 and 7 *
    // 13 / 8 = 11 pixels from the client origin.
    EXPECT_EQ(r.left - origin.x, 263 * units.right / 4);
    EXPECT_EQ(r.top - origin.y, 7 * units.bottom / 8);
    EXPECT_EQ(record.initDialogs, 1);
    // WM_INITDIALOG answered TRUE: the first tab stop has the focus.
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kName));
    DestroyWindow(dlg);
}

TEST_F(DialogTest, AFontGivenWithSetFontStaysTheProgramsWhenTheDialogEnds)
{
    LOGFONTW description{};
    description.lfHeight = 14;
    const HFONT font = CreateFontIndirectW(&description);
    HWND dlg = Open();
    // FALSE as lParam asks for no redraw; only the handle's ownership is under test.
    SendMessage(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(dlg, WM_GETFONT, 0, 0)), font);
    DestroyWindow(dlg);
    // The handle is still a font after the dialog is gone, so the dialog did not delete a font
    // handed to it, and the test must.
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    DeleteObject(font);
}

TEST_F(DialogTest, AChildDialogIsPlacedInItsParentsClientArea)
{
    HWND parent = Open();
    DialogTemplate form = EveryControl();
    // DS_CONTROL with WS_CHILD makes the template's x and y count from the parent's client area,
    // not the screen.
    form.style = WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT;
    form.x = 10;
    form.y = 20;
    HWND child = CreateDialogIndirectParam(nullptr, form, parent, DialogProc, 0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), parent);
    RECT units{0, 0, 4, 8};
    MapDialogRect(child, &units);
    RECT placed{};
    GetWindowRect(child, &placed);
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    EXPECT_EQ(placed.left - origin.x, 10 * units.right / 4);
    EXPECT_EQ(placed.top - origin.y, 20 * units.bottom / 8);
    // Destroying the parent also destroys the child dialog.
    DestroyWindow(parent);
}

TEST_F(DialogTest, ACentredDialogIsCentredOnItsOwnerAndKeptOnTheWorkArea)
{
    RECT work{};
    // The work area excludes the taskbar and other docked bars, so it is the rectangle the centred
    // dialog must stay inside.
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    DialogTemplate centred = EveryControl();
    centred.style = WS_POPUP | WS_CAPTION | DS_CENTER | DS_SETFONT;
    // An owner smaller than the dialog: in the middle, at each edge of the work area.
    struct Case {
        const char* where;
        POINT at;
        bool roomAround; // the dialog fits around the owner's middle
    } cases[] = {
        {"in the middle", {(work.left + work.right) / 2 - 60, (work.top + work.bottom) / 2 - 40}, true},
        {"at the left and top", {work.left, work.top}, false},
        {"at the right and bottom", {work.right - 120, work.bottom - 80}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The owner is 120 x 80 pixels, smaller than the dialog, so at the work area's edges
        // centring alone would push the dialog outside it.
        HWND owner = CreateWindowEx(0, win_tests::kLogClass, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    c.at.x, c.at.y, 120, 80, nullptr, nullptr, nullptr, nullptr);
        HWND dialog = CreateDialogIndirectParam(nullptr, centred, owner, DialogProc, 0);
        ASSERT_NE(dialog, nullptr);
        RECT placed{}, around{};
        GetWindowRect(dialog, &placed);
        GetWindowRect(owner, &around);
        EXPECT_GE(placed.left, work.left);
        EXPECT_GE(placed.top, work.top);
        EXPECT_LE(placed.right, work.right);
        EXPECT_LE(placed.bottom, work.bottom);
        // Only the middle case checks centring; at an edge the dialog is moved back inside the
        // work area and its centre no longer matches the owner's.
        if (c.roomAround) {
            // A tolerance of 1 absorbs the truncation from halving odd widths and heights.
            EXPECT_LE(std::abs((placed.left + placed.right) / 2 - (around.left + around.right) / 2), 1);
            EXPECT_LE(std::abs((placed.top + placed.bottom) / 2 - (around.top + around.bottom) / 2), 1);
        }
        DestroyWindow(dialog);
        DestroyWindow(owner);
    }
}

TEST_F(DialogTest, KeyboardMovesBetweenControls)
{
    HWND dlg = Open();
    // Checking kHigh makes Tab enter the radio group at kHigh, which is why kLow is missing from
    // the forward order.
    CheckRadioButton(dlg, kLow, kHigh, kHigh);
    // Tab order: creation order of the tab stops; a radio group is entered at
    // its checked button; Shift+Tab walks back and everything wraps.
    const int forward[] = {kCount, kShown, kLoud, kTri, kHigh,    kSwatch, kList, kCombo,
                           kPick,  kLevel, kView, IDOK, IDCANCEL, kApply,  kName};
    // Focus starts on kName, the first tab stop, so the last Tab wraps back to it.
    for (int id : forward) {
        Key(dlg, VK_TAB);
        EXPECT_EQ(FocusedControl(dlg), id);
    }
    Key(dlg, VK_TAB, true);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kApply);
    // Arrows move within a group; onto an automatic radio button they check it.
    SetFocus(GetDlgItem(dlg, kHigh));
    // kSwatch starts a new group with WS_GROUP, so Down from kHigh, the group's last button, wraps
    // to kLow and checks it.
    Key(dlg, VK_DOWN);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kLow);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kLow), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kHigh), BST_UNCHECKED);
    // Tabbing into an edit selects its text, so typing replaces it.
    SetDlgItemText(dlg, kName, "old");
    SetFocus(GetDlgItem(dlg, kApply));
    // Tab from kApply wraps to kName; "old" is selected, so the typed text replaces it.
    Key(dlg, VK_TAB);
    Type(dlg, "new");
    EXPECT_EQ(Text(dlg, kName), "new");
    // Disabled and hidden controls are skipped.
    EnableWindow(GetDlgItem(dlg, kCount), FALSE);
    ShowWindow(GetDlgItem(dlg, kShown), SW_HIDE);
    // Focus is on kName after typing, so the next Tab passes over disabled kCount and hidden
    // kShown.
    Key(dlg, VK_TAB);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kLoud);
    DestroyWindow(dlg);
}

TEST_F(DialogTest, EachInputCausesItsNotifications)
{
    using Input = void (*)(DialogTest&, HWND);
    struct Case {
        const char* what;
        int focus; // the control focused first (0: none)
        Input input;
        std::vector<std::pair<WORD, WORD>> commands;
        std::string nameAfter;
    };
    const Case cases[] = {
        {"click on a check box",
         0,
         [](DialogTest&, HWND d) { win_input::Click(CenterOf(GetDlgItem(d, kLoud))); },
         {{kLoud, BN_CLICKED}},
         ""},
        {"space on a push button",
         kApply,
         [](DialogTest&, HWND d) { Key(d, VK_SPACE); },
         {{kApply, BN_CLICKED}},
         ""},
        {"press, leave and release: no click",
         0,
         [](DialogTest&, HWND d) {
             // The press starts on Apply, but the release happens off it, so the button must not
             // report a click.
             win_input::MoveMouse(CenterOf(GetDlgItem(d, kApply)));
             win_input::PressButton(win_input::Button::Left);
             win_input::MoveMouse(POINT{0, 0});
             win_input::ReleaseButton(win_input::Button::Left);
         },
         {},
         ""},
        {"typing into an edit",
         kName,
         [](DialogTest&, HWND d) { Type(d, "ab"); },
         {{kName, EN_UPDATE}, {kName, EN_CHANGE}, {kName, EN_UPDATE}, {kName, EN_CHANGE}},
         "ab"},
        {"backspace",
         kName,
         [](DialogTest&, HWND d) {
             Type(d, "a");
             // The backspace character deletes the 'a', giving a second update and change pair and
             // an empty text.
             win_input::TypeCharacter('\b');
         },
         {{kName, EN_UPDATE}, {kName, EN_CHANGE}, {kName, EN_UPDATE}, {kName, EN_CHANGE}},
         ""},
        {"letters into a number edit", kCount, [](DialogTest&, HWND d) { Type(d, "x"); }, {}, ""},
        {"typing past the limit",
         kName,
         [](DialogTest&, HWND d) {
             // With a limit of 1 the 'a' fits; the 'b' only raises EN_MAXTEXT, with no update or
             // change.
             SendDlgItemMessage(d, kName, EM_LIMITTEXT, 1, 0);
             Type(d, "ab");
         },
         {{kName, EN_UPDATE}, {kName, EN_CHANGE}, {kName, EN_MAXTEXT}},
         "a"},
        {"a pasted replacement is cut to the limit",
         kName,
         [](DialogTest&, HWND d) {
             // Six characters replace the selection under a limit of 3: EN_MAXTEXT comes first,
             // then the cut "abc" is inserted and reported.
             SendDlgItemMessage(d, kName, EM_LIMITTEXT, 3, 0);
             SendDlgItemMessage(d, kName, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("abcdef"));
         },
         {{kName, EN_MAXTEXT}, {kName, EN_UPDATE}, {kName, EN_CHANGE}},
         "abc"},
        {"a set text longer than the limit is kept whole and refuses typing",
         kName,
         [](DialogTest&, HWND d) {
             // SetDlgItemText ignores the limit, so "abcd" stays whole; typed 'e' then only raises
             // EN_MAXTEXT.
             SendDlgItemMessage(d, kName, EM_LIMITTEXT, 2, 0);
             SetDlgItemText(d, kName, "abcd");
             Type(d, "e");
         },
         {{kName, EN_UPDATE}, {kName, EN_CHANGE}, {kName, EN_MAXTEXT}},
         "abcd"},
        {"a lower limit leaves the text; deleting still works",
         kName,
         [](DialogTest&, HWND d) {
             // The limit drops to 1 below the text's length 3; Backspace at the end still removes
             // 'c'.
             SetDlgItemText(d, kName, "abc");
             SendDlgItemMessage(d, kName, EM_LIMITTEXT, 1, 0);
             Key(d, VK_END);
             Type(d, "\b");
         },
         {{kName, EN_UPDATE}, {kName, EN_CHANGE}, {kName, EN_UPDATE}, {kName, EN_CHANGE}},
         "ab"},
        {"typing into a read-only edit", kShown, [](DialogTest&, HWND d) { Type(d, "z"); }, {}, ""},
        {"enter presses the default button",
         kLoud,
         [](DialogTest&, HWND d) { Key(d, VK_RETURN); },
         {{IDOK, BN_CLICKED}},
         ""},
        {"enter on a focused push button presses it",
         kApply,
         [](DialogTest&, HWND d) { Key(d, VK_RETURN); },
         {{kApply, BN_CLICKED}},
         ""},
        {"escape presses cancel",
         kName,
         [](DialogTest&, HWND d) { Key(d, VK_ESCAPE); },
         {{IDCANCEL, BN_CLICKED}},
         ""},
        {"closing the frame is cancel",
         0,
         [](DialogTest&, HWND d) { SendMessage(d, WM_CLOSE, 0, 0); },
         {{IDCANCEL, BN_CLICKED}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh record; endOnCommand is off so IDOK and IDCANCEL do not
        // end the dialog mid-case.
        record = Record{};
        record.endOnCommand = false;
        HWND dlg = Open();
        // Parks the pointer in the screen corner, away from the controls, before any input.
        win_input::MoveMouse(POINT{0, 0});
        if (c.focus) SetFocus(GetDlgItem(dlg, c.focus));
        // Delivers the notifications from opening and focusing, which the next line discards.
        Pump(dlg);
        record.commands.clear();
        c.input(*this, dlg);
        Pump(dlg);
        std::vector<std::pair<WORD, WORD>> seen;
        // Focus changes are reported too; the table is about the input's own effects.
        for (auto [id, code] : record.commands)
            if (code != EN_SETFOCUS && code != EN_KILLFOCUS) seen.emplace_back(id, code);
        EXPECT_EQ(seen, c.commands);
        // Only cases that focus kName set nameAfter, so the text is checked only for them.
        if (c.focus == kName) {
            EXPECT_EQ(Text(dlg, kName), c.nameAfter);
        }
        DestroyWindow(dlg);
        Pump(dlg);
    }
}

// Alt+F4 closes the dialog as its close box does (Cancel), whichever
// control has the focus; the control is left as it is.
TEST_F(DialogTest, AltF4ClosesTheDialogWhicheverControlHasTheFocus)
{
    // The int{} casts give one initializer list type for the control constants and IDOK.
    for (const int focused :
         {int{kName}, int{kLoud}, int{kList}, int{kCombo}, int{kLevel}, int{kView}, IDOK}) {
        SCOPED_TRACE(focused);
        HWND dlg = Open();
        HWND control = GetDlgItem(dlg, focused);
        SetFocus(control);
        Pump(dlg);
        record.commands.clear();
        // Alt is held down across F4, so the dialog receives Alt+F4 rather than a bare F4.
        win_input::PressKey(VK_MENU);
        win_input::PressAndReleaseKey(VK_F4);
        win_input::ReleaseKey(VK_MENU);
        Pump(dlg);
        ASSERT_FALSE(record.commands.empty()) << "no Cancel";
        EXPECT_EQ(record.commands.front(), (std::pair<WORD, WORD>{IDCANCEL, BN_CLICKED}));
        EXPECT_FALSE(IsWindowVisible(dlg)) << "the dialog did not end";
        // The control that had the focus must still exist; only the dialog is hidden by the close.
        EXPECT_TRUE(IsWindow(control)) << "the control went instead";
        DestroyWindow(dlg);
    }
}

TEST_F(DialogTest, MnemonicsActivateTheirControls)
{
    struct Case {
        const char* what;
        int focus;
        void (*prepare)(HWND);
        bool alt;
        int key;
        int focusAfter;
        std::vector<std::pair<WORD, WORD>> commands;
        UINT lowChecked, highChecked;
    };
    auto none = [](HWND) {};
    const Case cases[] = {
        {"Alt+letter of a label focuses the control it labels", kLoud, none, true, 'N', kName, {}, 0, 1},
        {"the letter alone outside an edit does the same", kLoud, none, false, 'N', kName, {}, 0, 1},
        {"a push button is pressed and keeps the focus where it was",
         kName,
         none,
         true,
         'A',
         kName,
         {{kApply, BN_CLICKED}},
         0,
         1},
        {"a check box is focused and toggled", kName, none, true, 'L', kLoud, {{kLoud, BN_CLICKED}}, 0, 1},
        {"a radio button is focused and checked", kName, none, true, 'W', kLow, {{kLow, BN_CLICKED}}, 1, 0},
        {"a group box hands on to its checked radio button", kName, none, true, 'R', kHigh, {}, 0, 1},
        {"an escaped && marks nothing",
         kName,
         [](HWND d) { SetDlgItemText(d, kGroup, "A && B"); },
         true,
         'B',
         kName,
         {},
         0,
         1},
        {"a static without prefixes has no mnemonic",
         kLoud,
         [](HWND d) {
             HWND label = GetDlgItem(d, kLabel);
             SetWindowLongPtr(label, GWL_STYLE, GetWindowLongPtr(label, GWL_STYLE) | SS_NOPREFIX);
         },
         true,
         'N',
         kLoud,
         {},
         0,
         1},
        {"a disabled control is passed over",
         kName,
         [](HWND d) { EnableWindow(GetDlgItem(d, kApply), FALSE); },
         true,
         'A',
         kName,
         {},
         0,
         1},
        {"a letter nobody has does nothing", kLoud, none, true, 'Z', kLoud, {}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record = Record{};
        record.endOnCommand = false;
        HWND dlg = Open();
        // kHigh starts checked in every case, matching the lowChecked 0 and highChecked 1 of most
        // rows.
        CheckRadioButton(dlg, kLow, kHigh, kHigh);
        c.prepare(dlg);
        SetFocus(GetDlgItem(dlg, c.focus));
        Pump(dlg);
        record.commands.clear();
        if (c.alt) win_input::PressKey(VK_MENU);
        win_input::PressAndReleaseKey(c.key);
        if (c.alt) win_input::ReleaseKey(VK_MENU);
        Pump(dlg);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focusAfter);
        std::vector<std::pair<WORD, WORD>> seen;
        for (auto [id, code] : record.commands)
            if (code != EN_SETFOCUS && code != EN_KILLFOCUS) seen.emplace_back(id, code);
        EXPECT_EQ(seen, c.commands);
        EXPECT_EQ(IsDlgButtonChecked(dlg, kLow), c.lowChecked);
        EXPECT_EQ(IsDlgButtonChecked(dlg, kHigh), c.highChecked);
        // kLoud starts unchecked, so it ends checked only when a mnemonic moved the focus onto it
        // from another control and toggled it.
        EXPECT_EQ(IsDlgButtonChecked(dlg, kLoud), c.focusAfter == kLoud && c.focus != kLoud ? 1u : 0u);
        DestroyWindow(dlg);
        Pump(dlg);
    }
    // Inside an edit the letter alone is typed, not a mnemonic.
    record = Record{};
    // The fresh dialog focuses kName, so pressing 'A' types a lowercase 'a' there instead of
    // pressing Apply.
    HWND dlg = Open();
    win_input::PressAndReleaseKey('A');
    Pump(dlg);
    EXPECT_EQ(Text(dlg, kName), "a");
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kName);
    DestroyWindow(dlg);
}

TEST_F(DialogTest, DefaultLookFollowsTheFocusedPushButton)
{
    // Enter will press IDOK and IDCANCEL in several steps; with endOnCommand off the dialog
    // survives for the next step.
    record.endOnCommand = false;
    HWND dlg = Open();
    struct Step {
        const char* what;
        void (*act)(HWND);
        int looksDefault; // the one push button drawn with the default frame
        int enterPresses;
    };
    const Step steps[] = {
        {"at first the template's default button", [](HWND) {}, IDOK, IDOK},
        {"tabbing onto a push button",
         [](HWND d) {
             SetFocus(GetDlgItem(d, IDCANCEL));
             // Tab from Cancel lands on Apply, which takes the default look while it has the
             // focus.
             Key(d, VK_TAB);
         },
         kApply, kApply},
        {"tabbing on to an edit gives it back", [](HWND d) { Key(d, VK_TAB); }, IDOK, IDOK},
        {"a new default id", [](HWND d) { SendMessage(d, DM_SETDEFID, IDCANCEL, 0); }, IDCANCEL, IDCANCEL},
        {"pressing a push button with the mouse",
         [](HWND d) {
             win_input::MoveMouse(CenterOf(GetDlgItem(d, kApply)));
             win_input::PressButton(win_input::Button::Left);
             // The button stays pressed here; the next step releases it, and any click from that
             // release is cleared before Enter is checked.
             Pump(d);
         },
         kApply, kApply},
        {"focus on a check box shows the default id",
         [](HWND d) {
             win_input::ReleaseButton(win_input::Button::Left);
             Pump(d);
             SetFocus(GetDlgItem(d, kLoud));
         },
         IDCANCEL, IDCANCEL},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(dlg);
        Pump(dlg);
        for (int id : {IDOK, IDCANCEL, static_cast<int>(kApply)}) {
            // BS_TYPEMASK keeps only the button-kind bits of the style, so the check sees
            // BS_PUSHBUTTON versus BS_DEFPUSHBUTTON.
            auto kind = static_cast<DWORD>(GetWindowLongPtr(GetDlgItem(dlg, id), GWL_STYLE)) & BS_TYPEMASK;
            EXPECT_EQ(kind, id == step.looksDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) << id;
            // The dialog manager asks each button through WM_GETDLGCODE whether it is default, so
            // the answer must agree with the style.
            LRESULT code = SendDlgItemMessage(dlg, id, WM_GETDLGCODE, 0, 0);
            EXPECT_EQ(code,
                      DLGC_BUTTON | (id == step.looksDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON));
        }
        record.commands.clear();
        Key(dlg, VK_RETURN);
        std::vector<std::pair<WORD, WORD>> pressed = {{static_cast<WORD>(step.enterPresses), BN_CLICKED}};
        EXPECT_EQ(record.commands, pressed);
    }
    // The default id stays what the program set, whatever looks default.
    EXPECT_EQ(LOWORD(SendMessage(dlg, DM_GETDEFID, 0, 0)), IDCANCEL);
    // What each kind answers to WM_GETDLGCODE.
    const std::pair<int, LRESULT> codes[] = {
        {kLabel, DLGC_STATIC}, {kName, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS},
        {kLoud, DLGC_BUTTON},  {kLow, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {kGroup, DLGC_STATIC}, {kSwatch, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {kIcon, DLGC_STATIC},
    };
    for (auto [id, code] : codes)
        EXPECT_EQ(SendDlgItemMessage(dlg, id, WM_GETDLGCODE, 0, 0), code) << id;
    DestroyWindow(dlg);
}

// The test program's own icon group and bitmap (win_tests.rc).
constexpr UINT kProgramIcon = 132;
constexpr UINT kProgramPicture = 138; // 32 x 24, pixel (x, y) = (x * 8, y * 8, 0x55)

TEST_F(DialogTest, IconAndPictureStaticsLoadTheirImagesFromTheModule)
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | DS_SETFONT | WS_VISIBLE;
    t.cx = 200;
    t.cy = 100;
    t.fontPointSize = 8;
    t.fontFace = W("MS Shell Dlg");
    t.items = {
        Item("STATIC", "#132", 201, SS_ICON, 5, 5, 20, 20),
        Item("STATIC", "138", 202, SS_BITMAP, 40, 5, 10, 10),
        Item("STATIC", "#138", 203, SS_BITMAP | SS_CENTERIMAGE, 80, 5, 40, 30),
        Item("STATIC", "#138", 204, SS_BITMAP | SS_REALSIZECONTROL, 5, 45, 40, 20),
        Item("STATIC", "#999", 205, SS_ICON, 60, 45, 20, 20),
        Item("STATIC", "#132", 206, SS_ICON | SS_CENTERIMAGE, 90, 45, 40, 30),
    };
    HWND dlg = CreateDialogIndirectParam(nullptr, t, nullptr, DialogProc, 0);
    ASSERT_NE(dlg, nullptr);
    UpdateWindow(dlg);
    // The capture covers the whole window including its frame, so the at lambda offsets each
    // control by the frame's top-left.
    BitmapPixels picture = WindowPicture(dlg);
    RECT frame;
    GetWindowRect(dlg, &frame);
    // The colour at (x, y) of the control's client area.
    auto at = [&](int id, int x, int y) {
        RECT r;
        GetWindowRect(GetDlgItem(dlg, id), &r);
        return picture.ColorAt(r.left - frame.left + x, r.top - frame.top + y);
    };
    struct Expect {
        int id;
        UINT type;
        bool loaded;
        SIZE size; // {0, 0}: the template's size
    };
    // 201 takes the icon's 32 x 32 and 202 the bitmap's 32 x 24; SS_CENTERIMAGE and
    // SS_REALSIZECONTROL keep the template size; "#999" loads nothing.
    const Expect table[] = {
        {201, IMAGE_ICON, true, {32, 32}}, {202, IMAGE_BITMAP, true, {32, 24}},
        {203, IMAGE_BITMAP, true, {0, 0}}, {204, IMAGE_BITMAP, true, {0, 0}},
        {205, IMAGE_ICON, false, {0, 0}},  {206, IMAGE_ICON, true, {0, 0}},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.id);
        HWND control = GetDlgItem(dlg, e.id);
        EXPECT_EQ(SendMessage(control, STM_GETIMAGE, e.type, 0) != 0, e.loaded);
        RECT r;
        GetClientRect(control, &r);
        RECT units = {0, 0, 0, 0};
        // Finds the item's template size and converts it with MapDialogRect, giving the expected
        // size when e.size is {0, 0}.
        for (const DialogItemTemplate& item : t.items)
            if (item.id == static_cast<UINT>(e.id)) units = RECT{0, 0, item.cx, item.cy};
        MapDialogRect(dlg, &units);
        SIZE want = e.size.cx ? e.size : SIZE{units.right, units.bottom};
        EXPECT_EQ(r.right, want.cx);
        EXPECT_EQ(r.bottom, want.cy);
    }
    EXPECT_EQ(SendDlgItemMessage(dlg, 201, STM_GETICON, 0, 0),
              SendDlgItemMessage(dlg, 201, STM_GETIMAGE, IMAGE_ICON, 0));
    // Drawn at their own size, centred, or stretched to the static.
    EXPECT_EQ(at(202, 10, 5), RGB(80, 40, 0x55));
    RECT centred;
    GetClientRect(GetDlgItem(dlg, 203), &centred);
    // The 32 x 24 bitmap centred has its top-left at (right / 2 - 16, bottom / 2 - 12); adding (3,
    // 2) reads bitmap pixel (3, 2) = (24, 16, 0x55).
    EXPECT_EQ(at(203, centred.right / 2 - 16 + 3, centred.bottom / 2 - 12 + 2), RGB(24, 16, 0x55));
    RECT stretched;
    GetClientRect(GetDlgItem(dlg, 204), &stretched);
    // Stretched, the control's last pixel shows the bitmap's last pixel (31, 23) = (248, 184,
    // 0x55).
    EXPECT_EQ(at(204, stretched.right - 1, stretched.bottom - 1), RGB(248, 184, 0x55));
    // Setting an image answers the one before; the loaded ones are freed with the static.
    auto loadedIcon = reinterpret_cast<HICON>(SendDlgItemMessage(dlg, 201, STM_GETICON, 0, 0));
    HICON warning = LoadIcon(nullptr, IDI_WARNING);
    ASSERT_NE(warning, nullptr);
    // STM_SETICON returns the icon it replaces, the one the static loaded.
    EXPECT_EQ(SendDlgItemMessage(dlg, 201, STM_SETICON, reinterpret_cast<WPARAM>(warning), 0),
              reinterpret_cast<LRESULT>(loadedIcon));
    HBITMAP mine = LoadBitmap(nullptr, kProgramPicture);
    LRESULT before = SendDlgItemMessage(dlg, 202, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(mine));
    // The replaced image is the bitmap the static loaded from "138", so the returned handle is
    // non-zero.
    EXPECT_NE(before, 0);
    EXPECT_EQ(SendDlgItemMessage(dlg, 202, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(mine));
    ICONINFO info{};
    // GetIconInfo hands out copies of the icon's bitmaps, which the caller deletes each time.
    ASSERT_TRUE(GetIconInfo(loadedIcon, &info));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyWindow(dlg);
    // After the dialog is destroyed, the icon the static loaded itself no longer exists.
    EXPECT_FALSE(GetIconInfo(loadedIcon, &info));
    EXPECT_TRUE(GetIconInfo(warning, &info)); // shared: still there
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_TRUE(DestroyIcon(warning));
    EXPECT_TRUE(GetIconInfo(warning, &info)); // and never destroyed
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DeleteObject(mine);
    (void)kProgramIcon;
}

TEST_F(DialogTest, EditSelectionAndCaret)
{
    HWND dlg = Open();
    HWND edit = GetDlgItem(dlg, kName);
    SetFocus(edit);
    SetWindowText(edit, "reverb");
    DWORD start = 0, end = 0;
    // Selects characters 2 to 4 of "reverb", the "ve" that EM_REPLACESEL then overwrites.
    SendMessage(edit, EM_SETSEL, 2, 4);
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 4u);
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("VE"));
    EXPECT_EQ(Text(dlg, kName), "reVErb");
    Key(dlg, VK_HOME);
    // Shift held across two Right presses selects "re" from Home, and the typed X replaces it:
    // "XVErb".
    win_input::PressKey(VK_SHIFT);
    win_input::PressAndReleaseKey(VK_RIGHT);
    win_input::PressAndReleaseKey(VK_RIGHT);
    win_input::ReleaseKey(VK_SHIFT);
    Pump(dlg);
    Type(dlg, "X");
    EXPECT_EQ(Text(dlg, kName), "XVErb");
    Key(dlg, VK_END);
    Key(dlg, VK_DELETE); // nothing after the caret
    // Left moves before 'b', so Delete removes it: "XVEr".
    Key(dlg, VK_LEFT);
    Key(dlg, VK_DELETE);
    EXPECT_EQ(Text(dlg, kName), "XVEr");
    // Typing sets the modify flag; the EM_SETSEL and EM_REPLACESEL calls alone are not what this
    // checks.
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
    // Text that does not fit is cut at a character boundary on read.
    SetWindowText(edit, "h\xC3\xA9llo");
    char small[3];
    // A 3-byte buffer holds two bytes plus the terminator; a count of 1 shows the read stops
    // before a multibyte character instead of splitting it.
    EXPECT_EQ(GetWindowText(edit, small, sizeof small), 1);
    EXPECT_STREQ(small, "h");
    DestroyWindow(dlg);
}

TEST_F(DialogTest, OwnerDrawnButtonIsDrawnByTheParentInEachState)
{
    HWND dlg = Open();
    HWND swatch = GetDlgItem(dlg, kSwatch);
    // Clears what opening drew and reported, so only the press and release are compared.
    record.draws.clear();
    record.commands.clear();
    win_input::MoveMouse(CenterOf(swatch));
    win_input::PressButton(win_input::Button::Left);
    // Pumping between press and release lets the pressed state be drawn before the release
    // arrives.
    Pump(dlg);
    win_input::ReleaseButton(win_input::Button::Left);
    Pump(dlg);
    std::vector<std::pair<UINT, UINT>> seen;
    for (const DRAWITEMSTRUCT& d : record.draws) {
        EXPECT_EQ(d.CtlType, ODT_BUTTON);
        EXPECT_EQ(d.CtlID, kSwatch);
        EXPECT_EQ(d.hwndItem, swatch);
        seen.emplace_back(d.itemAction, d.itemState);
    }
    // Focus arrives, the press shows, the release shows and then clicks.
    const std::vector<std::pair<UINT, UINT>> expected = {
        {ODA_FOCUS, ODS_FOCUS},
        {ODA_SELECT, ODS_SELECTED | ODS_FOCUS},
        {ODA_SELECT, ODS_FOCUS},
    };
    EXPECT_EQ(seen, expected);
    // The edit that had the focus reports losing it; the swatch reports one click.
    const std::vector<std::pair<WORD, WORD>> commands = {{kName, EN_KILLFOCUS}, {kSwatch, BN_CLICKED}};
    EXPECT_EQ(record.commands, commands);
    // Painting asks for the whole button.
    record.draws.clear();
    // Disabling, invalidating and updating forces a full repaint, whose last request must be a
    // whole draw in the disabled state.
    EnableWindow(swatch, FALSE);
    InvalidateRect(swatch, nullptr, TRUE);
    UpdateWindow(dlg);
    ASSERT_FALSE(record.draws.empty());
    EXPECT_EQ(record.draws.back().itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(record.draws.back().itemState, ODS_DISABLED);
    DestroyWindow(dlg);
}

} // namespace
