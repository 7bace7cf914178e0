#pragma once
// Taking a file into the synthesizer: a SoundFont 2 bank is read for its
// presets and sample data with the shared SoundFont reading
// (platform/formats/soundfont), a WAVE sample with the shared WAV reading
// (platform/formats/wave). Only the structure is read: the sample data is
// measured, not copied, as the card's own loader would stream it. Thread-safe.

#include "platform/card/bankengine/synth_state.h"

#include <optional>
#include <string>

// The path a caller's buffer names (at most `size` bytes, up to the first
// zero), made absolute as the file layer walks it (AbsoluteAsTyped: its ".."
// parts kept); nullopt for no text or an empty one, and for a path
// longer than the 259 bytes a text buffer hands back whole. Any other bytes
// are a file name's.
std::optional<std::string> SynthPathOf(const char* text, DWORD size);

// A SoundFont 2 bank. ZMR_OK, ZMR_BAD_PATH (no such file, or it cannot be
// read), `formatError` (no SoundFont 2 bank, or a damaged one) or
// ZMR_ROM_SAMPLES.
DWORD ReadSynthBank(const std::string& path, DWORD formatError, SynthFile& out);

// A WAVE sample. ZMR_OK, ZMR_BAD_PATH, ZMR_BAD_FORMAT (no RIFF "WAVE" form) or
// ZMR_BAD_SAMPLE (a WAVE file without playable samples: no format or data,
// no frames, or a sample format the synthesizer does not play).
DWORD ReadSynthSample(const std::string& path, SynthFile& out);
