// Any bytes either read as a song whose events are in time order within its
// length, or are refused with a reason.

#include "platform/media/midi_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MidiSong song;
    std::string error;
    if (!ReadMidiFile({data, size}, song, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::uint64_t last = 0;
    for (const MidiFileEvent& e : song.events) {
        if (e.timeUs < last || e.timeUs > song.lengthUs || !(e.message & 0x80)) std::abort();
        last = e.timeUs;
    }
    return 0;
}
