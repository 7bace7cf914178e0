#pragma once
// The bank manager's fifteen MIDI controllers: their entries (value and
// range), the values the main dialog installs at start and a MIDI Reset
// restores, the messages each sends for a value, and how an incoming message
// changes the table. Plain functions over plain records, used by
// CMidiControllerState on whichever thread calls it.

#include "banks/bankdesk/midi/midi_message_words.h"

#include <array>
#include <cstddef>

// One controller's entry: four unsigned 16-bit fields in this order.
struct ControllerEntry {
    WORD value = 0;
    WORD minimum = 0;
    WORD maximum = 0;
    WORD defaultValue = 0;

    bool operator==(const ControllerEntry&) const = default;
};
static_assert(sizeof(ControllerEntry) == 8);

enum MidiController : int {
    ModulationWheel = 0,
    ChannelPressure = 1,
    PitchWheel = 2,
    PitchWheelRange = 3,
    Volume = 4,
    Expression = 5,
    Pan = 6,
    EffectSend1 = 7,
    EffectSend2 = 8,
    BreathControl = 9,
    Enhance1 = 10,
    Enhance2 = 11,
    Enhance3 = 12,
    Enhance4 = 13,
    BankSelect = 14,
};

constexpr int kControllerCount = 15;
// Controllers a slot offers (BankSelect has no name and no slot).
constexpr int kNamedControllerCount = 14;
constexpr WORD kPitchWheelCentre = 8192;
constexpr WORD kPitchWheelMaximum = 16383;
constexpr WORD kPanCentre = 64;

// The entry the main dialog installs for a controller before its window is
// shown (value and default alike); an index outside 0-14 gives an empty entry.
ControllerEntry StartEntry(int index);

// The values a MIDI Reset sets, in the order it sets them (BankSelect is not reset).
struct ResetValue {
    MidiController controller;
    WORD value;
};
extern const std::array<ResetValue, 14> kResetValues;

// The messages one controller sends for a value, on a channel 0-15: one,
// or three for the pitch-wheel range (registered parameter 0 selected LSB
// first, then the data entry MSB). The value is first held inside the
// entry's range and the message's own (0-127, 0-16383 for the pitch wheel),
// so no data byte ever reaches 0x80.
struct ControllerMessages {
    std::array<MidiMessageWords, 3> words{};
    std::size_t count = 0;
};
ControllerMessages BuildControllerMessages(int index, const ControllerEntry& entry, int value, int channel);
// The value BuildControllerMessages sends for `value`.
WORD ClampControllerValue(int index, const ControllerEntry& entry, int value);

// What an incoming message does to the table (see InterpretIncoming).
struct IncomingEffect {
    enum Kind { None, BankReceived, Controller, Sustain, Program };
    Kind kind = None;
    int controller = -1; // Controller: the index whose value becomes `value`
    WORD value = 0;      // the new value, the bank, the sustain value or the program

    bool operator==(const IncomingEffect&) const = default;
};
// Control changes 0/32 (bank), 1, 2, 6, 7, 10, 11, 21-24, 64 (sustain), 91
// and 93, program change, channel pressure and pitch bend; everything else
// changes nothing. Values are taken as received.
IncomingEffect InterpretIncoming(const MidiMessageWords& words);
