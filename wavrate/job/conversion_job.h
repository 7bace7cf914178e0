#pragma once
// CConversionJob: converts one WAV file between 44100 Hz and 48000 Hz on a
// worker thread and puts the result in place: over the input file, beside
// it, or in another folder, optionally keeping the input under a backup name.
//
// The batch window owns one job for its whole life. On the window's thread
// it sets the paths, the in-place flag and the target rate while the job is
// idle, starts it, polls IsRunning and PercentDone (every 200 ms) and reads
// Succeeded and ErrorCode once IsRunning is false. Everything else belongs to
// the worker thread during a run. Stop (and the destructor) wait for the
// worker to end, so nothing the worker uses goes away under it.
//
// The output is written to a temporary file in the target's own folder and
// renamed over the target only when complete (output_placement.h): no mode
// ever loses a file, and a failure at any step leaves the input as it was.
// The same object converts file after file; the resamplers are rebuilt only
// when the channel count changes.

#include "platform/formats/wave/wave_file.h"
#include "wavrate/core/polyphase_resampler.h"
#include "wavrate/job/sample_buffer.h"
#include "wavrate/job/worker_thread.h"

#include "platform/os/replacing_file.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The job's error codes (ErrorCode), and the texts the window shows for them.
enum JobError : std::int32_t {
    kJobOk = 0,
    kJobUnexpected = -1,   // no output path, a rate pair other than 44.1k <-> 48k, in place elsewhere
    kJobReadError = -2,    // the input could not be loaded, or was cut short while converting
    kJobMemoryError = -3,  // resamplers, marker copy or count arrays
    kJobWriteError = -4,   // opening, writing or completing the output
    kJobCanceled = -5,     // stopped through the stop event
    kJobBackupError = -6,  // the backup could not be made
    kJobMoveError = -7,    // the output could not be put in place
    kJobChannelError = -8, // no channels, or more than one block holds
};

class CConversionJob final : public CWorkerThread {
  public:
    // blockBytes: the output block (4096 bytes: 2048 16-bit samples).
    explicit CConversionJob(std::uint32_t blockBytes = 4096);
    ~CConversionJob() override; // stops a running conversion and waits for it

    // Window thread, while idle. False for a null path (or while running).
    bool SetInput(const char* path);
    bool SetOutput(const char* path);
    // An empty text means no backup.
    bool SetBackup(const char* path);
    bool SetTargetRate(float rate);
    // The output replaces the input file (the output path must name it).
    void SetInPlace(bool inPlace) { inPlace_ = inPlace; }

    std::uint32_t PercentDone() const { return percent_; }
    bool Succeeded() const { return success_ != 0; }
    std::int32_t ErrorCode() const { return error_; }
    // What the last failure was, in the system's words where it has them.
    const std::string& ErrorDetail() const { return detail_; }
    // After a conversion that succeeded: how many of the input's sampler
    // loops the converted file does not hold. The loop record carries one
    // loop, the first, to the new rate.
    std::uint32_t LoopsLeftOut() const { return loopsLeftOut_; }
    // The text of the error code.
    const char* GetErrorText() const { return ErrorText(error_); }
    static const char* ErrorText(std::int32_t code);
    // The text of the last run's failure as the window shows it in the
    // file's row: the error code's, except for an output or a backup that
    // could not be written for another reason than a full disk (a link or a
    // folder the file layer refused, a read-only disk), which reads
    // kWriteFailedText, its reason being WriteFailureReason().
    const char* GetStatusText() const;
    static constexpr const char* kWriteFailedText = "Write Error!";
    // Why the output or the backup could not be written, when the disk was
    // not full: the file layer's reason. Empty for every other outcome.
    std::string WriteFailureReason() const;

    // Output frames per block and channel for the file being converted.
    std::uint32_t BlockFrames() const { return blockFrames_; }
    // The largest channel count the job converts: one frame per output block.
    std::uint32_t MaxChannels() const { return blockBytes_ / 2; }

  protected:
    void Run() override;

  private:
    std::int32_t Convert();
    // err: the error number of a failed write, 0 for the other failures.
    std::int32_t Fail(std::int32_t code, const std::string& detail, int err = 0);
    // The failure of a write of the output: the file layer's reason.
    std::int32_t FailWriting(const std::string& what);
    bool PrepareResamplers(std::uint16_t channels, float inputRate, float outputRate);
    bool PrepareOutput();
    std::int32_t ConvertBlocks();
    std::int32_t Place();

    std::vector<CPolyphaseResampler> resamplers_;
    CSampleBuffer16 buffer_{true};
    std::vector<std::int16_t> block_;
    std::uint32_t blockBytes_;
    std::uint32_t blockFrames_ = 0;
    std::string inputPath_, outputPath_, backupPath_;
    bool inPlace_ = false;
    CWaveFile input_, output_;
    float targetRate_ = 0.0f;
    ReplacingFile outputFile_; // the output at its temporary name, until placed

    std::atomic<std::uint32_t> percent_{0};
    std::atomic<std::uint32_t> success_{0};
    std::atomic<std::int32_t> error_{kJobOk};
    std::uint32_t loopsLeftOut_ = 0;
    std::string detail_;
    int writeErrno_ = 0; // of a failed write of the output or the backup
};
