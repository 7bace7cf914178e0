#pragma once
// The card's synthesizer behind the bank engine's entry point: one call
// answers one message of the protocol (bank_engine_protocol.h) on the
// synthesizer's state in the simulated card (synth_store.h).
//
// The synthesizer answers only while the card is plugged in (else
// ZMR_NO_CARD) and its driver enabled (ZMR_CARD_DISABLED), except the
// device questions, which need no card. An engine handle belongs to the
// process that opened it; handles of processes that have ended are dropped,
// with their lock, at the next change. A locked configuration refuses the
// changes of every other handle (ZMR_LOCKED). When the synthesizer is first
// opened it powers on: synth banks 0-2 take in the 2M factory bank of the
// system folder, synth bank 3 the 8M one, synth bank 4 the 2M one (else the
// 8M one), and the synth bank in use is 0 (3 when there is only the 8M bank).
//
// Any thread of any process of the user; every call is complete when it
// returns. Record pointers are the caller's and are checked for null only.

#include "platform/card/bankengine/bank_engine_protocol.h"

DWORD SynthEngineCall(DWORD_PTR handle, DWORD message, DWORD_PTR param1, DWORD_PTR param2);
