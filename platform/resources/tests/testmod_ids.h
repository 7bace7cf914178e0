#pragma once
// Ids of the resource test library's script, shared with the tests.

#define IDS_GREETING 7
#define IDS_ACCENTED 8
#define IDS_EMPTY 9
#define IDS_FIRST_OF_BLOCK 16
#define IDR_MAINMENU 128
#define IDR_ACCEL 128
#define IDD_SETTINGS 102
#define IDB_SWATCH 152
#define IDB_GRADIENT 153
#define IDI_PANEL 132
#define IDC_POINTER 140
#define IDR_SERVER 100
#define ID_FILE_OPEN 0xE101
#define ID_APP_EXIT (ID_FILE_OPEN + 0x40)
#define ID_VIEW_TOP 1035
#define IDC_NAME 1001
#define IDC_LIST 1002
