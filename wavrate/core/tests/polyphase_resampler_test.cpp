/*
 * Tests the polyphase resampler against an independent whole-stream formula and through the same
 * block-by-block drive the conversion job uses. ConvertWhole computes every output directly from
 * the filter table, and ConvertInBlocks runs one resampler per channel over an interleaved buffer
 * with a chosen output capacity. The main test compares the two across both rate directions, 1 to
 * 8 channels, many lengths, capacities down to one frame, and each filter path the processor
 * supports. Other tests pin the output counts, the single-precision step, refusal of bad
 * arguments, clipping and truncation, DC gain and channel separation.
 */
#include "wavrate/core/polyphase_resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using Samples = std::vector<std::int16_t>;

// The whole-stream definition: the channel extended by `half` zeros before
// and `tail` zeros after, output k evaluated at (N - 1) + k * step, for every
// k with k * step < n. Written independently of the block machinery.
Samples ConvertWhole(const CPolyphaseResampler& config, const Samples& x)
{
    // Every quantity comes from the configured resampler itself, so the formula follows whatever
    // table and step SetRates chose.
    const int taps = static_cast<int>(config.Taps());
    const int phases = static_cast<int>(config.Phases());
    const int half = (taps - 1) / 2;
    const int tail = taps - 1 - half;
    Samples ext(static_cast<std::size_t>(half), 0);
    ext.insert(ext.end(), x.begin(), x.end());
    ext.insert(ext.end(), static_cast<std::size_t>(tail), 0);
    const double step = config.Step();
    const float* h = config.Table();
    Samples out;
    // The count rule gives, for 44100 to 48000 (step about 0.91875) and a single input frame, k =
    // 0 and k = 1 (0.91875 < 1) but not k = 2, so two outputs, as the count test expects.
    for (long k = 0; k * step < static_cast<double>(x.size()); ++k) {
        // Shifted by taps - 1 into the padded buffer, so i is the newest sample the filter reads
        // and i - m never goes below zero; the largest i, taps - 2 + n, is the last padded index.
        const double t = (taps - 1) + k * step;
        const double i = std::floor(t);
        // p scales the fractional position to table phases: j picks the phase and g is how far the
        // position lies towards the next phase.
        const double p = (t - i) * phases;
        const double j = std::floor(p);
        const double g = p - j;
        double acc = 0.0;
        for (int m = 0; m < taps; ++m) {
            const double a = h[static_cast<int>(j) + m * phases];
            // Reading entry j + 1 for the last tap and last phase reaches index phases * taps, so
            // the table must hold one entry past its final phase column.
            const double b = h[static_cast<int>(j) + m * phases + 1];
            acc += ext[static_cast<std::size_t>(i) - static_cast<std::size_t>(m)] * (a + (b - a) * g);
        }
        // Clipped to the 16-bit range first; the cast then truncates toward zero, so -0.7 becomes
        // 0 and 1.9 becomes 1.
        acc = std::min(std::max(acc, -32768.0), 32767.0);
        out.push_back(static_cast<std::int16_t>(acc));
    }
    return out;
}

// SetRates then Reset is the order every test uses before processing.
CPolyphaseResampler Configured(float from, float to)
{
    CPolyphaseResampler r;
    r.SetRates(from, to);
    r.Reset();
    return r;
}

