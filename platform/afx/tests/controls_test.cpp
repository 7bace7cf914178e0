// CButton, CBitmapButton and CEdit, and reflection: a control class keeps
// its own behaviour (drawing, colours, notifications) whatever its parent
// does, and a parent that handles a message itself comes first.
#include "platform/afx/tests/framework_fixture.h"
#include "platform/afx/tests/notes_ids.h"

#include "platform/afx/wait_cursor.h"
#include "platform/win/input/cursor.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/windows/window_geometry.h"

namespace afx_tests {
namespace {

constexpr COLORREF kNormal = RGB(0, 160, 0);
constexpr COLORREF kPressed = RGB(200, 0, 0);
constexpr COLORREF kFocus = RGB(0, 0, 200);
constexpr COLORREF kDisabled = RGB(128, 128, 128);
constexpr COLORREF kYellow = RGB(255, 255, 0);

using ControlsTest = FrameworkTest;

void Type(const char* text)
{
    for (; *text; ++text)
        win_input::TypeCharacter(static_cast<char32_t>(*text));
}

POINT CenterOnScreen(const CWnd& control)
{
    RECT r{};
    control.GetWindowRect(&r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// CWaitCursor shows IDC_WAIT while it lives, and on destruction it puts back whatever cursor it
// found when it was built. Nesting therefore unwinds in reverse: the inner one restores the
// hourglass, and the outer one restores the arrow.
TEST(WaitCursor, ShowsTheHourglassWhileItLivesAndPutsBackTheShapeFound)
{
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW), wait = LoadCursor(nullptr, IDC_WAIT);
    SetCursor(arrow);
    {
        CWaitCursor outer;
        EXPECT_EQ(GetCursor(), wait);
        {
            CWaitCursor inner;
            SetCursor(arrow); // something changed the shape meanwhile
            // Restore shows the hourglass again after other code changed the shape while the wait
            // cursor was still alive.
            inner.Restore();
            EXPECT_EQ(GetCursor(), wait);
        }
        // The inner wait cursor found the hourglass when it was built, so its destruction puts the
        // hourglass back, not the arrow set inside its scope.
        EXPECT_EQ(GetCursor(), wait); // what the inner one found
    }
    EXPECT_EQ(GetCursor(), arrow);
}

// The parent `window` records each WM_COMMAND it receives as an (id, code) pair in `commands`.
// That lets the test check the BN_CLICKED notification that the real click produces.
TEST_F(ControlsTest, AButtonObjectReadsAndSetsItsButton)
{
    CButton check;
    ASSERT_TRUE(check.Create("&Loop", WS_VISIBLE | BS_AUTOCHECKBOX, RECT{10, 10, 90, 30}, &window, 10));
    EXPECT_EQ(check.GetDlgCtrlID(), 10);
    EXPECT_EQ(check.GetButtonStyle() & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_EQ(check.GetCheck(), static_cast<int>(BST_UNCHECKED));
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), static_cast<int>(BST_CHECKED));
    // The click lands at the button's screen centre. A BS_AUTOCHECKBOX toggles its own state, so
    // the check set just before goes from checked to unchecked.
    win_input::Click(CenterOnScreen(check));
    Pump();
    EXPECT_EQ(check.GetCheck(), static_cast<int>(BST_UNCHECKED));
    ASSERT_FALSE(window.commands.empty());
    EXPECT_EQ(window.commands.back(), std::make_pair(10u, static_cast<UINT>(BN_CLICKED)));
    // SetState sets only the pushed look; it is independent of the check state read by GetCheck.
    check.SetState(TRUE);
    EXPECT_TRUE(check.GetState() & BST_PUSHED);
    check.SetState(FALSE);
    EXPECT_FALSE(check.GetState() & BST_PUSHED);
}

// An owner-drawn button that paints its own face yellow.
class CYellowButton : public CButton {
  public:
    // Counts its calls and fills the item rectangle through a temporary CDC that wraps the HDC
    // supplied in the DRAWITEMSTRUCT. It runs only when the parent leaves WM_DRAWITEM to the
    // control.
    void DrawItem(DRAWITEMSTRUCT* item) override
    {
        ++drawn;
        CDC::FromHandle(item->hDC)->FillSolidRect(&item->rcItem, kYellow);
    }
    // Lets the test tell whether the control itself or its parent painted the button.
    int drawn = 0;
};

// A parent that paints the owner-drawn buttons itself.
class CPaintingParent : public CTestWnd {
  public:
    // Chains to CTestWnd's map, so every other message keeps the base handling, and adds only
    // WM_DRAWITEM. The static local is built once, on the first call.
    static const MessageMap& ThisMessageMap()
    {
        static const MessageMap map(&CTestWnd::ThisMessageMap, {on::DrawItem(&CPaintingParent::OnDrawItem)});
        return map;
    }
    // Dispatch looks messages up through this virtual, so without it the DrawItem entry would
    // never be consulted.
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }
    int drawn = 0;

