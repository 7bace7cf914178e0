#pragma once
// Ids of everything in Banktext, the bank manager's resource library: its
// dialogs and their controls, menus and commands, accelerators, pictures,
// icons and texts. The library's script and the bank manager's code share
// this one header, so an id means the same resource on both sides. Plain
// #defines, as the resource compiler reads them.
//
// Ids of different kinds may share a number (text 1035 and the octave
// slider 1035, menu 128 and the accelerators 128): each kind is its own
// table. A tooltip text has the number of the control it describes.

// The name the bank manager loads the library by ("Banktext.DLL" ->
// libbanktext.so in the install folder).
#define BANKTEXT_MODULE_NAME "Banktext.DLL"

// ---------------------------------------------------------------------------
// Dialogs.

#define IDD_BANKDESK_DIALOG 102    // the main dialog
#define IDD_SELECT_INSTRUMENT 133  // "Select Instrument"
#define IDD_GLOBAL_PREFERENCES 149 // "Global Preferences"
#define IDD_SELECT_SYNTH_MODE 153  // "Select Synthesizer Mode"
#define IDD_MIDI_IN_DEVICE 154     // "Select MIDI In Device"

// Controls of the main dialog (102).
#define IDC_VARIATION_BROWSE 1000    // "Browse..." of the variation banks
#define IDC_SYNTH_BROWSE 1001        // "Browse..." of the synthesizer modes
#define IDC_USER_PRESET_BROWSE 1002  // "Browse..." of the user presets
#define IDC_DRUM_CHANNEL 1004        // switch: MIDI channel 10 (drum kit)
#define IDC_KEYBOARD_PLACE 1006      // static under the playback keyboard
#define IDC_MEMORY_PLACE 1007        // static under the memory indicator
#define IDC_VARIATION_BANKS 1008     // owner-drawn combo
#define IDC_MIDI_IN 1009             // "&MIDI In..." (large skin button)
#define IDC_SYNTH_MODES 1010         // combo of the synthesizer modes
#define IDC_MEMORY_INDICATOR 1013    // the memory indicator's own window
#define IDC_VARIATION_RESTORE 1018   // "Restore": the Clear Bank menu
#define IDC_USER_PRESET_RESTORE 1020 // "Restore": the Clear Instrument menu
#define IDC_USER_PRESETS 1022        // owner-drawn combo
#define IDC_POWER 1023               // "&Power ON", hidden
#define IDC_SUSTAIN 1024             // switch "&OFF" / "&ON"
#define IDC_AUDITION_BANK 1027       // combo
#define IDC_AUDITION_PRESET 1028     // combo
#define IDC_GM_CONTROLLERS 1031      // switch "GM Default Controllers"
#define IDC_QOR_CONTROLLERS 1032     // switch "Qor Enhancement Controllers"
#define IDC_USER_CONTROLLERS 1033    // switch "User Custom Controllers"
#define IDC_MIDI_RESET 1034          // "MIDI &Reset" (large skin button)
#define IDC_OCTAVE_SLIDER 1035       // vertical slider beside the keyboard
#define IDC_LOCK 1041                // switch "&Lock"
#define IDC_FACTORY_USER 1064        // switch: factory or user synthesizer modes
#define IDC_CONTROLLER_SLIDER_1 2000 // the four controller sliders, 2000-2003
#define IDC_CONTROLLER_SLIDER_2 2001
#define IDC_CONTROLLER_SLIDER_3 2002
#define IDC_CONTROLLER_SLIDER_4 2003
#define IDC_CONTROLLER_CHOICE_1 2005 // the controller above each slider, 2005-2008
#define IDC_CONTROLLER_CHOICE_2 2006
#define IDC_CONTROLLER_CHOICE_3 2007
#define IDC_CONTROLLER_CHOICE_4 2008
#define IDC_KEYBOARD 0xFFFE // the keyboard window made over IDC_KEYBOARD_PLACE

// Controls of "Select Instrument" (133).
#define IDC_INSTRUMENT_LIST 1009
#define IDC_INSTRUMENT_ICON 1060

// Controls of "Global Preferences" (149).
#define IDC_RELEASE_MIDI 1038       // switch: release MIDI devices when the program loses the focus
#define IDC_LOCK_CONFIGURATION 1039 // switch: lock the sound configuration
#define IDC_PREFERENCES_HELP 1042   // "&Help"