// Drives one resampler per channel over an interleaved buffer the way the
// conversion job does: every call gets all frames not yet consumed and an
// output capacity of `capacity` frames. Returns the channels' outputs.
std::vector<Samples> ConvertInBlocks(float from, float to, const std::vector<Samples>& channels, int capacity,
                                     FilterPath path = FastestFilterPath())
{
    const int count = static_cast<int>(channels.size());
    const int frames = static_cast<int>(channels[0].size());
    Samples interleaved(static_cast<std::size_t>(frames * count));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < count; ++c)
            interleaved[static_cast<std::size_t>(f * count + c)] = channels[c][f];
    // Each channel gets its own copy of a configured resampler, so filter history is never shared
    // between channels.
    std::vector<CPolyphaseResampler> resamplers(static_cast<std::size_t>(count), Configured(from, to));
    for (auto& r : resamplers)
        EXPECT_TRUE(r.UseFilterPath(path));
    std::vector<Samples> outs(static_cast<std::size_t>(count));
    // Interleaved output: capacity frames of count samples each, written at stride count by each
    // channel.
    Samples block(static_cast<std::size_t>(capacity * count));
    int offset = 0;
    // The guard turns a resampler that stops advancing into a test failure instead of an endless
    // loop.
    for (int guard = 0; offset < frames; ++guard) {
        if (guard > 10 * frames + 100) {
            ADD_FAILURE() << "the stream never finished";
            break;
        }
        int advance = -1;
        int written = -1;
        for (int c = 0; c < count; ++c) {
            // Like the job, each call is offered every frame not yet consumed, not a fixed input
            // block.
            int in = frames - offset;
            int out = capacity;
            EXPECT_TRUE(resamplers[c].Process(interleaved.data() + offset * count + c, block.data() + c, &in,
                                              &out, count));
            // Channel 0 sets the expected advance and output count; every other channel must
            // report the same, since the job uses only channel 0's figures.
            if (c == 0) {
                advance = in;
                written = out;
            }
            EXPECT_EQ(in, advance) << "channels advanced differently";
            EXPECT_EQ(out, written);
        }
        for (int c = 0; c < count; ++c)
            for (int k = 0; k < written; ++k)
                outs[c].push_back(block[static_cast<std::size_t>(k * count + c)]);
        // The input offset moves by what the resampler reports consumed, which during priming can
        // differ from the outputs written.
        offset += advance;
    }
    return outs;
}

// Seeded full-scale noise, so each failure reproduces with the same samples.
Samples Noise(int frames, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> dist(-32768, 32767);
    Samples x(static_cast<std::size_t>(frames));
    for (auto& s : x)
        s = static_cast<std::int16_t>(dist(gen));
    return x;
}

struct CountCase {
    float from, to;
    int frames;
    std::size_t expected;
};

TEST(PolyphaseResampler, OutputCountFollowsTheSinglePrecisionStep)
{
    // 44100 frames at 44100 to 48000 give 48001, not 48000: the single-precision step is just
    // below 0.91875, so k = 48000 lands at about 44099.9994, still inside the stream.
    const CountCase cases[] = {
        {44100, 48000, 44100, 48001}, {44100, 48000, 4410, 4801}, {44100, 48000, 1, 2},
        {44100, 48000, 255, 278},     {44100, 48000, 256, 279},   {48000, 44100, 48000, 44100},
        {48000, 44100, 44100, 40517}, {48000, 44100, 1, 1},
    };
    for (const auto& c : cases) {
        auto outs = ConvertInBlocks(c.from, c.to, {Samples(static_cast<std::size_t>(c.frames), 100)}, 2048);
        EXPECT_EQ(outs[0].size(), c.expected) << c.from << " -> " << c.to << ", " << c.frames << " frames";
    }
}

TEST(PolyphaseResampler, StepIsHeldInSinglePrecision)
{
    // 0.91875 has no exact float; the step held is the nearest float below it, and comparing it as
    // a double shows no double-precision step is kept.
    EXPECT_EQ(Configured(44100, 48000).Step(), 0.918749988079071f);
    EXPECT_DOUBLE_EQ(Configured(44100, 48000).Step(), 0.918749988079071);
    EXPECT_DOUBLE_EQ(Configured(48000, 44100).Step(), 1.088435411453247);
}

TEST(PolyphaseResampler, ShortStreamIsOneCallAndLongerOnesPrimeThenFinish)
{
    auto r = Configured(44100, 48000);
    Samples x(255, 1000), out(300);
    int in = 255, cap = 300;
    // 255 frames fit in one call: all of them are taken and all 278 outputs come out at once.
    ASSERT_TRUE(r.Process(x.data(), out.data(), &in, &cap, 1));
    EXPECT_GE(in, 255);
    EXPECT_EQ(cap, 278);

    r.Reset();
    Samples y(256, 1000);
    in = 256;
    cap = 300;
    ASSERT_TRUE(r.Process(y.data(), out.data(), &in, &cap, 1));
    // Priming runs on 11 zeros and 33 frames: 23 outputs leave the window 21
    // frames on, 10 of them the caller's.
    EXPECT_EQ(cap, 23);
    EXPECT_EQ(in, 10) << "priming advances by what it consumed less the leading zeros";
    int rest = 256 - in, cap2 = 300;
    ASSERT_TRUE(r.Process(y.data() + in, out.data() + cap, &rest, &cap2, 1));
    EXPECT_GE(rest, 256 - in);
    EXPECT_EQ(cap + cap2, 279);
}

