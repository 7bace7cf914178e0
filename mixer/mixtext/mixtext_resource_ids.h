#pragma once
// Ids of the pictures, menus, dialogs, icons and the toolbar in the mixer's
// resource library (Mixtext). Every bitmap is 8-bit with the skin's palette,
// and palette index 253 (SkinKeyIndex) is the key of every mask. The
// pictures the controls library loads itself are in
// controls/control_bitmap_ids.h. Plain #defines, as the resource compiler
// reads them.

// The main frame: its menu bar, toolbar (kept hidden), icon and the
// document template's string share one id.
#define IDR_MAINFRAME 128

// The skin: every panel, knob strip and button face cut from it 1:1
// (controls/skin_layout.h has the rectangles).
#define IDB_SKIN 168

// Spin buttons of the numeric displays.
#define IDB_SPIN_DOWN_PRESSED 140
#define IDB_SPIN_UP_PRESSED 141
#define IDB_SPIN_DOWN 142
#define IDB_SPIN_UP 143

// Knob masks: key where the knob is, any other index where the picture
// behind it shows.
#define IDB_LARGE_KNOB_MASK 4190  // 26 x 28: the pan knob and the editors' large knobs
#define IDB_SMALL_KNOB_MASK 4214  // 19 x 18: gain, record level, the editors' small and medium knobs
#define IDB_LINK_BUTTON_MASK 4282 // the echo editor's link button

// The popup faders a knob opens while it is dragged (150 x 16 or 16 x 150
// windows holding a 144 x 10 or 10 x 144 track).
#define IDB_POPUP_TRACK_STRIP 137 // horizontal, the strips' pan knob
#define IDB_POPUP_TRACK 4125      // horizontal, the editors and insert panels
#define IDB_POPUP_THUMB 204       // horizontal
#define IDB_POPUP_TRACK_VERTICAL 205
#define IDB_POPUP_THUMB_VERTICAL 155

// Channel strip buttons.
#define IDB_DIGITAL_EXTERNAL 4230 // digital source button 50: normal, pressed, disabled
#define IDB_DIGITAL_EXTERNAL_PRESSED 4231
#define IDB_DIGITAL_EXTERNAL_DISABLED 4318
#define IDB_DIGITAL_INTERNAL 4225 // digital source button 51
#define IDB_DIGITAL_INTERNAL_PRESSED 132
#define IDB_DIGITAL_INTERNAL_DISABLED 4317
#define IDB_INSERTS 4234 // insert button with inserts
#define IDB_INSERTS_PRESSED 4235
#define IDB_INSERTS_DISABLED 191
#define IDB_NO_INSERTS 139 // insert button without inserts
#define IDB_NO_INSERTS_PRESSED 144
#define IDB_NO_INSERTS_DISABLED 192
#define IDB_LINK 4236 // link button of the strips and the echo editor
#define IDB_LINK_PRESSED 4237
#define IDB_LINK_DISABLED 190
#define IDB_STEREO_BADGE 4238 // beside the link button of stereo strips

// Command button panel.
#define IDB_PANEL_EFFECTS 4266
#define IDB_PANEL_EFFECTS_PRESSED 4267
#define IDB_PANEL_BANKS 4268
#define IDB_PANEL_BANKS_PRESSED 4269
#define IDB_PANEL_SOURCES 4270
#define IDB_PANEL_SOURCES_PRESSED 4271
#define IDB_PANEL_ADD_MONO 4272
#define IDB_PANEL_ADD_MONO_PRESSED 4273
#define IDB_PANEL_ADD_MONO_DISABLED 145
#define IDB_PANEL_ADD_DIGITAL 4275
#define IDB_PANEL_ADD_DIGITAL_PRESSED 4274
#define IDB_PANEL_ADD_DIGITAL_DISABLED 146
#define IDB_PANEL_ADD_USER 4276
#define IDB_PANEL_ADD_USER_PRESSED 4277
#define IDB_PANEL_ADD_USER_DISABLED 147
#define IDB_PANEL_MUTE 4262
#define IDB_PANEL_MUTE_PRESSED 4260
#define IDB_PANEL_LINK 4263
#define IDB_PANEL_LINK_PRESSED 4261
#define IDB_PANEL_VIEW 4278
#define IDB_PANEL_VIEW_PRESSED 4279

