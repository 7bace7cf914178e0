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

int Read(const CWinApp& app, const std::string& name, int defaultValue)
{
    return static_cast<int>(app.GetProfileInt(kSection, name.c_str(), defaultValue));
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
        s.levels[i] = Read(app, Name("Level", i), s.levels[i]);
    for (int i = 0; i < kPanelMutes; ++i)
        s.mutes[i] = Read(app, Name("Mute", i), s.mutes[i]) != 0;
    for (int i = 0; i < kPanelLinks; ++i)
        s.links[i] = Read(app, Name("StereoLink", i), s.links[i]) != 0;
    s.recordSourceLeft = Read(app, "RecordSourceL", s.recordSourceLeft);
    s.recordSourceRight = Read(app, "RecordSourceR", s.recordSourceRight);
    s.micBoost = Read(app, "MicBoost", s.micBoost) != 0;
    return s;
}

bool SaveCodecPanelSettings(CWinApp& app, const CodecPanelSettings& s)
{
    RegBatch batch;
    bool written = true;
    auto write = [&](const std::string& name, int value) {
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
    return written && batch.Commit() == ERROR_SUCCESS;
}
