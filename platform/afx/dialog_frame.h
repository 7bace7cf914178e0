#pragma once
// What the main dialog of a dialog program sets up as it opens (from its
// OnInitDialog): the about item on its system menu, after a separator, with
// the text of the string resource aboutStringId (left out when that text is
// empty or missing) and the command aboutCommand; and the program's icon as
// the dialog's big and small icon. Window thread.

#include "platform/win/core/window_types.h"

class CWnd;

void SetUpMainDialogFrame(CWnd& dialog, UINT aboutStringId, UINT aboutCommand, HICON icon);