// Controls of "Select Synthesizer Mode" (153).
#define IDC_SYNTH_MODE_BROWSE 1005 // "&Browse"
#define IDC_SYNTH_MODE_HELP 1057   // "Help"
#define IDC_SYNTH_MODE_LIST 1058

// Controls of "Select MIDI In Device" (154).
#define IDC_MIDI_IN_ADVANCED 1043 // "&Advanced"
#define IDC_MIDI_CHANNEL_SPIN 1044
#define IDC_MIDI_CHANNEL 1045
#define IDC_MIDI_IN_LIST 1046
#define IDC_MIDI_IN_HELP 1047     // "&Help"
#define IDC_MIDI_MODE_SWITCH 1048 // single- or multi-channel mode
#define IDC_MIDI_IN_APPLY 1049    // "&Apply"
#define IDC_MIDI_IN_CLOSE 1050    // "&Close"

// The hidden group boxes of dialogs 149 and 153.
#define IDC_BANKTEXT_STATIC 65535

// ---------------------------------------------------------------------------
// Menus, commands and accelerators.

#define IDR_BANKDESK_MENU 128         // the main dialog's menu bar
#define IDR_CLEAR_MENUS 130           // the Restore buttons' popups: Clear Bank, Clear Instrument
#define IDR_BANKDESK_ACCELERATORS 128 // Ctrl + A C D F I L M N O P S

#define ID_CLEAR_SELECTED_BANK 32771  // Clear Bank > Selected Variation Bank
#define ID_CLEAR_ALL_BANKS 32772      // Clear Bank > All Variation Banks
#define ID_CLEAR_CURRENT_PRESET 32773 // Clear Instrument > Current User Preset
#define ID_CLEAR_ALL_PRESETS 32774    // Clear Instrument > All User Presets
#define ID_ALWAYS_ON_TOP 32775        // the system menu's item (text 1035)
#define ID_HELP_TOPICS 32776          // Help > Help Topics
#define ID_HELP_ABOUT 32778           // Help > About Qor Zarn...
#define ID_LAUNCH_MIXER 32779         // Launch > Zarn Mixer
#define ID_FILE_NEW_CONFIGURATION 32780
#define ID_FILE_OPEN_SNAPSHOT 32781
#define ID_FILE_SAVE_SNAPSHOT 32782
#define ID_FILE_SAVE_SNAPSHOT_AS 32783
#define ID_FILE_EXIT 32784
#define ID_POWER_TOGGLE 32785 // Ctrl+P: in the accelerators only; nothing handles it
#define ID_LAUNCH_MULTIMEDIA_CONTROL 32787
#define ID_LAUNCH_MIDI_PLAYER 32788
#define ID_EDIT_PREFERENCES 32789
#define ID_LAUNCH_MEDIA_PLAYER 32790
#define ID_VIEW_MIDI_IN_DEVICES 32791
#define ID_SYSTEM_ABOUT 0x10 // the system menu's About item (text 101)

// ---------------------------------------------------------------------------
// Pictures and icons. Every bitmap but the pattern brushes is 8-bit with the
// skin's palette; palette index 253 is the mask's key.

#define IDB_BANK_SKIN 152         // 480 x 850: the background of every dialog, switches, faces, menu strip
#define IDB_LARGE_BUTTON_MASK 154 // 86 x 27: index 253 where a large button's face shows
#define IDB_PATTERN_HALFTONE 105  // 8 x 8, 1 bit per pixel
#define IDB_PATTERN_GRAPHITE 153  // 8 x 8, 4 bits per pixel each from here on
#define IDB_PATTERN_NAVY 174
#define IDB_PATTERN_TEAL 175
#define IDB_PATTERN_OLIVE 176
#define IDB_PATTERN_PURPLE 177
#define IDB_PATTERN_DARK_RED 178
#define IDB_PATTERN_DARK_GREEN 179
#define IDB_PATTERN_GRILLE 184
#define IDB_PATTERN_DIAGONAL 200
#define IDB_PATTERN_CROSSHATCH 201

#define IDI_BANKDESK 128          // the window icon: 32 x 32 and 16 x 16, 16 colours
#define IDI_BANKDESK_DOCUMENT 129 // 32 x 32: a bank snapshot
#define IDI_SELECT_INSTRUMENT 132 // 32 x 32: shown by "Select Instrument"

