#pragma once
// The mixer reset, which the default mixer (ZarnInitialiseToDefaultMixer in
// mixcore.h) and the snapshot load run before they build. Main thread only.

// Tears down the mixer structure: the peak meter tap, the stereo mix routing,
// record select (host record inputs, no source), every aux bus send and
// return (a physical return's inputs freed too), every mono, digital and user
// strip, every insert of the Wave and MIDI strips on both channels, and every
// MIDI channel's user routing. The reset writes no backup; the caller keeps
// automatic backup off around what it builds after it too, and writes the
// backup once at the end.
void ResetMixer();
