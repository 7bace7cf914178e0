#pragma once
// This process's copy of the card state, and the change counter that tells
// whether it is still the state of the file.
//
// The counter is one 64-bit word in <card folder>/state.gen, mapped by every
// process of the user. Writers count it up under the exclusive card lock
// before they replace the state file; a process that read the state (under
// either lock) keeps it with the counter of that moment. While the counter
// still shows that value no process has written since, and the copy is the
// state: a look at it costs no system call. A state file replaced by hand,
// without the counter, is seen at the next write or by a new process; every
// write reads the file again under the exclusive lock, so a damaged file is
// still found before anything is written over it.
//
// When the counter cannot be set up (no such file can be made or mapped) no
// copy is kept and every read goes to the file. Thread-safe.

#include "platform/card/card_state.h"

#include <filesystem>
#include <optional>

namespace card_detail {

// The copy, when the counter shows that nothing was written since it was taken.
std::optional<CardState> CachedCardState(const std::filesystem::path& dir);

// Keeps `state`, read or written by the caller, who holds a card lock in dir.
void RememberCardState(const std::filesystem::path& dir, const CardState& state);

// Counts a write up; the caller holds the exclusive card lock in dir and is
// about to replace the state file.
void CountCardStateChange(const std::filesystem::path& dir);

} // namespace card_detail
