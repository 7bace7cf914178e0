/*
 * Gives each Notes test a reset window system and script, a started application with a frame, and
 * a way to drain queued messages and idle work.
 */
#include "platform/afx/tests/afx_fixture.h"

#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_script.h"

namespace afx_tests {

void NotesTest::SetUp()
{
    win_testing::ResetWindowSystem();
    win_script::Reset();
    notes::Trail().clear();
    app = std::make_unique<notes::CNotesApp>();
    app->InitApplicationNames();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_NE(Frame(), nullptr);
    Pump();
}

void NotesTest::TearDown()
{
    if (CWnd* main = app->GetMainWnd()) main->DestroyWindow();
    app.reset();
    win_script::Reset();
    win_testing::ResetWindowSystem();
}

void NotesTest::Pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        // Stops before a WM_QUIT, leaving it queued, or once PumpMessage answers false.
        if (msg.message == WM_QUIT || !app->PumpMessage()) break;
    }
    for (LONG count = 0; app->OnIdle(count); ++count) {
    }
}

} // namespace afx_tests
