/*
 * Converts one loaded input file of 16-bit samples between 44100 Hz and 48000 Hz, writing a new
 * file and then putting it in place. Run clears the previous result, calls Convert and records the
 * returned code, with success and 100 percent only on kJobOk. Convert checks the settings, loads
 * the input into the sample buffer, checks the channel count and rate pair, prepares one resampler
 * per channel and the output header with its loop and markers scaled to the new rate, converts
 * block by block and finally places the file. Every failure goes through Fail, which keeps a
 * detail text and an error number that GetStatusText and WriteFailureReason later read.
 */
#include "wavrate/job/conversion_job.h"

#include "wavrate/job/output_placement.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <new>

namespace {

// A frame position or length at the new rate: scaled by the 32-bit ratio and
// truncated, kept within 32 bits.
std::uint32_t Scale(std::uint32_t frames, float ratio)
{
    // Truncated, not rounded, and saturated at the 32-bit maximum; with the float ratio for 44100
    // to 48000, frame 44100 scales to about 48000.0016 and becomes 48000.
    const double scaled = std::trunc(static_cast<double>(frames) * static_cast<double>(ratio));
    return scaled >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(scaled);
}

// The two conversions the resampler has filters for.
bool SupportedPair(float from, float to)
{
    // Exact float comparison works because 44100 and 48000 are represented exactly.
    return (from == 44100.0f && to == 48000.0f) || (from == 48000.0f && to == 44100.0f);
}

} // namespace

// block_ holds blockBytes / 2 16-bit samples, which for frames of 2 bytes per channel is exactly
// blockFrames_ frames.
CConversionJob::CConversionJob(std::uint32_t blockBytes) : block_(blockBytes / 2), blockBytes_(blockBytes) {}

CConversionJob::~CConversionJob()
{
    Stop();
}

bool CConversionJob::SetInput(const char* path)
{
    // Paths and rate are refused while the job runs, so a conversion never sees its settings
    // change under it.
    if (!path || IsRunning()) return false;
    inputPath_ = path;
    input_.SetPath(inputPath_);
    return true;
}

bool CConversionJob::SetOutput(const char* path)
{
    if (!path || IsRunning()) return false;
    outputPath_ = path;
    return true;
}

bool CConversionJob::SetBackup(const char* path)
{
    if (IsRunning()) return false;
    // A null backup path is kept as an empty string.
    backupPath_ = path ? path : "";
    return true;
}

bool CConversionJob::SetTargetRate(float rate)
{
    if (IsRunning()) return false;
    targetRate_ = rate;
    return true;
}

const char* CConversionJob::ErrorText(std::int32_t code)
{
    switch (code) {
    case kJobUnexpected:
        return "Unexpected Error!";
    case kJobReadError:
        return "Read Error!";
    case kJobMemoryError:
        return "Memory Error!";
    case kJobWriteError:
    // Write and backup failures share one text; WriteFailureReason separates the cases that are
    // not a full disk.
    case kJobBackupError:
        return "Write Error! Disk Full?";
    case kJobCanceled:
        return "Canceled.";
    case kJobMoveError:
        return "Error moving file.";
    case kJobChannelError:
        return "Unsupported Channel Count!";
    default:
        return "Undefined Error!";
    }
}

const char* CConversionJob::GetStatusText() const
{
    // The fixed write-failed text replaces the code's own text only when there is a reason to show
    // beyond a full disk.
    return WriteFailureReason().empty() ? GetErrorText() : kWriteFailedText;
}

std::string CConversionJob::WriteFailureReason() const
{
    const bool writing = error_ == kJobWriteError || error_ == kJobBackupError;
    // A full disk (or quota) is what the code's own text asks about; a
    // failure without an error number has no reason to add.
    if (!writing || writeErrno_ == 0 || writeErrno_ == ENOSPC || writeErrno_ == EDQUOT) return {};
    return detail_;
}

void CConversionJob::Run()
{
    // The previous run's detail, error number and loop count are cleared first, so a new failure
    // never shows an old reason; error_ reads as unexpected until Convert returns.
    success_ = 0;
    percent_ = 0;
    error_ = kJobUnexpected;
    detail_.clear();
    writeErrno_ = 0;
    loopsLeftOut_ = 0;
    const std::int32_t code = Convert();
    if (code == kJobOk) {
        percent_ = 100;
        success_ = 1;
    }
    error_ = code;
}

