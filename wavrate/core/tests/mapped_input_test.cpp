// A 16-bit input seen through a copy-on-write mapping, as the sample buffer
// holds it, and converted block by block as the conversion job converts it:
// another process cutting the file short in the middle of the conversion
// makes it a read error of that file, and the program goes on.

#include "platform/formats/testing/wave_test_files.h"
#include "platform/formats/wave/wave_file.h"
#include "platform/os/process.h"
#include "platform/os/safe_open.h"
#include "wavrate/core/file_mapping.h"
#include "wavrate/core/polyphase_resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace wave_bytes;

namespace {

constexpr const char* kTruncate = "/usr/bin/truncate";
constexpr std::uint16_t kChannels = 2;
constexpr std::uint32_t kFrames = 44100 * 4;
constexpr int kBlockSamples = 2048; // the job's output block

std::filesystem::path WriteStereoTone(const char* name)
{
    std::vector<std::int16_t> s(static_cast<std::size_t>(kFrames) * kChannels);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(12000 * std::sin(0.01 * static_cast<double>(i)));
    const auto p = TestPath(name);
    CWaveFile w;
    w.SetPath(p.string());
    w.SetChannels(kChannels);
    w.SetBitsPerSample(16);
    w.SetSampleRate(44100.0f);
    w.SetFormatCode(kFormatPcm);
    EXPECT_TRUE(w.OpenWrite());
    EXPECT_TRUE(w.WriteSamples(s.data(), kFrames));
    EXPECT_TRUE(w.Close());
    return p;
}

// Cuts the file to bytes by another program, as another process would.
bool CutShort(const std::filesystem::path& p, std::uint64_t bytes)
{
    ProcessOptions o;
    o.wait = true;
    o.hidden = true;
    o.allowOutsideInstallDir = true;
    ProcessResult r = StartProcess({kTruncate, "-s", std::to_string(bytes), p.string()}, o);
    return r.started && r.exitCode == 0;
}

} // namespace

TEST(MappedInput, AFileCutShortDuringAConversionIsAReadErrorNotACrash)
{
    if (!std::filesystem::exists(kTruncate)) GTEST_SKIP() << "truncate is not installed";
    const auto path = WriteStereoTone("mapped.wav");
    CWaveFile in;
    in.SetPath(path.string());
    ASSERT_TRUE(in.OpenRead());
    const std::uint64_t header = in.DataOffset();
    const std::uint64_t bytes = static_cast<std::uint64_t>(in.Frames()) * in.FrameBytes();
    in.Close();

    CFileMapping mapping;
    {
        UniqueFd fd = OpenFileForReading(path, nullptr);
        ASSERT_TRUE(fd);
        ASSERT_EQ(mapping.Create(fd.get(), CFileMapping::Protection::WriteCopy,
                                 static_cast<std::uint32_t>(header + bytes)),
                  1);
    }
    auto* view = static_cast<unsigned char*>(mapping.MapView(CFileMapping::ViewAccess::Copy, 0, 0));
    ASSERT_NE(view, nullptr);
    const auto* samples = reinterpret_cast<const std::int16_t*>(view + header);

    CPolyphaseResampler resamplers[kChannels];
    for (CPolyphaseResampler& r : resamplers) {
        r.SetRates(44100.0f, 48000.0f);
        r.Reset();
    }
    std::vector<std::int16_t> block(kBlockSamples);
    std::uint32_t position = 0, remaining = kFrames, blocks = 0;
    while (remaining > 0) {
        if (++blocks == 20) {
            ASSERT_TRUE(CutShort(path, header + 4096));
        }
        int consumed = 0;
        for (int c = 0; c < kChannels; ++c) {
            int available = static_cast<int>(remaining), produced = kBlockSamples / kChannels;
            ASSERT_TRUE(resamplers[c].Process(samples + std::size_t{position} * kChannels + c,
                                              block.data() + c, &available, &produced, kChannels));
            if (c == 0) consumed = available;
        }
        position += static_cast<std::uint32_t>(consumed);
        remaining = static_cast<std::uint32_t>(consumed) >= remaining ? 0 : remaining - consumed;
    }
    EXPECT_GT(blocks, 20u);
    EXPECT_TRUE(mapping.ViewFaulted(view)); // the job reports the file as unreadable
}
