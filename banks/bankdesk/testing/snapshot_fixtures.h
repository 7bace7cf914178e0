#pragma once
// Bank snapshots for tests, benchmarks and fuzz seeds: an empty configuration
// and one with every section filled. Header only.

#include "banks/bankdesk/snapshot/snapshot_codec.h"

#include <span>
#include <string>

namespace snapshot_fixtures {

inline std::span<const BYTE> Bytes(const std::string& s)
{
    return {reinterpret_cast<const BYTE*>(s.data()), s.size()};
}

// The snapshot's bytes; empty when it cannot be encoded.
inline std::string Encoded(const BankSnapshot& s)
{
    std::string bytes;
    EncodeBankSnapshot(s, bytes, nullptr);
    return bytes;
}

// What a fresh bank manager holds: factory mode 0, no banks, no instruments,
// no MIDI devices, the controllers' start values and slots.
inline BankSnapshot EmptySnapshot()
{
    BankSnapshot s;
    s.synth.modeIndex = 0;
    s.synth.factory = 1;
    s.midiInput.channel = 1;
    s.controllers.values = {0, 0, 8192, 2, 100, 127, 64, 0, 0, 0, 1, 2, 3, 4, 0};
    s.controllers.sliders = {{{0, 4, 100}, {1, 5, 127}, {2, 6, 64}, {3, 2, 8192}}};
    s.controllers.octave = 1;
    return s;
}

// Every section with something in it; `banks` variation banks and `presets`
// user instruments (bank i + 1 and slot i each, paths under folder).
inline BankSnapshot FilledSnapshot(std::size_t banks = 3, std::size_t presets = 3,
                                   const std::string& folder = "/home/user/banks")
{
    BankSnapshot s = EmptySnapshot();
    s.synth.modeIndex = 1;
    s.synth.bankFile = folder + "/user standard.sf2";
    s.synth.factory = 0;
    s.synth.userMode = 1;
    s.synth.userGmOnFile = folder + "/user standard.sf2";
    s.synth.userGmOffFile = folder + "/gm off.sf2";
    for (std::size_t i = 0; i < banks; ++i)
        s.variationBanks.push_back(
            {static_cast<BYTE>(i), folder + "/variation " + std::to_string(i + 1) + ".sf2"});
    for (std::size_t i = 0; i < presets; ++i) {
        const bool wave = i % 3 == 1;
        s.userPresets.push_back(
            {static_cast<BYTE>(i),
             folder + (wave ? "/sample " : "/piano ") + std::to_string(i) + (wave ? ".wav" : ".sf2"),
             wave ? 1u : 0u,
             static_cast<WORD>(wave    ? 0
                               : i % 2 ? 128
                                       : 0),
             static_cast<WORD>(wave ? 0 : i % 128)});
    }
    s.midiInput.devices = {2, 0};
    s.midiInput.channel = 10;
    s.midiInput.singleChannel = 1;
    s.midiInput.sustain = 1;
    s.controllers.values = {5, 6, 16383, 12, 90, 110, 30, 40, 50, 60, 70, 80, 90, 100, 0};
    s.controllers.sliders = {{{0, 10, 70}, {1, 2, 16383}, {2, 13, 100}, {3, 0, 5}}};
    s.controllers.preset = 2;
    s.controllers.octave = 3;
    return s;
}

} // namespace snapshot_fixtures
