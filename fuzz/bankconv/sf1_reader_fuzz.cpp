// Any bytes as a SoundFont 1 bank: the reader answers with a status and never
// crashes, hangs or allocates beyond the file; a bank it accepts has its
// terminal preset and instrument, and the conversion passes and the writer
// then run on it without fault, leaving only generators SoundFont 2 defines
// and a complete file or none.

#include "banks/bankconv/conversion_passes.h"
#include "banks/bankconv/sf1_reader.h"
#include "banks/bankconv/sf2_generators.h"
#include "banks/bankconv/sf2_writer.h"

#include "fuzz/fuzz_temp_folder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string& TargetPath()
{
    static const std::string path = (fuzz_support::FuzzTempFolder() / "out.sf2").string();
    return path;
}

// Whether every zone of the owners holds only generators SoundFont 2 defines.
template <class Owner> bool OnlyDefinedGenerators(const std::vector<Owner>& owners)
{
    for (const Owner& owner : owners)
        for (const ZoneNode& zone : owner.zones)
            for (const GeneratorNode& g : zone.generators)
                if (!IsSoundFont2Generator(g.oper)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::FILE* f = fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb");
    if (f == nullptr) return 0;
    Sf1BankModel bank;
    ConvertStatus status = ReadSf1Bank(f, bank);
    if (status != CONVERT_OK && status != CONVERT_BAD_VERSION && status != CONVERT_BAD_CHUNK) std::abort();
    if (status == CONVERT_OK && (bank.presets.empty() || bank.instruments.empty())) std::abort();
    if (status == CONVERT_OK) status = RunConversionPasses(bank);
    if (status == CONVERT_OK &&
        !(OnlyDefinedGenerators(bank.presets) && OnlyDefinedGenerators(bank.instruments)))
        std::abort();
    if (status == CONVERT_OK) {
        std::filesystem::remove(TargetPath());
        status = WriteSf2Bank(f, TargetPath(), bank);
        const bool written = std::filesystem::exists(TargetPath());
        if (written != (status == CONVERT_OK)) std::abort();
        if (written && std::filesystem::file_size(TargetPath()) < 12) std::abort();
    }
    std::fclose(f);
    return 0;
}
