#pragma once
// Accelerator keys of a frame: a key message matching an entry of the table
// (the key with exactly its Shift, Ctrl and Alt state, or a typed
// character) becomes WM_COMMAND (high word 1) sent to the frame.

#include "platform/resources/accelerators.h"
#include "platform/win/core/window_types.h"

// TRUE when the message matched an entry (the command was sent; the key
// message is not to be dispatched).
BOOL TranslateFrameAccelerator(HWND frame, HACCEL table, const MSG* msg);
