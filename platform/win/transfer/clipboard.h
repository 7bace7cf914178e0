#pragma once
// The clipboard. Text (CF_TEXT, UTF-8) is shared by every process of the user
// through a file in the runtime folder, written whole at CloseClipboard;
// other formats (registered ones) stay within the process. One window at a
// time holds the clipboard open; EmptyClipboard makes it the owner.

#include "platform/win/core/window_types.h"
#include "platform/win/transfer/global_memory.h"
#include "platform/win/transfer/ole_dragdrop.h"

// FALSE with ERROR_ACCESS_DENIED while another window (or thread) has it open.
BOOL OpenClipboard(HWND hwnd);
BOOL CloseClipboard();
// Drops every format; FALSE with ERROR_CLIPBOARD_NOT_OPEN unless opened.
BOOL EmptyClipboard();
// The clipboard takes the block over (the caller must not free it). Answers
// the block, nullptr with ERROR_CLIPBOARD_NOT_OPEN.
HANDLE SetClipboardData(UINT format, HGLOBAL data);
// The clipboard's block for a format (owned by the clipboard), nullptr when
// there is none or the clipboard is not open.
HGLOBAL GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();