  private:
    // The first argument, the control id, is ignored: every owner-drawn child is painted kFocus.
    void OnDrawItem(int, DRAWITEMSTRUCT* item)
    {
        ++drawn;
        CDC::FromHandle(item->hDC)->FillSolidRect(&item->rcItem, kFocus);
    }
};

// Under `window` the button's WM_DRAWITEM reaches the button's own DrawItem. Under
// CPaintingParent, which handles WM_DRAWITEM itself, the parent paints and the button's DrawItem
// is never called.
TEST_F(ControlsTest, AnOwnerDrawnButtonDrawsItselfUnlessItsParentDoes)
{
    CYellowButton button;
    ASSERT_TRUE(button.Create("", WS_VISIBLE | BS_OWNERDRAW, RECT{10, 10, 60, 30}, &window, 11));
    Pump();
    EXPECT_GE(button.drawn, 1);
    EXPECT_EQ(ColorAt(button, 5, 5), kYellow);

    CPaintingParent parent;
    ASSERT_TRUE(parent.CreateTopLevel("Parent", 300, 40, 200, 120));
    CYellowButton child;
    ASSERT_TRUE(child.Create("", WS_VISIBLE | BS_OWNERDRAW, RECT{10, 10, 60, 30}, &parent, 12));
    Pump();
    EXPECT_GE(parent.drawn, 1);
    // Zero, because the parent's handler answered, so nothing was passed on to the child.
    EXPECT_EQ(child.drawn, 0);
    EXPECT_EQ(ColorAt(child, 5, 5), kFocus);
    // Destroying the parent window also destroys its child button window before either object
    // leaves scope.
    parent.DestroyWindow();
}

// LoadBitmaps takes the bitmaps in the order normal, pressed, focus, disabled. SizeToContent
// resizes the 10x10 button created here to the normal bitmap, which the test expects to be 24x16.
TEST_F(ControlsTest, ABitmapButtonShowsTheBitmapOfItsState)
{
    CBitmapButton button;
    ASSERT_TRUE(button.Create("", WS_VISIBLE | BS_OWNERDRAW, RECT{20, 20, 30, 30}, &window, 13));
    ASSERT_TRUE(
        button.LoadBitmaps(IDB_BUTTON_NORMAL, IDB_BUTTON_PRESSED, IDB_BUTTON_FOCUS, IDB_BUTTON_DISABLED));
    button.SizeToContent();
    RECT r{};
    button.GetClientRect(&r);
    EXPECT_EQ(r.right, 24);
    EXPECT_EQ(r.bottom, 16);
    Pump();
    EXPECT_EQ(ColorAt(button, 5, 5), kNormal);

    // UpdateWindow forces the repaint now, so ColorAt reads the face of the new state rather than
    // a stale one.
    button.SetState(TRUE);
    button.UpdateWindow();
    EXPECT_EQ(ColorAt(button, 5, 5), kPressed);
    button.SetState(FALSE);
    button.SetFocus();
    button.UpdateWindow();
    EXPECT_EQ(ColorAt(button, 5, 5), kFocus);
    // Disabled is checked after focus was given, so the disabled bitmap is expected to take
    // precedence over the focus bitmap.
    button.EnableWindow(FALSE);
    button.UpdateWindow();
    EXPECT_EQ(ColorAt(button, 5, 5), kDisabled);
    Look(window, "afx_bitmap_button");

    // A state without its own bitmap shows the normal one.
    CBitmapButton plain;
    // Created already 24x16, the size of the normal bitmap, so the later SizeToContent can be
    // checked for not changing it.
    ASSERT_TRUE(plain.Create("", WS_VISIBLE | BS_OWNERDRAW, RECT{60, 20, 84, 36}, &window, 14));
    ASSERT_TRUE(plain.LoadBitmaps(IDB_BUTTON_NORMAL));
    plain.SetState(TRUE);
    plain.UpdateWindow();
    // Pressed, but with only a normal bitmap loaded, the button still shows kNormal.
    EXPECT_EQ(ColorAt(plain, 5, 5), kNormal);
    // A missing bitmap refuses the whole set and keeps nothing.
    EXPECT_FALSE(plain.LoadBitmaps(IDB_BUTTON_NORMAL, 4444));
    plain.SizeToContent(); // nothing to size to
    plain.GetClientRect(&r);
    // Still 24 wide, the size from Create, because the refused load left no bitmap to size to.
    EXPECT_EQ(r.right, 24);
}

// Without CBS_SORT, AddString appends and InsertString(0) shifts the rest down. The list is then
// Bass, Piano, Pipe Organ, at indexes 0, 1 and 2.
TEST_F(ControlsTest, AComboBoxObjectFillsFindsAndSelects)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, RECT{10, 10, 150, 120}, &window, 30));
    EXPECT_EQ(combo.AddString("Piano"), 0);
    EXPECT_EQ(combo.AddString("Pipe Organ"), 1);
    EXPECT_EQ(combo.InsertString(0, "Bass"), 0);
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.GetLBText(2), "Pipe Organ");
    // "Pipe Organ" is 10 characters; the length excludes the terminator.
    EXPECT_EQ(combo.GetLBTextLen(2), 10);
    // An index past the end gives an empty string rather than failing.
    EXPECT_EQ(combo.GetLBText(7), "");
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    // Prefixes ignore case; the search starts after `start` and wraps.
    EXPECT_EQ(combo.FindString(-1, "pi"), 1);
    // Starting at 1 begins the search at index 2, so Pipe Organ is found instead of Piano.
    EXPECT_EQ(combo.FindString(1, "pi"), 2);
    EXPECT_EQ(combo.FindStringExact(-1, "piano"), 1);
    EXPECT_EQ(combo.SelectString(-1, "pipe"), 2);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(combo.SelectString(-1, "Harp"), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), 2); // a miss changes nothing
    // On success SetItemData returns 0, which is not CB_ERR.
    EXPECT_EQ(combo.SetItemData(1, 77), 0);
    EXPECT_EQ(combo.GetItemData(1), DWORD_PTR(77));
    // Passing -1 clears the selection; the call reports CB_ERR even though it succeeded.
    EXPECT_EQ(combo.SetCurSel(-1), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    // DeleteString returns the number of items left: 3 minus 1 gives 2.
    EXPECT_EQ(combo.DeleteString(0), 2);
    // Index -1 addresses the selection field's height rather than a list item's.
    EXPECT_EQ(combo.SetItemHeight(-1, 20), 0);
    EXPECT_EQ(combo.GetItemHeight(-1), 20);
    EXPECT_EQ(combo.SetDroppedWidth(200), 200);
    EXPECT_EQ(combo.GetDroppedWidth(), 200);
    combo.ShowDropDown();
    EXPECT_TRUE(combo.GetDroppedState());
    combo.ShowDropDown(FALSE);
    EXPECT_FALSE(combo.GetDroppedState());
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
}

