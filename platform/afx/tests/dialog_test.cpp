// CDialog and data exchange, driven inside the modal loop by posted messages.
#include "platform/afx/tests/afx_fixture.h"

#include "platform/win/controls/common_controls.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace afx_tests {
namespace {

// A private message posted into the dialog's queue, so each test step runs from inside DoModal's
// own message loop.
constexpr UINT WM_TEST_STEP = WM_APP + 1;

// The settings dialog of "Notes"; each posted step runs the next action.
class CNoteSettingsDlg : public CDialog {
  public:
    static const MessageMap& ThisMessageMap()
    {
        static const MessageMap map(&CDialog::ThisMessageMap,
                                    {
                                        on::Message(WM_TEST_STEP, &CNoteSettingsDlg::OnStep),
                                    });
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CNoteSettingsDlg() : CDialog(IDD_NOTE_SETTINGS) {}

    // The same function serves both directions, filling the controls or reading them back
    // depending on `dx`. Each DDV check follows its DDX line, and the refusal test expects fields
    // after a refused one to stay unchanged.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, IDC_COUNT, count);
        DDV_MinMaxInt(dx, count, 0, 100);
        DDX_Text(dx, IDC_NAME, name);
        // The length check also sets the edit's text limit to 8, as the first test reads back.
        DDV_MaxChars(dx, name, 8);
        DDX_Text(dx, IDC_GAIN, gain);
        DDX_Check(dx, IDC_LOUD, loud);
        // `align` is the zero-based index within the radio group that starts at IDC_LEFT. 2 checks
        // IDC_RIGHT, and checking IDC_CENTRE reads back as 1.
        DDX_Radio(dx, IDC_LEFT, align);
        DDX_CBIndex(dx, IDC_KIND, kind);
        DDX_Slider(dx, IDC_LEVEL, level);
    }

    // The slider's range is set before the base call, which runs the exchange that puts `level`
    // into the controls.
    BOOL OnInitDialog() override
    {
        // The kinds come from the template's dialog-init list, before the data exchange.
        GetDlgItem(IDC_LEVEL)->SendMessage(TBM_SETRANGE, FALSE, MAKELONG(0, 100));
        CDialog::OnInitDialog();
        // The first step runs only once a message loop pumps it: DoModal's loop for a modal
        // dialog, and a later pump for a modeless one.
        PostMessage(WM_TEST_STEP);
        return TRUE;
    }

    CString Text(int id) const { return GetDlgItem(id)->GetWindowText(); }
    // Sets the text directly rather than typing it, so an edit's text limit does not apply.
    void Type(int id, const char* text) { GetDlgItem(id)->SetWindowText(text); }

    int count = 5;
    CString name = "bass";
    double gain = 0.25;
    int loud = 1;
    int align = 2;
    int kind = 1;
    int level = 30;
    // The steps run in order, one per WM_TEST_STEP. A step must post the next WM_TEST_STEP, or a
    // command that ends the dialog, or the loop just waits.
    std::vector<std::function<void(CNoteSettingsDlg&)>> steps;

