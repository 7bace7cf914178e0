#pragma once
// BankSnapshot: everything a bank snapshot file (.sbs) holds, as plain
// values: the synthesizer mode and its files, the variation banks, the user
// instruments, the MIDI input settings and the controller settings. The
// codec (snapshot_codec.h) turns it into the file's bytes and back; the
// slots of the main dialog fill it on saving and apply it on loading.

#include "platform/base/types.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// One length byte bounds every text of the file.
inline constexpr std::size_t kSnapshotTextMax = 255;
inline constexpr std::size_t kSnapshotVariationBanksMax = 127; // banks 1-127
inline constexpr std::size_t kSnapshotUserPresetsMax = 128;    // slots 0-127
inline constexpr std::size_t kSnapshotControllers = 15;
inline constexpr std::size_t kSnapshotSliderSlots = 4;

// Synthesizer section (the synth-bank slot's).
struct SnapshotSynthSection {
    BYTE modeIndex = 0;       // the selected entry of the mode list; 0xFF when none was
    std::string bankFile;     // the synth bank file loaded; stored for information only
    DWORD factory = 1;        // 1 the factory modes are in use, 0 the user modes
    BYTE userMode = 0;        // 0 the user mode with General MIDI on, 1 with it off
    std::string userGmOnFile; // the files of the two user modes
    std::string userGmOffFile;
    friend bool operator==(const SnapshotSynthSection&, const SnapshotSynthSection&) = default;
};

// One variation bank with its own SoundFont file.
struct SnapshotVariationBank {
    BYTE bank = 0; // bank index 0-126: MIDI bank index + 1
    std::string path;
    friend bool operator==(const SnapshotVariationBank&, const SnapshotVariationBank&) = default;
};

// One user instrument with the file it came from.
struct SnapshotUserPreset {
    BYTE slot = 0;            // 0-127
    std::string path;         // a SoundFont bank or a WAVE sample
    DWORD isWave = 0;         // 1 a WAVE sample, 0 a SoundFont bank
    WORD sourceBank = 0xFFFF; // the SoundFont preset loaded; 0xFFFF when not known
    WORD sourcePreset = 0xFFFF;
    friend bool operator==(const SnapshotUserPreset&, const SnapshotUserPreset&) = default;
};

// MIDI-input section.
struct SnapshotMidiInput {
    std::vector<BYTE> devices; // open MIDI input devices, in the order of opening
    BYTE channel = 1;          // 1-16
    BYTE singleChannel = 0;    // 1 all output goes to that channel
    BYTE sustain = 0;          // 1 on, 0 off
    friend bool operator==(const SnapshotMidiInput&, const SnapshotMidiInput&) = default;
};

// One of the four slider slots.
struct SnapshotSliderSlot {
    BYTE slot = 0;       // 0-3
    WORD controller = 0; // the controller assigned, 0-13
    DWORD position = 0;  // the slider's position, in the controller's range
    friend bool operator==(const SnapshotSliderSlot&, const SnapshotSliderSlot&) = default;
};

// Controller section.
struct SnapshotControllers {
    std::array<WORD, kSnapshotControllers> values{}; // controllers 0-14
    std::array<SnapshotSliderSlot, kSnapshotSliderSlots> sliders{};
    WORD preset = 0; // 0 General MIDI defaults (or none), 1 enhancement, 2 user controllers
    WORD octave = 1; // the octave selector's range index, 0-3
    friend bool operator==(const SnapshotControllers&, const SnapshotControllers&) = default;
};

struct BankSnapshot {
    SnapshotSynthSection synth;
    std::vector<SnapshotVariationBank> variationBanks; // in the order written
    std::vector<SnapshotUserPreset> userPresets;       // in slot order
    SnapshotMidiInput midiInput;
    SnapshotControllers controllers;
    friend bool operator==(const BankSnapshot&, const BankSnapshot&) = default;
};
