#include "banks/bankconv/convert_bank_file.h"

#include "banks/bankconv/sf1_reader.h"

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
    Sf1BankModel bank;
    if (const ConvertStatus status = ReadSf1Bank(file.get(), bank); status != CONVERT_OK) return status;
    (void)target;
    // The bank is read and checked; reshaping and writing it come next.
    return static_cast<ConvertStatus>(900);
}