// Record source button: normal, pressed and (where there is one) disabled
// picture of each record source.
#define IDB_RECORD_NONE 4265
#define IDB_RECORD_NONE_PRESSED 4264
#define IDB_RECORD_MIX 4254
#define IDB_RECORD_MIX_PRESSED 4255
#define IDB_RECORD_MIX_DISABLED 4256
#define IDB_RECORD_AUX_1 4244
#define IDB_RECORD_AUX_1_PRESSED 4242
#define IDB_RECORD_AUX_1_DISABLED 4243
#define IDB_RECORD_AUX_2 4247
#define IDB_RECORD_AUX_2_PRESSED 4245
#define IDB_RECORD_AUX_2_DISABLED 4246
#define IDB_RECORD_AUX_3 4248
#define IDB_RECORD_AUX_3_PRESSED 4250
#define IDB_RECORD_AUX_3_DISABLED 4249
#define IDB_RECORD_AUX_4 4251
#define IDB_RECORD_AUX_4_PRESSED 4253
#define IDB_RECORD_AUX_4_DISABLED 4252
#define IDB_RECORD_INPUT_1 4308
#define IDB_RECORD_INPUT_1_PRESSED 4307
#define IDB_RECORD_INPUT_2 4310
#define IDB_RECORD_INPUT_2_PRESSED 4309
#define IDB_RECORD_INPUT_3 4314
#define IDB_RECORD_INPUT_3_PRESSED 4316
#define IDB_RECORD_INPUT_4 4313
#define IDB_RECORD_INPUT_4_PRESSED 4315
#define IDB_RECORD_INPUTS_12 4305
#define IDB_RECORD_INPUTS_12_PRESSED 4306
#define IDB_RECORD_INPUTS_34 4311
#define IDB_RECORD_INPUTS_34_PRESSED 4312
#define IDB_RECORD_DIGITAL_12 4301
#define IDB_RECORD_DIGITAL_12_PRESSED 4300
#define IDB_RECORD_DIGITAL_34 4303
#define IDB_RECORD_DIGITAL_34_PRESSED 4302
#define IDB_RECORD_WAVE 4296
#define IDB_RECORD_WAVE_PRESSED 4295
#define IDB_RECORD_WAVE_DISABLED 4297
#define IDB_RECORD_MIDI 4299
#define IDB_RECORD_MIDI_PRESSED 4298
#define IDB_RECORD_USER_12 173
#define IDB_RECORD_USER_12_PRESSED 172
#define IDB_RECORD_USER_34 180
#define IDB_RECORD_USER_34_PRESSED 181
#define IDB_RECORD_USER_56 182
#define IDB_RECORD_USER_56_PRESSED 183
#define IDB_RECORD_USER_78 185
#define IDB_RECORD_USER_78_PRESSED 186
#define IDB_RECORD_USER_910 188
#define IDB_RECORD_USER_910_PRESSED 187

// Menus.
#define IDR_MONO_INPUT_MENU 157    // submenu 0
#define IDR_STRIP_RECORD_MENU 189  // Wave and MIDI strips, submenu 0
#define IDR_STRIP_SOURCE_MENU 194  // 0 digital inputs, 1 user sources, 2 digital source
#define IDR_STEREO_MIX_MENU 195    // submenu 0: outputs of the stereo mix
#define IDR_AUX_SEND_MENU 196      // submenu 0: 0 the effects, 1 the outputs
#define IDR_RECORD_SOURCE_MENU 197 // submenu 0; its submenu 8 is the record output
#define IDR_AUX_RETURN_MENU 198    // submenu 0
#define IDR_INSERT_PANEL_MENU 4110 // submenu 0
#define IDR_VIEW_OPTIONS_MENU 4280 // submenu 0
#define IDR_PRESETS_MENU 4320      // submenus 0-7, one per editor (see the editors)

// Dialogs.
#define IDD_EFFECTS_LIST 200
#define IDD_INTERNAL_SOURCES 4000
#define IDD_ASSIGN_SOURCE 4102

// Icons of the effects list, 16 x 16: effect e (0-7) is icon 206 + 2e, its
// greyed look 207 + 2e; the shelving and parametric equalisers share one each.
#define IDI_EFFECT_FIRST 206
#define IDI_EFFECT_REVERB 206
#define IDI_EFFECT_REVERB_GREY 207
#define IDI_EFFECT_CHORUS 208
#define IDI_EFFECT_CHORUS_GREY 209
#define IDI_EFFECT_FLANGER 210
#define IDI_EFFECT_FLANGER_GREY 211
#define IDI_EFFECT_ECHO 212
#define IDI_EFFECT_ECHO_GREY 213
#define IDI_EFFECT_AUTO_WAH 214
#define IDI_EFFECT_AUTO_WAH_GREY 215
#define IDI_EFFECT_PITCH 216
#define IDI_EFFECT_PITCH_GREY 217
#define IDI_EFFECT_DISTORTION 218
#define IDI_EFFECT_DISTORTION_GREY 219
#define IDI_EFFECT_COMPRESSOR 220
#define IDI_EFFECT_COMPRESSOR_GREY 221
#define IDI_EFFECT_SHELVING_EQ 222
#define IDI_EFFECT_SHELVING_EQ_GREY 223
#define IDI_EFFECT_PARAMETRIC_EQ 224
#define IDI_EFFECT_PARAMETRIC_EQ_GREY 225
