#pragma once
// WAV inputs for the job's tests, written through our own WAV file, and the
// looks at folders and files the tests compare before and after a run.

#include "platform/formats/wave/audio_records.h"
#include "platform/formats/wave/wave_file.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class CConversionJob;

namespace job_test {

struct Tone {
    std::uint16_t channels = 2;
    float rate = 44100.0f;
    std::uint16_t bits = 16;
    std::uint32_t frames = 4410;
    std::vector<AudioMarker> markers;
    AudioLoop loop;
};

// The samples WriteTone writes: channel c of frame n.
std::int16_t ToneSample(std::uint32_t n, std::uint16_t c);
// Writes the tone to path; false when that fails.
bool WriteTone(const std::filesystem::path& path, const Tone& tone);
// Writes the tone with these loops in its sampler chunk, as other programs
// write files of several loops; false when that fails.
bool WriteToneWithLoops(const std::filesystem::path& path, const Tone& tone,
                        const std::vector<SampleLoop>& loops);
// A path in the test case's own folder (made when missing).
std::filesystem::path CasePath(const std::string& name);
// The names in a folder, sorted.
std::vector<std::string> Entries(const std::filesystem::path& folder);
std::string Bytes(const std::filesystem::path& path);
// Starts the job and waits until its thread has ended; false when it did
// not start or took longer than a minute.
bool RunToEnd(CConversionJob& job);

} // namespace job_test
