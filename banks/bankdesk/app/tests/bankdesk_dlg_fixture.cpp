/*
 * Runs the bank dialog modally while steps queued through win_script run one after another inside
 * it, each receiving the handle of whichever dialog is active. A last queued step keeps asking the
 * main dialog to close until it does, so every run ends. SetUp resets the window system, scripts
 * and shell, loads banktext, rebuilds the GDI tables, optionally starts a synthesizer session and
 * clears the captured MIDI; TearDown undoes these. The helpers inject clicks and keys at controls'
 * centres, read a switch's state by comparing its pixel with the skin's on and off pictures, and
 * hand back captured MIDI.
 */
#include "banks/bankdesk/app/tests/bankdesk_dlg_fixture.h"

#include "banks/bankdesk/dialogs/select_synth_mode_dlg.h"
#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "banks/bankdesk/drawing/drawing_resources.h"
#include "banks/bankdesk/testing/synth_session.h"
#include "controls/gdi_tables.h"
#include "platform/card/bankengine/synth_midi.h"
#include "platform/win/controls/list_view_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/testing/win_testing.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace bankdesk_dialog_tests {

const MessageMap& DialogTestApp::ThisMessageMap()
{
    // Built once as a static and chained to CWinApp's own map, adding only ID_HELP routed to
    // CWinApp::OnHelp.
    static const MessageMap map(&CWinApp::ThisMessageMap, {on::Command<CWinApp>(ID_HELP, &CWinApp::OnHelp)});
    return map;
}

