// Feeds arbitrary bytes to the resource image reader and, for every entry it
// accepts, to each typed decoder. The checksum is recomputed first so that
// the fuzzer reaches the structural checks behind it.

#include "platform/resources/accelerators.h"
#include "platform/resources/dialog_template.h"
#include "platform/resources/dib.h"
#include "platform/resources/icons.h"
#include "platform/resources/menu_template.h"
#include "platform/resources/resource_image.h"
#include "platform/resources/version_info.h"

#include <cstring>
#include <vector>

namespace {

void DecodeEverything(std::span<const BYTE> payload)
{
    std::string why;
    (void)DecodeMenuTemplate(payload, &why);
    (void)DecodeDialogTemplate(payload, &why);
    (void)DecodeAccelerators(payload, &why);
    (void)DecodeIconGroup(payload, false, &why);
    (void)CheckPackedDib(payload, &why);
    (void)CheckIconDib(payload, &why);
    (void)ReadIconFile(payload, false, &why);
    if (DecodeVersionRecord(payload, &why)) {
        // The block is aligned for the query, as GetFileVersionInfo's caller's buffer is.
        std::vector<DWORD> aligned((payload.size() + 3) / 4);
        std::memcpy(aligned.data(), payload.data(), payload.size());
        void* value = nullptr;
        UINT length = 0;
        (void)VerQueryValueA(aligned.data(), "\\VarFileInfo\\Translation", &value, &length);
        (void)VerQueryValueA(aligned.data(), "\\StringFileInfo\\040904B0\\FileVersion", &value, &length);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    DecodeEverything(bytes);
    if (bytes.size() >= resource_format::kHeaderSize) {
        DWORD sum =
            resource_format::Checksum(std::span<const BYTE>(bytes).subspan(resource_format::kHeaderSize));
        for (int i = 0; i < 4; ++i)
            bytes[resource_format::kChecksumOffset + i] = static_cast<BYTE>(sum >> (8 * i));
    }
    std::string why;
    auto image = ResourceImage::Open(bytes, &why);
    if (!image) return 0;
    for (const ResourceEntry& e : image->Entries()) {
        image->Find(e.typeName, e.type, e.id, e.language);
        DecodeEverything(e.payload);
    }
    return 0;
}
