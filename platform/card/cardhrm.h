#pragma once
// Cardhrm: the card's hardware instances and its mixer controls.
//
// Plain C functions with 32-bit handles and results, callable from any thread
// of any process of the user; all of them act on the one simulated card kept
// in the runtime folder (card_store.h). Every call is logged (card_calllog.h).
// Numbers and result codes: card_types.h.

#include "platform/card/card_types.h"

extern "C" {

// The number of card instances: 1 while the card is plugged in, else 0 (also
// when the card's state cannot be read; the reason goes to standard error).
// With count >= 1 and handles not null, handles[0] receives the hardware
// handle, or 0 when there is no card; no other slot is written.
DWORD hrmGetHardwareInstances(DWORD count, DWORD* handles);

// The same for the card's mixer: handles[0] receives the mixer handle.
DWORD mxrGetHardwareInstances(DWORD count, DWORD* handles);

// Sets a mixer control of a plugged-in card:
//   12 analog input gains, 0-0xFFFF (high byte input 1's gain, low byte input 0's)
//   13, 14 source of digital input pair 0, 1: CARD_DIGITAL_SOURCE_* (0, 1 or 4)
//   15 fx routing, 0 or 1
// CARD_OK; CARD_ERR_BAD_HANDLE, CARD_ERR_NO_CARD, CARD_ERR_BAD_CONTROL,
// CARD_ERR_READ_ONLY (17, 18, 19), CARD_ERR_BAD_ARGUMENT (value out of range),
// CARD_ERR_STATE. A refused call changes nothing.
DWORD mxrSetControlValue(DWORD mixer, DWORD control, DWORD value);

// A mixer control's value: 12-15 as set; 17 1 while the front unit is
// connected, 18 1 while the multi-out card is connected. 0 for a bad handle,
// a card that is not plugged in, an unknown control or the text control 19.
DWORD mxrGetControlValue(DWORD mixer, DWORD control);

// A control's display text, NUL-terminated, into buffer of size bytes (cut to
// size - 1 characters): 19 the card's serial number; 12-18 the value in
// decimal. On failure buffer receives "" when size >= 1. CARD_OK;
// CARD_ERR_BAD_ARGUMENT (null buffer or size 0), CARD_ERR_BAD_HANDLE,
// CARD_ERR_NO_CARD, CARD_ERR_BAD_CONTROL, CARD_ERR_STATE.
DWORD mxrGetControlDisplayString(DWORD mixer, DWORD control, DWORD size, char* buffer);

} // extern "C"
