#pragma once
// The ids the remote control's code shares with its resource script.

// Dialogs, strings and the icon.
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_MIDIREMOTE_DIALOG 102
#define IDR_MAINFRAME 128
#define IDD_PAGE_MASTER 129
#define IDD_PAGE_ANALOG_1_2 130
#define IDD_PAGE_ANALOG_3_4 131
#define IDD_PAGE_DIGITAL_1_2 132
#define IDD_PAGE_WAVE_MIDI 133
#define IDD_PAGE_NRPN_MISC 134

// The main dialog's controls.
#define IDC_PAGE_PLACEHOLDER 1000
#define IDC_PAGE_LIST 1001
#define IDC_MIDI_IN_LIST 1002
#define IDC_MIDI_OUT_LIST 1003
#define IDC_OUT_CHANNEL 1158
#define IDC_OUT_CHANNEL_SPIN 1159

// The routing labels above the aux columns: page 1's four aux returns, and
// page 2's aux sends (left strip Aux 1, Aux 2, right strip Aux 1, Aux 2).
#define IDC_MASTER_ROUTING_FIRST 1162
#define IDC_STRIP_ROUTING_FIRST 1166

// Page 6's aux effect lists, aux bus 1 to 4.
#define IDC_AUX1_EFFECT 1171
#define IDC_AUX2_EFFECT 1173
#define IDC_AUX3_EFFECT 1174
#define IDC_AUX4_EFFECT 1175

// The system menu's About item.
#define IDM_ABOUTBOX 0x0010
