/*
 * Builds the about box from the IDD_ABOUTBOX template, owned by the given parent.
 */
#include "midiremote/remote_about_dlg.h"

#include "midiremote/midiremote_ids.h"

CRemoteAboutDlg::CRemoteAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) {}
