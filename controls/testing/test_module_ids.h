#pragma once
// Ids of the controls' test module (testmod.rc): its bitmaps. Its strings
// use the Mixtext ids of controls/control_text_ids.h.

#define IDB_TEST_SKIN 4001
#define IDB_TEST_MASK 4002
#define IDB_TEST_BACKGROUND 4003
#define IDB_TEST_FRAMES 4004
