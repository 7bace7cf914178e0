/*
 * Finds a named section in a 64-bit little-endian ELF file by reading its file header, section
 * header table and section name table through a caller-given byte source. FindElfSectionInFile and
 * ReadElfSection open the path with FileSource, take its size from fstat and pass pread-backed
 * reads to FindElfSection; ReadElfSection then reads the section's bytes. Offsets and sizes from
 * the file go through Within before use, each failure sets *why, and *missing marks a section that
 * is absent from an intact table.
 */
#include "platform/resources/elf_section.h"

#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Section tables beyond this many entries are not ours to read.
constexpr std::uint64_t kMaxSections = 1u << 16;
// The name table is read whole into a string, so its size is capped at 1 MiB.
constexpr std::uint64_t kMaxNameTable = 1u << 20;

bool FailSection(std::string* why, std::string text)
{
    if (why) *why = std::move(text);
    return false;
}

// Compares without adding, so offset + size cannot overflow: offset 100 and size 50 in a 120-byte
// file fail because 50 > 20.
bool Within(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize)
{
    return offset <= fileSize && size <= fileSize - offset;
}

class FileSource {
  public:
    explicit FileSource(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
    }
    ~FileSource()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool Open() const { return fd_ >= 0; }
    // Only regular files pass, since their st_size is the byte count the checks rely on.
    std::optional<std::uint64_t> Size() const
    {
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
        return static_cast<std::uint64_t>(st.st_size);
    }
    // pread may return fewer bytes than asked, so it loops; end of file (0) or an error fails the
    // whole read.
    bool Read(std::uint64_t offset, void* out, std::size_t size) const
    {
        auto* p = static_cast<char*>(out);
        while (size > 0) {
            ssize_t n = ::pread(fd_, p, size, static_cast<off_t>(offset));
            if (n <= 0) return false;
            p += n;
            size -= static_cast<std::size_t>(n);
            offset += static_cast<std::uint64_t>(n);
        }
        return true;
    }

  private:
    int fd_;
};

} // namespace

std::optional<ElfSectionPlace> FindElfSection(const ElfByteSource& source, std::uint64_t fileSize,
                                              std::string_view name, std::string* why, bool* missing)
{
    if (missing) *missing = false;
    Elf64_Ehdr eh{};
    if (fileSize < sizeof eh || !source(0, &eh, sizeof eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) {
        FailSection(why, "not an ELF file");
        return std::nullopt;
    }
    if (eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_ident[EI_DATA] != ELFDATA2LSB) {
        FailSection(why, "not a 64-bit little-endian ELF file");
        return std::nullopt;
    }
    // The table is read as an array of Elf64_Shdr, so entries of any other size are refused;
    // offset 0 means there is no table.
    if (eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shoff == 0) {
        FailSection(why, "ELF file without a readable section table");
        return std::nullopt;
    }
    auto readSection = [&](std::uint64_t index, Elf64_Shdr& sh) {
        return source(eh.e_shoff + index * sizeof sh, &sh, sizeof sh);
    };
    std::uint64_t count = eh.e_shnum;
    std::uint64_t nameIndex = eh.e_shstrndx;
    // Large section counts and name-table indices live in section 0.
    if (count == 0 || nameIndex == SHN_XINDEX) {
        Elf64_Shdr first{};
        if (!Within(eh.e_shoff, sizeof first, fileSize) || !readSection(0, first)) {
            FailSection(why, "ELF section table outside the file");
            return std::nullopt;
        }
        if (count == 0) count = first.sh_size;
        if (nameIndex == SHN_XINDEX) nameIndex = first.sh_link;
    }
    // The cap keeps count * sizeof(Elf64_Shdr) from overflowing, and nameIndex < count makes
    // table[nameIndex] valid; a count of 0 fails here too.
    if (count > kMaxSections || !Within(eh.e_shoff, count * sizeof(Elf64_Shdr), fileSize) ||
        nameIndex >= count) {
        FailSection(why, "ELF section table outside the file or damaged");
        return std::nullopt;
    }
    // The whole table in one read (a module load looks for its resources).
    std::vector<Elf64_Shdr> table(count);
    if (!source(eh.e_shoff, table.data(), count * sizeof(Elf64_Shdr))) {
        FailSection(why, "ELF section table unreadable");
        return std::nullopt;
    }
    const Elf64_Shdr& names = table[nameIndex];
    if (names.sh_type != SHT_STRTAB || names.sh_size > kMaxNameTable ||
        !Within(names.sh_offset, names.sh_size, fileSize)) {
        FailSection(why, "ELF section name table damaged");
        return std::nullopt;
    }
    std::string nameTable(names.sh_size, '\0');
    if (!source(names.sh_offset, nameTable.data(), nameTable.size())) {
        FailSection(why, "ELF section name table unreadable");
        return std::nullopt;
    }
    for (const Elf64_Shdr& sh : table) {
        // Out-of-range name offsets are skipped, and strnlen stops at the table's end when a name
        // lacks its NUL.
        if (sh.sh_name >= nameTable.size()) continue;
        const char* start = nameTable.data() + sh.sh_name;
        std::string_view found(start, strnlen(start, nameTable.size() - sh.sh_name));
        // The first section with the name decides: a match that is not SHT_PROGBITS, such as
        // SHT_NOBITS with no file bytes, fails instead of searching on.
        if (found != name) continue;
        if (sh.sh_type != SHT_PROGBITS || !Within(sh.sh_offset, sh.sh_size, fileSize)) {
            FailSection(why, "section " + std::string(name) + " lies outside the file or holds no data");
            return std::nullopt;
        }
        return ElfSectionPlace{sh.sh_offset, sh.sh_size, sh.sh_addr};
    }
    // Reached only when the table was read intact and no name matched.
    if (missing) *missing = true;
    FailSection(why, "no section " + std::string(name));
    return std::nullopt;
}

std::optional<ElfSectionPlace> FindElfSectionInFile(const std::filesystem::path& path, std::string_view name,
                                                    std::string* why, bool* missing)
{
    if (missing) *missing = false;
    FileSource file(path);
    auto size = file.Open() ? file.Size() : std::nullopt;
    if (!size) {
        FailSection(why, "cannot read " + path.string());
        return std::nullopt;
    }
    // The lambda holds `file` by reference and is used only during this call.
    return FindElfSection([&](std::uint64_t o, void* out, std::size_t n) { return file.Read(o, out, n); },
                          *size, name, why, missing);
}

std::optional<std::vector<BYTE>> ReadElfSection(const std::filesystem::path& path, std::string_view name,
                                                std::uint64_t maxSize, std::string* why, bool* missing)
{
    if (missing) *missing = false;
    FileSource file(path);
    auto size = file.Open() ? file.Size() : std::nullopt;
    if (!size) {
        FailSection(why, "cannot read " + path.string());
        return std::nullopt;
    }
    auto place =
        FindElfSection([&](std::uint64_t o, void* out, std::size_t n) { return file.Read(o, out, n); }, *size,
                       name, why, missing);
    if (!place) return std::nullopt;
    // The limit is tested before the vector is allocated, so a large section cannot force a large
    // allocation.
    if (place->size > maxSize) {
        FailSection(why, "section " + std::string(name) + " is larger than " + std::to_string(maxSize) + " bytes");
        return std::nullopt;
    }
    std::vector<BYTE> bytes(place->size);
    if (!file.Read(place->fileOffset, bytes.data(), bytes.size())) {
        FailSection(why, "cannot read section " + std::string(name) + " of " + path.string());
        return std::nullopt;
    }
    return bytes;
}
