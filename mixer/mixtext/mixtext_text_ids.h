#pragma once
// Ids of the texts in the mixer's resource library (Mixtext) that the mixer
// program loads: its messages, captions, tool tips, menu and label texts,
// and the registry value names it builds from texts. The texts the controls
// library loads (source, channel and effect names) are in
// controls/control_text_ids.h, the document's messages (engine unavailable,
// card disabled, engine server gone) in mixer/app/mixdesk_text_ids.h. The
// library's script includes all three, so every id is written once; what
// each text says belongs to the library (mixtext.rc). Plain #defines, as the
// resource compiler reads them.

// Application and main frame.
#define IDS_MULTIMEDIA_CONTROL_COMMAND 2018 // command line with two %s: the Windows and system folders
#define IDS_ALWAYS_ON_TOP 3075              // system menu item 32875
#define IDS_ABOUT_MENU_ITEM 11467           // system menu item 16
#define IDS_MAIN_FRAME_CLASS 11395          // the main frame's window class, found by a second instance
#define IDS_SETTINGS_LOAD_FAILED 4147
#define IDS_SNAPSHOT_SAVE_FAILED 4148
#define IDS_SNAPSHOT_OPEN_FAILED 4153 // format: the file (%s), the reason (%s)
#define IDS_DROP_ONE_SNAPSHOT 4150
// Launch > Sound Bank Manager without a program to start: %s why, %s the registration's command.
#define IDS_BANK_MANAGER_NOT_STARTED 4151
#define IDS_NO_BANK_MANAGER_REGISTERED 4152 // the why when no path is stored
// Launch > Media Player, MIDI Player, Multimedia Control Panel that start nothing: %s why.
#define IDS_MEDIA_PLAYER_NOT_STARTED 4160
#define IDS_MIDI_PLAYER_NOT_STARTED 4161
#define IDS_MULTIMEDIA_CONTROL_NOT_STARTED 4162
#define IDS_NO_MIDI_PLAYER_REGISTERED 4163 // the why when no program opens ".mid" files
#define IDS_SNAPSHOT_FILTER 57605       // file dialog filter of mixer snapshots (.mxs)
#define IDS_EFFECT_SETTINGS_FILTER 4106 // file dialog filter of effect settings (.FXS)

// Registry: the settings subkey and the value names (or their parts).
#define IDS_SETTINGS_SECTION 4113
// "Zarn Mixer Path": the engine server, the bank manager and the ASIO driver read the mixer's command there.
#define IDS_MIXER_PATH_VALUE 4143
#define IDS_SNAPSHOT_OPEN_FOLDER_VALUE 4261
#define IDS_SNAPSHOT_SAVE_FOLDER_VALUE 4262
#define IDS_EFFECT_OPEN_FOLDER_VALUE 4264
#define IDS_EFFECT_SAVE_FOLDER_VALUE 4265
#define IDS_STRIP_VALUE_PREFIX 4013        // format: strip type name (%s), physical input (%d)
#define IDS_LINK_VALUE_SUFFIX 4014         // after a strip's prefix or the stereo mix's
#define IDS_STEREO_MIX_VALUE_PREFIX 4015   // before IDS_LINK_VALUE_SUFFIX
#define IDS_INSERT_POPUP_VALUE_PREFIX 4107 // format: strip type name (%s), physical input (%d)
#define IDS_STRIP_TYPE_NAME_MONO 4108      // 4108 + StripType: 0 mono .. 4 user
#define IDS_STRIP_TYPE_NAME_DIGITAL 4109
#define IDS_STRIP_TYPE_NAME_WAVE 4110
#define IDS_STRIP_TYPE_NAME_MIDI 4111
#define IDS_STRIP_TYPE_NAME_USER 4112
#define IDS_LEFT_VALUE_SUFFIX 4114
#define IDS_TOP_VALUE_SUFFIX 4115
#define IDS_RIGHT_VALUE_SUFFIX 4120
#define IDS_BOTTOM_VALUE_SUFFIX 4121
#define IDS_EFFECTS_LIST_LEFT_VALUE 4116
#define IDS_EFFECTS_LIST_TOP_VALUE 4117
#define IDS_EFFECTS_LIST_RIGHT_VALUE 4118
#define IDS_EFFECTS_LIST_BOTTOM_VALUE 4119
#define IDS_INTERNAL_SOURCES_VALUE_PREFIX 4122
#define IDS_INSERTS_OPEN_VALUE_SUFFIX 61204
#define IDS_VIEW_VALUE_PREFIX 11442 // view flags: 11442 + 11443 + one of 11444-11448
#define IDS_VIEW_VALUE_JOIN 11443
#define IDS_VIEW_INPUTS_VALUE 11444
#define IDS_VIEW_WAVE_VALUE 11445
#define IDS_VIEW_MIDI_VALUE 11446
#define IDS_VIEW_USER_VALUE 11447
#define IDS_VIEW_COLLAPSED_VALUE 11448
#define IDS_ECHO_LINK_VALUE 3202

