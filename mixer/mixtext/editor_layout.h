#pragma once
// Where the controls of the eight effect editors sit, in view coordinates
// (the panel picture starts at view row 38, under the 39-pixel header band):
// the knobs and value displays with the parameters they show, the toggle
// buttons and each editor's special controls. The editors create their
// controls from these tables and the skin generator (tools/mixart) draws
// each editor's panel around them. Plain constants only: no platform
// header, nothing to link. The skin's places (panel origins, knob strips)
// are in controls/skin_layout.h.

#include "mixer/mixtext/mixtext_text_ids.h"

#include <span>

enum class EditorKnobSize {
    Large,  // 26 x 27, SkinLargeKnobFrames
    Small,  // 19 x 17, SkinSmallKnobFrames
    Medium, // 19 x 18, SkinAltKnobFrames (the reverb only)
};

struct EditorKnob {
    int x;
    int y;
    EditorKnobSize size;
    int parameter; // the engine parameter of the editor's effect
};

struct EditorDisplay {
    int x;
    int y;
    int width;
    int height;
    int parameter; // whose value it shows; its engine increment is the first step
    int digits;
    int decimals;
    int unitTextId;          // 0: no unit
    bool sign;               // "+" before positive values
    bool spinButtons = true; // the reverb's three middle displays have none
    bool skinBackground = false;
};

struct EditorPlace {
    int x;
    int y;
};

struct EditorLayout {
    std::span<const EditorKnob> knobs;
    std::span<const EditorDisplay> displays;
    std::span<const EditorPlace> toggles; // skin toggle buttons (SkinToggle)
};

