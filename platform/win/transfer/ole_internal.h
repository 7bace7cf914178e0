#pragma once
// The drag-and-drop pieces the shell's file drop shares.

#include "platform/win/transfer/ole_dragdrop.h"

namespace win_detail {

// The drop target registered for a window or its nearest registered ancestor
// (with a reference for the caller), and that window.
IDropTarget* DropTargetAt(HWND hwnd, HWND* registered);
// The key state of the moment for drag and drop (buttons and modifiers as
// the messages taken so far left them).
DWORD DragKeyState();
// Drops a window's registration when it is destroyed.
void ForgetDropTarget(HWND hwnd);
void ResetDragDrop();

} // namespace win_detail
