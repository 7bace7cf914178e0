#pragma once
// What the synthesizer plays on each MIDI bank: which loaded bank supplies
// it, and the instrument at each of its places.
//
// MIDI bank 0 is the default sound set: the presets of bank 0 of the synth
// bank in use, each replaced by the user instrument of the same number when
// one is loaded. A variation bank 1-127 is supplied by its own file (that
// file's presets of bank 0 and of the bank's own number), else by the synth
// bank in use when its file has presets of that bank number, else by the
// first variation bank whose file has them. Places 128-255 of a bank are
// the drum kits: the presets of bank 128 of the file that supplies it.

#include "platform/card/bankengine/synth_state.h"

#include <optional>
#include <string>

// The supplier of a MIDI bank: kZarnNoBankUser (none), 0 the synth bank in
// use, n variation bank n.
WORD SynthBankSupplier(const SynthState& state, DWORD bank);

// The instrument at a place (0-255) of a MIDI bank: its name (empty for an
// instrument without one), or nullopt for an empty place.
std::optional<std::string> SynthPlaceName(const SynthState& state, DWORD bank, DWORD place);

// The name a user instrument shows: its preset's, or its sample file's name
// without folder and extension (at most 20 characters).
std::string SynthUserSlotName(const SynthState& state, DWORD slot);
