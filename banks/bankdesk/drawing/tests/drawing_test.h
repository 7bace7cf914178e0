#pragma once
// The bank manager's drawing as its windows meet it: a fresh window system,
// Banktext loaded as the resource module, the drawing tables made with its
// font faces, the skin held as the main dialog holds it, a plain parent
// window, and helpers to pump messages, read what a window shows and write
// PNGs to ZARN_SCREENSHOTS when it is set.

#include "banks/bankdesk/testing/banktext_loaded.h"
#include "controls/dib.h"
#include "platform/afx/afx.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/gdi_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace bank_drawing_tests {

class DrawingTest : public ::testing::Test {
  public:
    // Dispatches everything waiting.
    static void Pump();
    // The colour a window shows at a client point (its top-level window's picture).
    static COLORREF ColorAt(HWND hwnd, int x, int y);
    // Writes a top-level window's picture as <name>.png.
    static void Look(HWND topLevel, const char* name);
    // Writes a canvas's width x height as <name>.png, `zoom` times as large.
    static void LookAtCanvas(const TestCanvas& canvas, int width, int height, const char* name, int zoom = 1);

  protected:
    void SetUp() override;
    void TearDown() override;

    HMODULE Module() const { return library_->Module(); }

    std::unique_ptr<BanktextLoaded> library_;
    CDib skin;
    CWnd parent; // a visible top-level window of the framework's class
};

// A child window that shows the main dialog's face: the skin's picture from
// its top left corner, as large as the window.
class CSkinFace : public CWnd {
  public:
    static const MessageMap& ThisMessageMap()
    {
        static const MessageMap map(&CWnd::ThisMessageMap, {on::EraseBkgnd(&CSkinFace::OnEraseBkgnd)});
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }
    const CDib* skin = nullptr;

  private:
    BOOL OnEraseBkgnd(HDC dc)
    {
        RECT client{};
        GetClientRect(&client);
        if (skin) skin->DrawRegion(dc, 0, 0, 0, 0, client.right, client.bottom);
        return TRUE;
    }
};

// A skin pixel's colour.
COLORREF SkinColor(const CDib& skin, int x, int y);

} // namespace bank_drawing_tests