  private:
    // Extra WM_TEST_STEP messages beyond the last step are ignored, so a stray post cannot index
    // past the vector.
    LRESULT OnStep(WPARAM, LPARAM)
    {
        if (next_ < steps.size()) steps[next_++](*this);
        return 0;
    }
    std::size_t next_ = 0;
};

void PressOk(CNoteSettingsDlg& dlg)
{
    // The step after OK runs only when the dialog is still there.
    dlg.PostMessage(WM_COMMAND, IDOK, 0);
    // Posting both keeps them in queue order, so the step is handled only after OK has been
    // processed.
    dlg.PostMessage(WM_TEST_STEP);
}

TEST_F(NotesTest, DialogFieldsFillTheControlsAndComeBackOnOk)
{
    CNoteSettingsDlg dlg;
    dlg.steps = {
        [](CNoteSettingsDlg& d) {
            EXPECT_EQ(d.Text(IDC_COUNT), "5");
            EXPECT_EQ(d.Text(IDC_NAME), "bass");
            EXPECT_EQ(d.Text(IDC_GAIN), "0.25");
            EXPECT_EQ(d.GetDlgItem(IDC_LOUD)->SendMessage(BM_GETCHECK), BST_CHECKED);
            EXPECT_EQ(d.GetDlgItem(IDC_RIGHT)->SendMessage(BM_GETCHECK), BST_CHECKED);
            EXPECT_EQ(d.GetDlgItem(IDC_LEFT)->SendMessage(BM_GETCHECK), BST_UNCHECKED);
            EXPECT_EQ(d.GetDlgItem(IDC_KIND)->SendMessage(CB_GETCURSEL), 1);
            EXPECT_EQ(d.GetDlgItem(IDC_LEVEL)->SendMessage(TBM_GETPOS), 30);
            // The name's length check limits its edit.
            EXPECT_EQ(d.GetDlgItem(IDC_NAME)->SendMessage(EM_GETLIMITTEXT), 8);
            const char* shots = std::getenv("ZARN_SCREENSHOTS");
            WriteWindowPng(d.GetSafeHwnd(), (std::filesystem::path(shots ? shots : ::testing::TempDir()) /
                                             "afx_note_settings.png")
                                                .string());
            // The surrounding spaces are accepted, and the exchange reads the value back as 42.
            d.Type(IDC_COUNT, " 42 ");
            d.Type(IDC_NAME, "lead");
            d.Type(IDC_GAIN, "-1.5e1");
            d.GetDlgItem(IDC_LOUD)->SendMessage(BM_SETCHECK, BST_UNCHECKED);
            d.GetDlgItem(IDC_RIGHT)->SendMessage(BM_SETCHECK, BST_UNCHECKED);
            // Moving the check from IDC_RIGHT to IDC_CENTRE reads back as an align of 1.
            d.GetDlgItem(IDC_CENTRE)->SendMessage(BM_SETCHECK, BST_CHECKED);
            d.GetDlgItem(IDC_KIND)->SendMessage(CB_SETCURSEL, 2);
            d.GetDlgItem(IDC_LEVEL)->SendMessage(TBM_SETPOS, TRUE, 75);
            PressOk(d);
        },
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.count, 42);
    EXPECT_EQ(dlg.name, "lead");
    EXPECT_DOUBLE_EQ(dlg.gain, -15.0);
    EXPECT_EQ(dlg.loud, 0);
    EXPECT_EQ(dlg.align, 1);
    EXPECT_EQ(dlg.kind, 2);
    EXPECT_EQ(dlg.level, 75);
    EXPECT_TRUE(win_script::MessageBoxesAsked().empty());
    // Once DoModal returns, the object no longer holds a window handle.
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

// One refusal: the control, the text put into it, and the message box text expected for it.
struct RefusalCase {
    int control;
    const char* typed;
    const char* told;
};

TEST_F(NotesTest, ARefusedValueIsToldKeepsTheDialogAndFocusesItsControl)
{
    const RefusalCase cases[] = {
        {IDC_COUNT, "500", "Please enter an integer between 0 and 100."},
        {IDC_COUNT, "12x", "Please enter an integer."},
        {IDC_COUNT, "", "Please enter an integer."},
        {IDC_GAIN, "loud", "Please enter a number."},
        // The edit's limit holds only for typing: a longer text set in it stays whole.
        {IDC_NAME, "much too long", "Please enter no more than 8 characters."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.told);
        // Clears the message boxes recorded by the previous case, then scripts the next box to be
        // answered with OK.
        win_script::Reset();
        win_script::AnswerMessageBox(IDOK);
        CNoteSettingsDlg dlg;
        dlg.steps = {
            [&](CNoteSettingsDlg& d) {
                d.Type(c.control, c.typed);
                PressOk(d);
            },
            [&](CNoteSettingsDlg& d) {
                // Still open, the refused control has the focus; later fields are untouched.
                EXPECT_EQ(GetFocus(), d.GetDlgItem(c.control)->GetSafeHwnd());
                EXPECT_EQ(d.loud, 1);
                d.PostMessage(WM_COMMAND, IDCANCEL, 0);
            },
        };
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        auto asked = win_script::MessageBoxesAsked();
        // Exactly one message box: the refusal, and nothing from the Cancel.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, c.told);
        EXPECT_EQ(asked[0].caption, "Notes");
        EXPECT_EQ(asked[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    }
}

TEST_F(NotesTest, ADialogsUnhandledCommandsGoToItsOwnerThenTheApp)
{
    CNoteSettingsDlg dlg;
    dlg.steps = {
        [](CNoteSettingsDlg& d) {
            // SendMessage routes each command synchronously, before the step posts Cancel.
            d.SendMessage(WM_COMMAND, ID_CMD_FRAME, 0);
            d.SendMessage(WM_COMMAND, ID_CMD_APP, 0);
            d.PostMessage(WM_COMMAND, IDCANCEL, 0);
        },
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The owner (the main frame) routes through its view and document first.
    EXPECT_THAT(notes::Trail(), ::testing::ElementsAre("frame:32773", "app:32774"));
}

TEST_F(NotesTest, AModelessDialogLivesUntilDestroyed)
{
    CNoteSettingsDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_NOTE_SETTINGS, Frame()));
    // Create already ran OnInitDialog and its exchange, so the edit shows the initial count. The
    // step posted there finds an empty step list and does nothing.
    EXPECT_EQ(dlg.Text(IDC_COUNT), "5");
    dlg.Type(IDC_COUNT, "7");
    // TRUE reads the controls into the members, and FALSE below writes the members back into the
    // controls.
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.count, 7);
    dlg.count = 9;
    EXPECT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(dlg.Text(IDC_COUNT), "9");
    // The dialog object is in the permanent handle map for its window, not wrapped by a temporary.
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg.GetSafeHwnd()), &dlg);
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

// While a modal dialog runs its loop, a modeless dialog it owns (an About box
// opened from it) takes its dialog keys: Escape, its Cancel, closes it.
TEST_F(NotesTest, AModelessDialogTakesItsDialogKeysWhileAModalDialogRuns)
{
    CNoteSettingsDlg modal;
    CNoteSettingsDlg modeless;
    bool closedByEscape = false;
    modal.steps = {
        [&](CNoteSettingsDlg& d) {
            // Created with the modal dialog as its owner, so it is handled while the modal loop
            // runs.
            ASSERT_TRUE(modeless.Create(IDD_NOTE_SETTINGS, &d));
            modeless.ShowWindow(SW_SHOW);
            SetFocus(modeless.GetDlgItem(IDC_NAME)->GetSafeHwnd());
            win_input::PressAndReleaseKey(VK_ESCAPE);
            d.PostMessage(WM_TEST_STEP);
        },
        [&](CNoteSettingsDlg& d) {
            // Read in a later step, after the loop has had the chance to handle the injected
            // Escape.
            closedByEscape = !modeless.IsWindowVisible();
            d.PostMessage(WM_COMMAND, IDCANCEL, 0);
        },
    };
    EXPECT_EQ(modal.DoModal(), IDCANCEL);
    EXPECT_TRUE(closedByEscape) << "Escape did not close the modeless dialog";
    // Destroyed here only if the Escape left its window alive.
    if (modeless.GetSafeHwnd()) modeless.DestroyWindow();
}

// An extended template: F1 tells the help id of the focused control or of
// the dialog, and the dialog's font has the template's weight and slant.
class CNoteHelpDlg : public CDialog {
  public:
    static const MessageMap& ThisMessageMap()
    {
        static const MessageMap map(&CDialog::ThisMessageMap, {
                                                                  on::Message(WM_HELP, &CNoteHelpDlg::OnHelp),
                                                              });
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }
    CNoteHelpDlg() : CDialog(IDD_NOTE_HELP) {}
    std::vector<DWORD_PTR> asked;

