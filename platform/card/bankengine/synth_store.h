#pragma once
// The card's synthesizer in the simulated card's folder: <runtime>/card/synth.
//
// As with the card's own state (card_store.h): writers take an exclusive
// flock on <card>/synth.lock, read the state, change it and write it back in
// place, in a way a crash never tears (synth_state_file.h); readers take the
// shared lock. A change counter in <card>/synth.gen, mapped by every process,
// lets a process keep its copy of the state as long as nobody has written
// since, so the many questions the bank manager asks cost no file reads, and
// a request that changes nothing on that copy takes no lock. A damaged file
// is reported with its path and reason and never overwritten.
//
// Thread-safe; callable from any process of the user.

#include "platform/card/bankengine/synth_state.h"

#include <functional>
#include <optional>
#include <string>

// The synthesizer as it is: the never-configured one (SynthState{}) while no
// process has written it yet; nullopt with the reason in *error when it
// cannot be read or is damaged.
std::optional<SynthState> SynthReadState(std::string* error);

// Changes the synthesizer under the exclusive lock. `change` edits the state
// it is given and answers ZMR_OK to keep the edit or a result code to refuse
// it (nothing is written then). An edit that changes nothing writes nothing.
// Answers ZMR_OK, the refusal, or ZMR_NOT_INSTALLED with the reason in *error
// when the state cannot be read or written. *after (when not null) receives
// the state as it now is.
DWORD SynthUpdateState(const std::function<DWORD(SynthState&)>& change, std::string* error,
                       SynthState* after = nullptr);
