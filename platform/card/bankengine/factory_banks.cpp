/*
 * Puts the two factory banks into the system folder. FactoryBankPath names each bank's place
 * there. InstallFactoryBanks copies any bank the folder lacks from the source folder: it reads the
 * bank whole, up to 64 MiB, and writes it with AtomicReplaceFile.
 */
#include "platform/card/bankengine/factory_banks.h"

#include "platform/os/files.h"
#include "platform/os/places.h"

namespace fs = std::filesystem;

namespace {

// The factory banks are small; anything far larger is not one of ours.
constexpr std::size_t kMaxFactoryBankBytes = 64u << 20;

} // namespace

fs::path FactoryBankPath(const char* name)
{
    return places::SystemDir() / name;
}

bool InstallFactoryBanks(const fs::path& from, std::vector<std::string>* installed, std::string* error)
{
    const fs::path source = from.empty() ? places::InstallDir() : from;
    for (const char* name : {kFactoryBank2M, kFactoryBank8M}) {
        const fs::path target = FactoryBankPath(name);
        std::error_code ec;
        // A bank already in place is left as it is. An error from exists counts as absent, so the
        // copy is still tried.
        if (fs::exists(target, ec)) continue;
        std::string bytes, why;
        if (ReadWholeFile(source / name, kMaxFactoryBankBytes, &bytes, nullptr, &why) != ReadFileStatus::Ok) {
            if (error) *error = "cannot read the factory bank " + (source / name).string() + (why.empty() ? "" : ": " + why);
            return false;
        }
        if (!AtomicReplaceFile(target, bytes, &why)) {
            if (error) *error = "cannot put the factory bank into the system folder: " + why;
            return false;
        }
        // Only banks actually copied are reported, so a run where both banks already exist returns
        // true and leaves *installed untouched.
        if (installed) installed->push_back(name);
    }
    return true;
}
