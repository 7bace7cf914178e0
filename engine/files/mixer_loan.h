#pragma once
// The mixer lent to a client. A client that registers as the borrower
// (VarimixClientBorrower: the credits, which play over a mixer of their own)
// may load any mixer while it holds its registration; the mixer as it stood
// at the registration stays the user's all that time. The engine keeps it in
// memory, every write of the backup snapshot holds it (so a mixer loaded on
// loan is never written as the user's, not even by the engine's stop or the
// schedule's last write before the engine is killed), and it comes back into
// the engine when the borrower unregisters, by its own call or by the end of
// its connection (the server unregisters what a gone client held). Changes
// made to the mixer while it is lent go with the loan. Main thread only.

#include "engine/engine_ids.h"

#include "platform/base/types.h"

#include <cstdint>
#include <vector>

// Lends the mixer to `client`, keeping the mixer as it stands as the user's.
// No other client may borrow it then (MixerBorrower() is kNone).
void LendMixer(WORD client);

// The client that borrows the mixer; kNone while none does.
WORD MixerBorrower();

// The user's mixer as the backup holds it: the kept one while the mixer is
// lent, the mixer as it stands otherwise.
std::vector<std::uint8_t> UsersMixerImage();

// Ends the loan when `client` borrows the mixer (nothing otherwise): the
// user's mixer comes back, told to the clients as a snapshot loaded.
void ReturnMixer(WORD client);

// Drops a loan without bringing anything back (the engine stops, or a test
// starts afresh).
void ForgetMixerLoan();