// Command button panel tool tips.
#define IDS_TIP_SHOW_EFFECTS_LIST 3021
#define IDS_TIP_HIDE_EFFECTS_LIST 3022
#define IDS_TIP_BANK_MANAGER 3023
#define IDS_TIP_SHOW_INTERNAL_SOURCES 3035
#define IDS_TIP_HIDE_INTERNAL_SOURCES 3036
#define IDS_TIP_ADD_MONO_STRIP 3037
#define IDS_TIP_ADD_DIGITAL_STRIP 3038
#define IDS_TIP_ADD_USER_STRIP 3039
#define IDS_TIP_VIEW_OPTIONS 3040
#define IDS_TIP_STEREO_MIX_UNMUTE 3041 // while muted
#define IDS_TIP_STEREO_MIX_MUTE 3042
#define IDS_TIP_STEREO_MIX_UNLINK 3043 // while linked
#define IDS_TIP_STEREO_MIX_LINK 3044

// Main mixer view.
#define IDS_NO_FREE_MONO_INPUT 4127
#define IDS_NO_FREE_DIGITAL_PAIR 4128
#define IDS_NO_MORE_USER_STRIPS 4129
#define IDS_NOT_CONNECTED 11461     // shown in brackets beside front-unit and multi-out items
#define IDS_RECORD_OUTPUT_NOW 4258  // " [" + this + output + "]" on the record output submenu
#define IDS_HOST_RECORD_OUTPUT 4256 // the host record channels
#define IDS_HOST_PAIR_OUTPUT 4257   // format: the host channel pair (%d, %d)

// Channel strips: names, labels and menu names.
#define IDS_UNIT_DB 11281
#define IDS_MONO_INPUT_NAME_1 11218 // .. 11221: the name button of a mono strip fed by input 1-4
#define IDS_MONO_INPUT_NAME_4 11221
#define IDS_DIGITAL_PAIR_NAME_1 11404 // inputs 1/2
#define IDS_DIGITAL_PAIR_NAME_2 11405 // inputs 3/4
#define IDS_MONO_POPUP_TITLE_1 11438  // .. 11441: insert popup title of a mono strip fed by input 1-4
#define IDS_MONO_POPUP_TITLE_4 11441
#define IDS_AUX_RETURN_USER_1 11258 // .. 11261: an input used by the return of aux bus 1-4
#define IDS_AUX_RETURN_USER_4 11261
#define IDS_INPUT_IN_USE 11403
#define IDS_OUTPUT_STEREO_MIX_USER 11292
#define IDS_ROUTED_NOWHERE 11230
#define IDS_BUS_IS_RECORD_SOURCE 11450
#define IDS_BUS_MENU_RECORD_SOURCE 11451
#define IDS_BUS_LABEL_STEREO_ECHO 3117    // in place of the effect name 11237
#define IDS_BUS_LABEL_DISTORTION 11303    // in place of the effect name 11301
#define IDS_PITCH_SHIFTER_LONG_NAME 11300 // also the pitch shifter editor's title
#define IDS_BUS_LABEL_ANALOG_OUT_1 11420
#define IDS_BUS_LABEL_ANALOG_OUT_3 11464
#define IDS_BUS_LABEL_ANALOG_OUT_5 11468
#define IDS_BUS_LABEL_DIGITAL_OUT_1 11422       // also the aux panel's send label
#define IDS_BUS_LABEL_DIGITAL_OUT_3 11423       // front unit; also the aux panel's send label
#define IDS_BUS_LABEL_MULTI_DIGITAL_OUT_3 11469 // multi-out card; also the aux panel's send label
#define IDS_MENU_ANALOG_OUT_1 11227             // also the stereo-mix routing button's text
#define IDS_MENU_ANALOG_OUT_3 4268
#define IDS_MENU_ANALOG_OUT_5 4267
#define IDS_MENU_DIGITAL_OUT_1 11424
#define IDS_MENU_DIGITAL_OUT_3 11425
#define IDS_MENU_MULTI_DIGITAL_OUT_3 11470
#define IDS_EDIT_BUS_EFFECT 11432
#define IDS_RECORD_INDICATOR 11452
#define IDS_EFFECT_ALREADY_INSERTED 11331
#define IDS_EFFECT_NEEDS_BOTH_INPUTS 11330

