/*
 * Turns key messages into frame commands by copying the accelerator table and sending WM_COMMAND
 * for the first entry that matches. Virtual-key entries need the exact Shift, Ctrl and Alt state;
 * character entries need the typed character and Alt only.
 */
#include "platform/afx/accelerator.h"

#include "platform/win/core/message_queue.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"

#include <vector>

namespace {

bool KeyDown(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

bool Matches(const ACCEL& entry, const MSG& msg)
{
    bool keyMessage = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    bool charMessage = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    if (entry.fVirt & FVIRTKEY) {
        if (!keyMessage || msg.wParam != entry.key) return false;
        // For example, an entry FVIRTKEY|FCONTROL with key 'S' matches WM_KEYDOWN 'S' only while
        // Ctrl is down and Shift and Alt are up.
        return KeyDown(VK_SHIFT) == ((entry.fVirt & FSHIFT) != 0) &&
               KeyDown(VK_CONTROL) == ((entry.fVirt & FCONTROL) != 0) &&
               KeyDown(VK_MENU) == ((entry.fVirt & FALT) != 0);
    }
    if (!charMessage || msg.wParam != entry.key) return false;
    // A character entry with FALT asks for the Alt key (WM_SYSCHAR).
    return ((entry.fVirt & FALT) != 0) == (msg.message == WM_SYSCHAR);
}

} // namespace

BOOL TranslateFrameAccelerator(HWND frame, HACCEL table, const MSG* msg)
{
    if (!frame || !table || !msg) return FALSE;
    // A null buffer returns the entry count, and the second call fills the vector.
    int count = CopyAcceleratorTable(table, nullptr, 0);
    if (count <= 0) return FALSE;
    std::vector<ACCEL> entries(static_cast<std::size_t>(count));
    CopyAcceleratorTable(table, entries.data(), count);
    for (const ACCEL& entry : entries) {
        if (Matches(entry, *msg)) {
            // High word 1 marks the command as coming from an accelerator, and the first matching
            // entry in table order wins.
            SendMessage(frame, WM_COMMAND, MAKELONG(entry.cmd, 1), 0);
            return TRUE;
        }
    }
    return FALSE;
}