namespace editor_layout {

// Unit texts of the displays.
constexpr int kUnitDb = IDS_UNIT_DB;
constexpr int kUnitHz = IDS_UNIT_HZ;
constexpr int kUnitMs = IDS_UNIT_MS;
constexpr int kUnitSeconds = IDS_UNIT_SECONDS;
constexpr int kUnitPercent = IDS_UNIT_PERCENT;
constexpr int kUnitRatio = IDS_UNIT_RATIO;

using enum EditorKnobSize;

// 0 reverb.
inline constexpr EditorKnob kReverbKnobs[] = {
    {160, 81, Large, 0},   {76, 81, Large, 2},  {122, 158, Medium, 4}, {49, 212, Medium, 1},
    {197, 212, Medium, 3}, {67, 272, Small, 5}, {169, 272, Small, 6},
};
inline constexpr EditorDisplay kReverbDisplays[] = {
    {65, 64, 47, 12, 2, 3, 0, kUnitPercent, false},
    {149, 64, 47, 12, 0, 2, 1, kUnitSeconds, false},
    {21, 277, 39, 10, 5, 2, 1, kUnitMs, true},
    {200, 277, 39, 10, 6, 2, 1, kUnitMs, true},
    {108, 194, 47, 12, 4, 3, 0, kUnitPercent, false, false, true},
    {35, 199, 47, 12, 1, 3, 0, kUnitPercent, false, false, true},
    {182, 199, 47, 12, 3, 3, 0, kUnitMs, false, false, true},
};
// The reverb's middle section (diffusion, early reflections, late delay)
// is a dark inset with aqua labels; its displays take their background from it.
constexpr int kReverbInsetTop = 150;
constexpr int kReverbInsetBottom = 246;

// 1 chorus and 2 flanger.
inline constexpr EditorKnob kChorusKnobs[] = {
    {77, 76, Large, 0}, {159, 76, Large, 1}, {19, 134, Small, 3}, {18, 186, Small, 2}};
inline constexpr EditorDisplay kChorusDisplays[] = {
    {66, 59, 47, 12, 0, 3, 0, kUnitPercent, false},
    {148, 59, 47, 12, 1, 3, 0, kUnitPercent, true},
    {11, 120, 42, 10, 3, 2, 2, kUnitHz, false},
    {11, 172, 39, 10, 2, 2, 1, kUnitMs, false},
};
inline constexpr EditorKnob kFlangerKnobs[] = {
    {77, 76, Large, 0}, {160, 76, Large, 3}, {19, 134, Small, 2}, {18, 186, Small, 1}};
inline constexpr EditorDisplay kFlangerDisplays[] = {
    {66, 59, 47, 12, 0, 3, 0, kUnitPercent, false},
    {148, 59, 47, 12, 3, 2, 2, kUnitHz, false},
    {11, 120, 42, 10, 2, 1, 1, kUnitMs, false},
    {11, 172, 40, 10, 1, 3, 0, kUnitPercent, true},
};
inline constexpr EditorPlace kModulationToggles[] = {{191, 129}}; // LFO waveform, command 95
// The LFO phase selector: five phase buttons 19 apart, labels below them.
constexpr EditorPlace kPhaseSelector{151, 164};
constexpr int kPhaseSelectorWidth = 99;
constexpr int kPhaseSelectorHeight = 37;
constexpr int kPhaseButtonPitch = 19;
constexpr int kPhaseButtons = 5;

// 3 stereo echo.
inline constexpr EditorKnob kEchoKnobs[] = {{66, 75, Large, 0}, {174, 75, Large, 1}, {213, 148, Small, 2}};
inline constexpr EditorDisplay kEchoDisplays[] = {
    {55, 58, 47, 12, 0, 4, 0, kUnitMs, false},
    {163, 58, 47, 12, 1, 4, 0, kUnitMs, false},
    {206, 136, 39, 10, 2, 3, 0, kUnitPercent, false},
};
inline constexpr EditorPlace kEchoToggles[] = {{31, 136}}; // panned delay, command 44
constexpr EditorPlace kEchoLinkButton{124, 79}; // command 43, pictures 4236 / 4237 through mask 4282

// 4 auto-wah.
inline constexpr EditorKnob kAutoWahKnobs[] = {
    {77, 77, Large, 6},   {160, 77, Large, 4}, {33, 152, Small, 1},
    {206, 151, Small, 5}, {33, 214, Small, 2}, {208, 215, Small, 3},
};
inline constexpr EditorDisplay kAutoWahDisplays[] = {
    {66, 60, 47, 12, 6, 2, 0, kUnitDb, true},  {149, 60, 47, 12, 4, 4, 0, kUnitHz, true},
    {26, 139, 39, 10, 1, 4, 0, kUnitMs, true}, {199, 139, 39, 10, 5, 3, 0, kUnitHz, true},
    {23, 201, 44, 10, 2, 4, 0, kUnitMs, true}, {201, 202, 39, 10, 3, 3, 0, kUnitPercent, false},
};
inline constexpr EditorPlace kAutoWahToggles[] = {{126, 167}}; // envelope response, command 95

// 5 pitch shifter (its displays use font 2 and no unit).
inline constexpr EditorKnob kPitchKnobs[] = {{76, 77, Large, 0}, {154, 77, Large, 1}};
inline constexpr EditorDisplay kPitchDisplays[] = {
    {65, 60, 47, 12, 0, 2, 0, 0, true},
    {143, 60, 47, 12, 1, 2, 0, 0, true},
};

// 6 distortion.
inline constexpr EditorKnob kDistortionKnobs[] = {
    {167, 77, Large, 0}, {69, 77, Large, 1}, {117, 178, Small, 2}, {38, 152, Small, 3}, {195, 152, Small, 4},
};
inline constexpr EditorDisplay kDistortionDisplays[] = {
    {156, 60, 47, 12, 0, 3, 0, 0, false},        {57, 60, 47, 12, 1, 2, 0, kUnitDb, true},
    {111, 166, 39, 10, 2, 5, 0, kUnitHz, false}, {32, 140, 39, 10, 3, 5, 0, kUnitHz, false},
    {189, 140, 39, 10, 4, 5, 0, kUnitHz, false},
};

// 7 compressor, with its two horizontal meters.
inline constexpr EditorKnob kCompressorKnobs[] = {
    {78, 73, Large, 3},   {161, 73, Large, 4}, {207, 147, Small, 0},
    {209, 211, Small, 1}, {34, 148, Small, 2}, {34, 210, Small, 5},
};
inline constexpr EditorDisplay kCompressorDisplays[] = {
    {66, 56, 47, 12, 3, 3, 1, kUnitRatio, false}, {150, 56, 47, 12, 4, 2, 1, kUnitDb, true},
    {202, 134, 39, 10, 0, 3, 1, kUnitMs, false},  {199, 198, 48, 10, 1, 4, 1, kUnitMs, false},
    {28, 135, 40, 10, 2, 2, 1, kUnitDb, true},   {29, 197, 39, 10, 5, 1, 1, kUnitMs, false},
};
struct EditorMeter {
    int x;
    int y;
    int segments;
    int segmentWidth;
    int segmentHeight;
    int gap;
    constexpr int Width() const { return segments * (segmentWidth + gap) + 2; }
    constexpr int Height() const { return segmentHeight + 2; }
};
constexpr EditorMeter kInputMeter{87, 134, 30, 2, 8, 1};     // -90 .. 0 dB
constexpr EditorMeter kReductionMeter{90, 196, 20, 3, 8, 1}; // 0 .. 60 dB of reduction

// The editors by effect id.
inline constexpr EditorLayout kEditors[] = {
    {kReverbKnobs, kReverbDisplays, {}},
    {kChorusKnobs, kChorusDisplays, kModulationToggles},
    {kFlangerKnobs, kFlangerDisplays, kModulationToggles},
    {kEchoKnobs, kEchoDisplays, kEchoToggles},
    {kAutoWahKnobs, kAutoWahDisplays, kAutoWahToggles},
    {kPitchKnobs, kPitchDisplays, {}},
    {kDistortionKnobs, kDistortionDisplays, {}},
    {kCompressorKnobs, kCompressorDisplays, {}},
};

} // namespace editor_layout
