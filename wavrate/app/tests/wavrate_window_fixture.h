#pragma once
// The converter program started in the test's own process, for each case: a
// fresh window system, the scripted person at the dialogs, the message clock
// in the test's hand, and files in the case's own folder. The program is the
// real one: its application, frame, batch window and resources.

#include "wavrate/app/main_frame.h"
#include "wavrate/app/wavrate_app.h"
#include "wavrate/app/wavrate_view.h"
#include "wavrate/job/tests/job_test_files.h"

#include "platform/win/core/test_clock.h"
#include "platform/win/dialogs/ui_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wavrate_window_test {

class WavrateWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program with these command-line arguments (a running one ends first).
    void Start(CStringArray arguments);
    // Closes the main window as the user does and ends the program (ExitInstance).
    void Close();

    // Dispatches everything waiting, then the idle work, as the program's loop does.
    void Pump();
    // Timer ticks of the batch until it has ended (or a minute has passed):
    // the clock moves 200 ms, the program handles what is waiting, and the
    // job's thread gets time to work.
    bool RunBatchToEnd();

    // A command as the menu, the toolbar or an accelerator sends it.
    void Command(UINT id);
    // A click on a control of the form (its BN_CLICKED).
    void Click(int controlId);
    void TypeText(int controlId, const std::string& text);
    std::string ControlText(int controlId) const;
    bool Visible(int controlId) const;
    bool Enabled(int controlId) const;

    // The list's rows: path, format, target, status.
    std::vector<std::vector<std::string>> Rows() const;
    void SelectOnly(const std::vector<int>& items);

    // What the scripted person was asked, as texts, since the last look.
    std::vector<std::string> TakeMessages();

    // Writes a top-level window's picture when ZARN_SCREENSHOTS names a folder.
    static void Look(HWND topLevel, const char* name);

    // A WAV file in the case's folder.
    std::filesystem::path Wav(const std::string& name, float rate = 44100.0f, std::uint16_t channels = 2,
                              std::uint32_t frames = 4410);

    // The message clock the case holds (timers, tool tips' delays).
    TestClock& Clock() { return *clock_; }
    CWavrateApp& App() { return *app_; }
    CMainFrame& Frame() const;
    CWavrateView& View() const;

  private:
    std::unique_ptr<TestClock> clock_;
    std::unique_ptr<CWavrateApp> app_;
    std::size_t messagesSeen_ = 0;
    std::filesystem::path startFolder_; // the program changes the current folder; it comes back
};

} // namespace wavrate_window_test
