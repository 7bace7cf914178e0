#pragma once
// The one credits dialog of the user's session. Every process that loads
// the credits library maps the same small named section ("CREDITS", in the
// user's runtime folder, so it is shared by the user's processes only); it
// records the open dialog's window, its owner (the host program's main
// window) and the process that made it.

#include "platform/win/core/window_types.h"

struct CreditsSharedRecord {
    DWORD open = 0;       // 1 while a process shows the dialog
    DWORD window = 0;     // the dialog's window handle
    DWORD owner = 0;      // its owner's, 0 for none
    DWORD processId = 0;  // the process that shows it
};

class CreditsShared {
  public:
    // The record of the session; nullptr when the section cannot be made
    // (then every process acts alone).
    static CreditsSharedRecord* Record();

    // The open dialog of any process, when its window still exists; a record
    // left by a process that died with its dialog open is cleared.
    static bool FindOpenDialog(HWND* window, HWND* owner);
    static void Publish(HWND window, HWND owner);
    // Clears the record when it names this process's dialog `window`.
    static void Withdraw(HWND window);
};
