#pragma once
// The "every control" dialog of the dialog tests: its template, the dialog
// procedure that records what it sees and draws the owner-drawn swatch, and
// the fixture that opens it and drives it through the dialog manager.

#include "platform/base/wide.h"
#include "platform/gdi/gdi.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/controls/list_view_types.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/win.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace dialog_tests {

using win_tests::WinTest;

enum : UINT {
    kName = 101,
    kCount = 102,
    kShown = 103,
    kLoud = 104,
    kTri = 105,
    kLow = 106,
    kHigh = 107,
    kGroup = 108,
    kSwatch = 109,
    kLabel = 110,
    kIcon = 111,
    kApply = 112,
    kSpin = 113,
    kPicture = 114,
    kList = 115,
    kCombo = 116,
    kPick = 117,
    kLevel = 118,
    kMeter = 119,
    kView = 120,
};

// The dialog's size in dialog units.
constexpr SHORT kEveryControlWidth = 320;
constexpr SHORT kEveryControlHeight = 190;

DialogItemTemplate Item(const char* cls, const char* text, UINT id, DWORD style, SHORT x, SHORT y, SHORT cx,
                        SHORT cy);

// One control of every kind the dialog manager builds.
DialogTemplate EveryControl();

// What the dialog procedure saw.
struct Record {
    std::vector<std::pair<WORD, WORD>> commands;
    std::vector<DRAWITEMSTRUCT> draws;
    int initDialogs = 0;
    // What the modal tests do once the dialog is up and running its loop
    // (posted from WM_INITDIALOG, so the dialog is shown by then).
    void (*onInit)(HWND) = nullptr;
    bool endOnCommand = true;
};

// The record of the running test.
extern Record* g_record;

// Records into g_record; ends the dialog on OK and Cancel when asked to.
INT_PTR DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class DialogTest : public WinTest {
  protected:
    void SetUp() override
    {
        WinTest::SetUp();
        g_record = &record;
    }
    void TearDown() override
    {
        g_record = nullptr;
        WinTest::TearDown();
    }

    HWND Open()
    {
        DialogTemplate t = EveryControl();
        t.style |= WS_VISIBLE;
        HWND dlg = CreateDialogIndirectParam(nullptr, t, nullptr, DialogProc, 0);
        EXPECT_NE(dlg, nullptr);
        SetActiveWindow(dlg);
        Pump(dlg);
        return dlg;
    }

    // Drains the queue through the dialog manager.
    static void Pump(HWND dlg)
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessage(dlg, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    }

    static POINT CenterOf(HWND control)
    {
        RECT r;
        GetWindowRect(control, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    static void Key(HWND dlg, int vk, bool shift = false)
    {
        if (shift) win_input::PressKey(VK_SHIFT);
        win_input::PressAndReleaseKey(vk);
        if (shift) win_input::ReleaseKey(VK_SHIFT);
        Pump(dlg);
    }

    static void Type(HWND dlg, const char* text)
    {
        for (const char* p = text; *p; ++p)
            win_input::TypeCharacter(static_cast<unsigned char>(*p));
        Pump(dlg);
    }

    // The id of the dialog's control that holds the focus (a combo box's,
    // when its edit has it); 0 for none.
    static int FocusedControl(HWND dlg)
    {
        HWND focus = GetFocus();
        while (focus && GetParent(focus) != dlg)
            focus = GetParent(focus);
        return focus ? GetDlgCtrlID(focus) : 0;
    }

    static std::string Text(HWND dlg, int id)
    {
        char buffer[256];
        GetDlgItemText(dlg, id, buffer, sizeof buffer);
        return buffer;
    }

    Record record;
};
} // namespace dialog_tests
