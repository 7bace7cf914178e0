#pragma once
// The mixer reset and the engine's internal side of the default mixer
// (ZarnInitialiseToDefaultMixer is in mixcore.h). Main thread only.

// Tears down the mixer structure when a mixer has been built: automatic backup
// goes off, then the peak meter tap, the stereo mix routing, record select,
// every aux bus send and return, every mono, digital and user strip, every
// insert of the Wave and MIDI strips (both channels) and every MIDI channel's
// user routing are removed; automatic backup comes back on. Before the first
// mixer is built it only turns automatic backup off.
void ResetMixer();

// The teardown itself, leaving the automatic backup flag alone.
void ResetMixerStructure();
