#pragma once
// Resource and command ids of the engine server program.

#define IDR_MIXCORE_APP 100
#define IDR_MIXCORE_CLASS 101
#define IDS_SPLASH_STARTING 103
#define IDS_SPLASH_READY 104
#define IDS_SPLASH_VERSION 105
#define IDS_PROGRAM_NOT_STARTED 106 // a tray launch that failed: %s the program, %s why, %s the registration
#define IDS_MIXER_NAME 107
#define IDS_BANK_MANAGER_NAME 108
#define IDB_SPLASH 201
#define IDI_MIXCORE 202
#define IDI_TRAY 203
#define IDR_TRAY_MENU 204
#define ID_TRAY_START_MIXER 32768
#define ID_TRAY_START_BANK_MANAGER 32769
#define ID_TRAY_SPLASH_AT_START 32770
