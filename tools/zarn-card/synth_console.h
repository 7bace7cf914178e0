#pragma once
// zarn-card's commands for the card's synthesizer: what it holds, what its
// MIDI input received, and the set-up of its factory banks.

#include <iosfwd>

// "synth": the synth banks, variation banks, user instruments, memory, lock
// and open engine handles.
int ShowSynth(std::ostream& out, std::ostream& err);

// "synth-midi": every short message the synthesizer's MIDI input received.
int ShowSynthMidi(std::ostream& out, std::ostream& err);

// Part of "plug": the factory banks beside the program go into the system
// folder where they are missing; says which it put there.
int SetUpSynthBanks(std::ostream& out, std::ostream& err);
