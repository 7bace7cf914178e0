#pragma once
// Cardsrm: where the synthesizer's and the wave device's effect sends go.
//
// Plain C functions over the one simulated card (card_store.h), callable from
// any thread of any process of the user; every call is logged
// (card_calllog.h). `hardware` is the handle hrmGetHardwareInstances gives.
// Banks: CARD_BANK_SYNTH_0 (0), CARD_BANK_SYNTH_1 (1), CARD_BANK_WAVE
// (0xA510A510), CARD_BANK_DEFAULT (0xFFFFFFFF); channels 0-15. Each call
// answers CARD_OK or, changing nothing, CARD_ERR_BAD_HANDLE, CARD_ERR_NO_CARD,
// CARD_ERR_BAD_ARGUMENT (a number out of range) or CARD_ERR_STATE.

#include "platform/card/card_types.h"

extern "C" {

// Routes effect send `send` (0-3) of one channel to effects-engine input
// `fxInput` (0-15: the I/O ports applet output of that number).
DWORD srmAssignMIDIChannelSendToFXEngInput(DWORD hardware, DWORD bank, DWORD channel, DWORD send,
                                           DWORD fxInput);

// Sets master amount 33 (send 0) or 34 (send 1) of one channel, in hundredths
// of a decibel: -20000 (silent) to 0 (full level).
DWORD srmSetMIDIChannelMasterAmount(DWORD hardware, DWORD bank, DWORD channel, DWORD amount, LONG value);

// Sets a sound-engine parameter of wave channel 0 or 1: 33-36 the amounts of
// sends 0-3 (0-255), 46-49 the effects-engine inputs of sends 0-3 (0-15).
DWORD srmSetWaveChannelSoundEngineParameter(DWORD hardware, DWORD channel, DWORD parameter, DWORD value);

} // extern "C"
