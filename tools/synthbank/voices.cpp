/*
 * Synthesises the factory voices. Each generator first builds a wave of doubles: a looped harmonic
 * series, a Karplus-Strong pluck, decaying partials, a filtered noise burst, a falling sine or
 * square-wave metal. Points then scales that wave to one common peak and rounds it to 16-bit
 * points. SetPitch turns a fundamental frequency into a root key and a cents correction.
 * FamilyVoice and DrumVoice pick and mix the generators and seed every Noise from the family and
 * key or from the drum, so the same arguments always give the same points. FamilyEnvelope is a
 * separate table of volume envelopes.
 */
#include "tools/synthbank/voices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synthbank {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// 26213.6, a fifth below full scale; every voice's loudest point lands at ±26214.
constexpr double kPeak = 0.8 * 32767;

// A small deterministic noise source (xorshift32), values in -1..1.
class Noise {
  public:
    // xorshift maps a zero state to zero forever, so a zero seed becomes 1.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    double Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The state is never zero, so dividing by 2^31 gives a value just above 0 up to just below
        // 2, shifted here into -1..1.
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

  private:
    std::uint32_t state_;
};

double KeyFrequency(double key)
{
    // Equal temperament with key 69 at 440 Hz; for example, key 60 gives 261.63 Hz.
    return 440.0 * std::pow(2.0, (key - 69.0) / 12.0);
}

// Scales to the common peak and rounds.
std::vector<std::int16_t> Points(const std::vector<double>& wave)
{
    double peak = 0;
    for (double v : wave)
        peak = std::max(peak, std::abs(v));
    // An empty or silent wave gets gain 0 and comes out all zeros, with no division by zero.
    const double gain = peak > 0 ? kPeak / peak : 0;
    std::vector<std::int16_t> points(wave.size());
    std::transform(wave.begin(), wave.end(), points.begin(),
                   [gain](double v) { return static_cast<std::int16_t>(std::lround(v * gain)); });
    return points;
}

// The key and correction of a voice whose fundamental is `frequency`.
void SetPitch(Voice& voice, double frequency)
{
    // For example, 262.5 Hz gives key 60.0575, so the root is 60 and the correction is
    // lround(-5.75) = -6 cents.
    const double key = 69.0 + 12.0 * std::log2(frequency / 440.0);
    const double root = std::clamp(std::round(key), 0.0, 127.0);
    voice.rootKey = static_cast<std::uint8_t>(root);
    voice.correction = static_cast<std::int8_t>(std::lround(-(key - root) * 100.0));
}

// The harmonic amplitudes of a looped family's wave (harmonic k at index k - 1).
std::vector<double> Harmonics(int family, int count)
{
    std::vector<double> a(count, 0.0);
    for (int k = 1; k <= count; ++k) {
        double v = 0;
        switch (family) {
        case 0: v = std::pow(k, -1.6) * (k % 7 == 0 ? 0.4 : 1.0); break;              // piano
        // Organ: only harmonics 1, 2, 3, 4, 6 and 8 sound; the zero amplitudes are skipped in
        // LoopedVoice.
        case 2: v = k == 1 ? 1.0 : k == 2 ? 0.8 : k == 3 ? 0.6 : k == 4 ? 0.5 : k == 6 ? 0.35 : k == 8 ? 0.3 : 0; break;
        case 4: v = std::pow(k, -2.0) * (k == 1 ? 1.5 : 1.0); break;                  // bass
        case 5: v = 1.0 / k; break;                                                   // strings
        case 6: {                                                                      // choir "ah"
            // Formant peaks near 700, 1200 and 2600 Hz are placed as if the fundamental were 220
            // Hz, whatever the centre key; 0.15 keeps a floor, and sqrt(k) tilts the result down.
            const double f = k * 220.0;
            v = (std::exp(-std::pow((f - 700) / 130, 2)) + 0.6 * std::exp(-std::pow((f - 1200) / 160, 2)) +
                 0.25 * std::exp(-std::pow((f - 2600) / 250, 2)) + 0.15) / std::sqrt(k);
            break;
        }
        // Above harmonic 12 the fall steepens: at 12 the amplitude is 0.137, at 13 it is 0.013.
        case 7: v = k <= 12 ? std::pow(k, -0.8) : std::pow(k, -2.5) * 8; break;        // brass
        case 8: v = (k % 2 ? 1.0 : 0.15) / k; break;                                   // reed
        case 9: v = k == 1 ? 1.0 : k == 2 ? 0.25 : k == 3 ? 0.12 : 0.02 / k; break;    // pipe
        case 10: v = k % 2 ? 1.0 / k : 0; break;                                       // square lead
        case 11: v = std::pow(k, -1.3); break;                                         // pad
        case 13: v = std::pow(k, -1.0) * (1.0 + 0.5 * std::sin(k)); break;             // ethnic
        default: v = 1.0 / k; break;
        }
        a[k - 1] = v;
    }
    return a;
}

