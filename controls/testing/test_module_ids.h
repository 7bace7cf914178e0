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
