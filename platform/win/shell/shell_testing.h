#pragma once
// The headless shell's other side: what the programs asked of it, and the
// person's actions at the task bar and the file manager. For tests and the
// display backend. Thread-safe.

#include "platform/win/shell/shell.h"
#include "platform/win/shell/shell_execute.h"

#include <cstddef>
#include <string>
#include <vector>

namespace win_shell {

struct TrayIcon {
    HWND hwnd = nullptr;
    UINT id = 0;
    UINT callbackMessage = 0;
    HICON icon = nullptr;
    std::string tip;
    // Its place in the row of icons at the right of the task bar, 0 the
    // rightmost. The row is one for all the user's programs, which share a
    // screen: an icon takes the lowest place that no icon of theirs holds
    // (a lock file of the runtime folder, held while it is in the tray).
    std::size_t place = 0;
};

// The screen rectangle of a place of the tray's row, below the work area.
RECT TrayPlaceRect(std::size_t place);

struct TrayRequest {
    DWORD message = 0;   // NIM_ADD, NIM_MODIFY, NIM_DELETE
    NOTIFYICONDATA data; // as the program passed it
    BOOL result = FALSE;
};

std::vector<TrayIcon> TrayIcons();
std::vector<TrayRequest> TrayRequests();
// While refusing the shell answers FALSE to every tray request (as when no
// task bar runs); it accepts by default.
void RefuseTray(bool refuse);
// The person acts on an icon: the cursor moves to it (in the task bar, below
// the work area) and the icon's callback message is posted to its window
// (wParam the icon id, lParam mouseMessage, e.g. WM_RBUTTONUP). False when
// there is no such icon or it has no callback message.
bool ActOnTrayIcon(HWND hwnd, UINT id, UINT mouseMessage);

// The file manager drops files at a screen point onto the window there (or
// the nearest ancestor that accepts files); a window registered as a drop
// target (ole_dragdrop.h) is offered them as CF_HDROP data instead. False
// when no window there takes files.
bool DropFiles(POINT screen, const std::vector<std::string>& paths);
// Whether a window at the screen point takes dropped files (accepts them or
// has a drop target registered); asked as a drag moves. Any thread.
bool TakesFilesAt(POINT screen);

struct HelpRequest {
    HWND hwnd = nullptr;
    std::string file;
    UINT command = 0;
    ULONG_PTR data = 0;
};
std::vector<HelpRequest> HelpRequests();

// ShellExecute's opener: a program path in place of the desktop's xdg-open
// (empty: the desktop's again), so that a test sees what would be opened.
void SetOpenerForTesting(const std::string& program);

// Every MessageBeep type, in order.
std::vector<UINT> Beeps();

// Forgets icons, records and the refusal.
void Reset();

} // namespace win_shell
