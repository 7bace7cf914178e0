// Feeds arbitrary bytes as a module file to the ELF section-table reader.

#include "platform/resources/elf_section.h"
#include "platform/resources/resource_image.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto source = [&](std::uint64_t offset, void* out, std::size_t n) {
        // Offset is tested before it is subtracted, so this bound check cannot wrap the way offset
        // + n could.
        if (offset > size || n > size - offset) return false;
        std::memcpy(out, data + offset, n);
        return true;
    };
    std::string why;
    bool missing = false;
    auto place = FindElfSection(source, size, kResourceSectionName, &why, &missing);
    // Any section the reader returns must lie wholly inside the input bytes; otherwise the run
    // traps.
    if (place && (place->fileOffset > size || place->size > size - place->fileOffset)) __builtin_trap();
    return 0;
}
