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

// The stored settings; a value missing or unreadable keeps its default.
// A box's stored value counts as ticked when it is not 0.
CodecPanelSettings LoadCodecPanelSettings(const CWinApp& app);

// Writes every value, all in one registry change. False when the registry
// refused it (nothing is then changed).
bool SaveCodecPanelSettings(CWinApp& app, const CodecPanelSettings& settings);
