#pragma once
// CPolyphaseResampler converts one channel of signed 16-bit samples between
// 44100 Hz and 48000 Hz with a polyphase FIR low-pass; the coefficient for a
// fractional position is interpolated linearly between two adjacent entries of
// a finely sampled impulse response (resampler_tables.h).
//
// The conversion job keeps one resampler per channel and feeds them block by
// block from one interleaved buffer; each reads and writes its own channel
// through a stride. Used by the job's worker thread only; no locks.
//
// Output frame k of a stream of n frames is the filter evaluated at input time
// k * step, where step = input rate / output rate held as a 32-bit float; the
// stream is conceptually extended by `half` zero frames before it and `tail`
// zero frames after it, so the first output frame lines up with the first
// input frame. The split into blocks never changes an output value.
//
// A stream of n frames gives one output frame for each k >= 0 with
// k * step < n. The 32-bit step of 44100 -> 48000 lies 1.2e-8 below 0.91875,
// so a file whose duration is a whole number of 48 kHz frames (whole 44.1 kHz
// seconds, say) gets a frame more than its duration at 48 kHz: 44100 frames
// give 48001, 132300 give 144001, and a file of over 77 million output frames
// (26.8 minutes) gets two. The frame is the filter near the input's last
// instant, and is kept.

#include "wavrate/core/resampler_kernels.h"

#include <cstdint>
#include <vector>

class CPolyphaseResampler {
  public:
    CPolyphaseResampler() = default;

    // Stores ratio = output/input and step = input/output as 32-bit floats.
    // Exactly 44100 -> 48000 and 48000 -> 44100 select their tables; for any
    // other pair the phase count, tap count and table stay as they were.
    void SetRates(float inputRate, float outputRate);

    // Selects plain linear interpolation (1 phase, 2 taps), a fallback that
    // the rate setup never chooses by itself.
    void UseLinearInterpolation();

    // Chooses how the filter sums are computed (all paths give the same
    // samples; the fastest the processor supports is the default). Returns
    // false, keeping the current path, when the processor lacks it.
    bool UseFilterPath(FilterPath path);
    FilterPath Path() const { return path_; }

    // Arms the resampler for a new stream: position 0, first block next.
    void Reset();

    // Converts one block of one channel. On entry *inFrames is the number of
    // input frames available at `in` (the caller passes every frame not yet
    // consumed) and *outFrames the capacity of `out` in frames; `stride` is
    // the distance in samples between successive frames of this channel in
    // both buffers. On return *inFrames is how far the caller advances `in`
    // (once the stream's end has been produced it is at least the number that
    // was available, and the channel is finished) and *outFrames the number
    // of frames written. Any output capacity of at least one frame is enough:
    // a block that does not fit reports only what it consumed, and the next
    // call goes on exactly where it stopped.
    // Returns false, with both counts 0, when no table is configured, when the
    // step is not positive, when an argument is negative or the stride below
    // 1, or when frames are waiting and the capacity is 0.
    bool Process(const std::int16_t* in, std::int16_t* out, int* inFrames, int* outFrames, int stride);

    // The filter loop: writes outputs while the filter window's newest frame
    // lies inside the inCount frames at `in` and fewer than outMax frames are
    // written; advances the resampler's position. Returns the frames written
    // (none, position untouched, without a table or with a step that is not
    // positive).
    static int FilterBlock(const std::int16_t* in, std::int16_t* out, int inCount, int outMax, int stride,
                           CPolyphaseResampler* resampler);

    float Ratio() const { return ratio_; }
    float Step() const { return step_; }
    // The configured filter's phase count L, tap count N and coefficient
    // table (0, 0 and null before any is configured).
    unsigned Phases() const { return rows_ ? rows_->Phases() : 0; }
    unsigned Taps() const { return rows_ ? rows_->Taps() : 0; }
    const float* Table() const { return rows_ ? rows_->Table() : nullptr; }
    double Position() const { return position_; }

    // Input frames below which a block is the stream's last (or only) one.
    static constexpr int kShortBlock = 256;

  private:
    enum class Kind { ShortFirst, Priming, Final, Steady };
    bool ProcessScratch(Kind kind, const std::int16_t* in, std::int16_t* out, int* inFrames, int* outFrames,
                        int stride);
    int Half() const { return static_cast<int>((Taps() - 1) / 2); }
    int Tail() const { return static_cast<int>(Taps() - 1) - Half(); }

    // Where the oldest frame of the filter window lies, in input frames,
    // relative to the caller's read pointer minus leadZeros_; in [0, 1)
    // between calls.
    double position_ = 0.0;
    float ratio_ = 1.0f;
    float step_ = 1.0f;
    // The filter: phase count, tap count, table and its rearranged rows;
    // null until a rate pair or the linear fallback configures one.
    const FilterRows* rows_ = nullptr;
    FilterPath path_ = FastestFilterPath();
    bool firstBlock_ = true;
    // Zero frames of the stream's leading extension still inside the window:
    // half after Reset, 0 once a first block has produced past them. Only an
    // output capacity smaller than a first block's output leaves some behind.
    int leadZeros_ = 0;
    // The frames a block's outputs reach, converted to doubles once.
    std::vector<double> frames_;
};
