#pragma once
// A host window for the list-control tests: it records the WM_COMMAND
// notifications, WM_NOTIFY codes and owner-draw requests its controls send,
// answers WM_MEASUREITEM with a height per item, and draws owner-drawn items
// in one colour so a test can see that the control never paints over them.

#include "platform/gdi/gdi.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/tests/win_fixture.h"
#include "platform/win/win.h"

#include <string>
#include <vector>

namespace win_tests {

constexpr COLORREF kOwnerInk = RGB(10, 120, 30);
constexpr COLORREF kParentInk = RGB(0, 255, 0);

// A list view notification in the NMLISTVIEW shape (NM_CLICK and the like
// share it).
struct ListEvent {
    UINT code;
    int item;
    int subItem;
    UINT newState;
    UINT oldState;
    LPARAM lParam;
};

struct HostRecord {
    std::vector<std::pair<WORD, WORD>> commands; // (id, code)
    std::vector<UINT> notifyCodes;
    std::vector<ListEvent> listEvents;
    std::vector<WORD> listKeys; // LVN_KEYDOWN
    LRESULT notifyAnswer = 0;
    HBRUSH ctlColorBrush = nullptr; // WM_CTLCOLORLISTBOX's answer, with green text
    std::vector<MEASUREITEMSTRUCT> measures;
    std::vector<DRAWITEMSTRUCT> draws;
    UINT measuredHeight = 20;

    int CountCommand(WORD code) const;
    int CountNotify(UINT code) const;
    std::vector<ListEvent> EventsOf(UINT code) const;
    void Clear();
};

class ListHostTest : public WinTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A child control of the host at a client rectangle.
    HWND Make(const char* cls, DWORD style, RECT place, UINT id = 100, DWORD exStyle = 0);
    static POINT ScreenPoint(HWND hwnd, POINT client);
    void ClickAt(HWND hwnd, POINT client);
    void DoubleClickAt(HWND hwnd, POINT client);
    void Key(int vk);

    HWND host = nullptr;
    WindowLog log;
    HostRecord record;
};

} // namespace win_tests
