#pragma once
// A fresh window system for the tests of the framework's classes, with a
// plain top-level window to put controls in, and the pump that dispatches
// what is waiting as the application's loop does.

#include "platform/afx/afx.h"
#include "platform/win/testing/win_testing.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace afx_tests {

// A framework window of the default class whose handlers tests fill in.
class CTestWnd : public CWnd {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // A visible top-level window with a caption at (x, y).
    BOOL CreateTopLevel(const char* title, int x, int y, int width, int height,
                        DWORD style = WS_OVERLAPPEDWINDOW);
    // A visible child of the given window.
    BOOL CreateChild(CWnd* parent, UINT id, const RECT& rect, DWORD style = 0);

    std::function<void(CDC&)> paint;
    // Runs when WM_APP arrives (tests post it to act from inside a modal loop).
    std::function<void()> step;
    std::vector<std::pair<UINT, UINT>> commands; // (id, notification code)
    std::vector<NMHDR> notifications;

  private:
    void OnPaint();
    LRESULT OnStep(WPARAM, LPARAM);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// Writes a top-level window's picture when ZARN_SCREENSHOTS names a folder.
void LookAtWindow(HWND topLevel, const char* name);

class FrameworkTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Dispatches everything waiting (through the framework's PreTranslateMessage), then the idle work.
    void Pump();
    // Writes a top-level window's picture when ZARN_SCREENSHOTS names a folder.
    static void Look(HWND topLevel, const char* name);
    // The colour the top-level window's picture shows at a client point of `hwnd`.
    static COLORREF ColorAt(HWND hwnd, int x, int y);

    std::unique_ptr<CWinApp> app;
    CTestWnd window;
};

} // namespace afx_tests
