/*
 * Checks each send-routing or level request against the card's ranges, then hands a lambda that
 * writes one slot of the MIDI or wave channel state to CardChangeFor, together with the caller's
 * handle and the one valid hardware handle. Each exported function calls its worker as an
 * argument, so the change is finished before CardLogged records the call's name, arguments and
 * result.
 */
#include "platform/card/cardsrm.h"

#include "platform/card/card_access.h"

namespace {

// CardBankSlot turns the bank number into a row of state.midi, or into nothing for an unknown
// bank. When any number is out of range, the right handle gets CARD_ERR_BAD_ARGUMENT and any other
// handle gets CARD_ERR_BAD_HANDLE, so a bad handle is reported first.
DWORD AssignSend(DWORD hardware, DWORD bank, DWORD channel, DWORD send, DWORD fxInput)
{
    auto slot = CardBankSlot(bank);
    if (!slot || channel >= CARD_MIDI_CHANNELS || send >= CARD_SENDS || fxInput >= CARD_FX_INPUTS)
        return hardware == CARD_HARDWARE_HANDLE ? CARD_ERR_BAD_ARGUMENT : CARD_ERR_BAD_HANDLE;
    return CardChangeFor(hardware, CARD_HARDWARE_HANDLE, [&](CardState& state) {
        state.midi[*slot][channel].sendInput[send] = fxInput;
        return CARD_OK;
    });
}

DWORD SetMasterAmount(DWORD hardware, DWORD bank, DWORD channel, DWORD amount, LONG value)
{
    auto slot = CardBankSlot(bank);
    // Only the two known amounts are accepted, and they map to slots 0 and 1: amount 34 minus
    // CARD_MIDI_AMOUNT_SEND_0 (33) gives slot 1.
    bool known = amount == CARD_MIDI_AMOUNT_SEND_0 || amount == CARD_MIDI_AMOUNT_SEND_1;
    if (!slot || channel >= CARD_MIDI_CHANNELS || !known || !CardIsValidMasterAmount(value))
        return hardware == CARD_HARDWARE_HANDLE ? CARD_ERR_BAD_ARGUMENT : CARD_ERR_BAD_HANDLE;
    return CardChangeFor(hardware, CARD_HARDWARE_HANDLE, [&](CardState& state) {
        state.midi[*slot][channel].masterAmount[amount - CARD_MIDI_AMOUNT_SEND_0] = value;
        return CARD_OK;
    });
}

DWORD SetWaveParameter(DWORD hardware, DWORD channel, DWORD parameter, DWORD value)
{
    bool isAmount =
        parameter >= CARD_WAVE_SEND_AMOUNT_FIRST && parameter < CARD_WAVE_SEND_AMOUNT_FIRST + CARD_SENDS;
    bool isInput =
        parameter >= CARD_WAVE_SEND_INPUT_FIRST && parameter < CARD_WAVE_SEND_INPUT_FIRST + CARD_SENDS;
    // A parameter passes only inside one of the two ranges and with a value that fits that range.
    // For example, 35 is an amount at slot 35 - 33 = 2 taking 0 to CARD_WAVE_AMOUNT_MAX, 47 is an
    // input at slot 1 taking 0 to CARD_FX_INPUTS - 1, and 40 is in neither range and is refused.
    bool valid = channel < CARD_WAVE_CHANNELS &&
                 ((isAmount && value <= CARD_WAVE_AMOUNT_MAX) || (isInput && value < CARD_FX_INPUTS));
    if (!valid) return hardware == CARD_HARDWARE_HANDLE ? CARD_ERR_BAD_ARGUMENT : CARD_ERR_BAD_HANDLE;
    return CardChangeFor(hardware, CARD_HARDWARE_HANDLE, [&](CardState& state) {
        CardWaveChannel& wave = state.wave[channel];
        if (isAmount)
            wave.sendAmount[parameter - CARD_WAVE_SEND_AMOUNT_FIRST] = value;
        else
            wave.sendInput[parameter - CARD_WAVE_SEND_INPUT_FIRST] = value;
        return CARD_OK;
    });
}

} // namespace

extern "C" {

DWORD srmAssignMIDIChannelSendToFXEngInput(DWORD hardware, DWORD bank, DWORD channel, DWORD send,
                                           DWORD fxInput)
{
    return CardLogged("srmAssignMIDIChannelSendToFXEngInput", {hardware, bank, channel, send, fxInput},
                      AssignSend(hardware, bank, channel, send, fxInput));
}

DWORD srmSetMIDIChannelMasterAmount(DWORD hardware, DWORD bank, DWORD channel, DWORD amount, LONG value)
{
    return CardLogged("srmSetMIDIChannelMasterAmount", {hardware, bank, channel, amount, value},
                      SetMasterAmount(hardware, bank, channel, amount, value));
}

DWORD srmSetWaveChannelSoundEngineParameter(DWORD hardware, DWORD channel, DWORD parameter, DWORD value)
{
    return CardLogged("srmSetWaveChannelSoundEngineParameter", {hardware, channel, parameter, value},
                      SetWaveParameter(hardware, channel, parameter, value));
}

} // extern "C"
