// CFormView: a form made from a dialog template as the view of a frame,
// its controls filled from the view's fields, its keys shared between the
// frame's accelerators and the dialog manager, its notifications routed as
// a view's, and its controls moving when it scrolls.
#include "platform/afx/tests/framework_fixture.h"
#include "platform/afx/tests/notes_program.h"

#include "platform/win/controls/list_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/windows/window_geometry.h"

#include <functional>
#include <memory>

namespace afx_tests {
namespace {

// Class returns a function-local static, so every call yields the same address. Its creator lets
// the document template build the form from the class alone. The message map chains to CFormView's
// and adds the Add button's BN_CLICKED.
class CNotesForm : public CFormView {
  public:
    static const CRuntimeClass* Class()
    {
        static const CRuntimeClass cls("CNotesForm", &CFormView::Class, CreatorOf<CNotesForm>);
        return &cls;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap()
    {
        static const MessageMap map(&CFormView::ThisMessageMap,
                                    {
                                        on::Control(BN_CLICKED, IDC_FORM_ADD, &CNotesForm::OnAdd),
                                    });
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // IDD_NOTE_FORM names the dialog template the form's window is made from.
    CNotesForm() : CFormView(IDD_NOTE_FORM) {}

    // One exchange serves both directions of UpdateData. DDX_Radio maps the group that starts at
    // IDC_LEFT to an index from 0: side = 1 checks the second button (IDC_CENTRE), and IDC_RIGHT
    // reads back as 2.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, IDC_FORM_LIST, list);
        DDX_Text(dx, IDC_FORM_TITLE, title);
        DDX_Radio(dx, IDC_LEFT, side);
    }
    void OnInitialUpdate() override
    {
        // The base call fills the controls from the fields, and through DDX_Control that ties
        // `list` to its control. Only after that can columns and items go into it.
        CFormView::OnInitialUpdate();
        list.InsertColumn(0, "Filename", LVCFMT_LEFT, 200);
        list.InsertColumn(1, "Status", LVCFMT_LEFT, 120);
        // The template registers CNotesDoc::Class as the document class, which the static_cast
        // relies on.
        auto* doc = static_cast<notes::CNotesDoc*>(GetDocument());
        for (const std::string& line : doc->lines) {
            int item = list.InsertItem(list.GetItemCount(), line.c_str());
            // Each line of the document becomes a row, with its status text in column 1.
            list.SetItemText(item, 1, "Not converted yet");
        }
    }

    CListCtrl list;
    // These starting values are what the first test expects to see in the controls after the
    // initial update.
    CString title = "Evening mix";
    int side = 1;
    int adds = 0;

  private:
    void OnAdd() { ++adds; }
};

// A single-document program whose view is the form.
class CFormProgram : public CWinApp {
  public:
    CFormProgram() : CWinApp("Notes") {}
    BOOL InitInstance() override
    {
        // The single-document template ties document, frame and view classes together. Processing
        // a default CCommandLineInfo opens a new document, which creates the frame and the form,
        // and returns FALSE if that fails.
        AddDocTemplate(std::make_unique<CSingleDocTemplate>(IDR_NOTES, notes::CNotesDoc::Class(),
                                                            notes::CNotesFrame::Class(), viewClass));
        CCommandLineInfo info; // a new document
        return ProcessShellCommand(info);
    }
    // The view class is public so a test can swap it before InitInstance runs.
    const CRuntimeClass* viewClass = CNotesForm::Class();
};

class FormViewTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        win_testing::ResetWindowSystem();
        win_script::Reset();
        notes::Trail().clear();
        app = std::make_unique<CFormProgram>();
        app->InitApplicationNames();
    }
    void TearDown() override
    {
        // The main window is destroyed while the application still exists, and only then is the
        // application released.
        if (CWnd* main = app->GetMainWnd()) main->DestroyWindow();
        app.reset();
        win_script::Reset();
        win_testing::ResetWindowSystem();
    }
    // Start is separate from SetUp so a test can change viewClass first. Its ASSERTs only end
    // Start itself, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Start()
    {
        ASSERT_TRUE(app->InitInstance());
        ASSERT_NE(Form(), nullptr);
        Pump();
    }
    // PM_NOREMOVE only looks at the queue; PumpMessage takes and dispatches one message. The loop
    // stops at a waiting WM_QUIT or when PumpMessage returns FALSE. Idle work then runs with a
    // rising count until OnIdle returns FALSE.
    void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (msg.message == WM_QUIT || !app->PumpMessage()) break;
        }
        for (LONG count = 0; app->OnIdle(count); ++count) {
        }
    }
    CFrameWnd* Frame() const { return dynamic_cast<CFrameWnd*>(app->GetMainWnd()); }
    CNotesForm* Form() const { return dynamic_cast<CNotesForm*>(Frame()->GetActiveView()); }
    // Where a control of the form lies, in the form's client coordinates.
    RECT PlaceOf(int id) const
    {
        RECT place{};
        HWND control = Form()->GetDlgItem(id)->GetSafeHwnd();
        GetWindowRect(control, &place);
        // A null source maps screen to the form's client coordinates, treating the RECT as two
        // POINTs.
        MapWindowPoints(nullptr, Form()->GetSafeHwnd(), reinterpret_cast<POINT*>(&place), 2);
        return place;
    }

    std::unique_ptr<CFormProgram> app;
};