// The key of the large button mask, and of every mask of the library.
#define BANKTEXT_MASK_KEY_INDEX 253

// ---------------------------------------------------------------------------
// Texts.

// Menus and captions.
#define IDS_ABOUT_MENU_ITEM 101 // "&About Qor Zarn..."
#define IDS_ALWAYS_ON_TOP 1035  // "Always On Top"
#define IDS_BANKDESK_TITLE 152  // "Qor Zarn SoundFont Bank Manager"
#define IDS_WINDOW_TITLE 61337  // "Qor Zarn SoundFont Bank Manager"
#define IDS_TITLE_USING 61336   // " : Using "
#define IDS_SHORT_TITLE 1038    // "Qor Zarn SF Manager"

// File dialogs.
#define IDS_BANK_FILTER 102         // SoundFont banks and all files
#define IDS_BROWSE_TITLE 103        // "Browse"
#define IDS_BANK_OR_WAVE_FILTER 104 // SoundFont banks, wave files and all files
#define IDS_SBK_EXTENSION 2014      // "SBK"
#define IDS_SNAPSHOT_FILTER 2015    // bank snapshots and all files
#define IDS_SNAPSHOT_EXTENSION 2016 // ".SBS"
#define IDS_SF2_FILTER 61312        // SoundFont 2 banks and all files
#define IDS_FILE_READ_ONLY 32807
#define IDS_FILE_EXISTS 32808
#define IDS_FILE_ACCESS_ERROR 32828

// SoundFont 1 conversion.
#define IDS_CONVERT_QUESTION 61299
#define IDS_CONVERT_DONE 61300
#define IDS_CONVERTER_LOAD_ERROR 61304
#define IDS_CONVERTER_LOAD_ERROR_2 61305
#define IDS_CONVERT_INVALID_FORMAT 61308
#define IDS_CONVERT_WRITE_PROTECT 61309
#define IDS_CONVERT_UNDEFINED_ERROR 61310
#define IDS_CONVERT_BUTTON 61311 // "&Convert"

// Engine descriptions and lists.
#define IDS_NOT_USED 106      // "* Not Used *"
#define IDS_SLOT_FORMAT 107   // "%03d - %s"
#define IDS_NO_DESCRIPTOR 108 // "* No Descriptor *"
#define IDS_SELECT_INSTRUMENT_PROMPT 110
#define IDS_USED_BY_SYNTH_BANK 148       // "* Used by Synth Bank *"
#define IDS_USED_BY_USER_BANK 149        // "* Used by User Bank"
#define IDS_USED_BY_USER_BANK_NUMBER 150 // "* Used by User Bank %03d *"
#define IDS_NO_INSTRUMENTS 155           // "* No Instruments Available *"
#define IDS_COLUMN_PRESET_ID 1030        // "PresetID"
#define IDS_COLUMN_BANK_ID 1031          // "BankID"
#define IDS_COLUMN_PRESET_NAME 1032      // "Preset Name"
#define IDS_NUMBER_FORMAT 1033           // "%03d"
#define IDS_NAME_SEPARATOR 1034          // " - "
#define IDS_NOT_USED_IN_GM 1036          // "Not Used in General MIDI"
#define IDS_NOT_USED_IN_MT32 1037        // "Not Used in MT-32"

// The synthesizer-mode slot and its dialog.
#define IDS_MODE_FILE_NOT_FOUND 109
#define IDS_MODE_FILE_UNRECOGNIZED 156
#define IDS_SYNTH_MODES_LABEL 61330 // "Synthesizer Modes :"
#define IDS_ASSOCIATE_LABEL 61331   // "Associate :"

