#pragma once
// Handles, result codes and numbers shared by the three card libraries
// (cardhrm.h, cardsrm.h, cardvxc.h) and the simulated card behind them.
//
// The simulated card is one card per user: one hardware instance whose two
// handles (hardware and mixer) never change, so a handle taken at start-up
// stays valid for as long as the caller runs.

#include "platform/base/types.h"

// Results of the card-library calls that return a status: 0 success, any other
// value the reason of the failure.
constexpr DWORD CARD_OK = 0;
constexpr DWORD CARD_ERR_NO_CARD = 1;        // no card is plugged in
constexpr DWORD CARD_ERR_BAD_HANDLE = 2;     // not a handle of this card
constexpr DWORD CARD_ERR_BAD_CONTROL = 3;    // no mixer control with that number
constexpr DWORD CARD_ERR_READ_ONLY = 4;      // the control reports hardware and cannot be set
constexpr DWORD CARD_ERR_BAD_ARGUMENT = 5;   // a bank, channel, send, parameter or value out of range
constexpr DWORD CARD_ERR_STATE = 6;          // the card's state file cannot be read or written
constexpr DWORD CARD_ERR_NOT_REGISTERED = 7; // UnRegisterWin32Event of an event never registered

// The driver's status word (cardvxc.h) while the card is plugged in and
// enabled; any other value means it is not.
constexpr DWORD CARD_STATUS_ENABLED = 1;

// The handles of the one simulated card instance.
constexpr DWORD CARD_HARDWARE_HANDLE = 0x5A480001;
constexpr DWORD CARD_MIXER_HANDLE = 0x5A4D0001;

// Mixer controls.
constexpr DWORD CARD_CONTROL_ANALOG_GAINS = 12;     // high byte input 1 gain, low byte input 0 gain
constexpr DWORD CARD_CONTROL_DIGITAL_SOURCE_0 = 13; // source of digital input pair 0
constexpr DWORD CARD_CONTROL_DIGITAL_SOURCE_1 = 14; // source of digital input pair 1
constexpr DWORD CARD_CONTROL_FX_ROUTING = 15;       // 1: the card's channels run through the DSP patch
constexpr DWORD CARD_CONTROL_FRONT_UNIT = 17;       // read-only: 1 while the front unit is connected
constexpr DWORD CARD_CONTROL_MULTI_OUT = 18;        // read-only: 1 while the multi-out card is connected
constexpr DWORD CARD_CONTROL_SERIAL = 19;           // read-only text: the card's serial number

// Card values of a digital input pair's source.
constexpr DWORD CARD_DIGITAL_SOURCE_COAXIAL = 0;    // the card's own coaxial input
constexpr DWORD CARD_DIGITAL_SOURCE_FRONT_UNIT = 1; // the front unit's digital input
constexpr DWORD CARD_DIGITAL_SOURCE_INTERNAL = 4;   // the internal digital header (CD drive)

// Synthesizer banks of the send calls. CARD_BANK_DEFAULT holds the settings
// the synthesizer gives a channel that no device has claimed yet.
constexpr DWORD CARD_BANK_SYNTH_0 = 0;
constexpr DWORD CARD_BANK_SYNTH_1 = 1;
constexpr DWORD CARD_BANK_WAVE = 0xA510A510;
constexpr DWORD CARD_BANK_DEFAULT = 0xFFFFFFFF;
constexpr DWORD CARD_BANK_COUNT = 4;
constexpr DWORD CARD_MIDI_CHANNELS = 16;

// Every synthesizer channel has four effect sends; each goes to one of the 16
// effects-engine inputs (the I/O ports applet's outputs 0-15) or to none.
constexpr DWORD CARD_SENDS = 4;
constexpr DWORD CARD_FX_INPUTS = 16;
constexpr DWORD CARD_FX_INPUT_NONE = 0xFFFFFFFF;

// srmSetMIDIChannelMasterAmount: amounts 33 and 34 are the master levels of
// sends 0 and 1, in hundredths of a decibel from -20000 (silent) to 0 (full).
constexpr DWORD CARD_MIDI_AMOUNT_SEND_0 = 33;
constexpr DWORD CARD_MIDI_AMOUNT_SEND_1 = 34;
constexpr LONG CARD_AMOUNT_SILENT = -20000;

// srmSetWaveChannelSoundEngineParameter: 33-36 the amounts of sends 0-3
// (0-255, linear), 46-49 the effects-engine inputs of sends 0-3 (0-15).
constexpr DWORD CARD_WAVE_CHANNELS = 2;
constexpr DWORD CARD_WAVE_SEND_AMOUNT_FIRST = 33;
constexpr DWORD CARD_WAVE_SEND_INPUT_FIRST = 46;
constexpr DWORD CARD_WAVE_AMOUNT_MAX = 255;

// Longest serial-number text, without its terminating NUL.
constexpr DWORD CARD_SERIAL_MAX = 63;
