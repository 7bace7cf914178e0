// The controller table: start values, messages and the meaning of incoming messages.

#include "banks/bankdesk/midi/controller_table.h"

#include <algorithm>

namespace {

// One row per MidiController index, giving what carries the value on the wire and where it starts.
struct ControllerRow {
    BYTE kind;     // the message kind that carries the value
    BYTE number;   // its controller number, for a control change
    WORD maximum;  // the message's own largest value
    WORD start;    // the value at start and after a reset
};

// Index order of MidiController. The pitch-wheel range's control change is
// the data entry MSB (6), preceded by its parameter selection when sent.
constexpr std::array<ControllerRow, kControllerCount> kControllerRows = {{
    {kMidiControlChange, 1, 127, 0},
    {kMidiChannelPressure, 0, 127, 0},
    {kMidiPitchBend, 0, kPitchWheelMaximum, kPitchWheelCentre},
    {kMidiControlChange, 6, 127, 2},
    {kMidiControlChange, 7, 127, 100},
    {kMidiControlChange, 11, 127, 127},
    {kMidiControlChange, 10, 127, kPanCentre},
    {kMidiControlChange, 91, 127, 0},
    {kMidiControlChange, 93, 127, 0},
    {kMidiControlChange, 2, 127, 0},
    {kMidiControlChange, 21, 127, 1},
    {kMidiControlChange, 22, 127, 2},
    {kMidiControlChange, 23, 127, 3},
    {kMidiControlChange, 24, 127, 4},
    {kMidiControlChange, 0, 127, 0},
}};

// Sending 0 to both parameter numbers selects registered parameter 0, the pitch-bend range, before
// the data entry value.
constexpr BYTE kRpnLsb = 100;
constexpr BYTE kRpnMsb = 101;

bool ValidIndex(int index)
{
    return index >= 0 && index < kControllerCount;
}

} // namespace

// The values a MIDI reset applies, one per named controller. Bank select has no entry.
const std::array<ResetValue, 14> kResetValues = {{
    {PitchWheel, kPitchWheelCentre},
    {ModulationWheel, 0},
    {PitchWheelRange, 2},
    {Volume, 100},
    {Expression, 127},
    {Pan, kPanCentre},
    {Enhance1, 1},
    {Enhance2, 2},
    {Enhance3, 3},
    {Enhance4, 4},
    {ChannelPressure, 0},
    {EffectSend1, 0},
    {EffectSend2, 0},
    {BreathControl, 0},
}};

// Built from the row: its start value, a minimum of 0, its maximum and its start value again. An
// invalid index gives a default entry.
ControllerEntry StartEntry(int index)
{
    if (!ValidIndex(index)) return {};
    const ControllerRow& row = kControllerRows[static_cast<std::size_t>(index)];
    return {row.start, 0, row.maximum, row.start};
}

// The ceiling is the lower of the entry's and the message's maxima, and the floor is never above
// it. With an entry of 0 to 200, row maximum 127 and value 150, the result is 127. An invalid
// index gives 0.
WORD ClampControllerValue(int index, const ControllerEntry& entry, int value)
{
    if (!ValidIndex(index)) return 0;
    const int ceiling =
        std::min<int>(entry.maximum, kControllerRows[static_cast<std::size_t>(index)].maximum);
    const int floor = std::min<int>(entry.minimum, ceiling);
    return static_cast<WORD>(std::clamp(value, floor, ceiling));
}

ControllerMessages BuildControllerMessages(int index, const ControllerEntry& entry, int value, int channel)
{
    ControllerMessages out;
    if (!ValidIndex(index)) return out;
    const ControllerRow& row = kControllerRows[static_cast<std::size_t>(index)];
    const WORD v = ClampControllerValue(index, entry, value);
    // Each add fills the next slot. The pitch-wheel range uses three messages, the most any
    // controller needs.
    auto add = [&out](MidiMessageWords words) { out.words[out.count++] = words; };
    switch (row.kind) {
    case kMidiPitchBend:
        // The 14-bit value is split into its low and high 7 bits: 8192 gives data bytes 0 and 64.
        add(ChannelMessage(kMidiPitchBend, channel, static_cast<BYTE>(v & 0x7F), static_cast<BYTE>(v >> 7 & 0x7F)));
        break;
    case kMidiChannelPressure:
        add(ChannelMessage(kMidiChannelPressure, channel, static_cast<BYTE>(v)));
        break;
    default:
        // The range's data entry is preceded by the parameter selection, so the synthesizer knows
        // what the value is for.
        if (index == PitchWheelRange) {
            add(ChannelMessage(kMidiControlChange, channel, kRpnLsb, 0));
            add(ChannelMessage(kMidiControlChange, channel, kRpnMsb, 0));
        }
        add(ChannelMessage(kMidiControlChange, channel, row.number, static_cast<BYTE>(v)));
        break;
    }
    return out;
}

// Control changes 0 and 32 are reported as a bank select and sustain on its own. Any other number
// maps to the first row that sends it, and unknown numbers give a default result.
IncomingEffect InterpretIncoming(const MidiMessageWords& words)
{
    const BYTE d1 = WordsData1(words);
    const BYTE d2 = WordsData2(words);
    switch (WordsKind(words) & 0xF0) {
    case kMidiControlChange:
        if (d1 == 0 || d1 == 32) return {IncomingEffect::BankReceived, -1, d2};
        if (d1 == kCcSustain) return {IncomingEffect::Sustain, -1, d2};
        // Rows before BankSelect only, so a matched control change always maps to a named
        // controller.
        for (int index = 0; index < BankSelect; ++index) {
            const ControllerRow& row = kControllerRows[static_cast<std::size_t>(index)];
            if (row.kind == kMidiControlChange && row.number == d1)
                return {IncomingEffect::Controller, index, d2};
        }
        break;
    case kMidiProgramChange:
        return {IncomingEffect::Program, -1, d1};
    case kMidiChannelPressure:
        return {IncomingEffect::Controller, ChannelPressure, d1};
    case kMidiPitchBend:
        // Rebuilds the 14-bit bend from the two data bytes: 64 and 0 give 8192.
        return {IncomingEffect::Controller, PitchWheel, static_cast<WORD>(d2 * 128 + d1)};
    default:
        break;
    }
    return {};
}
