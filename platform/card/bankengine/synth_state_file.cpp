/*
 * Stores one text in a file made of a 64-byte header and two regions: a new text goes into the
 * region not in use, and the header is rewritten only afterwards to name it. WriteSynthStateTo
 * reads and checks the existing header with DecodeHeader, picks a region with PlaceText, writes
 * the text, extends the file when the region reaches past its end, and only then writes the
 * encoded header at offset 0. ReadSynthStateFrom decodes the header, reads the region it names and
 * compares that text's Checksum with the stored one. The path-taking pair open the file and hand
 * its descriptor to these two.
 */
#include "platform/card/bankengine/synth_state_file.h"

#include "platform/os/safe_open.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first eight header bytes; DecodeHeader rejects any file whose start differs, and a write
// then refuses to touch that file.
constexpr std::array<char, 8> kMagic = {'Z', 'S', 'Y', 'N', 'T', 'H', '0', '1'};
// Header size, and also the lowest offset a region may start at; the magic plus seven 8-byte words
// fill it exactly (8 + 7 × 8 = 64).
constexpr std::uint64_t kHeaderBytes = 64;
// Smallest capacity a newly placed region gets, so a short text that grows a little still fits the
// same region next time.
constexpr std::uint64_t kMinRegionBytes = 16 * 1024;

struct Region {
    std::uint64_t offset = 0;
    std::uint64_t capacity = 0;
};

// The header, little-endian: magic, the region in use (0 or 1), the two
// regions, and the text's length and checksum in the one in use.
struct Header {
    // Index of the region that holds the current text; DecodeHeader accepts only 0 or 1.
    std::uint64_t active = 0;
    std::array<Region, 2> regions{};
    std::uint64_t length = 0;
    std::uint64_t checksum = 0;
};

// FNV-1a over 64-bit words in four interleaved lanes (the tail byte by
// byte): it finds a torn or foreign text, and keeps pace with a write of the
// state per request.
std::uint64_t Checksum(std::string_view bytes)
{
    constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::uint64_t lanes[4] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9ce484222325cbf2ull,
                              0x2325cbf29ce48422ull};
    std::size_t i = 0;
    // Whole 32-byte blocks feed the four lanes, one 8-byte word per lane; memcpy avoids unaligned
    // loads and takes the word in the machine's byte order.
    for (; i + 32 <= bytes.size(); i += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + i + 8 * lane, 8);
            lanes[lane] = (lanes[lane] ^ word) * kPrime;
            lanes[lane] ^= lanes[lane] >> 29;
        }
    }
    // The lanes are folded before the tail, so a text under 32 bytes is hashed from the four seeds
    // plus its bytes one at a time; a 40-byte text runs one block, then 8 tail bytes.
    std::uint64_t hash = lanes[0];
    for (int lane = 1; lane < 4; ++lane)
        hash = (hash ^ lanes[lane]) * kPrime;
    for (; i < bytes.size(); ++i)
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * kPrime;
    return hash;
}

