/*
 * Builds the about box from dialog resource IDD_ABOUTBOX, nothing more.
 */
#include "wavrate/app/about_dialog.h"

#include "wavrate/app/wavrate_ids.h"

CWavrateAboutDlg::CWavrateAboutDlg() : CDialog(IDD_ABOUTBOX) {}