// How many detuned copies a family layers (strings, pads: an ensemble).
int Layers(int family)
{
    // Strings and choir get 2 layers, pads 3, every other family 1.
    return family == 5 || family == 6 ? 2 : family == 11 ? 3 : 1;
}

// A loop of `cycles` periods of `period` points; a family with layers adds
// copies with one more and one fewer cycle in the loop, which detunes them
// slightly and still closes the loop.
Voice LoopedVoice(int family, std::uint32_t rate, int centreKey)
{
    // Example: rate 22050, key 60 gives 84.28, so the period is 84 points. cycles is 2756 / 84 =
    // 32, length is 2688, and there are 37 harmonics. Harmonic k of the period sounds at
    // k·rate/period, so 0.45·period keeps the top harmonic under 0.45·rate, below Nyquist.
    const int period = std::max(8, static_cast<int>(std::lround(rate / KeyFrequency(centreKey))));
    const int cycles = std::max(16, static_cast<int>(rate / 8 / period)); // about 1/8 second
    const int length = period * cycles;
    const int harmonics = std::max(1, static_cast<int>(0.45 * period));
    const std::vector<double> a = Harmonics(family, harmonics);
    // One period before the loop and a few points behind it, for the
    // player's interpolation; every layer repeats exactly over `length`.
    std::vector<double> wave(period + length + 8, 0.0);
    const int layers = Layers(family);
    for (int layer = 0; layer < layers; ++layer) {
        // Layer 1 fits 33 cycles and layer 2 fits 31 where layer 0 fits 32 (about 53 cents apart
        // in the example). Each layer still repeats exactly every `length` points.
        const int layerCycles = cycles + (layer == 1 ? 1 : layer == 2 ? -1 : 0);
        for (int k = 1; k <= harmonics; ++k) {
            if (a[k - 1] == 0) continue;
            // sin(step·i) repeats every `length` points for whole layerCycles, so the points
            // before loopStart and after loopEnd continue the same wave the loop plays.
            const double step = kTwoPi * k * layerCycles / length;
            // Gives each harmonic and layer its own starting phase.
            const double phase = 0.7 * k * (layer + 1);
            for (std::size_t i = 0; i < wave.size(); ++i)
                wave[i] += a[k - 1] * std::sin(step * static_cast<double>(i) + phase);
        }
    }
    Voice voice;
    voice.points = Points(wave);
    voice.looped = true;
    voice.loopStart = period;
    // The loop spans one period in to period + length; 8 points remain after it.
    voice.loopEnd = period + length;
    // rate / period is layer 0's exact fundamental (262.5 Hz in the example), so the correction
    // absorbs the rounding of the period.
    SetPitch(voice, static_cast<double>(rate) / period);
    return voice;
}

// A plucked string (Karplus-Strong): a burst of noise circulating through a
// delay line of one period with a gentle low-pass; `buzz` adds a sitar edge.
Voice PluckedVoice(std::uint32_t rate, int centreKey, double seconds, double damping, bool buzz, std::uint32_t seed)
{
    const int period = std::max(4, static_cast<int>(std::lround(rate / KeyFrequency(centreKey))));
    Noise noise(seed);
    std::vector<double> line(period);
    for (double& v : line)
        v = noise.Next();
    std::vector<double> wave(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const std::size_t at = i % period;
        const double next = line[(at + 1) % period];
        // Each point averages a delay entry with its neighbour, scaled by damping, and writes the
        // result back. Every pass round the line is therefore quieter and duller. With buzz on,
        // values over 0.3 in magnitude lose another 3% per pass.
        double v = damping * 0.5 * (line[at] + next);
        if (buzz && std::abs(v) > 0.3) v *= 0.97;
        line[at] = v;
        wave[i] = v;
    }
    Voice voice;
    voice.points = Points(wave);
    // Averaging two neighbouring entries adds half a point of delay. The loop sounds at rate /
    // (period + 0.5), for example 22050 / 84.5 = 260.9 Hz.
    SetPitch(voice, static_cast<double>(rate) / (period + 0.5));
    return voice;
}