TEST(PolyphaseResampler, ZeroFramesWriteNothing)
{
    // Zero frames with a null input pointer is accepted, reports nothing consumed or written and
    // leaves the output buffer untouched.
    auto r = Configured(48000, 44100);
    Samples out(8, 7);
    int in = 0, cap = 8;
    ASSERT_TRUE(r.Process(nullptr, out.data(), &in, &cap, 1));
    EXPECT_EQ(in, 0);
    EXPECT_EQ(cap, 0);
    EXPECT_EQ(out, Samples(8, 7));
}

TEST(PolyphaseResampler, RefusesWithoutTableOrWithBadArguments)
{
    Samples x(10, 1), out(10);
    // 22050 to 44100 has no filter table and linear interpolation was not chosen, so Process
    // refuses and zeroes both counts.
    CPolyphaseResampler none;
    none.SetRates(22050, 44100);
    none.Reset();
    int in = 10, cap = 10;
    EXPECT_FALSE(none.Process(x.data(), out.data(), &in, &cap, 1));
    EXPECT_EQ(in, 0);
    EXPECT_EQ(cap, 0);

    CPolyphaseResampler backwards;
    backwards.SetRates(-44100, 48000);
    backwards.UseLinearInterpolation();
    backwards.Reset();
    in = 10;
    cap = 10;
    EXPECT_FALSE(backwards.Process(x.data(), out.data(), &in, &cap, 1)) << "a negative step is refused";

    auto r = Configured(44100, 48000);
    struct Bad {
        int in, cap, stride;
    } bad[] = {{-1, 10, 1}, {10, -1, 1}, {10, 10, 0}, {10, 0, 1}};
    for (const auto& b : bad) {
        int i = b.in, c = b.cap;
        EXPECT_FALSE(r.Process(x.data(), out.data(), &i, &c, b.stride))
            << b.in << "/" << b.cap << "/" << b.stride;
    }
}

TEST(PolyphaseResampler, OtherRatePairsKeepThePreviousTable)
{
    auto r = Configured(44100, 48000);
    // SetRates without Reset changes the ratio to 2 but keeps the 24-tap, 128-phase table chosen
    // for 44100 to 48000.
    r.SetRates(8000, 16000);
    EXPECT_EQ(r.Taps(), 24u);
    EXPECT_EQ(r.Phases(), 128u);
    EXPECT_FLOAT_EQ(r.Ratio(), 2.0f);
}

// Splitting into blocks never changes a sample: the job's drive with several
// output capacities against the whole-stream definition, for 1 to 8
// channels (each its own signal), both directions, short and long streams,
// on every filter path the processor runs.
TEST(PolyphaseResampler, BlocksMatchTheWholeStreamDefinition)
{
    const std::pair<float, float> pairs[] = {{44100, 48000}, {48000, 44100}};
    const int lengths[] = {1, 2, 23, 255, 256, 257, 300, 1000, 5003};
    for (FilterPath path : {FilterPath::Portable, FilterPath::Avx2, FilterPath::Avx512}) {
        if (!FilterPathSupported(path)) continue;
        for (auto [from, to] : pairs) {
            for (int count = 1; count <= 8; ++count) {
                for (int frames : lengths) {
                    std::vector<Samples> channels;
                    for (int c = 0; c < count; ++c)
                        channels.push_back(Noise(frames, static_cast<unsigned>(frames * 31 + c * 7 + count)));
                    // Capacities run from the job's own block down to one frame, so every block
                    // boundary a call can stop at is exercised.
                    for (int capacity : {2048 / count, 97, 5, 1}) {
                        auto outs = ConvertInBlocks(from, to, channels, capacity, path);
                        for (int c = 0; c < count; ++c)
                            ASSERT_EQ(outs[c], ConvertWhole(Configured(from, to), channels[c]))
                                << "path " << static_cast<int>(path) << " " << from << "->" << to
                                << " channels " << count << " frames " << frames << " capacity " << capacity
                                << " channel " << c;
                    }
                }
            }
        }
    }
}

