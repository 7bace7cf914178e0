/*
 * Reads and writes CodecPanelSettings through the application's profile, naming each value by a
 * word and its index. Loading starts from the constructor's defaults and takes a stored value only
 * when it is in range. Saving writes every value inside one registry batch and reports success
 * only when every write and the commit succeeded.
 */
#include "codecpanel/codec_panel_settings.h"

#include "platform/afx/win_app.h"
#include "platform/registry/registry.h"

#include <string>

namespace {

constexpr const char* kSection = "Default";

std::string Name(const char* word, int index)
{
    return word + std::to_string(index);
}

// The stored value when it lies within lowest..highest, else the default.
int Read(const CWinApp& app, const std::string& name, int defaultValue, int lowest, int highest)
{
    const int value = static_cast<int>(app.GetProfileInt(kSection, name.c_str(), defaultValue));
    // A stored DWORD such as 0xFFFFFFFF becomes -1 in the cast and fails the lowest check; a
    // stored 32 for Level0 fails 0..31, so its default 15 is kept.
    return value >= lowest && value <= highest ? value : defaultValue;
}

int ReadBox(const CWinApp& app, const std::string& name, int defaultValue)
{
    return Read(app, name, defaultValue, 0, 1);
}

int SliderMax(int index)
{
    // Sliders 12 and 13 are the record gain pair and travel 0..15; every other slider travels
    // 0..31.
    return index == kGainSliders[0] || index == kGainSliders[1] ? kGainSliderMax : kSliderMax;
}

} // namespace

CodecPanelSettings::CodecPanelSettings()
{
    levels.fill(15);
    mutes.fill(1);
    links.fill(0);
}

CodecPanelSettings LoadCodecPanelSettings(const CWinApp& app)
{
    CodecPanelSettings s;
    RegReadScope oneLook;
    for (int i = 0; i < kPanelSliders; ++i)
        s.levels[i] = Read(app, Name("Level", i), s.levels[i], 0, SliderMax(i));
    for (int i = 0; i < kPanelMutes; ++i)
        s.mutes[i] = ReadBox(app, Name("Mute", i), s.mutes[i]);
    for (int i = 0; i < kPanelLinks; ++i)
        s.links[i] = ReadBox(app, Name("StereoLink", i), s.links[i]);
    s.recordSourceLeft = Read(app, "RecordSourceL", s.recordSourceLeft, 0, kRecordSources - 1);
    s.recordSourceRight = Read(app, "RecordSourceR", s.recordSourceRight, 0, kRecordSources - 1);
    s.micBoost = ReadBox(app, "MicBoost", s.micBoost);
    return s;
}

bool SaveCodecPanelSettings(CWinApp& app, const CodecPanelSettings& s)
{
    RegBatch batch;
    bool written = true;
    auto write = [&](const std::string& name, int value) {
        // The profile write is evaluated before &&, so every value is still attempted after a
        // failure; written only remembers that one failed.
        written = app.WriteProfileInt(kSection, name.c_str(), value) && written;
    };
    for (int i = 0; i < kPanelSliders; ++i)
        write(Name("Level", i), s.levels[i]);
    for (int i = 0; i < kPanelMutes; ++i)
        write(Name("Mute", i), s.mutes[i]);
    for (int i = 0; i < kPanelLinks; ++i)
        write(Name("StereoLink", i), s.links[i]);
    write("RecordSourceL", s.recordSourceLeft);
    write("RecordSourceR", s.recordSourceRight);
    write("MicBoost", s.micBoost);
    // Through the short circuit, Commit runs only when every write succeeded; after a failed write
    // the batch is never committed.
    return written && batch.Commit() == ERROR_SUCCESS;
}