// Decaying partials at the given ratios (a bell, a mallet), optionally with noise.
Voice PartialsVoice(std::uint32_t rate, int centreKey, double seconds, const std::vector<double>& ratios,
                    double noiseLevel, std::uint32_t seed)
{
    const double f0 = KeyFrequency(centreKey);
    Noise noise(seed);
    std::vector<double> wave(static_cast<std::size_t>(seconds * rate), 0.0);
    for (std::size_t r = 0; r < ratios.size(); ++r) {
        const double f = f0 * ratios[r];
        // Partials at or above 0.45·rate are dropped, for example those at 9922.5 Hz or higher at
        // 22050.
        if (f >= 0.45 * rate) continue;
        // Partial r starts at 1/(1+r) and falls to e^-(1+1.5r) by the end, so higher partials die
        // sooner.
        const double amplitude = 1.0 / (1.0 + r), decay = (1.0 + 1.5 * r) / seconds;
        for (std::size_t i = 0; i < wave.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            wave[i] += amplitude * std::exp(-decay * t) * std::sin(kTwoPi * f * t);
        }
    }
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] += noiseLevel * noise.Next() * std::exp(-6.0 * static_cast<double>(i) / rate / seconds);
    Voice voice;
    voice.points = Points(wave);
    // The wave is built on the key's own frequency, so the correction rounds to 0 for keys 0-127.
    SetPitch(voice, f0);
    return voice;
}

// Noise shaped by a one-pole filter (`brightness` 0 dark .. 1 bright, above 1
// a high-pass) and an exponential decay over `seconds`.
std::vector<double> NoiseBurst(std::uint32_t rate, double seconds, double brightness, std::uint32_t seed)
{
    Noise noise(seed);
    std::vector<double> wave(static_cast<std::size_t>(seconds * rate));
    double low = 0;
    const double coefficient = std::clamp(brightness, 0.05, 1.0);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double n = noise.Next();
        low += coefficient * (n - low);
        const double v = brightness > 1.0 ? n - low : low;
        // The burst falls to e^-5 (about 0.7%) at its end, whatever its length.
        wave[i] = v * std::exp(-5.0 * static_cast<double>(i) / wave.size());
    }
    return wave;
}

// A sine whose frequency falls from `from` to `to` Hz, decaying over `seconds`.
std::vector<double> Sweep(std::uint32_t rate, double seconds, double from, double to)
{
    std::vector<double> wave(static_cast<std::size_t>(seconds * rate));
    double phase = 0;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / wave.size();
        // The instantaneous frequency starts at `from` and falls exponentially toward `to`. For
        // the kick (160 to 48 Hz) it is 63 Hz a quarter of the way in. Accumulating phase keeps
        // the wave continuous.
        phase += kTwoPi * (to + (from - to) * std::exp(-8.0 * t)) / rate;
        wave[i] = std::sin(phase) * std::exp(-4.0 * t);
    }
    return wave;
}

std::vector<double> Mixed(std::vector<double> a, const std::vector<double>& b, double gain)
{
    // The result is as long as the longer input; b is added from the start at `gain` and a keeps
    // its own level.
    a.resize(std::max(a.size(), b.size()), 0.0);
    for (std::size_t i = 0; i < b.size(); ++i)
        a[i] += gain * b[i];
    return a;
}

// Square waves at unrelated frequencies: the ring of a cymbal.
std::vector<double> Metal(std::uint32_t rate, double seconds, double base, std::uint32_t seed)
{
    static const double kRatios[] = {1.0, 1.342, 1.687, 2.154, 2.512, 3.141};
    std::vector<double> wave(static_cast<std::size_t>(seconds * rate), 0.0);
    for (double r : kRatios) {
        const double f = base * r;
        for (std::size_t i = 0; i < wave.size(); ++i)
            wave[i] += std::sin(kTwoPi * f * static_cast<double>(i) / rate) > 0 ? 0.15 : -0.15;
    }
    const std::vector<double> hiss = NoiseBurst(rate, seconds, 1.5, seed);
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] = (wave[i] + hiss[i]) * std::exp(-3.0 * static_cast<double>(i) / wave.size());
    return wave;
}

// Not looped; root key 60 and correction 0 come from Voice's defaults.
Voice OneShot(std::vector<double> wave)
{
    Voice voice;
    voice.points = Points(wave);
    return voice;
}

} // namespace