// Error messages.
#define IDS_ERROR_CODE 121 // "An Error occurred with Error Code No - %d ."
#define IDS_ERROR_UNKNOWN 122
#define IDS_ERROR_DRIVERS_NOT_INSTALLED 123
#define IDS_ERROR_INVALID_USER_ID 124
#define IDS_ERROR_INVALID_EFFECT_TYPE 125
#define IDS_ERROR_INVALID_EFFECT_VARIATION 126
#define IDS_ERROR_INVALID_SYNTH_BANK 127
#define IDS_ERROR_INVALID_USER_BANK 128
#define IDS_ERROR_INVALID_PATH 129
#define IDS_ERROR_UNRECOGNIZED_FORMAT 130
#define IDS_ERROR_INVALID_INSTRUMENT 131
#define IDS_ERROR_INVALID_MESSAGE 132
#define IDS_ERROR_ACCESS_NOT_PERMITTED 133
#define IDS_ERROR_INVALID_VERSION 134
#define IDS_ERROR_HARDWARE_UNAVAILABLE 135
#define IDS_ERROR_INVALID_SUPPORT 136
#define IDS_ERROR_ZARN_UNAVAILABLE 137
#define IDS_ERROR_ZARN_UNAVAILABLE_2 138
#define IDS_ERROR_INSUFFICIENT_RESOURCES 139
#define IDS_ERROR_INSUFFICIENT_SYSTEM_MEMORY 140
#define IDS_ERROR_INSUFFICIENT_CARD_MEMORY 141
#define IDS_ERROR_EFFECT_TYPE_CHANGE 142
#define IDS_ERROR_EFFECTS_SETUP 143
#define IDS_ERROR_INSUFFICIENT_SYSTEM_MEMORY_2 144
#define IDS_ERROR_INVALID_SAMPLE 145
#define IDS_ERROR_INSUFFICIENT_CARD_MEMORY_2 146
#define IDS_ERROR_INVALID_PRESET 147
#define IDS_ERROR_INVALID_MEMORY_TYPE 157
#define IDS_ERROR_ROM_SAMPLES 158
#define IDS_DRIVERS_NOT_INSTALLED 1029
#define IDS_MIDI_DEVICE_UNAVAILABLE 2020
#define IDS_VIRUREV_MISSING 61332
#define IDS_VIRUREV8_MISSING 61333
#define IDS_INVALID_SNAPSHOT 61335
#define IDS_SNAPSHOT_PARTLY_LOADED 61344
// A SoundFont bank dropped on the dialog beside the slots' lists.
#define IDS_SOUNDFONT_OFF_THE_LISTS 3020
// A file whose path is longer than the synthesizer hands back.
#define IDS_PATH_TOO_LONG 3024

// Octave ranges of the keyboard, 116-119 in range order.
#define IDS_OCTAVE_RANGE_1 116 // "Octave C1 to G2"
#define IDS_OCTAVE_RANGE_2 117
#define IDS_OCTAVE_RANGE_3 118
#define IDS_OCTAVE_RANGE_4 119

// The memory indicator.
#define IDS_MEMORY_FORMAT 120 // "%d K"

// Tooltips, by the id of the control they describe.
#define IDS_TIP_VARIATION_BROWSE 1000
#define IDS_TIP_SYNTH_BROWSE 1001
#define IDS_TIP_USER_PRESET_BROWSE 1002
#define IDS_TIP_VARIATION_BANKS 1008
#define IDS_TIP_MIDI_IN 1009
#define IDS_TIP_SYNTH_MODES 1010
#define IDS_TIP_MEMORY_INDICATOR 1013
#define IDS_TIP_VARIATION_RESTORE 1018
#define IDS_TIP_USER_PRESET_RESTORE 1020
#define IDS_TIP_USER_PRESETS 1022
#define IDS_TIP_AUDITION_BANK 1027
#define IDS_TIP_AUDITION_PRESET 1028
#define IDS_TIP_POWER 61315
#define IDS_TIP_GM_CONTROLLERS 61320
#define IDS_TIP_QOR_CONTROLLERS 61321
#define IDS_TIP_USER_CONTROLLERS 61322
#define IDS_TIP_MIDI_RESET 61323
#define IDS_TIP_FACTORY_USER 61339
#define IDS_TIP_LOCK 61340

// Controller names, 2000-2013 in controller order, and the sustain switch.
#define IDS_CONTROLLER_FIRST 2000 // "Modulation Wheel"
#define IDS_CONTROLLER_LAST 2013  // "Enhance 4"
#define IDS_SUSTAIN_ON 61313      // "Sustain On"
#define IDS_SUSTAIN_OFF 61314     // "Sustain Off"
#define IDS_SWITCH_OFF 61316      // "&OFF"
#define IDS_SWITCH_ON 61317       // "&ON"

