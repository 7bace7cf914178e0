#pragma once
// Building and reading MidiMessageWords (bank_notifier.h), the MIDI short
// message as the bank manager's parts hand it to each other: a data word
// (first data byte low, second high, 0 for a byte the message has not) and a
// status word (channel 0-15 low, message kind 0x80-0xE0 high; for a system
// message 0xF0-0xFF the whole status byte high and channel 0).

#include "banks/bankdesk/model/bank_notifier.h"

inline BYTE WordsKind(const MidiMessageWords& w)
{
    return static_cast<BYTE>(w.status >> 8);
}
inline BYTE WordsChannel(const MidiMessageWords& w)
{
    return static_cast<BYTE>(w.status & 0xFF);
}
inline BYTE WordsData1(const MidiMessageWords& w)
{
    return static_cast<BYTE>(w.data & 0xFF);
}
inline BYTE WordsData2(const MidiMessageWords& w)
{
    return static_cast<BYTE>(w.data >> 8);
}
inline bool SameWords(const MidiMessageWords& a, const MidiMessageWords& b)
{
    return a.data == b.data && a.status == b.status;
}

// Message kinds the bank manager builds or interprets.
constexpr BYTE kMidiNoteOff = 0x80;
constexpr BYTE kMidiNoteOn = 0x90;
constexpr BYTE kMidiControlChange = 0xB0;
constexpr BYTE kMidiProgramChange = 0xC0;
constexpr BYTE kMidiChannelPressure = 0xD0;
constexpr BYTE kMidiPitchBend = 0xE0;
constexpr BYTE kMidiSystem = 0xF0;

// Controllers of the control-change messages the bank manager sends itself.
constexpr BYTE kCcSustain = 64;
constexpr BYTE kCcAllSoundOff = 120;
constexpr BYTE kCcAllNotesOff = 123;

// The words of a channel message: kind on channel (0-15), data bytes d1, d2.
inline MidiMessageWords ChannelMessage(BYTE kind, int channel, BYTE d1, BYTE d2 = 0)
{
    return {static_cast<WORD>(d1 | d2 << 8), static_cast<WORD>(kind << 8 | (channel & 0x0F))};
}

// The words of a packed message as a MIDI input delivers it (status |
// d1 << 8 | d2 << 16): a channel message splits its status byte into kind
// and channel, a system message keeps its status byte with channel 0.
inline MidiMessageWords WordsOfPackedMessage(DWORD packed)
{
    const BYTE status = static_cast<BYTE>(packed & 0xFF);
    const BYTE d1 = static_cast<BYTE>(packed >> 8 & 0xFF);
    const BYTE d2 = static_cast<BYTE>(packed >> 16 & 0xFF);
    const WORD statusWord = status < kMidiSystem ? static_cast<WORD>((status & 0xF0) << 8 | (status & 0x0F))
                                                 : static_cast<WORD>(status << 8);
    return {static_cast<WORD>(d1 | d2 << 8), statusWord};
}

// The channel (0-15) of the main dialog's channel setting (1-16); a setting
// outside that range counts as its nearest end.
constexpr int ChannelIndexOfSetting(int setting)
{
    return setting < 1 ? 0 : setting > 16 ? 15 : setting - 1;
}
