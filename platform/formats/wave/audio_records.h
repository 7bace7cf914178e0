#pragma once
// The marker and loop records that carry cue points, regions and sampler
// loops between an audio file, the sample buffer and the conversion job.

#include <cstdint>
#include <string>

// A cue point (length 0) or a region, in frames, with an optional label.
struct AudioMarker {
    std::uint32_t position = 0;
    std::uint32_t length = 0;
    std::string label; // empty: no label
    friend bool operator==(const AudioMarker&, const AudioMarker&) = default;
};

// A sustain loop with the pitch of the sample. start == end means no loop.
struct AudioLoop {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t sampleRate = 0; // Hz
    std::uint8_t unityNote = 60;  // MIDI note number
    std::int8_t fineTune = 0;     // cents

    bool IsSet() const { return start != end; }
    friend bool operator==(const AudioLoop&, const AudioLoop&) = default;
};
