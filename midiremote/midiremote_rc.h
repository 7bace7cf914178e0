#pragma once
// Styles only the resource script needs (the code takes them from the
// window layer's headers).
// The pages: child dialogs, hidden and disabled until their host places them.
#define REMOTE_PAGE_STYLE WS_CHILD | WS_DISABLED | DS_CONTROL
// A page's vertical sliders: no tick marks.
#define REMOTE_SLIDER_STYLE TBS_VERT | TBS_BOTH | TBS_NOTICKS
// A controller number: read-only, right-aligned digits, set by its spin.
#define REMOTE_CC_EDIT_STYLE ES_RIGHT | ES_READONLY | ES_NUMBER | WS_BORDER
#define REMOTE_CC_SPIN_STYLE UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS
