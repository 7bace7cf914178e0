#pragma once
// Ids of the controls' test module (testmod.rc): its bitmaps. Its strings
// use the Mixtext ids of controls/control_text_ids.h.

#define IDB_TEST_SKIN 4001
#define IDB_TEST_MASK 4002
#define IDB_TEST_BACKGROUND 4003
#define IDB_TEST_FRAMES 4004

// The control skin (control_art.h) and the pictures cut from it.
#define IDB_TEST_CONTROL_SKIN 4010
#define IDB_TEST_KNOB_MASK 4011
#define IDB_TEST_BUTTON_MASK 4012
#define IDB_TEST_FADER_TRACK 4013
#define IDB_TEST_FADER_THUMB 4014
#define IDB_TEST_KNOB_FRAMES 4015
#define IDB_TEST_PANEL 4016
#define IDB_TEST_BUTTON_NORMAL 4017
#define IDB_TEST_BUTTON_PRESSED 4018
#define IDB_TEST_BUTTON_DISABLED 4019
#define IDB_TEST_POPUP_TRACK 4020
#define IDB_TEST_POPUP_THUMB 4021
// The numeric control's spin buttons. The level display's silence pictures
// have the Mixtext ids of controls/control_bitmap_ids.h.
#define IDB_TEST_SPIN_UP 4022
#define IDB_TEST_SPIN_UP_PRESSED 4023
#define IDB_TEST_SPIN_DOWN 4024
#define IDB_TEST_SPIN_DOWN_PRESSED 4025

// Menus drawn by their owner: a strip's context menu (its first submenu is
// the one tracked) and a frame's menu bar, with their command ids.
#define IDR_TEST_CONTEXT_MENU 4030
#define IDR_TEST_MENU_BAR 4031
#define ID_TEST_MUTE 501
#define ID_TEST_SOLO 502
#define ID_TEST_LINK 503
#define ID_TEST_BYPASS 504
#define ID_TEST_AUX_1 511
#define ID_TEST_AUX_2 512
#define ID_TEST_AUX_3 513
#define ID_TEST_OPEN 601
#define ID_TEST_SAVE 602
#define ID_TEST_EXIT 603
#define ID_TEST_INPUTS 611
#define ID_TEST_WAVE 612
#define ID_TEST_COLLAPSE 613
#define ID_TEST_ABOUT 621
