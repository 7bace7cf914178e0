// The conversion job on its worker thread: lengths, markers and loops at the
// new rate, the refusals, cancelling, and a job that outlives nothing it uses.

#include "platform/formats/wave/wave_file.h"
#include "wavrate/core/polyphase_resampler.h"
#include "wavrate/job/conversion_job.h"
#include "wavrate/job/tests/job_test_files.h"

#include "platform/testing/file_faults.h"
#include "platform/testing/file_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

using namespace job_test;
using testing_support::FileCall;
using testing_support::FileFaults;
namespace fs = std::filesystem;

namespace {

// What a test reads back from a converted file; opened stays false when the file will not open or
// its samples cannot all be read, so tests check it before comparing anything.
struct Output {
    bool opened = false;
    std::uint32_t frames = 0;
    float rate = 0.0f;
    std::uint16_t channels = 0, bits = 0;
    std::vector<AudioMarker> markers;
    AudioLoop loop;
    std::vector<std::int16_t> samples;
};

Output ReadOutput(const fs::path& p)
{
    Output o;
    CWaveFile f;
    f.SetPath(p.string());
    if (!f.OpenRead()) return o;
    o.opened = true;
    o.frames = f.Frames();
    o.rate = f.SampleRate();
    o.channels = f.Channels();
    o.bits = f.BitsPerSample();
    o.markers.resize(f.GetMarkerCount());
    f.GetMarkers(o.markers.data(), static_cast<std::uint32_t>(o.markers.size()));
    o.loop = f.GetLoop();
    // Interleaved: frame n of channel c sits at n x channels + c, the index the block test uses.
    o.samples.resize(std::size_t{o.frames} * o.channels);
    if (!f.ReadSamples(o.samples.data(), o.frames)) o.opened = false;
    f.Close();
    return o;
}

// Converts input to output beside it (not in place, no backup).
std::int32_t ConvertBeside(CConversionJob& job, const fs::path& in, const fs::path& out, float rate)
{
    // Every setting is made on each call because one job is reused across cases and keeps the last
    // run's paths, rate and flags; the empty backup clears an earlier one.
    job.SetInput(in.c_str());
    job.SetOutput(out.c_str());
    job.SetBackup("");
    job.SetInPlace(false);
    job.SetTargetRate(rate);
    EXPECT_TRUE(RunToEnd(job));
    return job.ErrorCode();
}

// Channel c of the tone resampled in one call with room for everything: the
// whole-stream result that the job's blocks must add up to.
std::vector<std::int16_t> WholeStream(const Tone& tone, std::uint16_t c, float to)
{
    std::vector<std::int16_t> in(tone.frames);
    for (std::uint32_t n = 0; n < tone.frames; ++n)
        in[n] = ToneSample(n, c);
    CPolyphaseResampler r;
    r.SetRates(tone.rate, to);
    r.Reset();
    // Room for twice the input plus 16 exceeds what either tested ratio (48000/44100 is about
    // 1.088) can produce, so one call can emit all the output for the input it takes.
    std::vector<std::int16_t> out(tone.frames * 2 + 16);
    std::vector<std::int16_t> all;
    int offset = 0;
    // Process is used as taking n and room as limits and handing back in them the frames consumed
    // and produced. The all.empty() term gives even a zero-frame tone one call; if a call consumes
    // and produces nothing, the check below ends the loop.
    while (offset < static_cast<int>(tone.frames) || all.empty()) {
        int n = static_cast<int>(tone.frames) - offset, room = static_cast<int>(out.size());
        if (!r.Process(in.data() + offset, out.data(), &n, &room, 1)) break;
        all.insert(all.end(), out.begin(), out.begin() + room);
        offset += n;
        if (n == 0 && room == 0) break;
    }
    return all;
}

// A job converting in to out, beside it, at 48 kHz.
void Prepare(CConversionJob& job, const fs::path& in, const fs::path& out)
{
    // Backup and in-place stay at whatever the job holds; on a fresh job that is no backup and not
    // in place.
    job.SetInput(in.c_str());
    job.SetOutput(out.c_str());
    job.SetTargetRate(48000.0f);
}

} // namespace

