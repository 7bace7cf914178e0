/*
 * Fills the 40-byte record naming the bank engine's library and entry, then loads the host library
 * only for one SF_RegisterDevice call with that record.
 */
#include "server/mixcore/bank_engine.h"

#include "platform/os/module.h"

#include <cstring>

namespace mixcore {

BankEngineRecord MakeBankEngineRecord()
{
    BankEngineRecord record;
    // Zeroing first pads each name with NULs to 20 bytes, since memcpy copies no terminator.
    std::memset(&record, 0, sizeof record);
    std::memcpy(record.libraryName, "Bankengine.DLL", std::strlen("Bankengine.DLL"));
    std::memcpy(record.entryName, "VirUrevManager", std::strlen("VirUrevManager"));
    return record;
}

bool RegisterBankEngine()
{
    BankEngineRecord record = MakeBankEngineRecord();
    HMODULE host = LoadLibrary("Bankhost.DLL");
    if (!host) return false;
    auto registerDevice = reinterpret_cast<SfRegisterDevice>(GetProcAddress(host, "SF_RegisterDevice"));
    if (registerDevice) registerDevice(reinterpret_cast<const std::uint8_t*>(&record));
    FreeLibrary(host);
    return registerDevice != nullptr;
}

} // namespace mixcore
