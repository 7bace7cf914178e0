#pragma once
// What controls tell their parent beyond WM_COMMAND: WM_NOTIFY (its NMHDR
// and the NM_ codes are in control_types.h) sent through one helper, and the
// scroll messages (WM_HSCROLL / WM_VSCROLL) with their SB_ codes, which
// scroll bars, trackbars and up-down controls send alike.

#include "platform/win/controls/control_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/core/window_types.h"

constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;

// Scroll codes in the low word of wParam; SB_THUMBPOSITION and
// SB_THUMBTRACK carry the position in the high word.
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_PAGERIGHT = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_LEFT = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_RIGHT = 7;
constexpr WORD SB_ENDSCROLL = 8;

// Fills the header of a record from the control (its window, its id, the
// code) and sends WM_NOTIFY to `target`; answers what the target said (0
// without a target).
inline LRESULT SendNotify(HWND target, HWND control, UINT code, NMHDR* header)
{
    header->hwndFrom = control;
    header->idFrom = static_cast<UINT_PTR>(GetWindowLongPtr(control, GWLP_ID));
    header->code = code;
    if (!target) return 0;
    return SendMessage(target, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}