TEST(ConversionJob, LengthsMarkersAndLoopsFollowTheNewRate)
{
    // Each case holds a tone written at one rate, the target rate, and the frames, markers and
    // loop expected in the output. Positions scale by the rate ratio and are truncated: 44100
    // frames become 48001 and the marker at 44100 becomes 48000; the loop 1000..2000 at 48 kHz
    // becomes 918..1837 (918.75 and 1837.5 truncated).
    struct Case {
        const char* what;
        Tone tone;
        float to;
        std::uint32_t frames;
        std::vector<AudioMarker> markers;
        AudioLoop loop;
    } cases[] = {
        {"one second of mono to 48 kHz, a marker at its end",
         {1, 44100.0f, 16, 44100, {{44100, 0, "end"}, {0, 4410, "first tenth"}}, {}},
         48000.0f,
         48001,
         {{48000, 0, "end"}, {0, 4800, "first tenth"}},
         {}},
        {"a loop at 48 kHz to 44.1 kHz",
         {2, 48000.0f, 16, 4800, {}, {1000, 2000, 48000, 64, 7}},
         44100.0f,
         4410,
         {},
         {918, 1837, 44100, 64, 7}},
        {"no frames: an empty data chunk, the markers scaled",
         {2, 48000.0f, 16, 0, {{480, 48, "cue"}}, {}},
         44100.0f,
         0,
         {{440, 44, "cue"}}, // 480 x 0.91874999 and 48 x 0.91874999, truncated
         {}},
        {"8-bit stays 8-bit", {1, 48000.0f, 8, 48000, {}, {}}, 44100.0f, 44100, {}, {}},
    };
    // One job converts every case, so a run that follows one of another channel count or rate must
    // carry nothing over.
    CConversionJob job;
    for (const Case& c : cases) {
        const auto in = CasePath("in.wav"), out = CasePath("out.wav");
        ASSERT_TRUE(WriteTone(in, c.tone)) << c.what;
        ASSERT_EQ(ConvertBeside(job, in, out, c.to), kJobOk) << c.what << ": " << job.ErrorDetail();
        EXPECT_TRUE(job.Succeeded()) << c.what;
        EXPECT_EQ(job.PercentDone(), 100u) << c.what;
        const Output o = ReadOutput(out);
        ASSERT_TRUE(o.opened) << c.what;
        EXPECT_EQ(o.rate, c.to) << c.what;
        EXPECT_EQ(o.frames, c.frames) << c.what;
        EXPECT_EQ(o.channels, c.tone.channels) << c.what;
        EXPECT_EQ(o.bits, c.tone.bits) << c.what;
        EXPECT_EQ(o.markers, c.markers) << c.what;
        EXPECT_EQ(o.loop, c.loop) << c.what;
    }
}

// A file of several sampler loops: the first goes to the new rate, and the
// job's result counts the loops the converted file does not hold.
TEST(ConversionJob, TheFirstLoopIsCarriedAndTheLoopsLeftOutAreCounted)
{
    // The first loop, 1000..2000 at 44.1 kHz, lands at 1088..2176 (1088.4 and 2176.9 truncated)
    // whatever loops follow it; with three loops two are left out, and with one or none, none.
    struct Case {
        const char* what;
        std::vector<SampleLoop> loops;
        std::pair<std::uint32_t, std::uint32_t> carried; // start and end at 48 kHz
        std::uint32_t leftOut;
    } cases[] = {
        {"three loops",
         {{10, 0, 1000, 2000, 0, 0}, {20, 0, 3000, 4000, 0, 0}, {30, 1, 100, 900, 0, 2}},
         {1088, 2176},
         2},
        {"one loop", {{10, 0, 1000, 2000, 0, 0}}, {1088, 2176}, 0},
        {"no loop", {}, {0, 0}, 0},
    };
    CConversionJob job;
    for (const Case& c : cases) {
        Tone tone;
        tone.channels = 1;
        tone.frames = 44100;
        tone.markers = {{500, 0, "attack"}, {2000, 100, "body"}};
        const auto in = CasePath("looped.wav"), out = CasePath("looped_48.wav");
        ASSERT_TRUE(WriteToneWithLoops(in, tone, c.loops)) << c.what;
        ASSERT_EQ(ConvertBeside(job, in, out, 48000.0f), kJobOk) << c.what << ": " << job.ErrorDetail();
        EXPECT_EQ(job.LoopsLeftOut(), c.leftOut) << c.what;
        const Output o = ReadOutput(out);
        ASSERT_TRUE(o.opened) << c.what;
        EXPECT_EQ(std::make_pair(o.loop.start, o.loop.end), c.carried) << c.what;
        // Markers scale the same way in both fields: 500 becomes 544, 100 becomes 108, and 2000
        // becomes 2176.
        EXPECT_EQ(o.markers, (std::vector<AudioMarker>{{544, 0, "attack"}, {2176, 108, "body"}})) << c.what;
    }
}

