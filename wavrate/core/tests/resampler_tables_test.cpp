#include "wavrate/core/resampler_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct TableFigures {
    const char* name;
    const float* table;
    unsigned phases, taps;
    double inputRate;
    float centre;
    double dcGain;
    double minus3, minus6; // Hz
    double passEdge, stopEdge, stopDb;
};

const TableFigures kTables[] = {
    {"44To48", Coefficients44To48, kPhases44To48, kTaps44To48, 44100.0, 0.893418074f, 0.92148, 20400.0,
     21100.0, 18500.0, 25000.0, 75.0},
    {"48To44", Coefficients48To44, kPhases48To44, kTaps48To44, 48000.0, 0.815374076f, 0.92031, 20450.0,
     21000.0, 18500.0, 24000.0, 77.0},
};

// Gain of the table as a filter on the input signal, relative to its DC
// gain: the table is the impulse response sampled `phases` times per input
// frame and symmetric about its centre.
class Response {
  public:
    explicit Response(const TableFigures& t) : t_(t), centre_(t.phases * t.taps / 2) {}
    double Db(double hz) const
    {
        const double w = 2 * M_PI * hz / (t_.inputRate * t_.phases);
        // cos(w d) by the Chebyshev recurrence: one multiply-add per entry.
        const double c1 = std::cos(w);
        double prev = 1.0, cur = c1;
        double sum = t_.table[centre_];
        for (unsigned d = 1; d <= centre_; ++d) {
            sum += 2.0 * t_.table[centre_ - d] * cur;
            const double next = 2.0 * c1 * cur - prev;
            prev = cur;
            cur = next;
        }
        return 20 * std::log10(std::fabs(sum) / t_.phases / dc_);
    }
    void SetDc(double dc) { dc_ = dc; }
    // First frequency (1 Hz steps from `from`) where the gain falls below `db`.
    double Crossing(double db, double from) const
    {
        double hz = from;
        while (Db(hz) >= db)
            hz += 1.0;
        return hz;
    }

  private:
    const TableFigures& t_;
    unsigned centre_;
    double dc_ = 1.0;
};

TEST(ResamplerTables, LayoutSymmetryEndsAndCentre)
{
    for (const auto& t : kTables) {
        SCOPED_TRACE(t.name);
        const unsigned last = t.phases * t.taps;
        EXPECT_EQ(t.table[0], 0.0f);
        EXPECT_EQ(t.table[last], 0.0f);
        EXPECT_EQ(t.table[last + 1], 0.0f) << "the unread extra entry";
        EXPECT_EQ(t.table[last / 2], t.centre);
        for (unsigned e = 0; e <= last; ++e)
            ASSERT_EQ(t.table[e], t.table[last - e]) << e;
    }
    EXPECT_EQ(sizeof(Coefficients44To48) / sizeof(float), 3074u);
    EXPECT_EQ(sizeof(Coefficients48To44) / sizeof(float), 2050u);
    EXPECT_EQ(CoefficientsLinear[0], 0.0f);
    EXPECT_EQ(CoefficientsLinear[1], 1.0f);
    EXPECT_EQ(CoefficientsLinear[2], 0.0f);
}

TEST(ResamplerTables, EveryPhaseSumsToTheDcGain)
{
    for (const auto& t : kTables) {
        SCOPED_TRACE(t.name);
        for (unsigned phase = 0; phase < t.phases; ++phase) {
            double sum = 0.0;
            for (unsigned m = 0; m < t.taps; ++m)
                sum += t.table[phase + m * t.phases];
            ASSERT_NEAR(sum, t.dcGain, 2e-6) << "phase " << phase;
        }
    }
    // A constant 10000 through the 44.1 kHz table gives 9214 or 9215.
    for (unsigned phase = 0; phase < kPhases44To48; ++phase) {
        double sum = 0.0;
        for (unsigned m = 0; m < kTaps44To48; ++m)
            sum += 10000.0 * Coefficients44To48[phase + m * kPhases44To48];
        ASSERT_GE(std::trunc(sum), 9214.0);
        ASSERT_LE(std::trunc(sum), 9215.0);
    }
}

TEST(ResamplerTables, PassbandCutoffAndStopband)
{
    for (const auto& t : kTables) {
        SCOPED_TRACE(t.name);
        Response r(t);
        double dc = 0.0;
        for (unsigned e = 0; e <= t.phases * t.taps; ++e)
            dc += t.table[e];
        r.SetDc(dc / t.phases);
        EXPECT_NEAR(dc / t.phases, t.dcGain, 2e-6);

        double lowest = 1e9, highest = -1e9;
        for (double hz = 0; hz <= t.passEdge; hz += 10) {
            lowest = std::min(lowest, r.Db(hz));
            highest = std::max(highest, r.Db(hz));
        }
        EXPECT_GE(lowest, -0.001) << "passband ripple stays at or above DC";
        EXPECT_LE(highest, 0.21);

        EXPECT_NEAR(r.Crossing(-3.0, t.passEdge), t.minus3, 50.0);
        EXPECT_NEAR(r.Crossing(-6.0, t.passEdge), t.minus6, 50.0);

        // Finely near the band edge, where the lobes are highest; more coarsely
        // up to the table's own Nyquist frequency.
        double worst = -1e9;
        const double top = t.inputRate * t.phases / 2;
        for (double hz = t.stopEdge; hz < t.stopEdge + 100000; hz += 5)
            worst = std::max(worst, r.Db(hz));
        for (double hz = t.stopEdge + 100000; hz < top; hz += 97)
            worst = std::max(worst, r.Db(hz));
        EXPECT_LE(worst, -t.stopDb);
    }
}

} // namespace