LRESULT TestBankdeskDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // While a menu is open, its modal loop sends WM_ENTERIDLE with MSGF_MENU and the menu's window
    // in lParam. Each such message runs one queued menu step, so a test can act inside the open
    // menu.
    if (msg == WM_ENTERIDLE && wParam == MSGF_MENU && !atMenuIdle.empty()) {
        auto next = std::move(atMenuIdle.front());
        atMenuIdle.pop_front();
        next(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return CBankdeskDlg::WindowProc(msg, wParam, lParam);
}

void BankdeskDialogTest::SetUp()
{
    // Window-system, script and shell state are reset before anything creates a window, so nothing
    // carries over from an earlier test.
    win_testing::ResetWindowSystem();
    win_script::Reset();
    win_shell::Reset();
    banktext = std::make_unique<BanktextLoaded>();
    // Stops the test if banktext failed to load, printing the load error.
    ASSERT_TRUE(*banktext) << LastLoadErrorText();
    DestroyGdiTables();
    ASSERT_TRUE(CreateGdiTables(BankFontFace));
    if (withEngine) {
        ASSERT_TRUE(SynthSession::SetUp());
    }
    // No credits library unless a test names one.
    CBankdeskDlg::SetCreditsModuleName("NoCredits.DLL");
    // Empties the MIDI capture so TakeMidi sees only what this test sends.
    SynthForgetMidi();
}

void BankdeskDialogTest::TearDown()
{
    // The dialog goes first, before the GDI tables and banktext it may still use.
    dialog_.reset();
    CBankdeskDlg::SetCreditsModuleName("Creditroll.DLL");
    app.SetMainWnd(nullptr);
    MSG msg{};
    // Drops any WM_QUIT still queued, so it cannot end the next test's modal loop.
    while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    // Frees the temporary CWnd wrappers that FromHandle created during the test.
    CWnd::DeleteTempMap();
    DestroyGdiTables();
    banktext.reset();
    win_script::Reset();
    win_testing::ResetWindowSystem();
}

INT_PTR BankdeskDialogTest::Run(const std::vector<Step>& steps,
                                const std::function<void(TestBankdeskDlg&)>& prepare)
{
    // Each run builds a fresh dialog from the fixture's settings. prepare runs before DoModal, so
    // it acts before the window exists.
    dialog_ = std::make_unique<TestBankdeskDlg>(settings);
    TestBankdeskDlg* dialog = dialog_.get();
    if (prepare) prepare(*dialog);
    app.SetMainWnd(dialog);
    for (const Step& step : steps)
        win_script::ActInDialog(step);
    // The close step is queued after every test step, so it runs last. The incremented runs_ tags
    // it with this run, so a close step left over from an earlier run finds a different number and
    // stops.
    QueueClose(++runs_);
    const INT_PTR result = dialog->DoModal();
    app.SetMainWnd(nullptr);
    // The main window's end posts WM_QUIT, which would end the next run.
    MSG msg{};
    while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    return result;
}

void BankdeskDialogTest::QueueClose(int run)
{
    win_script::ActInDialog([this, run](HWND) {
        if (run != runs_ || !dialog_ || !dialog_->GetSafeHwnd()) return;
        // The dialog refuses its close box while its MIDI worker is busy (a
        // person tries again): the close is asked again until it is taken.
        if (!dialog_->Controllers().IsBusy()) dialog_->PostMessage(WM_CLOSE);
        else std::this_thread::yield();
        // Requeued every time, even after WM_CLOSE is posted, until the window is gone or a later
        // run has begun.
        QueueClose(run);
    });
}

RECT BankdeskDialogTest::ScreenPlace(UINT id)
{
    RECT rect{};
    // A missing control leaves an all-zero rectangle, so a click aimed at it lands at the screen
    // origin.
    if (CWnd* control = Dialog().GetDlgItem(static_cast<int>(id))) control->GetWindowRect(&rect);
    return rect;
}

RECT BankdeskDialogTest::ClientPlace(UINT id)
{
    RECT rect = ScreenPlace(id);
    ::ScreenToClient(Dialog().GetSafeHwnd(), reinterpret_cast<POINT*>(&rect.left));
    ::ScreenToClient(Dialog().GetSafeHwnd(), reinterpret_cast<POINT*>(&rect.right));
    return rect;
}

void BankdeskDialogTest::Click(UINT id)
{
    const RECT rect = ScreenPlace(id);
    win_input::Click({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

void BankdeskDialogTest::DoubleClick(UINT id)
{
    Click(id);
    Click(id);
}

void BankdeskDialogTest::ClickMenuTitle(UINT position)
{
    RECT title{};
    // position is the title's zero-based index on the menu bar; the test stops if the rectangle
    // cannot be read.
    ASSERT_TRUE(GetMenuItemRect(Dialog().GetSafeHwnd(), Dialog().GetMenu(), position, &title));
    win_input::Click({(title.left + title.right) / 2, (title.top + title.bottom) / 2});
}

bool BankdeskDialogTest::DropAt(POINT client, const std::vector<std::string>& paths)
{
    ::ClientToScreen(Dialog().GetSafeHwnd(), &client);
    return win_shell::DropFiles(client, paths);
}

void BankdeskDialogTest::PressCtrl(char key)
{
    win_input::PressKey(VK_CONTROL);
    // The key is pressed and released while Ctrl is held, forming the accelerator chord.
    win_input::PressAndReleaseKey(key);
    win_input::ReleaseKey(VK_CONTROL);
}

void BankdeskDialogTest::Command(UINT id)
{
    Dialog().SendMessage(WM_COMMAND, id, 0);
}

bool BankdeskDialogTest::ShowsOn(UINT id)
{
    const HWND control = Dialog().GetDlgItem(static_cast<int>(id))->GetSafeHwnd();
    RECT client{};
    ::GetClientRect(control, &client);
    // Samples the control's centre pixel and compares it with the skin's on and off switch
    // pictures at the same offset. For example, a 40×20 control is sampled at (20,10).
    const int x = client.right / 2, y = client.bottom / 2;
    const COLORREF shown = WindowColorAt(control, x, y);
    const CDib* skin = Dialog().GetSkin();
    auto skinColour = [skin](int sx, int sy) {
        const BYTE* index = skin->PixelAt(sx, sy);
        // A point outside the skin yields no index and reads colour index 0 instead.
        const RGBQUAD c = skin->GetColor(index ? *index : 0);
        return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
    };
    const COLORREF on = skinColour(bank_layout::kSwitchOn.x + x, bank_layout::kSwitchOn.y + y);
    const COLORREF off = skinColour(bank_layout::kSwitchOff.x + x, bank_layout::kSwitchOff.y + y);
    // The check fails unless the on and off pictures differ and the shown colour matches one of
    // them; the result is true only for on.
    EXPECT_NE(on, off);
    EXPECT_TRUE(shown == on || shown == off) << std::hex << shown;
    return shown == on;
}

std::vector<Step> BankdeskDialogTest::ChooseModeSteps(int row, const std::string& file)
{
    std::vector<Step> steps;
    if (!file.empty()) {
        // The file answer is set before Browse is clicked, so the file dialog that Browse opens
        // takes it.
        steps.push_back([file](HWND hwnd) {
            win_script::AnswerFileDialog({file});
            ::PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDC_SYNTH_MODE_BROWSE, BN_CLICKED),
                          reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, IDC_SYNTH_MODE_BROWSE)));
        });
    }
    steps.push_back([row](HWND hwnd) {
        auto* chooser = dynamic_cast<CSelectSynthModeDlg*>(CWnd::FromHandlePermanent(hwnd));
        ASSERT_NE(chooser, nullptr);
        RECT rect{};
        ASSERT_TRUE(chooser->List().GetItemRect(row, &rect, LVIR_BOUNDS));
        // Clicks 20 pixels into the row, at its vertical centre, converted from list coordinates
        // to screen coordinates.
        POINT at{rect.left + 20, (rect.top + rect.bottom) / 2};
        ::ClientToScreen(chooser->List().GetSafeHwnd(), &at);
        win_input::Click(at);
    });
    steps.push_back([](HWND hwnd) { ::PostMessage(hwnd, WM_COMMAND, IDOK, 0); });
    return steps;
}

std::vector<DWORD> BankdeskDialogTest::TakeMidi()
{
    std::vector<DWORD> messages;
    for (const SynthMidiMessage& m : SynthReceivedMidi())
        messages.push_back(m.message);
    // Clearing after copying makes each call return only the messages sent since the previous
    // call.
    SynthForgetMidi();
    return messages;
}

void BankdeskDialogTest::Look(const char* name, const RECT* area)
{
    // Screenshots are written only when ZARN_SCREENSHOTS names a folder; without an area, the
    // whole dialog window is captured.
    const char* folder = std::getenv("ZARN_SCREENSHOTS");
    if (!folder) return;
    RECT window{};
    Dialog().GetWindowRect(&window);
    EXPECT_TRUE(WriteScreenPng(area ? *area : window, std::string(folder) + "/" + name + ".png"));
}

std::string BankdeskDialogTest::HomePath(const std::string& name)
{
    // Joins the name onto the folder given by ZARN_HOME.
    return (std::filesystem::path(std::getenv("ZARN_HOME")) / name).string();
}

} // namespace bankdesk_dialog_tests
