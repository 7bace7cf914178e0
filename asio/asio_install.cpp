/*
 * Writes and removes the driver's registry entries through one RegBatch each; only Commit ends the
 * batch, so an early return drops everything queued in it.
 */
#include "asio/asio_install.h"

#include "asio/asio_latency.h"
#include "asio/iasio.h"
#include "platform/registry/registry.h"

#include <string>

namespace {

std::string ClassKey()
{
    return "CLSID\\" + GuidToString(CLSID_AsioQor);
}

} // namespace

LONG InstallAsioDriver(const std::filesystem::path& library)
{
    RegBatch batch;
    const std::string classKey = ClassKey(), serverKey = classKey + "\\InprocServer32";
    // The class key and InprocServer32 get their default value through a null value name; the
    // class id appears as the key's name and as the ASIO key's CLSID value.
    const std::pair<std::pair<HKEY, std::string>, std::pair<const char*, std::string>> values[] = {
        {{HKEY_CLASSES_ROOT, classKey}, {nullptr, kAsioDriverDescription}},
        {{HKEY_CLASSES_ROOT, serverKey}, {nullptr, library.string()}},
        {{HKEY_CLASSES_ROOT, serverKey}, {"ThreadingModel", "Apartment"}},
        {{HKEY_LOCAL_MACHINE, kAsioDriverKey}, {"CLSID", GuidToString(CLSID_AsioQor)}},
        {{HKEY_LOCAL_MACHINE, kAsioDriverKey}, {"Description", kAsioDriverDescription}},
    };
    for (const auto& [where, value] : values) {
        LONG written = RegSetString(where.first, where.second.c_str(), value.first, value.second);
        if (written != ERROR_SUCCESS) return written; // the batch is dropped with what it holds
    }
    return batch.Commit();
}

LONG UninstallAsioDriver()
{
    RegBatch batch;
    for (auto [root, key] : {std::pair{HKEY_CLASSES_ROOT, ClassKey()},
                             std::pair{HKEY_LOCAL_MACHINE, std::string(kAsioDriverKey)}}) {
        LONG deleted = RegDeleteKey(root, key.c_str());
        // Missing keys count as removed, so uninstalling twice succeeds.
        if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND) return deleted;
    }
    return batch.Commit();
}