TEST(ConversionJob, BlocksHoldOneOutputBlockOfEveryChannelAndAddUpToTheWholeStream)
{
    // blockFrames is the 2048 samples of the 4096-byte block divided by the channel count and
    // truncated: 1 channel gives 2048, 2 give 1024, 6 give 341.
    struct Case {
        std::uint16_t channels;
        std::uint32_t blockFrames;
        float from, to;
    } cases[] = {{1, 2048, 44100.0f, 48000.0f}, {2, 1024, 48000.0f, 44100.0f}, {6, 341, 44100.0f, 48000.0f}};
    CConversionJob job;
    for (const Case& c : cases) {
        Tone tone;
        tone.channels = c.channels;
        tone.rate = c.from;
        // 20000 frames span many blocks (at 44.1 to 48 kHz, one channel's 2048-frame blocks number
        // about 11), so block boundaries are crossed in every case.
        tone.frames = 20000;
        const auto in = CasePath("in.wav"), out = CasePath("out.wav");
        ASSERT_TRUE(WriteTone(in, tone));
        ASSERT_EQ(ConvertBeside(job, in, out, c.to), kJobOk) << job.ErrorDetail();
        EXPECT_EQ(job.BlockFrames(), c.blockFrames);
        const Output o = ReadOutput(out);
        ASSERT_TRUE(o.opened);
        for (std::uint16_t ch = 0; ch < c.channels; ++ch) {
            const auto whole = WholeStream(tone, ch, c.to);
            // The lengths are compared first so that whole[n] below stays in range.
            ASSERT_EQ(whole.size(), o.frames) << c.channels << " channels";
            std::size_t differing = 0;
            for (std::uint32_t n = 0; n < o.frames; ++n)
                differing += o.samples[std::size_t{n} * c.channels + ch] != whole[n];
            // Exact equality: splitting the work into blocks must not change a single sample.
            EXPECT_EQ(differing, 0u) << "channel " << ch << " of " << c.channels;
        }
    }
}

TEST(ConversionJob, RefusesEveryRatePairButTheTwoItHasFiltersFor)
{
    // Same-rate pairs, unsupported rates on either side and a zero target all count as an
    // unexpected error.
    struct Case {
        float from, to;
    } cases[] = {{22050.0f, 48000.0f}, {44100.0f, 44100.0f}, {48000.0f, 48000.0f},
                 {44100.0f, 96000.0f}, {96000.0f, 48000.0f}, {48000.0f, 0.0f}};
    CConversionJob job;
    for (const Case& c : cases) {
        Tone tone;
        tone.rate = c.from;
        const auto in = CasePath("in.wav"), out = CasePath("out.wav");
        ASSERT_TRUE(WriteTone(in, tone));
        const std::string before = Bytes(in);
        EXPECT_EQ(ConvertBeside(job, in, out, c.to), kJobUnexpected) << c.from << " -> " << c.to;
        EXPECT_FALSE(job.Succeeded());
        EXPECT_STREQ(job.GetErrorText(), "Unexpected Error!");
        // A refusal touches nothing: the input keeps its bytes and the folder holds no output and
        // no temporary.
        EXPECT_EQ(Bytes(in), before);
        EXPECT_EQ(Entries(in.parent_path()), std::vector<std::string>{"in.wav"});
    }
}

