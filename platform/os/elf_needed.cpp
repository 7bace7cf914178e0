/*
 * Lists the DT_NEEDED names of an ELF file read through a descriptor, without mapping it. The
 * header is checked for magic, class, byte order and machine. The program header table is then
 * read, and the first PT_DYNAMIC segment is scanned for the string table's address and size and
 * the name offsets. The string table's address is turned into a file offset through the PT_LOAD
 * segments. Every read goes through ReadAt, which bounds it by the size fstat reports.
 */
#include "platform/os/elf_needed.h"

#include <algorithm>
#include <cstring>
#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os_detail {
namespace {

// These caps bound the memory allocated from header counts. Too many program headers fails the
// read, while dynamic entries past the cap are ignored.
constexpr std::size_t kMaxProgramHeaders = 1024;
constexpr std::size_t kMaxDynamicEntries = 4096;

bool ReadAt(int fd, std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize, void* out)
{
    // Written as size > fileSize - offset so that large values cannot wrap around. pread may
    // return short reads, hence the loop, and an error or end of file fails.
    if (offset > fileSize || size > fileSize - offset) return false;
    auto* p = static_cast<char*>(out);
    while (size > 0) {
        ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
        if (n <= 0) return false;
        p += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::uint64_t>(n);
    }
    return true;
}

// The file offset of a virtual address inside one of the loaded segments.
std::optional<std::uint64_t> FileOffsetOf(const std::vector<Elf64_Phdr>& headers, std::uint64_t address)
{
    // Example: a PT_LOAD segment with p_vaddr 0x400000, p_offset 0 and p_filesz 0x1000 maps
    // address 0x400200 to offset 0x200. Only the file-backed bytes count, not p_memsz.
    for (const auto& ph : headers)
        if (ph.p_type == PT_LOAD && address >= ph.p_vaddr && address - ph.p_vaddr < ph.p_filesz)
            return ph.p_offset + (address - ph.p_vaddr);
    return std::nullopt;
}

} // namespace

std::optional<std::vector<std::string>> NeededLibraries(int fd, std::string* why)
{
    auto fail = [&](const char* reason) -> std::optional<std::vector<std::string>> {
        *why = reason;
        return std::nullopt;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail("cannot read the module's status");
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);

    Elf64_Ehdr eh{};
    if (!ReadAt(fd, 0, sizeof eh, fileSize, &eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0)
        return fail("not an ELF file");
    if (eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_ident[EI_DATA] != ELFDATA2LSB || eh.e_machine != EM_X86_64)
        return fail("not a 64-bit little-endian object of this machine");
    // The table is read straight into Elf64_Phdr records, so each entry must be exactly that size.
    if (eh.e_phentsize != sizeof(Elf64_Phdr) || eh.e_phnum > kMaxProgramHeaders)
        return fail("bad program header table");

    std::vector<Elf64_Phdr> headers(eh.e_phnum);
    if (!ReadAt(fd, eh.e_phoff, headers.size() * sizeof(Elf64_Phdr), fileSize, headers.data()))
        return fail("program header table outside the file");

    std::vector<std::string> needed;
    for (const auto& ph : headers) {
        if (ph.p_type != PT_DYNAMIC) continue;
        // Example: p_filesz 0x200 gives 32 entries of 16 bytes, and a partial trailing entry is
        // dropped.
        const std::size_t count =
            std::min<std::uint64_t>(ph.p_filesz / sizeof(Elf64_Dyn), kMaxDynamicEntries);
        std::vector<Elf64_Dyn> entries(count);
        if (!ReadAt(fd, ph.p_offset, count * sizeof(Elf64_Dyn), fileSize, entries.data()))
            return fail("dynamic section outside the file");
        std::uint64_t strtab = 0, strsz = 0;
        std::vector<std::uint64_t> nameOffsets;
        for (const auto& d : entries) {
            // DT_NULL ends the scan. A repeated DT_STRTAB or DT_STRSZ keeps the last value seen.
            if (d.d_tag == DT_NULL) break;
            if (d.d_tag == DT_STRTAB) strtab = d.d_un.d_ptr;
            if (d.d_tag == DT_STRSZ) strsz = d.d_un.d_val;
            if (d.d_tag == DT_NEEDED) nameOffsets.push_back(d.d_un.d_val);
        }
        // With no DT_NEEDED entry the call succeeds with an empty list, and the string table is
        // never checked.
        if (nameOffsets.empty()) return needed;
        auto tableOffset = FileOffsetOf(headers, strtab);
        // strsz is capped at 16 MiB (1 << 24) before the buffer is allocated.
        if (!tableOffset || strsz == 0 || strsz > (1u << 24)) return fail("bad dynamic string table");
        std::string table(strsz, '\0');
        if (!ReadAt(fd, *tableOffset, strsz, fileSize, table.data()))
            return fail("string table outside the file");
        for (std::uint64_t at : nameOffsets) {
            if (at >= table.size()) return fail("dependency name outside the string table");
            // Each name must end inside the table, so a name that runs to the table's end fails.
            const auto end = table.find('\0', at);
            if (end == std::string::npos) return fail("unterminated dependency name");
            needed.push_back(table.substr(at, end - at));
        }
        // Only the first PT_DYNAMIC segment is read, because every path through it returns.
        return needed;
    }
    return needed; // no dynamic section: depends on nothing
}

} // namespace os_detail
