#pragma once
// The codec panel's settings: one set per user in the application's registry
// profile, section "Default", every value a REG_DWORD named by a word and
// its decimal index ("Level0" ... "Level14").

#include <array>

class CWinApp;

constexpr int kPanelSliders = 15;
constexpr int kPanelMutes = 8;
constexpr int kPanelLinks = 7;
constexpr int kRecordSources = 7;
// The record source a row starts on: Stereo Mix.
constexpr int kDefaultRecordSource = 6;
// The slider positions: 0 (loudest) to 31, the record gain sliders 0 to 15.
constexpr int kSliderMax = 31;
constexpr int kGainSliderMax = 15;
constexpr int kGainSliders[2] = {12, 13};

struct CodecPanelSettings {
    std::array<int, kPanelSliders> levels; // slider positions, in slider order
    std::array<int, kPanelMutes> mutes;    // 1 muted, in mute order
    std::array<int, kPanelLinks> links;    // 1 linked, one per stereo pair
    int recordSourceLeft = kDefaultRecordSource;
    int recordSourceRight = kDefaultRecordSource;
    int micBoost = 0;

    // The defaults: every slider at 15, everything muted, nothing linked.
    CodecPanelSettings();
    bool operator==(const CodecPanelSettings&) const = default;
};

// The stored settings; a value missing, unreadable or out of its range (a
// position beyond its slider's travel, a record source outside 0-6, a box
// neither 0 nor 1) keeps its default, so the panel shows, writes and stores
// the default in its place.
CodecPanelSettings LoadCodecPanelSettings(const CWinApp& app);

// Writes every value, all in one registry change. False when the registry
// refused it (nothing is then changed).
bool SaveCodecPanelSettings(CWinApp& app, const CodecPanelSettings& settings);