  private:
    // HELPINFO's dwContextId carries the help id of the control that had the focus. Returning TRUE
    // reports the help as handled.
    LRESULT OnHelp(WPARAM, LPARAM info)
    {
        asked.push_back(reinterpret_cast<const HELPINFO*>(info)->dwContextId);
        return TRUE;
    }
};

TEST_F(NotesTest, AnExtendedTemplatesHelpIdsAndFontReachTheDialog)
{
    CNoteHelpDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_NOTE_HELP, Frame()));
    // The help ids 4000, 4001 and 4002 come from the extended template, set on the dialog and on
    // two of its controls.
    EXPECT_EQ(GetWindowContextHelpId(dlg.GetSafeHwnd()), 4000u);
    EXPECT_EQ(GetWindowContextHelpId(dlg.GetDlgItem(IDC_COUNT)->GetSafeHwnd()), 4001u);
    EXPECT_EQ(GetWindowContextHelpId(dlg.GetDlgItem(IDOK)->GetSafeHwnd()), 4002u);

    dlg.ShowWindow(SW_SHOW);
    SetFocus(dlg.GetDlgItem(IDC_COUNT)->GetSafeHwnd());
    // F1 with IDC_COUNT focused makes the system send WM_HELP with that control's id, 4001.
    win_input::PressAndReleaseKey(VK_F1);
    Pump();
    EXPECT_EQ(dlg.asked, std::vector<DWORD_PTR>{4001});

    LOGFONTW font{};
    auto handle = reinterpret_cast<HFONT>(dlg.SendMessage(WM_GETFONT));
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(GetObjectW(handle, sizeof font, &font), 0);
    // A weight of 700 is bold; the italic flag and character set 0 are also expected from the
    // template's font.
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfCharSet, 0);
    dlg.DestroyWindow();
}

// There is no template 4242, so DoModal returns -1 and Create returns FALSE.
TEST(DialogTemplates, AMissingTemplateIsRefused)
{
    CDialog dlg(4242);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_FALSE(dlg.Create(4242));
}

} // namespace
} // namespace afx_tests
