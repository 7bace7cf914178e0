#pragma once
// The mixer applet's fixed layout: its nineteen strips (name, gain registers,
// send paths, which strip parameters apply), its four aux-send buses and the
// master gain registers, as the "Mixer" DSP program places them.

#include "platform/base/wide.h"
#include "platform/card/fxhost.h"

#include <array>

inline constexpr int kMixerStripCount = 19;
inline constexpr int kMixerBusCount = 4;
inline constexpr int kMixerSendCount = 2;

// The operand value that reads zero; written to silence a path.
inline constexpr WORD kMixerZeroOperand = 0x0040;

inline constexpr FxRegisterId kMixerMasterLeft = 0x800C;
inline constexpr FxRegisterId kMixerMasterRight = 0x800E;

// Bus b is output by instructions 120 + 2b (left) and 121 + 2b (right).
constexpr WORD MixerBusOutputLeft(int bus)
{
    return static_cast<WORD>(120 + 2 * bus);
}
constexpr WORD MixerBusOutputRight(int bus)
{
    return static_cast<WORD>(121 + 2 * bus);
}

// The seven strip parameters, in parameter order; a strip lists the ones that
// accept puts as a mask of these bits.
enum MixerStripParam : int {
    MixerStripLevel,
    MixerStripMute,
    MixerStripBalance,
    MixerStripSend1Assign,
    MixerStripSend2Assign,
    MixerStripSend1Level,
    MixerStripSend2Level,
    kMixerStripParamCount,
};
constexpr unsigned MixerParamBit(MixerStripParam p)
{
    return 1u << p;
}
inline constexpr unsigned kMixerAllStripParams = (1u << kMixerStripParamCount) - 1;

// How a strip's level reaches the DSP.
enum class MixerGainKind {
    None,   // send-only strips (GM Reverb, GM Chorus)
    Stereo, // left and right gain registers, with balance and mute
    Single, // one register, level only (aux returns)
};

// A send path: the left and right send instructions and the level register.
// Absent paths have present == false.
struct MixerSendPath {
    bool present = false;
    WORD left = 0;
    WORD right = 0;
    FxRegisterId level = 0;
};

struct MixerStripLayout {
    const WCHAR* name;
    MixerGainKind gain;
    FxRegisterId gainLeft;  // the one register of a Single strip
    FxRegisterId gainRight; // 0 unless Stereo
    unsigned shift;         // applied to the 1.31 gain word (unsigned shift right)
    std::array<MixerSendPath, kMixerSendCount> sends;
    unsigned applies; // MixerParamBit mask of the strip parameters that accept puts
};

namespace mixer_layout {
constexpr MixerSendPath Send(WORD left, WORD right, FxRegisterId level)
{
    return {true, left, right, level};
}
constexpr MixerSendPath kNoSend{};
constexpr unsigned kGainParams =
    MixerParamBit(MixerStripLevel) | MixerParamBit(MixerStripMute) | MixerParamBit(MixerStripBalance);
constexpr unsigned kSend1Params = MixerParamBit(MixerStripSend1Assign) | MixerParamBit(MixerStripSend1Level);

constexpr MixerStripLayout Full(const WCHAR* name, FxRegisterId base, unsigned shift, WORD send1, WORD send2)
{
    return {name,
            MixerGainKind::Stereo,
            base,
            base + 2,
            shift,
            {Send(send1, send1 + 1, base + 4), Send(send2, send2 + 1, base + 6)},
            kMixerAllStripParams};
}
constexpr MixerStripLayout SendOnly(const WCHAR* name, WORD send1, FxRegisterId level)
{
    return {name, MixerGainKind::None, 0, 0, 0, {Send(send1, send1 + 1, level), kNoSend}, kSend1Params};
}
constexpr MixerStripLayout AuxReturn(const WCHAR* name, FxRegisterId gain)
{
    return {name, MixerGainKind::Single, gain, 0, 0, {kNoSend, kNoSend}, MixerParamBit(MixerStripLevel)};
}
} // namespace mixer_layout

// Indexed by the "Strip Selection" value; the name is its choice text.
inline constexpr std::array<MixerStripLayout, kMixerStripCount> kMixerStrips = {{
    {u"Midi", MixerGainKind::Stereo, 0x8010, 0x8012, 0, {}, mixer_layout::kGainParams},
    mixer_layout::SendOnly(u"GM Reverb", 3, 0x8014),
    mixer_layout::SendOnly(u"GM Chorus", 6, 0x8016),
    mixer_layout::Full(u"Wave", 0x8018, 0, 12, 14),
    mixer_layout::Full(u"Analog 1", 0x8020, 2, 21, 23),
    mixer_layout::Full(u"Analog 2", 0x8028, 2, 30, 32),
    mixer_layout::Full(u"Analog 3", 0x8030, 2, 39, 41),
    mixer_layout::Full(u"Analog 4", 0x8038, 2, 48, 50),
    mixer_layout::Full(u"Digital 1", 0x8040, 2, 56, 58),
    mixer_layout::Full(u"Digital 2", 0x8048, 2, 64, 66),
    mixer_layout::Full(u"Fx 1", 0x8050, 0, 72, 74),
    mixer_layout::Full(u"Fx 2", 0x8058, 0, 80, 82),
    mixer_layout::Full(u"Fx 3", 0x8060, 0, 88, 90),
    mixer_layout::Full(u"Fx 4", 0x8068, 0, 96, 98),
    mixer_layout::Full(u"Fx 5", 0x8070, 0, 104, 106),
    mixer_layout::AuxReturn(u"Aux Return 1", 0x8078),
    mixer_layout::AuxReturn(u"Aux Return 2", 0x807A),
    mixer_layout::AuxReturn(u"Aux Return 3", 0x807C),
    mixer_layout::AuxReturn(u"Aux Return 4", 0x807E),
}};

// Choice texts of "Strip Selection" and of the two send assigns.
inline constexpr std::array<const WCHAR*, kMixerStripCount> kMixerStripNames = [] {
    std::array<const WCHAR*, kMixerStripCount> names{};
    for (int s = 0; s < kMixerStripCount; ++s)
        names[s] = kMixerStrips[s].name;
    return names;
}();
inline constexpr std::array<const WCHAR*, kMixerBusCount> kMixerBusNames = {u"Aux Send 1", u"Aux Send 2",
                                                                            u"Aux Send 3", u"Aux Send 4"};

constexpr bool MixerStripValid(int strip)
{
    return strip >= 0 && strip < kMixerStripCount;
}
constexpr bool MixerBusValid(int bus)
{
    return bus >= 0 && bus < kMixerBusCount;
}
