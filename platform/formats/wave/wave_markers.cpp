// Markers and loops of CWaveFile: cue points with labels and region lengths
// to and from AudioMarker, the first sampler loop to and from AudioLoop.

#include "platform/formats/wave/wave_file.h"

#include <cmath>
#include <unordered_map>

namespace {

constexpr std::uint32_t kDataCueChunk = FourCC("DATA");
constexpr std::uint32_t kRegionPurpose = FourCC("rgn ");

// 2^32 / 100: one cent as a MIDI pitch fraction.
constexpr double kFractionPerCent = 42949672.96;

} // namespace

void CWaveFile::GetMarkers(AudioMarker* markers, std::uint32_t count) const
{
    // The last label and text entry of a cue id win.
    std::unordered_map<std::uint32_t, const std::string*> label;
    std::unordered_map<std::uint32_t, std::uint32_t> length;
    for (const LabelEntry& l : labels_)
        label[l.cueId] = &l.text;
    for (const TextEntry& t : texts_)
        length[t.cueId] = t.sampleLength;
    std::uint32_t n = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(cues_.size()));
    for (std::uint32_t i = 0; i < n; ++i) {
        const CueEntry& c = cues_[i];
        AudioMarker& m = markers[i];
        m.position = c.position;
        auto l = label.find(c.name);
        m.label = l == label.end() ? std::string() : *l->second;
        auto len = length.find(c.name);
        m.length = len == length.end() ? 0 : len->second;
    }
}

bool CWaveFile::SetMarkers(const AudioMarker* markers, std::uint32_t count)
{
    std::vector<CueEntry> cues;
    std::vector<LabelEntry> labels;
    std::vector<TextEntry> texts;
    try {
        cues.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const AudioMarker& m = markers[i];
            cues.push_back(CueEntry{i, m.position, kDataCueChunk, 0, 0, m.position});
            if (!m.label.empty()) labels.push_back(LabelEntry{i, m.label});
            if (m.length != 0) texts.push_back(TextEntry{i, m.length, kRegionPurpose, 0, 0, 0, 0, {}});
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    cues_ = std::move(cues);
    labels_ = std::move(labels);
    texts_ = std::move(texts);
    return true;
}

AudioLoop CWaveFile::GetLoop() const
{
    AudioLoop loop;
    if (loops_.empty()) return loop;
    loop.start = loops_[0].start;
    loop.end = loops_[0].end;
    loop.sampleRate = static_cast<std::uint32_t>(1e9 / (sampler_.samplePeriod + 0.5));
    loop.unityNote = static_cast<std::uint8_t>(sampler_.midiUnityNote & 0xFF);
    loop.fineTune = static_cast<std::int8_t>(0.5 + sampler_.midiPitchFraction * 100.0 / 4294967296.0);
    return loop;
}

bool CWaveFile::SetLoop(const AudioLoop& loop)
{
    if (!loop.IsSet()) {
        loops_.clear();
        sampler_.sampleLoops = 0;
        return true;
    }
    loops_.assign(1, SampleLoop{0, 0, loop.start, loop.end, 0, 0});
    sampler_.sampleLoops = 1;
    sampler_.samplePeriod = static_cast<std::uint32_t>(1e9 / (loop.sampleRate + 0.5));
    // The pitch fraction only raises the note: a fine tune outside 0..99
    // cents moves to the neighbouring note, never below note 0.
    int note = loop.unityNote;
    int cents = loop.fineTune;
    int notes = cents >= 0 ? cents / 100 : -((-cents + 99) / 100);
    note += notes;
    cents -= notes * 100;
    if (note < 0) {
        note = 0;
        cents = 0;
    }
    sampler_.midiUnityNote = static_cast<std::uint32_t>(note);
    sampler_.midiPitchFraction = static_cast<std::uint32_t>(cents * kFractionPerCent);
    return true;
}