Voice FamilyVoice(int family, std::uint32_t rate, int centreKey)
{
    // Distinct seeds per family and key, for example family 3 at key 60 gives 0x5A12 + 453.
    const std::uint32_t seed = 0x5A12u + static_cast<std::uint32_t>(family * 131 + centreKey);
    switch (family) {
    case 1: return PartialsVoice(rate, centreKey, 0.6, {1.0, 2.0, 3.0, 4.2, 5.4, 6.8}, 0.0, seed);
    case 3: return PluckedVoice(rate, centreKey, 0.5, 0.999, false, seed);
    case 12: return PartialsVoice(rate, centreKey, 0.6, {1.0, 1.5, 2.76, 4.1}, 0.3, seed);
    case 13: return PluckedVoice(rate, centreKey, 0.5, 0.999, true, seed);
    case 14: return PartialsVoice(rate, centreKey, 0.3, {1.0, 1.58, 2.2}, 0.2, seed);
    case 15: {
        Voice voice = OneShot(NoiseBurst(rate, 0.5, 0.3, seed));
        // A noise burst has no fundamental of its own, so it is pitched at the centre key's
        // frequency and its root becomes that key.
        SetPitch(voice, KeyFrequency(centreKey));
        return voice;
    }
    // Every family without a case above gets a looped harmonic wave.
    default: return LoopedVoice(family, rate, centreKey);
    }
}

Voice DrumVoice(Drum drum, std::uint32_t rate, double seconds)
{
    const std::uint32_t seed = 0xD0u + static_cast<std::uint32_t>(drum) * 977;
    switch (drum) {
    // A 160-to-48 Hz sweep with a 10 ms click of noise at 0.3.
    case Drum::Kick: return OneShot(Mixed(Sweep(rate, 0.35, 160, 48), NoiseBurst(rate, 0.01, 0.8, seed), 0.3));
    case Drum::Snare: return OneShot(Mixed(NoiseBurst(rate, 0.22, 0.7, seed), Sweep(rate, 0.12, 240, 180), 0.6));
    case Drum::Rim: return OneShot(Mixed(Sweep(rate, 0.06, 1800, 1500), NoiseBurst(rate, 0.02, 1.0, seed), 0.4));
    case Drum::Clap: {
        std::vector<double> wave;
        for (int burst = 0; burst < 3; ++burst) {
            // Three bursts laid end to end (12 ms, 12 ms, 180 ms), each with its own seed.
            std::vector<double> part = NoiseBurst(rate, burst == 2 ? 0.18 : 0.012, 0.6, seed + burst);
            wave.insert(wave.end(), part.begin(), part.end());
        }
        return OneShot(wave);
    }
    case Drum::ClosedHat: return OneShot(NoiseBurst(rate, 0.06, 2.0, seed));
    case Drum::OpenHat: return OneShot(NoiseBurst(rate, 0.35 * seconds, 2.0, seed));
    case Drum::Tom: return OneShot(Sweep(rate, 0.4, 130, 95));
    case Drum::Crash: return OneShot(Metal(rate, 1.2 * seconds, 410, seed));
    case Drum::Ride: return OneShot(Mixed(Metal(rate, seconds, 520, seed), Sweep(rate, seconds, 3100, 3000), 0.5));
    case Drum::Shaker: return OneShot(NoiseBurst(rate, 0.09, 1.6, seed));
    }
    // A value outside the enumerators gives a voice with no points.
    return {};
}

Envelope FamilyEnvelope(int family)
{
    switch (family) {
    // Fields are attack, decay and release in seconds, then sustain in centibels: 960 is 96 dB
    // down, and the organ's 0 holds full level.
    case 0: return {0.002, 4.0, 0.4, 960};   // piano: a long fall
    case 2: return {0.005, 0.1, 0.08, 0};    // organ: on and off
    case 4: return {0.004, 1.5, 0.2, 300};
    case 5: return {0.12, 0.5, 0.5, 60};     // strings swell in
    case 6: return {0.15, 0.5, 0.6, 60};
    case 7: return {0.03, 0.4, 0.25, 80};
    case 8: return {0.02, 0.3, 0.2, 40};
    case 9: return {0.04, 0.3, 0.25, 40};
    case 10: return {0.004, 0.2, 0.15, 20};
    case 11: return {0.6, 1.0, 1.2, 80};     // pads breathe
    default: return {0.002, 2.0, 0.3, 1440}; // one-shots decay to silence
    }
}

} // namespace synthbank
