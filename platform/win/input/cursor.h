#pragma once
// The mouse cursor: its shape and whether it shows. There is one cursor per
// process. Before each mouse message that no capture holds, the window under
// the cursor gets WM_SETCURSOR (wParam the window, lParam MAKELPARAM(hit-test
// code, mouse message)); DefWindowProc asks the parent first, then sets the
// class cursor over the client area, the sizing arrows over a sizing border
// and the arrow elsewhere. The display backend shows the shape (cursor
// watchers, display_link.h). All functions run on any thread.

#include "platform/win/core/window_types.h"

// The standard cursors, for LoadCursor(nullptr, id): shared objects of the
// system that DestroyCursor leaves in place.
constexpr UINT IDC_ARROW = 32512;
constexpr UINT IDC_IBEAM = 32513;
constexpr UINT IDC_WAIT = 32514;
constexpr UINT IDC_CROSS = 32515;
constexpr UINT IDC_UPARROW = 32516;
constexpr UINT IDC_SIZENWSE = 32642;
constexpr UINT IDC_SIZENESW = 32643;
constexpr UINT IDC_SIZEWE = 32644;
constexpr UINT IDC_SIZENS = 32645;
constexpr UINT IDC_SIZEALL = 32646;
constexpr UINT IDC_NO = 32648;
constexpr UINT IDC_HAND = 32649;
constexpr UINT IDC_APPSTARTING = 32650;
constexpr UINT IDC_HELP = 32651;

// Makes `cursor` the shape (nullptr: no shape, nothing shows); answers the
// previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Counts the requests to show (+1) and hide (-1) the cursor, starting at 0;
// the cursor shows while the count is 0 or more. Answers the new count.
int ShowCursor(BOOL show);

namespace win_detail {

// The IDC_ number of a standard cursor; 0 for any other (a program's own).
UINT StandardCursorId(HCURSOR cursor);
// The standard cursor `id`, made at first use; nullptr for an id that names none.
HCURSOR SystemCursor(UINT id);
// The shape and the show count as they are now.
struct CursorState {
    HCURSOR shape = nullptr;
    int showCount = 0;
};
CursorState CurrentCursor();
// DefWindowProc's WM_SETCURSOR (`under` the window under the cursor): TRUE
// when it or a parent set the shape.
LRESULT DefaultSetCursor(HWND hwnd, WPARAM under, LPARAM lParam);
// Back to the arrow, shown (a reset window system).
void ResetCursor();

} // namespace win_detail