// An owner-drawn combo that measures its items 21 high and paints the
// field yellow.
class CYellowCombo : public CComboBox {
  public:
    // Records the itemData of each item painted. Without CBS_HASSTRINGS that data is the pointer
    // passed to AddString.
    void DrawItem(DRAWITEMSTRUCT* item) override
    {
        drawnData.push_back(item->itemData);
        CDC::FromHandle(item->hDC)->FillSolidRect(&item->rcItem, kYellow);
    }
    // With CBS_OWNERDRAWVARIABLE this is asked once per item as it is added, and its 21 becomes
    // that item's height.
    void MeasureItem(MEASUREITEMSTRUCT* item) override
    {
        ++measured;
        item->itemHeight = 21;
    }
    std::vector<ULONG_PTR> drawnData;
    int measured = 0;
};

TEST_F(ControlsTest, AnOwnerDrawnComboBoxDrawsAndMeasuresItsItems)
{
    CYellowCombo combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE, RECT{10, 10, 150, 120}, &window,
                             31));
    // Without CBS_HASSTRINGS what an item is given is its data.
    static const char record[] = "a record";
    // The pointer itself is stored as item data, not a copy of the text, so the static array
    // outlives the combo.
    ASSERT_EQ(combo.AddString(record), 0);
    EXPECT_GE(combo.measured, 1);
    EXPECT_EQ(combo.GetItemHeight(0), 21);
    EXPECT_EQ(combo.GetItemData(0), reinterpret_cast<DWORD_PTR>(record));
    // Selecting item 0 and pumping paints the selection field, which calls DrawItem with the
    // item's data.
    combo.SetCurSel(0);
    Pump();
    ASSERT_FALSE(combo.drawnData.empty());
    EXPECT_EQ(combo.drawnData.back(), reinterpret_cast<ULONG_PTR>(record));
    RECT client{};
    combo.GetClientRect(&client);
    // The point is 6 pixels in and halfway down the client area, inside the selection field that
    // DrawItem fills.
    EXPECT_EQ(ColorAt(combo, 6, client.bottom / 2), kYellow);
}