TEST_F(FormViewTest, TheFormFillsTheFrameBetweenItsBarsWithTheTemplatesControls)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    CNotesForm* form = Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetDocument(), Frame()->GetActiveDocument());
    EXPECT_EQ(form->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(form->GetParent(), Frame());
    DWORD style = form->GetStyle();
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_FALSE(style & (WS_POPUP | WS_CAPTION));
    EXPECT_TRUE(form->IsWindowVisible());

    // The view's place: under the toolbar, over the status bar, the frame's width.
    RECT client{}, formPlace{}, toolBar{}, statusBar{};
    Frame()->GetClientRect(&client);
    form->GetWindowRect(&formPlace);
    MapWindowPoints(nullptr, Frame()->GetSafeHwnd(), reinterpret_cast<POINT*>(&formPlace), 2);
    GetWindowRect(GetDlgItem(Frame()->GetSafeHwnd(), AFX_IDW_TOOLBAR), &toolBar);
    GetWindowRect(GetDlgItem(Frame()->GetSafeHwnd(), AFX_IDW_STATUS_BAR), &statusBar);
    EXPECT_EQ(formPlace.left, 0);
    EXPECT_EQ(formPlace.right, client.right);
    // The toolbar sits at the top of the client area, so the form starts at its height. The form
    // ends the status bar's height above the client bottom.
    EXPECT_EQ(formPlace.top, toolBar.bottom - toolBar.top);
    EXPECT_EQ(formPlace.bottom, client.bottom - (statusBar.bottom - statusBar.top));

    // Each control where the template puts it, in the form's dialog units.
    const struct {
        int id;
        RECT units;
    } controls[] = {
        {IDC_FORM_LIST, {7, 7, 223, 57}},
        {IDC_LEFT, {14, 74, 104, 84}},
        {IDC_FORM_TITLE, {124, 75, 223, 87}},
        {IDC_FORM_ADD, {173, 96, 223, 110}},
    };
    for (const auto& control : controls) {
        RECT expected = control.units;
        // MapDialogRect turns template dialog units into pixels with the form's font, so {7, 7,
        // 223, 57} becomes the list's pixel rectangle.
        MapDialogRect(form->GetSafeHwnd(), &expected);
        RECT place = PlaceOf(control.id);
        EXPECT_EQ(place.left, expected.left) << control.id;
        EXPECT_EQ(place.top, expected.top) << control.id;
        EXPECT_EQ(place.right, expected.right) << control.id;
        EXPECT_EQ(place.bottom, expected.bottom) << control.id;
    }
    // The whole 230×120-unit template, in pixels, becomes the form's total scroll size.
    RECT whole{0, 0, 230, 120};
    MapDialogRect(form->GetSafeHwnd(), &whole);
    EXPECT_EQ(form->GetTotalSize().cx, whole.right);
    EXPECT_EQ(form->GetTotalSize().cy, whole.bottom);

    // The template's dialog-init list filled the combo box.
    EXPECT_EQ(form->SendDlgItemMessage(IDC_FORM_RATE, CB_GETCOUNT), 2);
    char rate[16] = {};
    // Index 1 is the second of the combo box's two entries.
    form->SendDlgItemMessage(IDC_FORM_RATE, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(rate));
    EXPECT_STREQ(rate, "48 kHz");
    // The initial update filled the controls from the fields.
    EXPECT_EQ(form->GetDlgItemText(IDC_FORM_TITLE), "Evening mix");
    EXPECT_EQ(form->IsDlgButtonChecked(IDC_CENTRE), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(form->list.GetItemCount(), 1);
    EXPECT_EQ(form->list.GetItemText(0, 0), "first note");

    Frame()->MoveWindow(40, 30, 420, 300);
    Pump();
    LookAtWindow(Frame()->GetSafeHwnd(), "afx_form_view");
}

TEST_F(FormViewTest, TheControlsGoBackIntoTheFieldsAndTheirNotificationsReachTheView)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    CNotesForm* form = Form();
    form->SetDlgItemText(IDC_FORM_TITLE, "Morning mix");
    form->CheckRadioButton(IDC_LEFT, IDC_RIGHT, IDC_RIGHT);
    // UpdateData(TRUE) runs DoDataExchange the other way. IDC_RIGHT, the third button of the
    // group, gives side = 2.
    ASSERT_TRUE(form->UpdateData(TRUE));
    EXPECT_EQ(form->title, "Morning mix");
    EXPECT_EQ(form->side, 2);

    // BM_CLICK makes the button notify its parent, the form, and the message map sends BN_CLICKED
    // to OnAdd.
    form->SendDlgItemMessage(IDC_FORM_ADD, BM_CLICK);
    Pump();
    EXPECT_EQ(form->adds, 1);
    // A command the form does not handle goes on to the document.
    Frame()->SendMessage(WM_COMMAND, ID_CMD_DOC, 0);
    // Trail holds exactly this one entry, so nothing else on the command's way to the document
    // added one.
    EXPECT_EQ(notes::Trail(), std::vector<std::string>{"doc:32772"});
}

