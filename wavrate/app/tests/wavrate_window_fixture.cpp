/*
 * Drives the converter's real application object inside the test process. Start resets the window
 * system and dialog script, makes a new test clock and runs InitInstance. Click, TypeText and
 * Command inject input or commands and then Pump, so their effects are dispatched before a test
 * checks anything. Frame and View reach the live window through the application's main window, so
 * they rely on Start having succeeded. Close ends the program through WM_CLOSE and ExitInstance,
 * while TearDown destroys whatever is left and restores the starting folder.
 */
#include "wavrate/app/tests/wavrate_window_fixture.h"

#include "wavrate/app/wavrate_ids.h"

#include "platform/os/thread.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/testing/win_testing.h"
#include "platform/win/windows/window_geometry.h"

#include <chrono>
#include <cstdlib>

namespace wavrate_window_test {

void WavrateWindowTest::SetUp()
{
    // The folder is recorded before the first Start because the program may change the current
    // folder; TearDown restores it.
    startFolder_ = std::filesystem::current_path();
    Start({});
}

void WavrateWindowTest::Start(CStringArray arguments)
{
    // A running program is ended through Close first, so its own end runs before the window system
    // is reset under it.
    if (app_) Close();
    win_testing::ResetWindowSystem();
    win_script::Reset();
    // The new program starts with an empty script, so the count of message boxes already returned
    // starts over as well.
    messagesSeen_ = 0;
    clock_ = std::make_unique<TestClock>();
    app_ = std::make_unique<CWavrateApp>();
    app_->SetStartArguments(std::move(arguments), SW_SHOWNORMAL);
    app_->InitApplicationNames();
    ASSERT_TRUE(app_->InitInstance());
    ASSERT_NE(dynamic_cast<CMainFrame*>(app_->GetMainWnd()), nullptr);
    Pump();
}

void WavrateWindowTest::Close()
{
    if (!app_) return;
    // WM_CLOSE goes through the frame's own close handling, as a user's close does, and
    // ExitInstance then runs the program's end.
    if (CWnd* main = app_->GetMainWnd()) main->SendMessage(WM_CLOSE);
    Pump();
    app_->ExitInstance();
    app_.reset();
    clock_.reset();
}

void WavrateWindowTest::TearDown()
{
    if (app_) {
        // The window is destroyed directly, without WM_CLOSE or ExitInstance, so the close path
        // that Close takes is skipped.
        if (CWnd* main = app_->GetMainWnd()) main->DestroyWindow();
        app_.reset();
    }
    clock_.reset();
    win_script::Reset();
    win_testing::ResetWindowSystem();
    std::filesystem::current_path(startFolder_);
}

void WavrateWindowTest::Pump()
{
    MSG msg;
    // PM_NOREMOVE only peeks, and PumpMessage takes and dispatches the message. The loop stops at
    // WM_QUIT, which stays queued, or when PumpMessage reports false.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT || !app_->PumpMessage()) break;
    }
    // OnIdle is called with a rising count until it reports no more idle work.
    for (LONG count = 0; app_->OnIdle(count); ++count) {
    }
}

bool WavrateWindowTest::RunBatchToEnd()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (View().BatchRunning()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Each turn advances the test clock by one batch timer period so the batch timer fires.
        // Sleep(1) gives the job's thread time while it runs, and a minute of real time without an
        // end returns false.
        clock_->Advance(CWavrateView::kBatchTimerMs);
        Pump();
        if (View().Job().IsRunning()) Sleep(1);
    }
    // One last Pump dispatches whatever the batch's end left waiting.
    Pump();
    return true;
}

void WavrateWindowTest::Command(UINT id)
{
    Frame().SendMessage(WM_COMMAND, id, 0);
    Pump();
}

void WavrateWindowTest::Click(int controlId)
{
    CWnd* control = View().Item(controlId);
    ASSERT_NE(control, nullptr) << controlId;
    RECT r{};
    control->GetWindowRect(&r);
    // The click lands at the control's centre in screen coordinates. Whatever window lies on top
    // at that point is the one that receives it.
    win_input::Click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    Pump();
}

void WavrateWindowTest::TypeText(int controlId, const std::string& text)
{
    CWnd* edit = View().Item(controlId);
    ASSERT_NE(edit, nullptr) << controlId;
    edit->SetFocus();
    // Selecting all first makes the typed characters replace the old text. With empty text, Delete
    // clears the selection instead.
    edit->SendMessage(EM_SETSEL, 0, -1);
    for (char c : text)
        win_input::TypeCharacter(static_cast<unsigned char>(c));
    if (text.empty()) win_input::PressAndReleaseKey(VK_DELETE);
    Pump();
}

std::string WavrateWindowTest::ControlText(int controlId) const
{
    CWnd* control = View().Item(controlId);
    // A missing control reads as an empty string; Visible and Enabled likewise report false for
    // it.
    return control ? std::string(control->GetWindowText()) : std::string();
}

bool WavrateWindowTest::Visible(int controlId) const
{
    CWnd* control = View().Item(controlId);
    return control && control->IsWindowVisible();
}

bool WavrateWindowTest::Enabled(int controlId) const
{
    CWnd* control = View().Item(controlId);
    return control && control->IsWindowEnabled();
}

std::vector<std::vector<std::string>> WavrateWindowTest::Rows() const
{
    std::vector<std::vector<std::string>> rows;
    CListCtrl& list = View().FileList();
    for (int i = 0; i < list.GetItemCount(); ++i) {
        std::vector<std::string> row;
        // Exactly four columns are read from each row: path, format, target and status.
        for (int c = 0; c < 4; ++c)
            row.push_back(list.GetItemText(i, c));
        rows.push_back(row);
    }
    return rows;
}

void WavrateWindowTest::SelectOnly(const std::vector<int>& items)
{
    CListCtrl& list = View().FileList();
    // Every item is deselected first, so afterwards only the listed indices are selected.
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemState(i, 0, LVIS_SELECTED);
    for (int i : items)
        list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
}

std::vector<std::string> WavrateWindowTest::TakeMessages()
{
    const auto asked = win_script::MessageBoxesAsked();
    std::vector<std::string> texts;
    // Only boxes asked since the last call are returned; messagesSeen_ then moves past them.
    for (std::size_t i = messagesSeen_; i < asked.size(); ++i)
        texts.push_back(asked[i].text);
    messagesSeen_ = asked.size();
    return texts;
}

void WavrateWindowTest::Look(HWND topLevel, const char* name)
{
    // Nothing is written when the variable is unset.
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS"))
        WriteWindowPng(topLevel, std::string(folder) + "/" + name + ".png");
}

std::filesystem::path WavrateWindowTest::Wav(const std::string& name, float rate, std::uint16_t channels,
                                             std::uint32_t frames)
{
    job_test::Tone tone;
    tone.rate = rate;
    tone.channels = channels;
    tone.frames = frames;
    const std::filesystem::path path = job_test::CasePath(name);
    // A write failure is only an EXPECT, so the case goes on with the path.
    EXPECT_TRUE(job_test::WriteTone(path, tone)) << path;
    return path;
}

CMainFrame& WavrateWindowTest::Frame() const
{
    // Start asserted that the main window is a CMainFrame; Frame and View depend on that.
    return *dynamic_cast<CMainFrame*>(app_->GetMainWnd());
}

CWavrateView& WavrateWindowTest::View() const
{
    return *dynamic_cast<CWavrateView*>(Frame().GetActiveView());
}

} // namespace wavrate_window_test
