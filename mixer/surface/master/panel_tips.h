#pragma once
// What the master section's windows share in answering tool tips and help:
// the control a tip is asked for, the tip's text put into the request, and
// the help file opened at a context.

#include "platform/afx/wnd.h"

#include <string>

// The control id of the tool a TTN_NEEDTEXT request names by its window;
// -1 for a request that names its tool otherwise.
int TipControlId(const NMHDR* header);
// The text into the request's own 80-character buffer, cut to 79.
void PutTipText(NMHDR* header, const std::string& text);
// WM_COMMANDHELP: the application's help at the context, unless it is -1.
// Answers 1.
LRESULT ShowHelpContext(DWORD context);