std::int32_t CConversionJob::Fail(std::int32_t code, const std::string& detail, int err)
{
    detail_ = detail;
    writeErrno_ = err;
    return code;
}

std::int32_t CConversionJob::FailWriting(const std::string& what)
{
    // The file layer's own words name the file and say why (a link it does
    // not follow, a folder it may not write); a failed write has only errno.
    const int err = outputFile_.Error();
    const std::string& why = outputFile_.ErrorText();
    if (!why.empty()) return Fail(kJobWriteError, why, err);
    return Fail(kJobWriteError,
                what + " " + outputPath_ + (err ? std::string(": ") + std::strerror(err) : ""), err);
}

std::int32_t CConversionJob::Convert()
{
    namespace fs = std::filesystem;
    // A target rate of zero means no rate was set.
    if (outputPath_.empty() || targetRate_ == 0.0f) return Fail(kJobUnexpected, "no output path or rate");
    // In-place conversion needs the two paths to match after lexical normalisation; links are not
    // resolved by that comparison.
    if (inPlace_ && fs::path(outputPath_).lexically_normal() != fs::path(inputPath_).lexically_normal())
        return Fail(kJobUnexpected, "converting in place writes over the input itself");
    // Loading can throw bad_alloc while reading markers, which becomes a memory error rather than
    // escaping Run.
    try {
        if (!buffer_.Load(input_)) {
            buffer_.Reset();
            return Fail(kJobReadError, "cannot read " + inputPath_);
        }
    } catch (const std::bad_alloc&) {
        buffer_.Reset();
        return Fail(kJobMemoryError, "no memory for the markers of " + inputPath_);
    }
    const std::uint16_t channels = buffer_.Channels();
    if (channels == 0 || channels > MaxChannels()) {
        buffer_.Reset();
        return Fail(kJobChannelError, inputPath_ + " has " + std::to_string(channels) + " channels; 1 to " +
                                          std::to_string(MaxChannels()) + " are converted");
    }
    // The file may have changed since it was listed: only the two
    // conversions the filters are made for are done.
    if (!SupportedPair(buffer_.SampleRate(), targetRate_)) {
        buffer_.Reset();
        return Fail(kJobUnexpected, "only 44100 Hz to 48000 Hz and back are converted");
    }
    // For stereo 16-bit frames of 4 bytes, an 8192-byte block gives 2048 frames per Process call.
    blockFrames_ = blockBytes_ / buffer_.FrameBytes();
    if (!PrepareResamplers(channels, buffer_.SampleRate(), targetRate_)) {
        buffer_.Reset();
        return Fail(kJobMemoryError, "no memory for the resamplers");
    }
    if (!PrepareOutput()) {
        buffer_.Reset();
        return Fail(kJobMemoryError, "no memory for the markers");
    }
    if (!output_.OpenWrite()) {
        buffer_.Reset();
        return FailWriting("cannot write");
    }
    // Its own temporary file is locked now, and stays.
    RemoveKilledConversionsLeftovers(outputFile_.Target());
    const std::int32_t converted = ConvertBlocks();
    // A fault in the mapped input, such as the file being cut short mid-conversion, is read before
    // the buffer is released; it turns an otherwise finished conversion into a read error, while a
    // conversion's own error code takes precedence.
    const bool faulted = buffer_.Faulted();
    buffer_.Reset(); // releases the input file before it is replaced
    if (converted != kJobOk || faulted) {
        output_.Close();
        outputFile_.Abandon();
        if (converted != kJobOk) return converted;
        return Fail(kJobReadError, inputPath_ + " was cut short while it was converted");
    }
    // A failed close still counts as a write failure, and the temporary output is abandoned rather
    // than placed.
    if (!output_.Close()) {
        const std::int32_t failed = FailWriting("cannot complete");
        outputFile_.Abandon();
        return failed;
    }
    return Place();
}

bool CConversionJob::PrepareResamplers(std::uint16_t channels, float inputRate, float outputRate)
{
    // Resamplers are reallocated only when the channel count changes; Reset clears each one's
    // history either way.
    if (resamplers_.size() != channels) {
        try {
            resamplers_.assign(channels, CPolyphaseResampler{});
        } catch (const std::bad_alloc&) {
            resamplers_.clear();
            return false;
        }
    }
    for (CPolyphaseResampler& r : resamplers_) {
        r.SetRates(inputRate, outputRate);
        r.Reset();
    }
    return true;
}

