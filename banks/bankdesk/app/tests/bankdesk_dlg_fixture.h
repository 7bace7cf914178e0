#pragma once
// The bank manager's main dialog as its tests meet it: a fresh window
// system, Banktext as the resource module with the drawing tables made from
// its faces, the card's synthesizer with the build's factory banks and the
// bank engine registered, an application object whose help command goes the
// framework's way, and the dialog run modally with steps that act inside
// it (injected clicks and keys) once everything before them is handled.
// The synthesizer's port records what the dialog sends (TakeMidi).

#include "banks/bankdesk/app/bankdesk_dlg.h"
#include "banks/bankdesk/testing/banktext_loaded.h"
#include "controls/registry_settings.h"
#include "platform/afx/win_app.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bankdesk_dialog_tests {

// The application object: ID_HELP reaches the framework's help, which
// routes it back to the dialog as WM_COMMANDHELP.
class DialogTestApp : public CWinApp {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }
    DialogTestApp() : CWinApp("Bankdesk Test") {}
};

// The main dialog with a hook for its menus: each time an open menu waits
// (WM_ENTERIDLE), the next action runs, handed the innermost popup.
class TestBankdeskDlg : public CBankdeskDlg {
  public:
    using CBankdeskDlg::CBankdeskDlg;
    std::deque<std::function<void(HWND popup)>> atMenuIdle;
    // Every value a slot gave the MIDI output flag.
    std::vector<BOOL> midiOutputChanges;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void SetMidiOutput(BOOL on) override
    {
        midiOutputChanges.push_back(on);
        CBankdeskDlg::SetMidiOutput(on);
    }
};

// A step acts inside whichever modal dialog runs then: the main dialog, or
// one it opened (its window is the argument).
using Step = std::function<void(HWND dialog)>;

class BankdeskDialogTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the dialog (a fresh one each call) and runs it; each step runs
    // inside its loop once the input of the one before was handled. A last
    // step closes the dialog (the close box's WM_CLOSE) unless one did.
    // `prepare` acts on the dialog before it runs.
    INT_PTR Run(const std::vector<Step>& steps, const std::function<void(TestBankdeskDlg&)>& prepare = {});
    TestBankdeskDlg& Dialog() { return *dialog_; }

    // Injected input at a control's middle (screen coordinates).
    void Click(UINT id);
    void DoubleClick(UINT id);
    RECT ClientPlace(UINT id);
    RECT ScreenPlace(UINT id);
    // Ctrl and a letter, as a person types an accelerator.
    static void PressCtrl(char key);
    // The command as the menu or an accelerator sends it.
    void Command(UINT id);
    // Whether a switch shows the skin's on picture.
    bool ShowsOn(UINT id);
    // The steps that choose row `row` in Select Synthesizer Mode (opened
    // by the factory/user switch) and apply it, browsing first for `file`
    // when one is given.
    static std::vector<Step> ChooseModeSteps(int row, const std::string& file = {});
    // The messages the synthesizer received since the last look, packed.
    static std::vector<DWORD> TakeMidi();
    // The file manager drops files at a point of the dialog's client area.
    bool DropAt(POINT client, const std::vector<std::string>& paths);
    // A click on the title of menu-bar item `position` (the menu opens once
    // the click is handled).
    void ClickMenuTitle(UINT position);
    // Writes the dialog's window (and what lies over it) as <name>.png when
    // ZARN_SCREENSHOTS names a folder.
    void Look(const char* name, const RECT* area = nullptr);
    // A snapshot file in the test's home.
    static std::string HomePath(const std::string& name);

    // False: the synthesizer's world is not set up (no bank engine registered).
    bool withEngine = true;
    std::unique_ptr<BanktextLoaded> banktext;
    DialogTestApp app;
    CRegistrySettings settings;
    std::unique_ptr<TestBankdeskDlg> dialog_;
    // The last step of a run: closes the dialog as its close box does. A
    // closing step left over from an earlier run leaves this one alone.
    void QueueClose(int run);
    int runs_ = 0;
};

} // namespace bankdesk_dialog_tests