TEST_F(ControlsTest, AnEditObjectSelectsLimitsAndReplaces)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, RECT{10, 10, 200, 30}, &window, 20));
    edit.SetWindowText("song.wav");
    // Selects "song", characters 0 to 3; the end is exclusive.
    edit.SetSel(0, 4);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    // The result is "track.wav", 9 characters, which the select-all below reports as its end.
    edit.ReplaceSel("track");
    EXPECT_EQ(edit.GetWindowText(), "track.wav");
    edit.SetSel(0, -1);
    edit.GetSel(start, end);
    EXPECT_EQ(end, 9);

    // Clearing the flag first means the GetModify below reflects only the typing that follows.
    edit.SetModify(FALSE);
    // The text is 9 characters, so a limit of 10 lets exactly one more typed character in. The "x"
    // is accepted and "yz" is refused.
    edit.LimitText(10);
    EXPECT_EQ(edit.GetLimitText(), 10u);
    edit.SetFocus();
    edit.SetSel(9, 9);
    Type("xyz");
    Pump();
    EXPECT_EQ(edit.GetWindowText(), "track.wavx"); // the limit stops the typing
    EXPECT_TRUE(edit.GetModify());

    // SetReadOnly returns TRUE on success and shows up as the ES_READONLY style bit.
    EXPECT_TRUE(edit.SetReadOnly());
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
    edit.SetReadOnly(FALSE);
    EXPECT_FALSE(edit.GetStyle() & ES_READONLY);
}

// An edit that colours itself and tells of its own changes.
class CColouredEdit : public CEdit {
  public:
    // CtlColorReflect answers the colour query that the parent reflects back to the control.
    // ControlReflect takes EN_CHANGE before the parent's map can see it. Everything else falls
    // through to CEdit's map.
    static const MessageMap& ThisMessageMap()
    {
        static const MessageMap map(&CEdit::ThisMessageMap,
                                    {
                                        on::CtlColorReflect(&CColouredEdit::OnCtlColor),
                                        on::ControlReflect(EN_CHANGE, &CColouredEdit::OnChange),
                                    });
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }
    // The brush returned from OnCtlColor has to stay valid while the control can still paint, so
    // it is deleted only with the object.
    ~CColouredEdit() override { DeleteObject(brush_); }
    int changes = 0;

  private:
    // The background colour covers behind the text, and the returned brush erases the rest of the
    // client area. The control-type argument is ignored.
    HBRUSH OnCtlColor(HDC dc, UINT)
    {
        SetBkColor(dc, kYellow);
        return brush_;
    }
    void OnChange() { ++changes; }
    // One brush per object, created during construction.
    HBRUSH brush_ = CreateSolidBrush(kYellow);
};

TEST_F(ControlsTest, ReflectedNotificationsReachTheControlFirst)
{
    CColouredEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE, RECT{10, 10, 200, 30}, &window, 21));
    Pump();
    EXPECT_EQ(ColorAt(edit, 100, 5), kYellow);
    edit.SetFocus();
    // Each typed character changes the text once, so two characters give two EN_CHANGE
    // notifications.
    Type("ab");
    Pump();
    EXPECT_EQ(edit.changes, 2);
    // The control took its EN_CHANGE: the parent's map never saw it.
    for (const auto& [id, code] : window.commands)
        EXPECT_FALSE(id == 21u && code == EN_CHANGE);

    // An edit without reflection leaves its notifications to the parent.
    CEdit plain;
    ASSERT_TRUE(plain.Create(WS_VISIBLE, RECT{10, 40, 200, 60}, &window, 22));
    plain.SetFocus();
    Type("c");
    Pump();
    // The last command the parent recorded is the plain edit's EN_CHANGE for id 22.
    EXPECT_EQ(window.commands.back(), std::make_pair(22u, static_cast<UINT>(EN_CHANGE)));
    EXPECT_NE(ColorAt(plain, 100, 5), kYellow);
}

} // namespace
} // namespace afx_tests