// "Select MIDI In Device".
#define IDS_MIDI_DEVICES_LABEL 61324        // "Device(s):"
#define IDS_MIDI_SELECT_CHANNEL_LABEL 61325 // "Select MIDI Channel :"
#define IDS_MIDI_MULTI_CHANNEL_LABEL 61326  // "Multi-Channel Mode."
#define IDS_MIDI_ADVANCED_NOTE 61327
#define IDS_MIDI_DISPLAY_CHANNEL_LABEL 61338 // "Display MIDI Channel :"
#define IDS_MIDI_NO_INPUT_DEVICE 3021        // the device list's one line when there is no device

// "Global Preferences".
#define IDS_PREFERENCE_RELEASE_MIDI 61328
#define IDS_PREFERENCE_LOCK 61329

// Labels painted on the main dialog.
#define IDS_LABEL_MEMORY 3001
#define IDS_LABEL_SUSTAIN 3002
#define IDS_LABEL_LOCK 3003
#define IDS_LABEL_MODE 3004
#define IDS_LABEL_VARIATION_BANK 3005
#define IDS_LABEL_USER_PRESET 3006
#define IDS_LABEL_AUDITION_BANK 3007
#define IDS_LABEL_OCTAVE 3008
#define IDS_LABEL_CONTROLLERS 3009
#define IDS_LABEL_GM 3010
#define IDS_LABEL_QOR 3011
#define IDS_LABEL_USER 3012
#define IDS_LABEL_AUDITION_PRESET 3013
#define IDS_LABEL_USER_SET 61334
#define IDS_LABEL_DEFAULT_SOUND_SET 61341
#define IDS_LABEL_VARIATION_SOUND_SETS 61342
#define IDS_LABEL_DRUM_KIT 61343

// Font faces of the drawing tables.
#define IDS_FACE_SMALL_FONT 2066 // "Small Font"
#define IDS_FACE_ARIAL 2067
#define IDS_FACE_COURIER_NEW 2068
#define IDS_FACE_COURIER 2069
#define IDS_FACE_SANS_SERIF 2070 // "Sansserif"

// Launchers.
#define IDS_MMSYS_CPL 2017                  // "Mmsys.cpl"
#define IDS_MIXER_NOT_STARTED 3022   // Launch > Zarn Mixer without a program: %s why, %s the registration
#define IDS_NO_MIXER_REGISTERED 3023 // the why when no path is stored
// Launch > Multimedia Control, MIDI Player, Media Player that start nothing: %s why.
#define IDS_MULTIMEDIA_CONTROL_NOT_STARTED 3025
#define IDS_MIDI_PLAYER_NOT_STARTED 3026
#define IDS_MEDIA_PLAYER_NOT_STARTED 3027
#define IDS_NO_MIDI_PLAYER_REGISTERED 3028 // the why when no program opens ".mid" files
#define IDS_MULTIMEDIA_CONTROL_COMMAND 2018 // first %s the Windows folder, second the system folder
#define IDS_MEDIA_PLAYER_COMMAND 2019       // "%s\MPlayer.EXE %s"

// Other texts.
#define IDS_SELECT_OCTAVE_RANGE 1005
#define IDS_SOUND_BANK_FILE_PATH 1011
#define IDS_SYNTH_BANK_FILE_PATH 1012
#define IDS_PLAYBACK_KEYBOARD 1014
#define IDS_RESET_SYNTH_BANKS 1019
#define IDS_INSTRUMENTS_FILE_PATH 1023
#define IDS_POWER_OFF 61318 // "&Power OFF"
#define IDS_POWER_ON 61319  // "&Power ON"
#define IDS_SYNTH_KINDS 105 // "General MIDI\nGS\nMT32\nUser Synth\n"
#define IDS_SYNTH_KIND_GM 112
#define IDS_SYNTH_KIND_GS 113
#define IDS_SYNTH_KIND_MT32 114
#define IDS_SYNTH_KIND_USER 115
#define IDS_PATH_RESTORED 151
#define IDS_ON 153
#define IDS_OFF 154
#define IDS_LINE_BREAK 2021
#define IDS_SNAPSHOT_OPEN_FOLDER_VALUE 3014 // "SBSFileOpenDirectory"
#define IDS_SNAPSHOT_SAVE_FOLDER_VALUE 3015 // "SBSFileSaveDirectory"

// The three parts of the credits text, which the bank manager does not load.
#define IDS_CREDITS_TEAMS 2022
#define IDS_CREDITS_THANKS 2023
#define IDS_CREDITS_WEB 2024