TEST(ConversionJob, RefusesChannelCountsBeyondOneOutputBlock)
{
    // A 16-bit file of 2049 channels: one frame is more than the 4096-byte block.
    const std::uint16_t channels = 2049;
    std::string fmt = "fmt ";
    // le gives v's low n bytes, least significant first, as a WAV header stores them.
    auto le = [](std::uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>(v >> (8 * i));
        return s;
    };
    // The fmt fields are size 16, format 1 (PCM), 2049 channels, 44100 Hz, bytes per second 44100
    // x 4098, block align 4098 and 16 bits; 4098 bytes per frame is past the 4096-byte block.
    fmt += le(16, 4) + le(1, 2) + le(channels, 2) + le(44100, 4) + le(44100u * channels * 2, 4) +
           le(channels * 2, 2) + le(16, 2);
    // Four frames of silence, 16392 bytes.
    const std::string data = "data" + le(channels * 2 * 4, 4) + std::string(channels * 2 * 4, '\0');
    const std::string form = "WAVE" + fmt + data;
    const auto in = CasePath("wide.wav"), out = CasePath("out.wav");
    {
        std::FILE* f = std::fopen(in.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The RIFF size counts everything after it: the WAVE tag and both chunks.
        const std::string all = "RIFF" + le(static_cast<std::uint32_t>(form.size()), 4) + form;
        std::fwrite(all.data(), 1, all.size(), f);
        std::fclose(f);
    }
    CConversionJob job;
    // 4096 / 2: one 16-bit sample of each channel must fit in one block.
    EXPECT_EQ(job.MaxChannels(), 2048u);
    EXPECT_EQ(ConvertBeside(job, in, out, 48000.0f), kJobChannelError);
    EXPECT_STREQ(job.GetErrorText(), "Unsupported Channel Count!");
    EXPECT_NE(job.ErrorDetail().find("2049 channels"), std::string::npos) << job.ErrorDetail();
    EXPECT_FALSE(fs::exists(out));
}

TEST(ConversionJob, ErrorCodesHaveTheirTexts)
{
    // -4 and -6 share a text; 7 and -9, outside the known codes, both read Undefined Error!.
    const std::pair<std::int32_t, const char*> texts[] = {
        {-1, "Unexpected Error!"},  {-2, "Read Error!"},
        {-3, "Memory Error!"},      {-4, "Write Error! Disk Full?"},
        {-5, "Canceled."},          {-6, "Write Error! Disk Full?"},
        {-7, "Error moving file."}, {-8, "Unsupported Channel Count!"},
        {7, "Undefined Error!"},    {-9, "Undefined Error!"},
    };
    for (const auto& [code, text] : texts)
        EXPECT_STREQ(CConversionJob::ErrorText(code), text) << code;
}

TEST(ConversionJob, RefusesAMissingInputANonWaveAndAnOutputThatIsAFolder)
{
    CConversionJob job;
    const auto missing = CasePath("missing.wav"), out = CasePath("out.wav");
    EXPECT_EQ(ConvertBeside(job, missing, out, 48000.0f), kJobReadError);
    EXPECT_STREQ(job.GetErrorText(), "Read Error!");

    const auto text = CasePath("text.wav");
    {
        std::FILE* f = std::fopen(text.c_str(), "wb");
        std::fputs("not a wave file at all", f);
        std::fclose(f);
    }
    EXPECT_EQ(ConvertBeside(job, text, out, 48000.0f), kJobReadError);

    const auto in = CasePath("in.wav"), folder = CasePath("folder.wav");
    ASSERT_TRUE(WriteTone(in, Tone{}));
    fs::create_directory(folder);
    // An output path that is an existing folder fails at writing; the folder stays, and only the
    // files the test made remain, so no temporary is left.
    EXPECT_EQ(ConvertBeside(job, in, folder, 48000.0f), kJobWriteError);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(Entries(in.parent_path()), (std::vector<std::string>{"folder.wav", "in.wav", "text.wav"}));

    // In place means over the input itself.
    job.SetInput(in.c_str());
    job.SetOutput(out.c_str());
    job.SetInPlace(true);
    ASSERT_TRUE(RunToEnd(job));
    EXPECT_EQ(job.ErrorCode(), kJobUnexpected);
}

TEST(ConversionJob, StoppingALongFileLeavesTheInputAndNoTemporary)
{
    Tone tone;
    // A minute of audio keeps the conversion running long enough for the stop to arrive mid-way.
    tone.frames = 44100 * 60;
    const auto in = CasePath("long.wav"), out = CasePath("long_48.wav");
    ASSERT_TRUE(WriteTone(in, tone));
    const std::string before = Bytes(in);
    CConversionJob job;
    Prepare(job, in, out);
    // Stopped when the first converted bytes go to the output's temporary file.
    FileFaults faults;
    faults.Before(FileCall::Write, out.string() + ".tmp-", [&] { job.RequestStop(); });
    ASSERT_TRUE(RunToEnd(job));
    // Triggered shows that the stop came during the write, not before the run began.
    EXPECT_TRUE(faults.Triggered());
    EXPECT_EQ(job.ErrorCode(), kJobCanceled);
    EXPECT_STREQ(job.GetErrorText(), "Canceled.");
    // Canceled before the end: progress stays below 100, the input keeps its bytes and the
    // temporary is gone.
    EXPECT_LT(job.PercentDone(), 100u);
    EXPECT_EQ(Bytes(in), before);
    EXPECT_EQ(Entries(in.parent_path()), std::vector<std::string>{"long.wav"});
}

// A converter killed while it wrote leaves its output's temporary file
// behind; the next conversion into that folder removes such leftovers, and
// only them: the user's files named like one, and the file another
// converter is still writing, stay.
TEST(ConversionJob, AConversionRemovesWhatAKilledConversionLeftInItsFolder)
{
    const auto in = CasePath("song.wav"), out = CasePath("song_48.wav");
    ASSERT_TRUE(WriteTone(in, Tone{}));
    // Two temporaries as a killed converter leaves them, one for another output in the folder and
    // one for this output; both must go.
    const fs::path dead[] = {testing_support::PlantDeadTemporaryOf(CasePath("take_48.wav"), "half a take"),
                             testing_support::PlantDeadTemporaryOf(out, "half a song")};
    // The user's files, named like temporaries; they must survive the sweep.
    const char* mine[] = {"take_48.wav.tmp-backup", "song_48.wav.tmp-Ab12Cd", "song_48.wav.tmp-v2draf"};
    for (const char* name : mine)
        testing_support::WriteFileText(CasePath(name), "the user's own");
    // A temporary still being written by a live converter; it must survive too.
    ReplacingFile live;
    ASSERT_TRUE(live.Begin(CasePath("other_48.wav"), nullptr));

    CConversionJob job;
    EXPECT_EQ(ConvertBeside(job, in, out, 48000.0f), kJobOk);
    for (const fs::path& path : dead)
        EXPECT_FALSE(fs::exists(path)) << path;
    for (const char* name : mine)
        EXPECT_EQ(testing_support::ReadFileText(CasePath(name)), "the user's own") << name;
    // Writing to the live file and committing it still work, so the sweep left its temporary
    // alone.
    EXPECT_TRUE(live.Write("x", 1));
    EXPECT_TRUE(live.Commit(nullptr));
}

TEST(ConversionJob, DestroyingARunningJobWaitsForItsThread)
{
    Tone tone;
    tone.frames = 44100 * 30;
    const auto in = CasePath("long.wav"), out = CasePath("long_48.wav");
    ASSERT_TRUE(WriteTone(in, tone));
    const std::string before = Bytes(in);
    {
        CConversionJob job;
        Prepare(job, in, out);
        ASSERT_TRUE(job.Start());
        EXPECT_FALSE(job.Start()); // already running
    }                              // the buffers and files go only after the thread has ended
    // The stopped run left the input as it was and no output or temporary behind.
    EXPECT_EQ(Bytes(in), before);
    EXPECT_EQ(Entries(in.parent_path()), std::vector<std::string>{"long.wav"});
}

TEST(ConversionJob, AnInputCutShortWhileConvertingIsAReadError)
{
    Tone tone;
    tone.frames = 44100 * 20;
    const auto in = CasePath("cut.wav"), out = CasePath("cut_48.wav");
    ASSERT_TRUE(WriteTone(in, tone));
    CConversionJob job;
    Prepare(job, in, out);
    // Another hand cuts the input short once the conversion has begun.
    FileFaults faults;
    // The input is cut to 4096 bytes just before the first write to the temporary, so samples not
    // yet converted are gone from the file.
    faults.Before(FileCall::Write, out.string() + ".tmp-", [&] { fs::resize_file(in, 4096); });
    ASSERT_TRUE(RunToEnd(job));
    // The job reports this as a read error and leaves no output or temporary.
    EXPECT_EQ(job.ErrorCode(), kJobReadError) << job.ErrorDetail();
    EXPECT_EQ(Entries(in.parent_path()), std::vector<std::string>{"cut.wav"});
}

TEST(ConversionJob, AReadOnlyBackupTargetIsABackupErrorAndTheInputStays)
{
    Tone tone;
    const auto in = CasePath("song.wav"), backup = CasePath("songBAK.wav");
    ASSERT_TRUE(WriteTone(in, tone));
    ASSERT_TRUE(WriteTone(backup, tone));
    // fs::permissions replaces the mode: read for everyone, write for nobody.
    fs::permissions(backup, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = Bytes(in);
    CConversionJob job;
    job.SetInput(in.c_str());
    job.SetOutput(in.c_str());
    job.SetBackup(backup.c_str());
    job.SetInPlace(true);
    job.SetTargetRate(48000.0f);
    ASSERT_TRUE(RunToEnd(job));
    // GetErrorText gives the code's text, here the full-disk one although the disk is not full;
    // GetStatusText is the one that sets a refused write apart.
    EXPECT_EQ(job.ErrorCode(), kJobBackupError);
    EXPECT_STREQ(job.GetErrorText(), "Write Error! Disk Full?");
    EXPECT_EQ(Bytes(in), before);
    // No temporary of the output or the backup remains, and the old backup is still there.
    EXPECT_EQ(Entries(in.parent_path()), (std::vector<std::string>{"song.wav", "songBAK.wav"}));
}
