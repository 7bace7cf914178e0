/*
 * Holds the General MIDI tables the factory bank is built from. These are the program names in
 * program order, the family names with each family covering eight consecutive programs, and the
 * percussion map from key to drum sample and root key. MakeFactoryBank names the bank 0 presets
 * and picks their family from the first two tables, and AddDrumKit makes one zone per entry of the
 * third.
 */
#include "tools/synthbank/gm_sound_set.h"

namespace synthbank {

// The index is the program number, and each program's family is its index / 8, so the order must
// stay that of the General MIDI program list.
const std::array<const char*, kPrograms> kProgramNames = {
    "Acoustic Grand Piano", "Bright Grand Piano", "Electric Grand Piano", "Honky-tonk Piano",
    "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavinet",
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone",
    "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
    "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ",
    "Reed Organ", "Accordion", "Harmonica", "Tango Accordion",
    "Nylon Guitar", "Steel Guitar", "Jazz Guitar", "Clean Guitar",
    "Muted Guitar", "Overdriven Guitar", "Distortion Guitar", "Guitar Harmonics",
    "Acoustic Bass", "Fingered Bass", "Picked Bass", "Fretless Bass",
    "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Contrabass",
    "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
    "String Ensemble 1", "String Ensemble 2", "Synth Strings 1", "Synth Strings 2",
    "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit",
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
    "French Horn", "Brass Section", "Synth Brass 1", "Synth Brass 2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax",
    "Oboe", "English Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "Pan Flute",
    "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina",
    "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)",
    "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
    "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)",
    "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)",
    "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)",
    "FX 5 (brightness)", "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)",
    "Sitar", "Banjo", "Shamisen", "Koto",
    "Kalimba", "Bag pipe", "Fiddle", "Shanai",
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock",
    "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet",
    "Telephone Ring", "Helicopter", "Applause", "Gunshot",
};

// Family f covers programs 8f to 8f + 7; for example Strings, family 5, covers programs 40-47,
// from Violin to Timpani.
const std::array<const char*, kFamilies> kFamilyNames = {
    "Piano", "Chromatic Perc", "Organ", "Guitar", "Bass", "Strings", "Ensemble", "Brass",
    "Reed", "Pipe", "Synth Lead", "Synth Pad", "Synth Effects", "Ethnic", "Percussive", "Sound Effects",
};

// Each entry is key, drum and root key for the 47 keys from 35 to 81. The zone is tuned by root
// key - 60 semitones, so key 50's Tom at root 55 plays 5 semitones down. Keys 42, 44, 46, 80 and
// 81 use the two hat drums and so share an exclusive class.
const std::array<DrumKey, 47> kDrumKeys = {{
    {35, Drum::Kick, 60},      {36, Drum::Kick, 60},      {37, Drum::Rim, 60},       {38, Drum::Snare, 60},
    {39, Drum::Clap, 60},      {40, Drum::Snare, 57},     {41, Drum::Tom, 65},       {42, Drum::ClosedHat, 60},
    {43, Drum::Tom, 63},       {44, Drum::ClosedHat, 57}, {45, Drum::Tom, 61},       {46, Drum::OpenHat, 60},
    {47, Drum::Tom, 59},       {48, Drum::Tom, 57},       {49, Drum::Crash, 60},     {50, Drum::Tom, 55},
    {51, Drum::Ride, 60},      {52, Drum::Crash, 55},     {53, Drum::Ride, 64},      {54, Drum::Shaker, 62},
    {55, Drum::Crash, 64},     {56, Drum::Rim, 52},       {57, Drum::Crash, 58},     {58, Drum::Shaker, 48},
    {59, Drum::Ride, 57},      {60, Drum::Tom, 48},       {61, Drum::Tom, 50},       {62, Drum::Rim, 58},
    {63, Drum::Tom, 52},       {64, Drum::Tom, 54},       {65, Drum::Tom, 49},       {66, Drum::Tom, 51},
    {67, Drum::Rim, 48},       {68, Drum::Rim, 50},       {69, Drum::Shaker, 60},    {70, Drum::Shaker, 64},
    {71, Drum::Rim, 40},       {72, Drum::Rim, 44},       {73, Drum::Rim, 42},       {74, Drum::Rim, 46},
    {75, Drum::Rim, 54},       {76, Drum::Rim, 56},       {77, Drum::Rim, 53},       {78, Drum::Tom, 44},
    {79, Drum::Tom, 46},       {80, Drum::ClosedHat, 66}, {81, Drum::OpenHat, 66},
}};

} // namespace synthbank
