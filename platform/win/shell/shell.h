#pragma once
// What the desktop shell offers the programs: tray icons, files dropped from
// the shell onto a window, and the help engine. The shell here is a headless
// stand-in (shell_testing.h): it keeps the tray icons and a record of every
// request, and tests (or the display backend) act as the person at the task
// bar and the file manager.

#include "platform/win/core/window_types.h"
#include "platform/win/transfer/global_memory.h"

// Tray icons.
constexpr DWORD NIM_ADD = 0x00000000;
constexpr DWORD NIM_MODIFY = 0x00000001;
constexpr DWORD NIM_DELETE = 0x00000002;
constexpr UINT NIF_MESSAGE = 0x00000001;
constexpr UINT NIF_ICON = 0x00000002;
constexpr UINT NIF_TIP = 0x00000004;

struct NOTIFYICONDATA {
    DWORD cbSize = sizeof(NOTIFYICONDATA);
    HWND hWnd = nullptr;
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0; // posted to hWnd: wParam uID, lParam the mouse message
    HICON hIcon = nullptr;
    char szTip[128] = {};
};

// NIM_ADD a new icon (FALSE when (hWnd, uID) is already there), NIM_MODIFY the
// members uFlags names, NIM_DELETE. FALSE also for a window that does not
// exist, a bad structure, or while the shell refuses (no task bar).
BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA* data);

// Files dropped from the shell: a window that accepts them gets WM_DROPFILES
// with an HDROP (a global block in the DROPFILES layout: the names, UTF-8,
// each ended by '\0', the list by another '\0'). The receiver frees it with
// DragFinish.
using HDROP = struct DropHandle*;
struct DROPFILES {
    DWORD pFiles; // offset of the list from the start of the block
    POINT pt;     // where the drop happened, in the client coordinates of the window
    BOOL fNC;     // TRUE when that was in the frame
    BOOL fWide;   // FALSE: the names are UTF-8
};
void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF: the number of files. Otherwise the length of name `index`
// (without its terminator) when buffer is null, else the bytes copied into
// buffer (truncated at a character boundary, always terminated).
UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size);
BOOL DragQueryPoint(HDROP drop, POINT* point); // TRUE when the drop was in the client area
void DragFinish(HDROP drop);

// Help: every request is recorded (shell_testing.h). TRUE unless the file
// name is missing for a command that needs one.
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_SETINDEX = 0x0005;
constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
constexpr UINT HELP_FINDER = 0x000B;
BOOL WinHelp(HWND hwnd, const char* helpFile, UINT command, ULONG_PTR data);
