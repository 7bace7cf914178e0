#include "banks/bankconv/convert_bank_file.h"

#include "banks/bankconv/conversion_passes.h"
#include "banks/bankconv/sf1_reader.h"
#include "banks/bankconv/sf2_writer.h"

#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

ConvertStatus ConvertBankFile(const std::string& source, const std::string& target)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(source.c_str(), "rb"));
    if (!file) return CONVERT_CANNOT_OPEN;
    // The reader takes the lists and records in small reads; a larger buffer
    // keeps them few. The sample data does not pass through it.
    std::setvbuf(file.get(), nullptr, _IOFBF, 1 << 16);
    Sf1BankModel bank;
    if (const ConvertStatus status = ReadSf1Bank(file.get(), bank); status != CONVERT_OK) return status;
    if (const ConvertStatus status = RunConversionPasses(bank); status != CONVERT_OK) return status;
    return WriteSf2Bank(file.get(), target, bank);
}
