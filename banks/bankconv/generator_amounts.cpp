/*
 * Converts SoundFont 1 amounts to SoundFont 2 units. Converted computes each generator's amount in
 * long double from signed readings of the raw 16 bits and truncates toward zero, and
 * ConvertGeneratorAmount keeps the low 16 bits. ConvertPitch turns a zone's tuning record into
 * root key, coarse, fine and scale; IsDefaultAmount compares converted amounts with SoundFont 2
 * defaults; ConvertSampleModes picks a loop mode from the sample header.
 */
#include "banks/bankconv/generator_amounts.h"

#include <algorithm>
#include <cmath>

namespace {

using Real = long double;

// Constants that the conversion takes in single precision, widened.
constexpr Real kMilli = static_cast<Real>(0.001f);
constexpr Real kEffectsSendScale = static_cast<Real>(3.92f);
constexpr Real kPanScale = static_cast<Real>(7.88f);
constexpr Real kLongestAttack = static_cast<Real>(6.2f);
// And those it takes in double precision.
constexpr Real kLfoHertz = static_cast<Real>(0.010274);
constexpr Real kSustainScale = static_cast<Real>(10.498687664041995);

std::int32_t Trunc(Real value)
{
    return static_cast<std::int32_t>(std::trunc(value));
}

Real Log2(Real x)
{
    return std::log10(x) / std::log10(static_cast<Real>(2));
}

// Time cents of a time in milliseconds.
std::int32_t TimeCents(Real milliseconds)
{
    return Trunc(1200 * Log2(milliseconds * kMilli));
}

std::int32_t Converted(std::uint16_t oper, std::uint16_t u, const KeynumDivisors& divisors)
{
    // a reads the amount as signed 16 bits; a8 reads the low byte as signed when its top bit is
    // set, so 0x00FF gives -1; a7 maps a value with bit 0x40 set to its low 7 bits minus 128, so
    // 0x007F gives -1, and otherwise is a.
    const std::int32_t a = static_cast<std::int16_t>(u);
    const std::int32_t a8 = (u & 0x80) ? static_cast<std::int8_t>(u & 0xFF) : a;
    const std::int32_t a7 = (u & 0x40) ? static_cast<std::int32_t>(u & 0x7F) - 128 : a;
    // Integer division by the first zone's raw amount, or by 1 when that is 0: 10 over the default
    // 250 gives 23000 / 250 = 92.
    const auto perKey = [&](std::uint16_t divisor) { return a * 2300 / (divisor == 0 ? 1 : divisor); };
    switch (oper) {
    case 5:
    case 6:
    case 7:
        // 0x00FF reads as -1 and gives trunc(-9.375 + 0.5) = -8; 16 gives 150.
        return Trunc(a8 * Real(9.375) + Real(0.5));
    case 8:
        return a >= 127 ? 14400 : (a + 74) * 59;
    case 9:
        return Trunc(a * Real(1.5));
    case 10:
        return Trunc(a7 * Real(56.25));
    case 11:
        return Trunc(a7 * Real(112.5));
    case 13:
        return Trunc(a7 * Real(1.875));
    case 15:
    case 16:
        return Trunc(a * kEffectsSendScale);
    case 17:
        return Trunc(a * kPanScale - 500);
    case 21:
    case 23:
    case 25:
    case 27:
    case 33:
    case 35:
        return a <= 0 ? -12000 : TimeCents(a);
    case 26:
    case 34:
        if (a <= 0) return -12000;
        return TimeCents(a == 32767 ? kLongestAttack : Real(a));
    case 28:
    case 30:
    case 36:
    case 38:
        // These read the raw bits unsigned, so 0x8000 counts as 32768 ms rather than as negative;
        // 2000 gives 1200.
        return u == 0 ? -12000 : TimeCents(u);
    case 22:
    case 24:
        // The default 64 added by pass 7 gives 64 * 0.010274 = 0.6575, log2 about -0.605, so -725.
        return a <= 0 ? -15600 : Trunc(1200 * Log2(a * kLfoHertz));
    case 29:
    case 37:
        // 95 gives trunc(0.25 * 10.4987) = 2; 96 and above clamp to 0.
        return Trunc(std::clamp((Real(95.25) - a) * kSustainScale, Real(0), Real(1000)));
    case 31:
        return perKey(divisors.modHold);
    case 32:
        return perKey(divisors.modDecay);
    case 39:
        return perKey(divisors.volHold);
    case 40:
        return perKey(divisors.volDecay);
    case 48:
        return Trunc((127 - a) * Real(7.5));
    default:
        return u;
    }
}

} // namespace

