#include "wavrate/core/polyphase_resampler.h"

#include "wavrate/core/resampler_kernels.h"
#include "wavrate/core/resampler_tables.h"

#include <algorithm>
#include <cmath>
#include <vector>

void CPolyphaseResampler::SetRates(float inputRate, float outputRate)
{
    ratio_ = outputRate / inputRate;
    step_ = inputRate / outputRate;
    if (inputRate == 44100.0f && outputRate == 48000.0f)
        rows_ = FilterRows::For(Coefficients44To48);
    else if (inputRate == 48000.0f && outputRate == 44100.0f)
        rows_ = FilterRows::For(Coefficients48To44);
}

void CPolyphaseResampler::UseLinearInterpolation()
{
    rows_ = FilterRows::For(CoefficientsLinear);
}

bool CPolyphaseResampler::UseFilterPath(FilterPath path)
{
    if (!FilterPathSupported(path)) return false;
    path_ = path;
    return true;
}

void CPolyphaseResampler::Reset()
{
    position_ = 0.0;
    firstBlock_ = true;
}

namespace {

// How many outputs k = 0, 1, ... below outMax have their window's newest
// frame, floor(origin + k * step), inside the block's inCount frames. t grows
// with k (step > 0), so the first estimate is corrected by the exact test.
int OutputsWithin(double origin, double step, int inCount, int outMax)
{
    const auto inside = [&](int k) { return std::floor(origin + k * step) < inCount; };
    const double estimate = std::ceil((inCount - origin) / step);
    int k = estimate > 0 ? (estimate < outMax ? static_cast<int>(estimate) : outMax) : 0;
    while (k > 0 && !inside(k - 1))
        --k;
    while (k < outMax && inside(k))
        ++k;
    return k;
}

} // namespace

int CPolyphaseResampler::FilterBlock(const std::int16_t* in, std::int16_t* out, int inCount, int outMax,
                                     int stride, CPolyphaseResampler* r)
{
    if (!r->rows_ || !(r->step_ > 0.0f)) return 0;
    const int taps = static_cast<int>(r->rows_->Taps());
    const double origin = r->position_ + (taps - 1);
    const double step = r->step_;
    const int count = OutputsWithin(origin, step, inCount, outMax);
    if (count > 0) {
        // The frames the outputs reach, converted to doubles once, side by side.
        const long first = static_cast<long>(std::floor(r->position_));
        const long last = static_cast<long>(std::floor(origin + (count - 1) * step)) + 1;
        auto& x = r->frames_;
        x.resize(static_cast<std::size_t>(last - first));
        FramesToDoubles(r->path_, in + first * stride, stride, last - first, x.data());
        FilterSamples(r->path_, *r->rows_, {x.data(), first, origin, step, 0, count}, out, stride);
    }
    r->position_ = (origin + count * step) - (taps - 1);
    return count;
}

bool CPolyphaseResampler::Process(const std::int16_t* in, std::int16_t* out, int* inFrames, int* outFrames,
                                  int stride)
{
    const int available = inFrames ? *inFrames : -1;
    const int capacity = outFrames ? *outFrames : -1;
    if (inFrames) *inFrames = 0;
    if (outFrames) *outFrames = 0;
    if (!rows_ || !(step_ > 0.0f) || available < 0 || capacity < 0 || stride < 1 ||
        (available > 0 && (!in || !out || capacity == 0)))
        return false;
    if (available == 0) return true;

    *inFrames = available;
    *outFrames = capacity;
    if (firstBlock_) leadZeros_ = Half();
    Kind kind;
    if (leadZeros_ > 0 || firstBlock_)
        kind = available < kShortBlock ? Kind::ShortFirst : Kind::Priming;
    else
        kind = available < kShortBlock ? Kind::Final : Kind::Steady;

    bool ok = true;
    if (kind == Kind::Steady) {
        const double before = std::floor(position_);
        *outFrames = FilterBlock(in, out, available, capacity, stride, this);
        const double consumed = std::floor(position_) - before;
        position_ -= consumed;
        *inFrames = static_cast<int>(consumed);
    } else {
        ok = ProcessScratch(kind, in, out, inFrames, outFrames, stride);
    }
    firstBlock_ = false;
    return ok;
}

// The blocks that need the stream's zero extension run the filter on one
// channel copied into a scratch buffer and its output into another, which is
// then spread to the caller's stride: the lead zeros still in the window,
// then the input (all of it when the stream ends here, else the few frames a
// priming block needs), then, at the stream's end, the tail zeros.
bool CPolyphaseResampler::ProcessScratch(Kind kind, const std::int16_t* in, std::int16_t* out, int* inFrames,
                                         int* outFrames, int stride)
{
    const int available = *inFrames;
    const int capacity = *outFrames;
    const bool endInView = kind == Kind::ShortFirst || kind == Kind::Final;
    const int lead = leadZeros_;
    const int copied = endInView ? available : std::min(available, 3 * Half());
    const int trailing = endInView ? Tail() : 0;

    std::vector<std::int16_t> scratch(static_cast<std::size_t>(lead + copied + trailing), 0);
    for (int n = 0; n < copied; ++n)
        scratch[static_cast<std::size_t>(lead + n)] = in[static_cast<std::ptrdiff_t>(n) * stride];

    // The window crosses the scratch buffer in at most size / step outputs.
    const double most = static_cast<double>(scratch.size()) / step_ + 2.0;
    const int room = most < capacity ? static_cast<int>(most) : capacity;
    std::vector<std::int16_t> produced(static_cast<std::size_t>(room));
    const double before = std::floor(position_);
    const int written =
        FilterBlock(scratch.data(), produced.data(), static_cast<int>(scratch.size()), room, 1, this);
    for (int k = 0; k < written; ++k)
        out[static_cast<std::ptrdiff_t>(k) * stride] = produced[k];
    const bool finished =
        endInView && std::floor(position_ + (Taps() - 1)) >= static_cast<double>(scratch.size());
    const int consumed = static_cast<int>(std::floor(position_) - before);
    position_ -= consumed;
    *outFrames = written;

    if (finished) {
        // The whole rest of the stream has been produced: the caller advances
        // past every frame it had and finishes the channel.
        leadZeros_ = 0;
        const int reported = kind == Kind::ShortFirst ? consumed : consumed + Tail();
        *inFrames = std::max(reported, available);
        return true;
    }
    // Stopped early (priming, or an output capacity smaller than the block's
    // output): report only the caller's frames that the window has left
    // behind, keeping any lead zeros still in it for the next call.
    *inFrames = std::max(consumed - lead, 0);
    leadZeros_ = std::max(lead - consumed, 0);
    return true;
}
