// Any bytes as a SoundFont 1 bank: the reader answers with a status and never
// crashes, hangs or allocates beyond the file; a bank it accepts has its
// terminal preset and instrument, and the conversion passes and the writer
// then run on it without fault, leaving a complete file or none.

#include "banks/bankconv/conversion_passes.h"
#include "banks/bankconv/sf1_reader.h"
#include "banks/bankconv/sf2_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

// Where the converted banks go: a folder of this run, removed when it ends.
// Every converted bank is synced before it replaces the last; in a folder in
// memory that costs next to nothing, on a disk it would take most of the time.
const std::string& TargetPath()
{
    static const std::filesystem::path folder = [] {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        return base / ("sf1-fuzz-" + std::to_string(std::random_device()()));
    }();
    static const std::string path = [] {
        std::filesystem::create_directories(folder);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return (folder / "out.sf2").string();
    }();
    return path;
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
