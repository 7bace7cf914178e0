#pragma once
// The window messages the mixer's windows post or send to each other inside
// the mixer process, and the two of the hand-over between a second start and
// the running mixer (WM_USER + n). Who sends each and what its parameters
// carry is told by its receiver.

#include "platform/base/types.h"

constexpr UINT WM_MIXDESK_STRIP_FOCUSED = 0x465;      // strip -> main view: wParam index, lParam StripType
constexpr UINT WM_MIXDESK_SOLO_CHANGED = 0x466;       // strip -> main view
constexpr UINT WM_MIXDESK_SET_MUTE = 0x469;           // main view -> strip or button panel: wParam mute
constexpr UINT WM_MIXDESK_SET_AUX_BUS_SELECT = 0x46A; // main view -> strip: wParam bus, lParam send
constexpr UINT WM_MIXDESK_AUX_BUS_ROUTING = 0x46C;    // main view -> aux bus panel: wParam bus, lParam side
constexpr UINT WM_MIXDESK_OPEN_SHELL_FILE = 0x470;    // second instance -> main frame (shell_file_handover.h)
constexpr UINT WM_MIXDESK_SHELL_FILE_ANSWER = 0x473;  // main frame -> second instance (shell_file_handover.h)
constexpr UINT WM_MIXDESK_REOPEN_EDITORS = 0x471;     // main view -> itself
// Posted by the engine link to the main frame when the engine went away (a
// call failed in the transport); the frame calls CMixdeskDoc::OnEngineLost.
constexpr UINT WM_MIXDESK_ENGINE_LOST = 0x472;