TEST_F(FormViewTest, TheFramesAcceleratorsComeBeforeTheDialogKeys)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    CNotesForm* form = Form();
    HWND title = form->GetDlgItem(IDC_FORM_TITLE)->GetSafeHwnd();
    SetFocus(title);
    // Tab moves through the form's controls as in a dialog.
    win_input::PressAndReleaseKey(VK_TAB);
    Pump();
    // Tab moves focus from the title field to the Add button.
    EXPECT_EQ(GetFocus(), form->GetDlgItem(IDC_FORM_ADD)->GetSafeHwnd());
    // Ctrl+D is the frame's accelerator, not a key for the focused control.
    win_input::PressKey(VK_CONTROL);
    win_input::PressAndReleaseKey('D');
    win_input::ReleaseKey(VK_CONTROL);
    Pump();
    // The accelerator is translated before the dialog keys, so Ctrl+D gives the same single trail
    // entry as sending the command.
    EXPECT_EQ(notes::Trail(), std::vector<std::string>{"doc:32772"});
    // A mnemonic of the form's controls.
    win_input::PressKey(VK_MENU);
    win_input::PressAndReleaseKey('T');
    win_input::ReleaseKey(VK_MENU);
    Pump();
    // Alt+T, handled as a dialog key, moves focus back to the title field from the Add button.
    EXPECT_EQ(GetFocus(), title);
}

// The control that had the focus when the frame lost the activation, to
// another program or to a box of its own, has it again when the frame is
// activated again, not the form's first control.
TEST_F(FormViewTest, TheControlThatHadTheFocusHasItAgainWhenTheFrameIsActivatedAgain)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const HWND frame = Frame()->GetSafeHwnd();
    const HWND title = Form()->GetDlgItem(IDC_FORM_TITLE)->GetSafeHwnd();
    struct Case {
        const char* what;
        std::function<void()> awayAndBack;
    };
    const Case cases[] = {
        {"another program in the foreground meanwhile",
         [&] {
             // The pump between losing and regaining the foreground lets the deactivation be
             // handled before the frame is activated again.
             win_input::LoseForeground();
             Pump();
             win_input::GainForeground(frame);
         }},
        {"a box of the program meanwhile",
         [&] {
             // The script answers the box, so AfxMessageBox returns and the frame is activated
             // again.
             win_script::AnswerMessageBox(IDOK);
             AfxMessageBox("Saved.", MB_OK);
         }},
    };
    // Each case starts with focus on the title field and must end with the frame active again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFocus(title);
        Pump();
        c.awayAndBack();
        Pump();
        EXPECT_EQ(GetActiveWindow(), frame);
        EXPECT_EQ(GetFocus(), title);
    }
}

TEST_F(FormViewTest, ScrollingMovesTheControls)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    CNotesForm* form = Form();
    // At 200×160 the frame is smaller than the 230×120-unit form, so the form can scroll both
    // ways.
    Frame()->MoveWindow(40, 30, 200, 160);
    Pump();
    RECT before = PlaceOf(IDC_FORM_ADD);
    form->ScrollToPosition(POINT{30, 20});
    POINT at = form->GetScrollPosition();
    EXPECT_GT(at.x, 0);
    EXPECT_GT(at.y, 0);
    RECT after = PlaceOf(IDC_FORM_ADD);
    // The controls shift by the position actually reached, which scrolling may have clamped from
    // (30, 20).
    EXPECT_EQ(after.left, before.left - at.x);
    EXPECT_EQ(after.top, before.top - at.y);
}

TEST_F(FormViewTest, AMissingTemplateFailsTheDocumentCleanly)
{
    class CBrokenForm : public CFormView {
      public:
        // 999 names a template that does not exist, so making the form's window fails.
        CBrokenForm() : CFormView(999) {}
    };
    static const CRuntimeClass broken("CBrokenForm", &CFormView::Class, CreatorOf<CBrokenForm>);
    app->viewClass = &broken;
    EXPECT_FALSE(app->InitInstance());
    // The failed document leaves no main window behind.
    EXPECT_EQ(app->GetMainWnd(), nullptr);
}

} // namespace
} // namespace afx_tests
