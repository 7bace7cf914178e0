#pragma once
// Ids of the test program "Notes": a small single-document program.

#define IDR_NOTES 128
#define IDD_NOTE_SETTINGS 130
#define ID_CMD_VIEW 32771
#define ID_CMD_DOC 32772
#define ID_CMD_FRAME 32773
#define ID_CMD_APP 32774
#define ID_CMD_NOBODY 32775
#define ID_CMD_RADIO 32776
#define ID_CMD_LABEL 32777
#define IDC_COUNT 1001
#define IDC_NAME 1002
#define IDC_LOUD 1003
#define IDC_LEFT 1004
#define IDC_CENTRE 1005
#define IDC_RIGHT 1006
#define IDC_GAIN 1007
#define IDC_KIND 1008
#define IDC_LEVEL 1009
// Texts the framework classes' tests load.
#define IDS_PAIR_FORMAT 200
#define IDS_PLAIN_TEXT 201
#define IDB_BUTTON_NORMAL 210
#define IDB_BUTTON_PRESSED 211
#define IDB_BUTTON_FOCUS 212
#define IDB_BUTTON_DISABLED 213
// The form view's template and its controls.
#define IDD_NOTE_FORM 150
#define IDC_FORM_LIST 1020
#define IDC_FORM_TITLE 1021
#define IDC_FORM_ADD 1022
#define IDC_FORM_RATE 1023
// An extended dialog: help ids on the dialog and its controls, a bold italic font.
#define IDD_NOTE_HELP 160
