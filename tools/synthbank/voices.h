#pragma once
// The factory banks' sounds, synthesised: one voice per instrument family
// (a looped wave built from its harmonics, or a one-shot: a plucked string,
// a bell, a noise burst) and one per drum sound. Deterministic: the same
// rate and key give the same points on every machine.

#include "tools/synthbank/gm_sound_set.h"

#include <cstdint>
#include <vector>

namespace synthbank {

struct Voice {
    std::vector<std::int16_t> points;
    bool looped = false;
    std::uint32_t loopStart = 0, loopEnd = 0; // from the first point
    std::uint8_t rootKey = 60;                // the key it sounds at, with
    std::int8_t correction = 0;               // this correction in cents
};

// The voice of family `family` (0-15) at `rate` points per second, made to
// be played around `centreKey`.
Voice FamilyVoice(int family, std::uint32_t rate, int centreKey);

// A drum sound at `rate`; `seconds` scales how long cymbals ring.
Voice DrumVoice(Drum drum, std::uint32_t rate, double seconds);

// The volume envelope of a family: attack, decay and release in seconds,
// sustain as attenuation in centibels.
struct Envelope {
    double attack, decay, release;
    int sustainCb;
};
Envelope FamilyEnvelope(int family);

} // namespace synthbank
