#pragma once
// The ids the codec panel's code shares with its resource script.

// Dialogs, strings, pictures and the tray menu.
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_CODECPANEL_DIALOG 102
#define IDR_MAINFRAME 128
#define IDB_ARROW_LEFT 129
#define IDB_ARROW_UP 131
#define IDB_ARROW_DOWN 132
#define IDB_LOGO 138
#define IDR_TRAY_MENU 140

// The mixer dialog's controls.
#define IDC_MIC_BOOST 1010
#define IDC_SLIDER_FIRST 1020 // 15 sliders, 1020-1034, in slider order
#define IDC_SLIDER_LAST 1034
#define IDC_REC_LEFT_LINE 1040 // the left record source row, 1040-1046
#define IDC_REC_LEFT_CD 1041
#define IDC_REC_LEFT_AUX 1042
#define IDC_REC_LEFT_VIDEO 1043
#define IDC_REC_LEFT_MIC 1044
#define IDC_REC_LEFT_STEREO_MIX 1045
#define IDC_REC_LEFT_MONO_MIX 1046
#define IDC_REC_RIGHT_LINE 1047 // the right record source row
#define IDC_REC_RIGHT_CD 1048
#define IDC_REC_RIGHT_AUX 1049
#define IDC_REC_RIGHT_VIDEO 1058
#define IDC_REC_RIGHT_MIC 1059
#define IDC_REC_RIGHT_MONO_MIX 1067
#define IDC_REC_RIGHT_STEREO_MIX 1068
#define IDC_MUTE_MASTER 1050 // mute boxes
#define IDC_MUTE_LINE 1051
#define IDC_MUTE_CD 1052
#define IDC_MUTE_AUX 1053
#define IDC_MUTE_VIDEO 1054
#define IDC_MUTE_MIC 1055
#define IDC_MUTE_PCM_OUT 1056
#define IDC_MUTE_REC_GAIN 1057
#define IDC_LINK_FIRST 1060 // link boxes, 1060-1066, one per stereo pair
#define IDC_LINK_LAST 1066
#define IDC_CARD_AWAY 1070 // the line that says the card is away, hidden while it is here

// The about box's contact button.
#define IDC_CONTACT 1039

// The tray menu's commands.
#define ID_TRAY_RESTORE 32775
#define ID_TRAY_EXIT 32776
#define ID_TRAY_ABOUT 32777

// The system menu's About item.
#define IDM_ABOUTBOX 0x0010