bool CConversionJob::PrepareOutput()
{
    output_.SetPath(outputPath_);
    output_.SetChannels(input_.Channels());
    output_.SetBitsPerSample(input_.BitsPerSample());
    output_.SetFormatCode(input_.FormatCode());
    output_.SetSampleRate(targetRate_);
    output_.HoldOutput(&outputFile_);
    const float ratio = targetRate_ / buffer_.SampleRate();

    AudioLoop loop = buffer_.Loop();
    // A loop with start and end both zero is passed through unchanged; any other loop is scaled
    // and given the target rate.
    if (loop.start != 0 || loop.end != 0) {
        loop.start = Scale(loop.start, ratio);
        loop.end = Scale(loop.end, ratio);
        loop.sampleRate = static_cast<std::uint32_t>(targetRate_);
    }
    output_.SetLoop(loop);
    // The loop record carries one loop, the first: the result counts the
    // input's other loops, which the converted file does not hold.
    const std::size_t inputLoops = input_.Loops().size(), outputLoops = output_.Loops().size();
    // For example an input with three loops and an output holding one leaves loopsLeftOut_ at 2.
    loopsLeftOut_ = inputLoops > outputLoops ? static_cast<std::uint32_t>(inputLoops - outputLoops) : 0;
    try {
        std::vector<AudioMarker> markers = buffer_.Markers();
        for (AudioMarker& m : markers) {
            m.position = Scale(m.position, ratio);
            m.length = Scale(m.length, ratio);
        }
        output_.SetMarkers(markers.data(), static_cast<std::uint32_t>(markers.size()));
        output_.CopyOtherChunks(input_);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::int32_t CConversionJob::ConvertBlocks()
{
    const int channels = buffer_.Channels();
    const std::uint32_t total = buffer_.Frames();
    const std::int16_t* in = buffer_.Samples();
    // Kept 64-bit so position * channels cannot overflow for long many-channel inputs.
    std::uint64_t position = 0;
    std::uint32_t remaining = total;
    // Each pass offers every remaining frame (capped at INT_MAX) with room for one block, the same
    // arguments for each channel, and trusts channel 0's counts for all.
    while (remaining > 0) {
        if (StopRequested()) return Fail(kJobCanceled, "stopped");
        int consumed = 0, produced = 0;
        for (int c = 0; c < channels; ++c) {
            int available = static_cast<int>(std::min<std::uint32_t>(remaining, INT_MAX));
            int room = static_cast<int>(blockFrames_);
            if (!resamplers_[c].Process(in + position * channels + c, block_.data() + c, &available, &room,
                                        channels))
                return Fail(kJobUnexpected, "the resampler refused a block");
            if (c == 0) {
                consumed = available;
                produced = room;
            }
        }
        // A call that neither consumes nor produces would repeat forever, so it is treated as a
        // failure.
        if (consumed == 0 && produced == 0) return Fail(kJobUnexpected, "the resampler made no progress");
        if (!output_.WriteSamples(block_.data(), static_cast<std::uint32_t>(produced)))
            return FailWriting("cannot write");
        const auto step = static_cast<std::uint32_t>(consumed);
        position += step;
        // A reported consumption beyond the remaining frames ends the loop instead of wrapping the
        // unsigned count.
        remaining = step >= remaining ? 0 : remaining - step;
        // With 1000 frames in total and 250 remaining, percent is 100 - 25000 / 1000 = 75.
        percent_ = static_cast<std::uint32_t>(100 - std::uint64_t{remaining} * 100 / total);
    }
    return kJobOk;
}

std::int32_t CConversionJob::Place()
{
    PlacementPlan plan;
    plan.input = inputPath_;
    plan.backup = backupPath_;
    std::string why;
    // The lambda lets placement see a stop request between its steps, which becomes a
    // cancellation.
    switch (PlaceOutput(
        outputFile_, plan, [this] { return StopRequested(); }, &why)) {
    case PlacementResult::Done:
        return kJobOk;
    case PlacementResult::Stopped:
        return Fail(kJobCanceled, "stopped");
    case PlacementResult::BackupFailed:
        // errno is read straight after PlaceOutput returns so the backup failure keeps its own
        // error number; a move failure keeps only the text.
        return Fail(kJobBackupError, why, errno);
    case PlacementResult::MoveFailed:
        break;
    }
    return Fail(kJobMoveError, why);
}
