// The second pass over the SoundFont 1 reader's fuzz corpus: converts every
// file with the converter as the bank manager runs it and loads each bank it
// converts with FluidSynth. A conversion that succeeds must give a file that
// FluidSynth loads; one that fails must leave no file. Each converted bank is
// also read by the tests' strict SoundFont 2 checker, whose findings (loops
// that the source gives reversed, say) are listed as notes. A developer tool,
// built in the fuzz tree only.
//
//   sf1_fluid_check <file or folder>...
//
// Prints how many inputs each status took, every fault and every note; exits
// 1 when there is a fault. A refused bank is kept beside its input as
// "<input>.refused.sf2".

#include "banks/bankconv/convert_bank_file.h"
#include "banks/bankconv/testing/fluid_load.h"
#include "banks/bankconv/testing/sf1_fixture.h"
#include "banks/bankconv/testing/sf2_checker.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(int argc, char** argv)
{
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path arg = argv[i];
        if (fs::is_directory(arg)) {
            for (const auto& entry : fs::directory_iterator(arg))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else {
            files.push_back(arg);
        }
    }
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file or folder>...\n", argv[0]);
        return 2;
    }
    const fs::path folder =
        fs::temp_directory_path() / ("sf1-fluid-check-" + std::to_string(std::random_device()()));
    fs::create_directories(folder);
    const fs::path target = folder / "out.sf2";

    std::map<int, std::size_t> statuses;
    std::size_t loaded = 0, faults = 0, notes = 0;
    for (const fs::path& source : Inputs(argc, argv)) {
        std::error_code ignored;
        fs::remove(target, ignored);
        const ConvertStatus status = ConvertBankFile(source.string(), target.string());
        ++statuses[status];
        const bool written = fs::exists(target);
        if (written != (status == CONVERT_OK)) {
            std::printf("%s: status %d but %s\n", source.c_str(), status, written ? "a file" : "no file");
            ++faults;
            continue;
        }
        if (status != CONVERT_OK) continue;
        const std::string checked = sf2_check::Check(sf1_fixture::ReadFile(target), nullptr);
        if (!checked.empty()) {
            std::printf("%s: note: checker: %s\n", source.c_str(), checked.c_str());
            ++notes;
        }
        if (FluidPresetCount(target.string()) < 0) {
            std::printf("%s: FluidSynth refuses it\n", source.c_str());
            fs::copy_file(target, fs::path(source.string() + ".refused.sf2"),
                          fs::copy_options::overwrite_existing, ignored);
            ++faults;
        } else {
            ++loaded;
        }
    }
    fs::remove_all(folder);
    for (const auto& [status, count] : statuses)
        std::printf("status %d: %zu\n", status, count);
    std::printf("converted and loaded by FluidSynth: %zu; faults: %zu; checker notes: %zu\n", loaded, faults,
                notes);
    return faults == 0 ? 0 : 1;
}
