// Any bytes as a SoundFont 1 bank: the reader answers with a status and never
// crashes, hangs or allocates beyond the file; a bank it accepts has its
// terminal preset and instrument, and the conversion passes and the preset
// data of the output then run on it without fault.

#include "banks/bankconv/conversion_passes.h"
#include "banks/bankconv/sf1_reader.h"
#include "banks/bankconv/sf2_preset_data.h"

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
    if (status != CONVERT_OK) return 0;
    if (bank.presets.empty() || bank.instruments.empty()) std::abort();
    if (RunConversionPasses(bank) != CONVERT_OK) return 0;
    std::vector<BankName> names(bank.samples.size());
    std::string pdta;
    BuildPresetData(bank, names, pdta);
    return 0;
}
