#pragma once
// Fills a dialog's or a form's list and combo boxes from the dialog-init list
// of its template (RT_DLGINIT of the same id, found along the resource chain,
// resources/dialog_init.h): each string is added to its control in order, as
// the list's LB_ADDSTRING or CB_ADDSTRING. CDialog does it when its dialog is
// initialised (before the first data exchange), CFormView when its form is
// made. Runs on the UI thread.

#include "platform/base/types.h"

class CWnd;

// TRUE when the template has no list, or when every string reached its
// control; FALSE (strings before the failing one stay added) for a list that
// cannot be read or that names a control the window does not have.
BOOL AfxExecuteDlgInit(CWnd* window, UINT templateId);