void ConvertPitch(PitchRecord& p)
{
    const int s = p.scale, c = p.coarse;
    const int divisor = s + 1 == 0 ? 1 : s + 1;
    p.scale = static_cast<std::int16_t>((2 - s) * 50);
    // For a pitch of 0 to 32767, d is its cents off the nearest hundred, in -50..49: 6030 gives 30
    // and 6070 gives -30.
    const int d = ((static_cast<std::uint16_t>(p.pitch) + 50) % 100) - 50;
    p.fine = static_cast<std::int16_t>((p.fine - d) / divisor);
    p.coarse = static_cast<std::int16_t>(c / divisor);
    // With root 60, pitch 6070 (d = -30), fine 0 and scale 0, root becomes 60 + 61 - 60 = 61 and
    // fine becomes 30.
    p.root = static_cast<std::int16_t>(p.root + (p.pitch - d) / 100 - 60);
    if (c % 2 != 0 && s != 0) p.root = static_cast<std::int16_t>(c > 0 ? p.root - 1 : p.root + 1);
    // A root of 130 becomes 127 and coarse drops by 3; a root of -2 becomes 0 and coarse rises by
    // 2.
    if (p.root > 127) {
        p.coarse = static_cast<std::int16_t>(p.coarse - (p.root - 127));
        p.root = 127;
    } else if (p.root < 0) {
        p.coarse = static_cast<std::int16_t>(p.coarse - p.root);
        p.root = 0;
    }
}

std::uint16_t ConvertGeneratorAmount(std::uint16_t oper, std::uint16_t amount, const KeynumDivisors& divisors)
{
    // The int32 result keeps its low 16 bits, so -12000 is stored as 0xD120.
    return static_cast<std::uint16_t>(Converted(oper, amount, divisors));
}

bool IsDefaultAmount(std::uint16_t oper, std::uint16_t amount)
{
    const std::int16_t a = static_cast<std::int16_t>(amount);
    switch (oper) {
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
        return a == 0;
    case 8:
        return a == 13500;
    case 21:
    case 23:
    case 25:
    case 26:
    case 27:
    case 28:
    case 30:
    case 33:
    case 34:
    case 35:
    case 36:
    case 38:
        return a == -12000;
    case 22:
    case 24:
    case 29:
    case 31:
    case 32:
    case 37:
    case 39:
    case 40:
    case 48:
    case 51:
    case 52:
        return a == 0;
    case 56:
        return a == 100;
    default:
        return false;
    }
}

std::uint16_t ConvertSampleModes(const ZoneNode& zone, std::size_t from, std::int16_t endloopOffset,
                                 std::int16_t endOffset, const std::vector<Sf1SampleHeader>& samples)
{
    for (std::size_t i = from; i < zone.generators.size(); ++i) {
        if (zone.generators[i].oper != GEN_SAMPLE_ID) continue;
        const std::uint16_t id = zone.generators[i].amount;
        if (id >= samples.size()) return 1;
        const Sf1SampleHeader& s = samples[id];
        // end 1000, loop end 900 and no offsets give a tail of 100, so mode 3.
        const std::uint32_t tail = s.end + static_cast<std::uint32_t>(static_cast<std::int32_t>(endOffset)) -
                                   s.loopEnd -
                                   static_cast<std::uint32_t>(static_cast<std::int32_t>(endloopOffset));
        return tail < 20 ? 1 : 3;
    }
    return 1;
}
