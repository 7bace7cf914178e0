#pragma once
// What the credits' X tests read of the engine to tell whose mixer it holds.

#include "varimix/izarnvarimix.h"
#include "varimix/varimix_ids.h"

#include <cstring>

namespace credits_tests {

// Whether the engine has lent the mixer to the credits, whose mixer plays:
// its MIDI strip carries their tag.
inline bool CreditsMixerPlays(IZarnVarimix* engine)
{
    char tag[20] = {};
    return engine->ZarnGetStripUserTag(StripMidi, 0, sizeof tag, tag) == S_OK && std::strcmp(tag, "Credits") == 0;
}

} // namespace credits_tests
