#pragma once
// The simulated card's whole state as one value record, and its text form.
//
// The record is what the card "is" at one moment: whether it is plugged in and
// enabled, its optional hardware, its serial number, the mixer controls the
// card libraries set, the synthesizer's effect sends and the codec registers. card_store.h keeps
// it in the runtime folder so that every process of the user sees one card.
// The text form is strict: anything unknown, duplicated or out of range makes
// the whole text invalid, so a damaged file is reported, never half-used.

#include "platform/card/card_codec.h"
#include "platform/card/card_types.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct CardMidiChannel {
    std::array<DWORD, CARD_SENDS> sendInput{CARD_FX_INPUT_NONE, CARD_FX_INPUT_NONE, CARD_FX_INPUT_NONE,
                                            CARD_FX_INPUT_NONE};
    std::array<LONG, 2> masterAmount{0, 0}; // amounts 33 and 34

    bool operator==(const CardMidiChannel&) const = default;
};

struct CardWaveChannel {
    std::array<DWORD, CARD_SENDS> sendAmount{0, 0, 0, 0}; // parameters 33-36
    std::array<DWORD, CARD_SENDS> sendInput{CARD_FX_INPUT_NONE, CARD_FX_INPUT_NONE, CARD_FX_INPUT_NONE,
                                            CARD_FX_INPUT_NONE}; // parameters 46-49

    bool operator==(const CardWaveChannel&) const = default;
};

// Defaults are the card a user gets before anyone configured it: plugged in
// and enabled so that the suite runs at once, with the front unit connected
// (every input of the mixer usable) and without the multi-out card, the rarer
// add-on, so that both kinds of optional hardware are seen out of the box.
struct CardState {
    bool present = true;
    bool enabled = true;
    bool frontUnit = true;
    bool multiOut = false;
    std::string serial = "ZARN-SIM-0001";

    DWORD analogGains = 0; // control 12
    std::array<DWORD, 2> digitalSource{CARD_DIGITAL_SOURCE_COAXIAL, CARD_DIGITAL_SOURCE_COAXIAL}; // 13, 14
    DWORD fxRouting = 0; // control 15

    // Counts every change of the driver's status word (StatusWord below), so a
    // process that watches the card can tell that it changed even when it
    // changed back before the process looked.
    DWORD statusChanges = 0;

    std::array<std::array<CardMidiChannel, CARD_MIDI_CHANNELS>, CARD_BANK_COUNT> midi{};
    std::array<CardWaveChannel, CARD_WAVE_CHANNELS> wave{};

    // The AC97 codec's registers (card_codec.h) and the last value written to
    // the card configuration port, both reached through the driver device's
    // port service (card_device.h).
    CardCodecRegisters codec = CardCodecPowerOnValues();
    DWORD cardConfig = 0;

    // The driver's status word: 1 while a plugged-in card is enabled, else 0.
    DWORD StatusWord() const { return present && enabled ? CARD_STATUS_ENABLED : 0; }

    bool operator==(const CardState&) const = default;
};

// The slot of a synthesizer bank number in CardState::midi; nullopt for a
// number that names no bank.
std::optional<size_t> CardBankSlot(DWORD bank);
DWORD CardBankOfSlot(size_t slot);

// Value checks shared by the card libraries and the text parser.
bool CardIsValidSerial(std::string_view text);
bool CardIsValidDigitalSource(DWORD value);
bool CardIsValidFxInput(DWORD input); // 0-15 or CARD_FX_INPUT_NONE
bool CardIsValidMasterAmount(LONG value);

// The text form: one "key values" line each, '#' lines are comments.
std::string FormatCardState(const CardState& state);

// Parses a text made by FormatCardState. On failure returns nullopt and puts
// the line number and reason into *error.
std::optional<CardState> ParseCardState(std::string_view text, std::string* error);
