#pragma once
// A fresh window system and a started "Notes" program for each test case.

#include "platform/afx/tests/notes_program.h"
#include "platform/win/testing/win_testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace afx_tests {

class NotesTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Dispatches everything waiting as Run does, then the idle work.
    void Pump();
    CFrameWnd* Frame() const { return dynamic_cast<CFrameWnd*>(app->GetMainWnd()); }
    notes::CNotesView* View() const { return dynamic_cast<notes::CNotesView*>(Frame()->GetActiveView()); }
    notes::CNotesDoc* Doc() const { return View()->GetNotes(); }

    std::unique_ptr<notes::CNotesApp> app;
};

} // namespace afx_tests
