/*
 * Builds and inspects the conversion job's test fixtures. WriteTone computes a fixed interleaved
 * 16-bit signal from ToneSample and writes it through CWaveFile with the tone's format, markers
 * and loop. WriteToneWithLoops writes that tone without its loop and then appends a hand-built
 * sampler chunk. CasePath, Entries and Bytes give tests file locations, sorted listings and raw
 * contents to compare before and after a run. RunToEnd starts a job and polls until its thread
 * stops or a minute passes.
 */
#include "wavrate/job/tests/job_test_files.h"

#include "platform/formats/testing/wave_bytes.h"
#include "platform/formats/wave/wave_file.h"
#include "platform/os/thread.h"
#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"
#include "wavrate/job/conversion_job.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace fs = std::filesystem;

namespace job_test {

std::int16_t ToneSample(std::uint32_t n, std::uint16_t c)
{
    // Each channel gets its own frequency, 0.013·(c+1) radians per frame, and an offset of 300·c,
    // so swapped or shifted channels show up; for example frame 0 of channel 1 is 300.
    return static_cast<std::int16_t>(11000 * std::sin(0.013 * (c + 1) * n) + 300 * c);
}

bool WriteTone(const fs::path& path, const Tone& tone)
{
    // Interleaved: frame n, channel c sits at n·channels + c. The size_t widening keeps
    // frames·channels from being computed in 32 bits.
    std::vector<std::int16_t> s(std::size_t{tone.frames} * tone.channels);
    for (std::uint32_t n = 0; n < tone.frames; ++n)
        for (std::uint16_t c = 0; c < tone.channels; ++c)
            s[std::size_t{n} * tone.channels + c] = ToneSample(n, c);
    CWaveFile w;
    w.SetPath(path.string());
    w.SetChannels(tone.channels);
    w.SetBitsPerSample(tone.bits);
    w.SetSampleRate(tone.rate);
    w.SetFormatCode(kFormatPcm);
    w.SetMarkers(tone.markers.data(), static_cast<std::uint32_t>(tone.markers.size()));
    w.SetLoop(tone.loop);
    // Each step runs only if the one before succeeded, so the result is false at the first
    // failure.
    return w.OpenWrite() && w.WriteSamples(s.data(), tone.frames) && w.Close();
}

bool WriteToneWithLoops(const fs::path& path, const Tone& tone, const std::vector<SampleLoop>& loops)
{
    using wave_bytes::U32;
    // The tone's own loop is cleared; the loops given here go only into the chunk built below.
    Tone plain = tone;
    plain.loop = {};
    if (!WriteTone(path, plain)) return false;
    // Nine 32-bit header words in the standard sampler layout: the third is the sample period in
    // nanoseconds, truncated (1e9 / 44100 = 22675), the fourth is unity note 60, and the eighth is
    // the loop count.
    std::string sampler = U32(0) + U32(0) + U32(static_cast<std::uint32_t>(1e9 / tone.rate)) + U32(60) +
                          U32(0) + U32(0) + U32(0) + U32(static_cast<std::uint32_t>(loops.size())) + U32(0);
    // Each loop adds six words (24 bytes): identifier, type, start, end, fraction, play count.
    for (const SampleLoop& l : loops)
        sampler +=
            U32(l.identifier) + U32(l.type) + U32(l.start) + U32(l.end) + U32(l.fraction) + U32(l.playCount);
    std::string bytes = Bytes(path) + wave_bytes::Chunk("smpl", sampler);
    // The RIFF size at offset 4 counts every byte after the 8-byte RIFF header; without this
    // update a reader would stop at the old end and miss the appended chunk.
    bytes.replace(4, 4, U32(static_cast<std::uint32_t>(bytes.size() - 8)));
    testing_support::WriteFileText(path, bytes);
    // Reading the file back confirms that the whole write reached the disk.
    return Bytes(path) == bytes;
}

fs::path CasePath(const std::string& name)
{
    const fs::path p = testing_support::CurrentPlaces().root() / "files" / name;
    fs::create_directories(p.parent_path());
    return p;
}

std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // Sorted, so comparisons do not depend on the order the directory yields.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Bytes(const fs::path& path)
{
    return testing_support::ReadFileText(path);
}

bool RunToEnd(CConversionJob& job)
{
    if (!job.Start()) return false;
    // The steady clock keeps the one-minute deadline unaffected by changes to the wall clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (job.IsRunning()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Sleep(1);
    }
    // True only means the thread ended; callers check the job's error code themselves.
    return true;
}

} // namespace job_test