// Little-endian store: byte i holds bits 8i to 8i+7, so 0x0102 becomes 02 01 00 00 00 00 00 00.
void PutWord(unsigned char* at, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t GetWord(const unsigned char* at)
{
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    return value;
}

// Layout: magic at 0, active at 8, region 0 offset and capacity at 16 and 24, region 1 at 32 and
// 40, length at 48, checksum at 56; word i lands at 8 × (i + 1).
std::array<unsigned char, kHeaderBytes> EncodeHeader(const Header& h)
{
    std::array<unsigned char, kHeaderBytes> bytes{};
    std::memcpy(bytes.data(), kMagic.data(), kMagic.size());
    const std::uint64_t words[] = {h.active,           h.regions[0].offset, h.regions[0].capacity,
                                   h.regions[1].offset, h.regions[1].capacity, h.length, h.checksum};
    for (std::size_t i = 0; i < std::size(words); ++i)
        PutWord(bytes.data() + 8 * (i + 1), words[i]);
    return bytes;
}

// The header of a file of fileSize bytes; nullopt when it is not one of ours
// or names regions outside the file.
std::optional<Header> DecodeHeader(const std::array<unsigned char, kHeaderBytes>& bytes, std::uint64_t fileSize)
{
    if (std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0) return std::nullopt;
    Header h;
    h.active = GetWord(bytes.data() + 8);
    for (std::size_t r = 0; r < 2; ++r) {
        h.regions[r].offset = GetWord(bytes.data() + 16 + 16 * r);
        h.regions[r].capacity = GetWord(bytes.data() + 24 + 16 * r);
    }
    h.length = GetWord(bytes.data() + 48);
    h.checksum = GetWord(bytes.data() + 56);
    if (h.active > 1) return std::nullopt;
    for (const Region& r : h.regions)
        if (r.offset < kHeaderBytes || r.offset > fileSize || r.capacity > fileSize - r.offset) return std::nullopt;
    // Only the active region's capacity bounds the length; the other region may be empty.
    if (h.length > h.regions[h.active].capacity) return std::nullopt;
    // Overlapping regions would let a text be written over the one in use.
    const Region& a = h.regions[0];
    const Region& b = h.regions[1];
    // Zero-capacity regions are exempt, which lets a fresh file's empty second region sit right at
    // the end of the first.
    if (a.capacity > 0 && b.capacity > 0 && a.offset < b.offset + b.capacity && b.offset < a.offset + a.capacity)
        return std::nullopt;
    return h;
}

// Loops because pread may return fewer bytes than asked; EINTR retries, and a 0 return at end of
// file fails instead of spinning.
bool ReadAt(int fd, void* into, std::size_t size, std::uint64_t offset)
{
    auto* at = static_cast<unsigned char*>(into);
    while (size > 0) {
        const ssize_t n = ::pread(fd, at, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// Same loop as ReadAt, for pwrite; writing past the end extends the file.
bool WriteAt(int fd, const void* from, std::size_t size, std::uint64_t offset)
{
    const auto* at = static_cast<const unsigned char*>(from);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, at, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// A failed fstat yields 0.
std::uint64_t FileSize(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// Where the next text goes: the region not in use when it is large enough,
// else a larger one that does not touch the region in use (before it when
// there is room, else after it).
Region PlaceText(const Header& h, bool fresh, std::uint64_t length)
{
    // A fresh file uses region 0; otherwise the candidate is the region not in use.
    const Region& inactive = h.regions[fresh ? 0 : 1 - h.active];
    if (!fresh && inactive.capacity >= length) return inactive;
    // Room to grow: twice the length, at least kMinRegionBytes; 100 bytes gives 16384, 10000 bytes
    // gives 20000.
    const std::uint64_t wanted = std::max(kMinRegionBytes, 2 * length);
    if (fresh) return {kHeaderBytes, wanted};
    const Region& active = h.regions[h.active];
    // Reuses the space between the header and the active region: with the active region at 16448
    // and a 100-byte text, 164 <= 16448 gives {64, 16384}.
    if (kHeaderBytes + length <= active.offset) return {kHeaderBytes, active.offset - kHeaderBytes};
    // Trace: a fresh 100-byte write gives {64, 16384}; the next, finding region 1 empty, gives
    // {16448, 16384}, since 64 + 100 > 64.
    return {active.offset + active.capacity, wanted};
}

// Reads errno, so it must be called straight after the call that failed.
std::string Reason(const std::filesystem::path& path, const char* what)
{
    return std::string("cannot ") + what + " the synthesizer's state file " + path.string() + ": " +
           std::strerror(errno);
}

} // namespace

SynthFileRead ReadSynthStateFrom(int fd, const std::filesystem::path& path, std::size_t maxBytes, std::string* text,
                                 std::string* error)
{
    const std::uint64_t size = FileSize(fd);
    std::array<unsigned char, kHeaderBytes> bytes{};
    const auto damaged = [&](const std::string& reason) {
        if (error) *error = "synthesizer state file " + path.string() + " is damaged (" + reason + ")";
        return SynthFileRead::Damaged;
    };
    // A file shorter than the header, or one whose header cannot be read in full, counts as
    // damaged.
    if (size < kHeaderBytes || !ReadAt(fd, bytes.data(), bytes.size(), 0)) return damaged("no header");
    const auto header = DecodeHeader(bytes, size);
    if (!header) return damaged("not a synthesizer state file");
    // Checked before allocating, so a corrupt length cannot make assign reserve a huge buffer.
    if (header->length > maxBytes) return damaged("too large");
    // text must not be null; it is sized to the stored length and then filled in place.
    text->assign(header->length, '\0');
    if (!ReadAt(fd, text->data(), text->size(), header->regions[header->active].offset)) {
        if (error) *error = Reason(path, "read");
        return SynthFileRead::Failed;
    }
    // A mismatch means the region holds something other than the text the header was written for.
    if (Checksum(*text) != header->checksum) return damaged("its text does not match its checksum");
    return SynthFileRead::Ok;
}

bool WriteSynthStateTo(int fd, const std::filesystem::path& path, std::string_view text, std::string* error)
{
    const std::uint64_t size = FileSize(fd);
    Header header;
    // An empty file gets a new layout; any other file must already decode.
    const bool fresh = size == 0;
    if (!fresh) {
        std::array<unsigned char, kHeaderBytes> bytes{};
        const auto known =
            size >= kHeaderBytes && ReadAt(fd, bytes.data(), bytes.size(), 0) ? DecodeHeader(bytes, size) : std::nullopt;
        if (!known) {
            if (error) *error = "synthesizer state file " + path.string() + " is not one of ours; it is left alone";
            return false;
        }
        header = *known;
    }
    const Region region = PlaceText(header, fresh, text.size());
    // The text goes into the region not in use, so until the header is rewritten the file still
    // names the old, complete text.
    if (!WriteAt(fd, text.data(), text.size(), region.offset)) {
        if (error) *error = Reason(path, "write");
        return false;
    }
    const std::size_t target = fresh ? 0 : 1 - header.active;
    header.regions[target] = region;
    // Zero capacity at the end of region 0 passes DecodeHeader's bounds and overlap checks, and
    // makes the next write place a new region.
    if (fresh) header.regions[1] = {region.offset + region.capacity, 0}; // none yet, at the end
    header.active = target;
    header.length = text.size();
    header.checksum = Checksum(text);
    const auto bytes = EncodeHeader(header);
    // The region must lie inside the file before the header names it.
    if (FileSize(fd) < region.offset + region.capacity &&
        ::ftruncate(fd, static_cast<off_t>(region.offset + region.capacity)) != 0) {
        if (error) *error = Reason(path, "extend");
        return false;
    }
    // The last step: rewriting the header is what makes the new text current.
    if (!WriteAt(fd, bytes.data(), bytes.size(), 0)) {
        if (error) *error = Reason(path, "write");
        return false;
    }
    return true;
}

SynthFileRead ReadSynthStateFile(const std::filesystem::path& path, std::size_t maxBytes, std::string* text,
                                 std::string* error)
{
    std::string why;
    const UniqueFd fd = OpenFile(path, O_RDONLY | O_CLOEXEC, 0, &why);
    if (!fd) {
        // An absent file is reported as Missing rather than Failed.
        if (errno == ENOENT) return SynthFileRead::Missing;
        if (error) *error = why;
        return SynthFileRead::Failed;
    }
    return ReadSynthStateFrom(fd.get(), path, maxBytes, text, error);
}

bool WriteSynthStateFile(const std::filesystem::path& path, std::string_view text, std::string* error)
{
    std::string why;
    // Opened read-write, since the header is read before it is rewritten.
    const UniqueFd fd = OpenFile(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600, &why);
    if (!fd) {
        if (error) *error = why;
        return false;
    }
    return WriteSynthStateTo(fd.get(), path, text, error);
}
