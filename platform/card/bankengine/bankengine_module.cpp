// Bankengine (libbankengine.so, "Bankengine.DLL"): the card's synthesizer
// behind its one message entry point, VirUrevManager. Its MIDI input is the
// synthesizer's MIDI driver (synth_midi.h), which every process has.

#include "platform/card/bankengine/bank_engine_entry.h"

#define BANKENGINE_EXPORT extern "C" __attribute__((visibility("default")))

BANKENGINE_EXPORT DWORD VirUrevManager(DWORD_PTR handle, DWORD_PTR message, DWORD_PTR param1, DWORD_PTR param2)
{
    return BankEngineEntry(handle, message, param1, param2);
}

BANKENGINE_EXPORT BankEngineTesting* ZarnBankEngineTesting()
{
    return &BankEngineSeams();
}