TEST(PolyphaseResampler, ManyChannelsLoseNoFrames)
{
    const int count = 160;
    std::vector<Samples> channels;
    for (int c = 0; c < count; ++c)
        channels.push_back(Noise(600, static_cast<unsigned>(c)));
    // 2048 / 160 leaves 12 frames per call, so many calls are made and any frame lost between them
    // shows up in the sampled channels.
    auto outs = ConvertInBlocks(44100, 48000, channels, 2048 / count);
    for (int c = 0; c < count; c += 37)
        EXPECT_EQ(outs[c], ConvertWhole(Configured(44100, 48000), channels[c]));
}

TEST(PolyphaseResampler, LinearTableInterpolatesBetweenNeighbours)
{
    CPolyphaseResampler r;
    // With step 0.25 each input gap yields four outputs: 0 to 100 gives 0, 25, 50, 75, and the
    // count is 16 because k * 0.25 < 4 for k up to 15.
    r.SetRates(1.0f, 4.0f); // step 0.25
    r.UseLinearInterpolation();
    r.Reset();
    Samples x = {0, 100, -100, 40};
    Samples out(32);
    int in = 4, cap = 32;
    ASSERT_TRUE(r.Process(x.data(), out.data(), &in, &cap, 1));
    ASSERT_EQ(cap, 16);
    const Samples expected = {0, 25, 50, 75, 100, 50, 0, -50, -100, -65, -30, 5, 40, 30, 20, 10};
    EXPECT_EQ(Samples(out.begin(), out.begin() + cap), expected);
}

TEST(PolyphaseResampler, SumsAreClippedThenTruncatedTowardZero)
{
    // Linear interpolation at 0.7 and 0.9 of the way gives -0.7 and 1.9.
    CPolyphaseResampler r;
    r.SetRates(1.0f, 10.0f); // step 0.1
    r.UseLinearInterpolation();
    r.Reset();
    Samples x = {0, -1, 1, 2};
    Samples out(64);
    int in = 4, cap = 64;
    ASSERT_TRUE(r.Process(x.data(), out.data(), &in, &cap, 1));
    EXPECT_EQ(out[7], 0) << "-0.7 truncates to 0";
    EXPECT_EQ(out[29], 1) << "1.9 truncates to 1";

    // Full-scale square waves overshoot through the filter, so only clipping keeps the extremes at
    // exactly 32767 and -32768.
    Samples square(4000);
    for (std::size_t n = 0; n < square.size(); ++n)
        square[n] = (n / 50) % 2 ? -32768 : 32767;
    auto outs = ConvertInBlocks(44100, 48000, {square}, 2048);
    EXPECT_EQ(*std::max_element(outs[0].begin(), outs[0].end()), 32767);
    EXPECT_EQ(*std::min_element(outs[0].begin(), outs[0].end()), -32768);
}

TEST(PolyphaseResampler, ConstantInputComesOutAtTheTablesDcGain)
{
    auto outs = ConvertInBlocks(44100, 48000, {Samples(5000, 10000)}, 2048);
    // The 100 outputs at each end are skipped because the zero padding lowers the sums there; in
    // between, 10000 times the 44.1 kHz table's DC gain of about 0.92148 truncates to 9214 or
    // 9215.
    for (std::size_t k = 100; k + 100 < outs[0].size(); ++k) {
        ASSERT_GE(outs[0][k], 9214) << k;
        ASSERT_LE(outs[0][k], 9215) << k;
    }
    // The 48 kHz table's DC gain of about 0.92031 turns 10000 into 9203 at every phase.
    auto back = ConvertInBlocks(48000, 44100, {Samples(5000, 10000)}, 2048);
    for (std::size_t k = 100; k + 100 < back[0].size(); ++k)
        ASSERT_EQ(back[0][k], 9203) << k;
}

TEST(PolyphaseResampler, StereoChannelsStayApart)
{
    Samples silent(3000, 0), tone(3000);
    for (std::size_t n = 0; n < tone.size(); ++n)
        tone[n] =
            static_cast<std::int16_t>(20000 * std::sin(2 * M_PI * 1000.0 * static_cast<double>(n) / 44100));
    auto outs = ConvertInBlocks(44100, 48000, {silent, tone}, 1024);
    // The silent left channel stays exactly zero while the right equals its own whole-stream
    // conversion, so the stride never mixes channels.
    EXPECT_EQ(outs[0], Samples(outs[0].size(), 0));
    EXPECT_EQ(outs[1], ConvertWhole(Configured(44100, 48000), tone));
}

} // namespace
