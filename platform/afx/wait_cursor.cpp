/*
 * Shows the wait cursor while the object lives, then restores the shape it replaced.
 */
#include "platform/afx/wait_cursor.h"

#include "platform/win/input/cursor.h"
#include "platform/win/painting/icon_objects.h"

CWaitCursor::CWaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}

CWaitCursor::~CWaitCursor()
{
    SetCursor(previous_);
}

void CWaitCursor::Restore()
{
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
}
