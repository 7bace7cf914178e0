// Bankengine (libbankengine.so, "Bankengine.DLL"): the card's synthesizer
// behind its one message entry point, VirUrevManager, with the synthesizer's
// MIDI input ports plugged into the process that loads it.

#include "platform/card/bankengine/bank_engine_entry.h"
#include "platform/card/bankengine/synth_midi.h"

#define BANKENGINE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Plugged when the library is loaded; it is never unloaded (-z nodelete), so
// an output handle of a port can never outlive the code behind it.
SynthMidiPorts g_synthInputs;

} // namespace

BANKENGINE_EXPORT DWORD VirUrevManager(DWORD_PTR handle, DWORD_PTR message, DWORD_PTR param1, DWORD_PTR param2)
{
    return BankEngineEntry(handle, message, param1, param2);
}

BANKENGINE_EXPORT BankEngineTesting* ZarnBankEngineTesting()
{
    return &BankEngineSeams();
}
