#pragma once
// The credits' soundtrack, composed as a standard MIDI file (format 1): a
// tempo track and four instrument tracks over eight bars in A minor that
// loop seamlessly.

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> ComposeCreditsSoundtrack();
