#pragma once
// Ids of the texts in the mixer's resource library (Mixtext) that the
// controls library loads: strip source names, channel names and effect
// names. The library's script includes this header, so the ids are written
// once; what each text says belongs to the resource library. Plain #defines,
// as the resource compiler reads them.

// Strip sources (FormatStripSourceName).
#define IDS_SOURCE_ANALOG_1 11254 // .. 11257: mono analog inputs 1-4
#define IDS_SOURCE_ANALOG_4 11257
#define IDS_SOURCE_DIGITAL_1 11433 // stereo digital inputs 1 and 2
#define IDS_SOURCE_DIGITAL_2 11434
#define IDS_SOURCE_WAVE 11224
#define IDS_SOURCE_MIDI 11225
#define IDS_SOURCE_USER_PAIR_1 11244 // .. 11253: user sources 1-20, one text per pair
#define IDS_SOURCE_USER_PAIR_10 11253
#define IDS_SOURCE_AUX_BUS_1 11293 // .. 11296: aux buses 1-4
#define IDS_SOURCE_AUX_BUS_4 11296

// Channel names appended in brackets, and the mono-input name of effect usage.
#define IDS_CHANNEL_LEFT 11369
#define IDS_CHANNEL_RIGHT 11370
#define IDS_MONO_INPUT_USAGE 11396

// Effect names (GetEffectNameStringId).
#define IDS_EFFECT_REVERB 11231
#define IDS_EFFECT_CHORUS 11232
#define IDS_EFFECT_FLANGER 11297
#define IDS_EFFECT_STEREO_ECHO 11237
#define IDS_EFFECT_AUTO_WAH 11380
#define IDS_EFFECT_PITCH_SHIFTER 11302
#define IDS_EFFECT_DISTORTION 11301
#define IDS_EFFECT_COMPRESSOR 11381
#define IDS_EFFECT_SHELVING_EQ_1 11397
#define IDS_EFFECT_SHELVING_EQ_2 11398
#define IDS_EFFECT_PARAMETRIC_EQ_1 11399
#define IDS_EFFECT_PARAMETRIC_EQ_2 11400
