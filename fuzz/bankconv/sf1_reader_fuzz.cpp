// Any bytes as a SoundFont 1 bank: the reader answers with a status and never
// crashes, hangs or allocates beyond the file; a bank it accepts has its
// terminal preset and instrument.

#include "banks/bankconv/sf1_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::FILE* f = fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb");
    if (f == nullptr) return 0;
    Sf1BankModel bank;
    const ConvertStatus status = ReadSf1Bank(f, bank);
    std::fclose(f);
    if (status != CONVERT_OK && status != CONVERT_BAD_VERSION && status != CONVERT_BAD_CHUNK) std::abort();
    if (status == CONVERT_OK && (bank.presets.empty() || bank.instruments.empty())) std::abort();
    return 0;
}
