// Bankhost: the sound-bank host library that keeps the registered bank
// engines. SF_RegisterDevice takes a 40-byte bank engine record (library file
// name and entry name, 20 NUL-padded bytes each) and keeps it in
// <runtime>/bankhost.devices, where the bank manager finds its engines with
// SF_GetDeviceCount and SF_GetDevice.

#include "platform/base/types.h"
#include "platform/os/files.h"
#include "platform/os/places.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kRecordSize = 40;
constexpr std::size_t kNameSize = 20;
// Far more engines than any machine registers; a larger file is not ours.
constexpr std::size_t kMaxDevicesBytes = 1024 * kRecordSize;

std::optional<std::filesystem::path> DevicesFile()
{
    std::optional<std::filesystem::path> runtime = places::Runtime();
    if (!runtime) return std::nullopt;
    return *runtime / "bankhost.devices";
}

// The whole records of the file; a record whose names are not both
// NUL-terminated within their 20 bytes is no record.
std::vector<std::string> ReadRecords()
{
    std::vector<std::string> records;
    const auto file = DevicesFile();
    std::string bytes;
    if (!file || ReadWholeFile(*file, kMaxDevicesBytes, &bytes, nullptr, nullptr) != ReadFileStatus::Ok)
        return records;
    for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
        std::string record = bytes.substr(at, kRecordSize);
        if (record.find('\0') < kNameSize && record.find('\0', kNameSize) < kRecordSize)
            records.push_back(std::move(record));
    }
    return records;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int SF_RegisterDevice(const BYTE* record)
{
    if (!record) return 0;
    const auto file = DevicesFile();
    if (!file) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(record), kRecordSize);
    // The engine server registers its engine at every start: once is enough.
    for (const std::string& known : ReadRecords())
        if (known == bytes) return 1;
    // One write of a whole record in append mode: records of several
    // processes never interleave. Never written through a link or into a FIFO.
    return AppendToFile(*file, bytes, nullptr) ? 1 : 0;
}

// The number of bank engines registered.
extern "C" __attribute__((visibility("default"))) int SF_GetDeviceCount()
{
    return static_cast<int>(ReadRecords().size());
}

// Copies the 40-byte record of registered engine `index` (in the order of
// registration) into record; 0 when there is no such engine.
extern "C" __attribute__((visibility("default"))) int SF_GetDevice(int index, BYTE* record)
{
    const std::vector<std::string> records = ReadRecords();
    if (!record || index < 0 || static_cast<std::size_t>(index) >= records.size()) return 0;
    std::memcpy(record, records[index].data(), kRecordSize);
    return 1;
}