// Channel strip tool tips.
#define IDS_EFFECT_DISPLAY_NAME_0 3101 // .. 3116: 3101 + EffectId, also the effects list's rows
#define IDS_EFFECT_DISPLAY_NAME_15 3116
#define IDS_TIP_NO_INSERTS 4200
#define IDS_TIP_UNMUTE 4201 // while muted
#define IDS_TIP_MUTE 4202
#define IDS_TIP_UNSOLO 4203 // while soloed
#define IDS_TIP_SOLO 4204
#define IDS_TIP_PAN 4205 // mono strips
#define IDS_TIP_FADER 4206
#define IDS_TIP_LEVEL_DISPLAY 4207
#define IDS_TIP_PAN_DISPLAY 4208
#define IDS_TIP_LINK 4209
#define IDS_TIP_BALANCE 4210 // stereo strips
#define IDS_TIP_SEND_A 11459
#define IDS_TIP_SEND_B 11460
#define IDS_TIP_GAIN 11456
#define IDS_TIP_DIGITAL_SOURCE_0 11453 // .. 11455: digital source 0-2
#define IDS_TIP_DIGITAL_SOURCE_2 11455
#define IDS_TIP_SEND_A_BUS 11457
#define IDS_TIP_SEND_B_BUS 11458
#define IDS_TIP_MIDI_CHANNELS 4123     // several channels
#define IDS_TIP_MIDI_CHANNEL_ITEM 4124 // format: device letter (%s), channel (%d), then a separator
#define IDS_TIP_NO_SOURCES 4125
#define IDS_TIP_MIDI_CHANNEL 4126 // one channel
#define IDS_TIP_WAVE_CHANNELS 4255
#define IDS_TIP_WAVE_PAIR_ITEM 4016 // format: channel pair (%d, %d), then a separator

// Stereo-mix strip.
#define IDS_STEREO_DIGITAL_OUT_1 11427
#define IDS_STEREO_DIGITAL_OUT_3 11428       // front unit
#define IDS_STEREO_MULTI_DIGITAL_OUT_3 11466 // multi-out card
#define IDS_STEREO_ANALOG_OUT_3 4260
#define IDS_STEREO_ANALOG_OUT_5 4266
#define IDS_TIP_STEREO_ROUTING 4250
#define IDS_TIP_RIGHT_LEVEL_DISPLAY 4251
#define IDS_TIP_LEFT_LEVEL_DISPLAY 4252
#define IDS_TIP_LEFT_FADER 4253
#define IDS_TIP_RIGHT_FADER 4254

// Record panel.
#define IDS_RECORD_LAMP 3001
#define IDS_RECORD_LEVEL_LABEL 3003
#define IDS_TIP_RECORD_LEVEL 3013
#define IDS_TIP_RECORD_SOURCE 3014
#define IDS_TIP_RECORD_OUTPUT 4263
#define IDS_RECORD_TITLE_HOST 4274
#define IDS_RECORD_TITLE 4275

// Insert popup and its panels.
#define IDS_INSERT_POPUP_CAPTION 11306
#define IDS_POPUP_MONO 11214
#define IDS_POPUP_STEREO 11215
#define IDS_ADD_EFFECT 11270
#define IDS_MOVE_FROM_OTHER_STRIP 11321 // yes/no question
#define IDS_INSERT_INPUT_1 11212
#define IDS_INSERT_INPUT_2 11213
#define IDS_AUTO_WAH_TITLE 11299
#define IDS_COMPRESSOR_TITLE 3108    // also IDS_EFFECT_DISPLAY_NAME_0 + 7
#define IDS_SHELVING_EQ_NAME_1 11307 // .. 11310
#define IDS_SHELVING_EQ_NAME_4 11310
#define IDS_PARAMETRIC_EQ_NAME_1 11316 // .. 11319
#define IDS_PARAMETRIC_EQ_NAME_4 11319
#define IDS_UNIT_HZ 11282
#define IDS_UNIT_OCTAVES 11291
#define IDS_LABEL_GAIN 11286
#define IDS_LABEL_CENTER 11289
#define IDS_LABEL_BANDWIDTH 11290
#define IDS_LABEL_CUTOFF 11382
#define IDS_LABEL_HIGH_SHELF 11283
#define IDS_LABEL_LOW_SHELF 11284

