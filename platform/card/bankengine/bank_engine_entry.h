#pragma once
// The bank engine's entry point as the library exports it: the synthesizer
// (synth_engine.h), with the recording and script seams of
// testing/bank_engine_testing.h in front of it. Thread-safe.

#include "platform/card/bankengine/testing/bank_engine_testing.h"

DWORD BankEngineEntry(DWORD_PTR handle, DWORD_PTR message, DWORD_PTR param1, DWORD_PTR param2);

// The seams of this library.
BankEngineTesting& BankEngineSeams();
