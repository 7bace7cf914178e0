#include "wavrate/polyphase_resampler.h"

#include "wavrate/resampler_tables.h"

#include <algorithm>
#include <cmath>
#include <vector>

void CPolyphaseResampler::SetRates(float inputRate, float outputRate)
{
    ratio_ = outputRate / inputRate;
    step_ = inputRate / outputRate;
    if (inputRate == 44100.0f && outputRate == 48000.0f) {
        phases_ = kPhases44To48;
        taps_ = kTaps44To48;
        table_ = Coefficients44To48;
    } else if (inputRate == 48000.0f && outputRate == 44100.0f) {
        phases_ = kPhases48To44;
        taps_ = kTaps48To44;
        table_ = Coefficients48To44;
    }
}

void CPolyphaseResampler::UseLinearInterpolation()
{
    phases_ = kPhasesLinear;
    taps_ = kTapsLinear;
    table_ = CoefficientsLinear;
}

void CPolyphaseResampler::Reset()
{
    position_ = 0.0;
    firstBlock_ = true;
}

namespace {

using Quad = double __attribute__((vector_size(4 * sizeof(double))));

// A table rearranged so that the N coefficients one output reads for phase
// entry j lie side by side: row j holds table[j + m*L] for m = 0 .. N-1, for
// j = 0 .. L (row L is where interpolation past the last phase reads).
struct PhaseRows {
    const float* source;
    unsigned phases, taps;
    std::vector<double> rows;
};

const PhaseRows& RowsFor(const float* table, unsigned phases, unsigned taps)
{
    static const PhaseRows kAll[] = {
        {Coefficients44To48, kPhases44To48, kTaps44To48, {}},
        {Coefficients48To44, kPhases48To44, kTaps48To44, {}},
    };
    static const bool built = [] {
        for (const auto& r : kAll) {
            auto& rows = const_cast<std::vector<double>&>(r.rows);
            rows.resize(static_cast<std::size_t>(r.phases + 1) * r.taps);
            for (unsigned j = 0; j <= r.phases; ++j)
                for (unsigned m = 0; m < r.taps; ++m)
                    rows[j * r.taps + m] = r.source[j + m * r.phases];
        }
        return true;
    }();
    (void)built;
    for (const auto& r : kAll)
        if (r.source == table && r.phases == phases && r.taps == taps) return r;
    static const PhaseRows kNone{nullptr, 0, 0, {}};
    return kNone;
}

constexpr int kGroup = 8;

// Outputs in groups of eight. Each output first interpolates its N
// coefficients from two neighbouring rows (the same double operations, per
// coefficient, as the formula), then the eight outputs sum their taps in eight
// independent chains, each in the formula's order, so every sample is
// bit-identical to computing it alone. x holds the channel as doubles, x[0]
// being input frame `base`. Returns the index of the first output not
// produced: the first group that would reach past inCount or outMax is left
// to the caller.
__attribute__((target_clones("avx", "default"))) int FilterGroups(const double* x, long base,
                                                                  std::int16_t* out, int inCount, int outMax,
                                                                  int stride, double origin, double step,
                                                                  const PhaseRows& table)
{
    const int taps = static_cast<int>(table.taps);
    const double phases = table.phases;
    double coef[kGroup][32] __attribute__((aligned(32)));
    int k = 0;
    for (; k + kGroup <= outMax && std::floor(origin + (k + kGroup - 1) * step) < inCount; k += kGroup) {
        const double* window[kGroup];
#pragma GCC unroll 8
        for (int l = 0; l < kGroup; ++l) {
            const double t = origin + (k + l) * step;
            const double i = std::floor(t);
            const double p = (t - i) * phases;
            const double j = std::floor(p);
            const Quad g = {p - j, p - j, p - j, p - j};
            const double* a = table.rows.data() + static_cast<std::ptrdiff_t>(j) * taps;
            const double* b = a + taps;
            for (int m = 0; m < taps; m += 4) {
                Quad qa, qb;
                __builtin_memcpy(&qa, a + m, sizeof qa);
                __builtin_memcpy(&qb, b + m, sizeof qb);
                const Quad q = qa + (qb - qa) * g;
                __builtin_memcpy(&coef[l][m], &q, sizeof q);
            }
            window[l] = x + (static_cast<long>(i) - base);
        }
        double acc[kGroup] = {};
        for (int m = 0; m < taps; ++m) {
#pragma GCC unroll 8
            for (int l = 0; l < kGroup; ++l)
                acc[l] += window[l][-m] * coef[l][m];
        }
        for (int l = 0; l < kGroup; ++l)
            out[static_cast<std::ptrdiff_t>(k + l) * stride] =
                static_cast<std::int16_t>(std::clamp(acc[l], -32768.0, 32767.0));
    }
    return k;
}

} // namespace

int CPolyphaseResampler::FilterBlock(const std::int16_t* in, std::int16_t* out, int inCount, int outMax,
                                     int stride, CPolyphaseResampler* r)
{
    const unsigned phases = r->phases_;
    const int taps = static_cast<int>(r->taps_);
    const float* table = r->table_;
    const double origin = r->position_ + (taps - 1);
    const double step = r->step_;
    int k = 0;
    const PhaseRows& rows = RowsFor(table, phases, r->taps_);
    if (rows.source && outMax >= kGroup && taps % 4 == 0 && taps <= 32) {
        // The frames the groups can reach, as doubles, side by side.
        const long first = static_cast<long>(std::floor(r->position_));
        const double reach = std::floor(origin + (outMax - 1) * step) + 1;
        const long last = static_cast<long>(std::min<double>(reach, inCount));
        if (last > first) {
            auto& x = r->frames_;
            x.resize(static_cast<std::size_t>(last - first));
            for (long n = first; n < last; ++n)
                x[static_cast<std::size_t>(n - first)] = in[n * stride];
            k = FilterGroups(x.data(), first, out, inCount, outMax, stride, origin, step, rows);
        }
    }
    double t = origin + k * step;
    double i = std::floor(t);
    while (i < inCount && k < outMax) {
        const double p = (t - i) * phases;
        const double j = std::floor(p);
        const double g = p - j;
        const std::int16_t* x = in + static_cast<std::ptrdiff_t>(i) * stride;
        const float* c = table + static_cast<std::ptrdiff_t>(j);
        double acc = 0.0;
        for (int m = 0; m < taps; ++m) {
            const double a = c[m * phases];
            const double b = c[m * phases + 1];
            acc += x[-static_cast<std::ptrdiff_t>(m) * stride] * (a + (b - a) * g);
        }
        acc = std::clamp(acc, -32768.0, 32767.0);
        out[static_cast<std::ptrdiff_t>(k) * stride] = static_cast<std::int16_t>(acc);
        ++k;
        t = origin + k * step;
        i = std::floor(t);
    }
    r->position_ = t - (taps - 1);
    return k;
}

bool CPolyphaseResampler::Process(const std::int16_t* in, std::int16_t* out, int* inFrames, int* outFrames,
                                  int stride)
{
    const int available = inFrames ? *inFrames : -1;
    const int capacity = outFrames ? *outFrames : -1;
    if (inFrames) *inFrames = 0;
    if (outFrames) *outFrames = 0;
    if (!table_ || available < 0 || capacity < 0 || stride < 1 ||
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
        endInView && std::floor(position_ + (taps_ - 1)) >= static_cast<double>(scratch.size());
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
