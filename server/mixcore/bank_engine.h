#pragma once
// Registering the bank engine with the sound-bank host library: a 40-byte
// record of two NUL-padded names handed to Bankhost's SF_RegisterDevice.

#include <array>
#include <cstddef>
#include <cstdint>

namespace mixcore {

struct BankEngineRecord {
    char libraryName[20]; // "Bankengine.DLL"
    char entryName[20];   // "VirUrevManager"
};
static_assert(sizeof(BankEngineRecord) == 40 && offsetof(BankEngineRecord, entryName) == 20);

// The host reads the record as its 40 bytes.
using SfRegisterDevice = int (*)(const std::uint8_t* record);

BankEngineRecord MakeBankEngineRecord();

// Loads "Bankhost.DLL" and calls its SF_RegisterDevice with the record (its
// answer is not used). False when the library or the export is missing:
// nothing is registered then.
bool RegisterBankEngine();

} // namespace mixcore
