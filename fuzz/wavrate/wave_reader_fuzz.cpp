// Any bytes as a WAV file: reading must never crash or read outside the file,
// and whatever opens must survive a write and a re-read with the same
// samples, markers and kept chunks. Both files live in one private folder in
// memory, written over by every input and removed at exit (the reader and
// writer work on paths; on a disk the writer's fsync per input would cost
// milliseconds).

#include "platform/formats/wave/wave_file.h"

#include "fuzz/fuzz_temp_folder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Contents {
    std::vector<std::int16_t> samples;
    std::vector<AudioMarker> markers;
    std::size_t kept = 0;
    bool operator==(const Contents&) const = default;
};

bool ReadContents(CWaveFile& f, const std::filesystem::path& p, Contents* c)
{
    f.SetPath(p.string());
    if (!f.OpenRead()) return false;
    c->samples.resize(static_cast<std::size_t>(f.Frames()) * f.Channels());
    if (!f.ReadSamples(c->samples.data(), f.Frames())) std::abort(); // the frames counted are there
    c->markers.resize(f.GetMarkerCount());
    f.GetMarkers(c->markers.data(), static_cast<std::uint32_t>(c->markers.size()));
    c->kept = f.KeptChunks().size();
    f.Close();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path in = fuzz_support::FuzzTempFolder() / "in.wav";
    static const std::filesystem::path out = fuzz_support::FuzzTempFolder() / "out.wav";
    {
        FILE* f = std::fopen(in.c_str(), "wb");
        if (!f) std::abort();
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CWaveFile source;
    Contents first;
    if (!ReadContents(source, in, &first)) return 0;

    CWaveFile copy;
    copy.SetMarkers(first.markers.data(), static_cast<std::uint32_t>(first.markers.size()));
    copy.SetLoop(source.GetLoop());
    copy.CopyOtherChunks(source);
    copy.SetPath(out.string());
    copy.SetChannels(source.Channels());
    copy.SetBitsPerSample(source.BitsPerSample());
    copy.SetSampleRate(source.SampleRate());
    copy.SetFormatCode(source.FormatCode());
    if (!copy.OpenWrite()) return 0; // e.g. a sample rate of 0
    if (!copy.WriteSamples(first.samples.data(), source.Frames()) || !copy.Close()) std::abort();

    CWaveFile again;
    Contents second;
    if (!ReadContents(again, out, &second) || !(second == first)) std::abort();
    return 0;
}
