/*
 * Loads the bank engine library to reach its test seams, and for tests registers an engine with
 * the sound-bank host and then installs the synthesizer's MIDI driver.
 */
#include "platform/card/bankengine/testing/bank_engine_testing.h"

#include "platform/card/bankengine/synth_midi.h"
#include "platform/media/midi_driver.h"
#include "platform/os/module.h"

#include <algorithm>
#include <cstring>

BankEngineTesting* LoadedBankEngineTesting()
{
    // Loaded once per process and never freed, so the seams object it hands out stays valid.
    static HMODULE library = LoadLibrary("Bankengine.DLL");
    if (!library) return nullptr;
    using Export = BankEngineTesting* (*)();
    auto seams = reinterpret_cast<Export>(GetProcAddress(library, "ZarnBankEngineTesting"));
    return seams ? seams() : nullptr;
}

bool RegisterBankEngineDevice(const char* library, const char* entry)
{
    BYTE record[40] = {};
    // Each name fills its own 20-byte half of the record and is cut to 19 bytes, so a zero byte
    // always ends it.
    std::memcpy(record, library, std::min<std::size_t>(std::strlen(library), 19));
    std::memcpy(record + 20, entry, std::min<std::size_t>(std::strlen(entry), 19));
    HMODULE host = LoadLibrary("Bankhost.DLL");
    if (!host) return false;
    using Register = int (*)(const BYTE*);
    auto registerDevice = reinterpret_cast<Register>(GetProcAddress(host, "SF_RegisterDevice"));
    const bool registered = registerDevice && registerDevice(record) != 0;
    FreeLibrary(host);
    return registered && InstallMidiDriver(kSynthMidiDriver) == ERROR_SUCCESS;
}

std::string BankEngineCall::ToString() const
{
    return std::to_string(message) + " h=" + std::to_string(handle) + " " + param1 + " " + param2 + " -> " +
           std::to_string(result);
}
