// Bankhost: SF_RegisterDevice takes a 40-byte bank engine record (library
// file name and entry name, 20 NUL-padded bytes each) and appends it to
// <runtime>/bankhost.devices, where the bank manager finds its engines.

#include "platform/base/types.h"
#include "platform/os/places.h"

#include <cstdio>
#include <fstream>

namespace {

constexpr std::size_t kRecordSize = 40;

} // namespace

extern "C" __attribute__((visibility("default"))) int SF_RegisterDevice(const BYTE* record)
{
    if (!record) return 0;
    std::optional<std::filesystem::path> runtime = places::Runtime();
    if (!runtime) return 0;
    std::ofstream out(*runtime / "bankhost.devices", std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(record), kRecordSize);
    return out.good() ? 1 : 0;
}