// Aux bus panel.
#define IDS_AUX_BUS_LABEL_1 11240 // .. 11243
#define IDS_AUX_BUS_LABEL_4 11243
#define IDS_RETURN_FROM_EFFECT 11236
#define IDS_SEND_ANALOG_OUT_1 11418
#define IDS_SEND_ANALOG_OUT_3 11462
#define IDS_SEND_ANALOG_OUT_5 11465
#define IDS_RETURN_ANALOG_IN_1 11238
#define IDS_RETURN_ANALOG_IN_3 11239
#define IDS_RETURN_DIGITAL_IN_1 11414
#define IDS_RETURN_DIGITAL_IN_3 11417
#define IDS_SEND_TO_RECORDER 11449

// Effects list.
#define IDS_HIDE_MENU_ITEM 3100 // system menu item of the effects list and internal sources
#define IDS_EQ_NOT_INSERTED 3119

// Internal sources and the assign dialog.
#define IDS_WAVE_PAIR_ROW 4000   // format: channel pair (%d, %d)
#define IDS_USER_STRIP_NAME 4001 // format: user source pair number (%d)
#define IDS_COLUMN_STRIP 4002
#define IDS_COLUMN_SOURCE 4003
#define IDS_INTERNAL_SOURCES_CAPTION 4004
#define IDS_SELECT_A_ROW 4005
#define IDS_MIDI_DEVICE_A_ROW 4008
#define IDS_MIDI_DEVICE_B_ROW 4009
#define IDS_MIDI_CHANNEL_ROW 4010 // format: channel (%d)
#define IDS_NEW_USER_STRIP 4105
#define IDS_NO_USER_STRIP_LEFT 4149
#define IDS_WAVE_PAIR_ENTRY 4269 // format: channel pair (%d, %d)
#define IDS_KIND_MIDI_A 4270
#define IDS_KIND_MIDI_B 4271
#define IDS_KIND_WAVE 4272
#define IDS_MIDI_CHANNEL_ENTRY 4273 // format: channel (%d)
#define IDS_ASSIGN_SOURCE_LABEL 11435
#define IDS_ASSIGN_CHANNEL_LABEL 11436
#define IDS_ASSIGN_DESTINATION_LABEL 11437

// Effect editors: header, titles, units and labels.
#define IDS_NOTHING_CONNECTED 11371
#define IDS_EDITOR_INPUTS_CAPTION 11409
#define IDS_UNIT_MS 11332
#define IDS_UNIT_SECONDS 11375
#define IDS_UNIT_PERCENT 11377
#define IDS_UNIT_RATIO 11471 // the compressor's ratio, "3.0:1"
#define IDS_LABEL_DEPTH 11333
#define IDS_LABEL_FEEDBACK 11334
#define IDS_LABEL_PHASE 11335
#define IDS_LABEL_DELAY 11336
#define IDS_LABEL_FREQUENCY 11337
#define IDS_LABEL_SINE 11339
#define IDS_LABEL_TRIANGLE 11340
#define IDS_LABEL_LFO_RATE 11341
#define IDS_LABEL_LEFT_DELAY 11342
#define IDS_LABEL_RIGHT_DELAY 11343
#define IDS_LABEL_SEMITONES 11344
#define IDS_LABEL_CENTS 11345
#define IDS_LABEL_ATTACK 11346
#define IDS_LABEL_RELEASE 11347
#define IDS_LABEL_EDGE 11349
#define IDS_LABEL_LOWPASS 11350
#define IDS_LABEL_EQ_FREQUENCY 11351
#define IDS_LABEL_EQ_BANDWIDTH 11352
#define IDS_LABEL_INVERTED 11356
#define IDS_LABEL_NORMAL 11357
#define IDS_LABEL_THRESHOLD 11360
#define IDS_LABEL_OUTPUT_GAIN 11361
#define IDS_LABEL_RATIO 11362
#define IDS_LABEL_PRE_DELAY 11363
#define IDS_LABEL_DECAY 11364
#define IDS_LABEL_REVERB_LEVEL 11365
#define IDS_LABEL_DIFFUSION 11366
#define IDS_LABEL_EARLY_LEVEL 11367
#define IDS_LABEL_LATE_DELAY 11368
#define IDS_LABEL_HF_DECAY 11374
#define IDS_LABEL_LF_DECAY 11376
#define IDS_LABEL_RANGE 11378
#define IDS_LABEL_SENSITIVITY 11379
#define IDS_LABEL_INPUT_LEVEL 11383
#define IDS_LABEL_GAIN_REDUCTION 11384
#define IDS_LABEL_LINK 11430
#define IDS_LABEL_PANNED 11431
#define IDS_LABEL_OFF 3200
#define IDS_LABEL_ON 3201
