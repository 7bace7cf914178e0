/*
 * Tests ReadPresetHeaderChunk, which fills a list of PresetHeaderEntry from the phdr chunk of a
 * SoundFont bank, given either as bytes or as a path. The helpers build banks from riff_build's
 * Chunk and List: Record makes one phdr record, PhdrBank wraps phdr data in an sfbk form with
 * INFO, sdta and pdta lists, and SetSize overwrites one size field to damage a bank. Every case
 * starts from a list holding one "Kept" entry. A refused bank leaves that entry, while an accepted
 * bank replaces it. ReadHeaders turns the result into "name bank:preset" strings for comparison.
 */
#include "platform/formats/soundfont/preset_header_chunk.h"

#include "platform/formats/testing/riff_build.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <fstream>

// A namespace of its own: the test program is compiled in unity batches, and
// the WAV tests beside it have a Chunk and a List of their own.
namespace preset_header_chunk_test {
namespace {

using riff_build::Chunk;
using riff_build::List;
using riff_build::Put16;
using riff_build::Put32;

// Builds one record: the name cut or zero-padded to 20 bytes, then preset and bank through Put16,
// then 14 filler bytes. With 2 bytes per Put16 that makes the 38 bytes the size cases count on.
// The preset is written before the bank, so Record("Standard Kit", 0, 128) is expected back as
// "Standard Kit 128:0".
std::string Record(const std::string& name, int preset, int bank)
{
    std::string r = name.substr(0, 20);
    // Pads short names with zero bytes: "Solo" becomes four letters and 16 zeros.
    r.resize(20, '\0');
    Put16(r, preset);
    Put16(r, bank);
    r += std::string(14, '\x7F'); // bag index, library, genre, morphology: never read
    return r;
}

std::string Terminal()
{
    // The closing record: "terminal record only" expects no entries, so this last record never
    // becomes an entry.
    return Record("EOP", 0, 0);
}

std::string Riff(const std::string& form, const std::string& body)
{
    std::string out = "RIFF";
    // The size field counts the 4-byte form type plus the body. A 100-byte body gives 104, and a
    // file of 112 bytes.
    Put32(out, static_cast<std::uint32_t>(body.size() + 4));
    return out + form + body;
}

// A bank as SoundFont files lay it out, with the given phdr data.
std::string PhdrBank(const std::string& phdr)
{
    return Riff("sfbk", List("INFO", Chunk("ifil", std::string("\2\0\1\0", 4))) +
                            List("sdta", Chunk("smpl", std::string(8, '\0'))) +
                            List("pdta", Chunk("phdr", phdr) + Chunk("pbag", std::string(4, '\0'))));
}

// The size field of the first header with this id (a chunk's or a list's type).
void SetSize(std::string& bytes, const std::string& id, std::uint32_t size)
{
    // find returns the first match anywhere in the bytes, so the id must not occur earlier, for
    // example in a name or in data.
    std::size_t at = bytes.find(id);
    // A list is laid out as "LIST", size, type, so its size field lies 4 bytes before its type. A
    // chunk's size field follows its own 4-byte id.
    if (id == "INFO" || id == "sdta" || id == "pdta") at -= 4; // behind the "LIST" size
    else at += 4;
    std::string field;
    Put32(field, size);
    bytes.replace(at, 4, field);
}

// The list is taken by value, and the default is an empty list; the cases pass Prefilled() to see
// whether the reader replaced it.
std::vector<std::string> ReadHeaders(const std::string& bytes, std::vector<PresetHeaderEntry> list = {})
{
    ReadPresetHeaderChunk(std::span<const BYTE>(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()), list);
    std::vector<std::string> out;
    for (const PresetHeaderEntry& e : list)
        out.push_back(std::string(e.Name()) + " " + std::to_string(e.bank) + ":" + std::to_string(e.preset));
    return out;
}

// The expected result when the reader leaves the list alone: Prefilled's one entry, with bank 9
// and preset 9.
const std::vector<std::string> kUntouched{"Kept 9:9"};

std::vector<PresetHeaderEntry> Prefilled()
{
    PresetHeaderEntry kept{9, 9, {'K', 'e', 'p', 't'}};
    return {kept};
}

TEST(PresetHeaderChunk, FixturesGiveTheirPresetsOrLeaveTheListAlone)
{
    const std::string two = Record("Grand Piano", 0, 0) + Record("Standard Kit", 0, 128) + Terminal();
    std::string oversizedList = PhdrBank(two), oversizedChunk = PhdrBank(two), hugeChunk = PhdrBank(two),
                oddInfo = Riff("sfbk", List("INFO", Chunk("INAM", "odd") + Chunk("ifil", "\2\0\1\0")) +
                                           List("pdta", Chunk("phdr", two)));
    // Far more than the file holds, so the pdta list overruns the file.
    SetSize(oversizedList, "pdta", 0x7FFFFFF0);
    // Three records are 114 bytes, so the claim is 152. That reaches 38 bytes past phdr, over the
    // 12-byte pbag chunk and out of the pdta list, which is also the file's end.
    SetSize(oversizedChunk, "phdr", static_cast<std::uint32_t>(two.size() + 38));
    // The same chunk with a list behind its own: what it claims beyond its
    // list still lies within the file.
    std::string overrunsListOnly = Riff("sfbk", List("pdta", Chunk("phdr", two)) +
                                                    List("INFO", Chunk("INAM", std::string(80, 'x'))));
    // The same 38-byte overrun, but here the INFO list behind it holds 80 more bytes, so only the
    // list boundary is crossed.
    SetSize(overrunsListOnly, "phdr", static_cast<std::uint32_t>(two.size() + 38));
    SetSize(hugeChunk, "phdr", 0xFFFFFFF0);
    // Only "RIFF", the size and "sfbk", with no lists.
    std::string riffOnly = PhdrBank(two).substr(0, 12);
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> presets;
    } cases[] = {
        {"two presets", PhdrBank(two), {"Grand Piano 0:0", "Standard Kit 128:0"}},
        {"exactly one preset", PhdrBank(Record("Solo", 5, 3) + Terminal()), {"Solo 3:5"}},
        {"terminal record only", PhdrBank(Terminal()), {}},
        {"duplicates in file order", PhdrBank(Record("B", 1, 0) + Record("A", 1, 0) + Terminal()), {"B 0:1", "A 0:1"}},
        {"name of 20 characters", PhdrBank(Record("ABCDEFGHIJKLMNOPQRST", 7, 0) + Terminal()), {"ABCDEFGHIJKLMNOPQRST 0:7"}},
        {"name cut by a zero", PhdrBank(Record(std::string("Flute\0Junk", 10), 73, 0) + Terminal()), {"Flute 0:73"}},
        {"phdr not a multiple of 38", PhdrBank(two + "xyz"), {"Grand Piano 0:0", "Standard Kit 128:0"}},
        {"phdr of 37 bytes", PhdrBank(Terminal().substr(0, 37)), kUntouched},
        {"odd-sized INFO chunk without a pad byte", oddInfo, {"Grand Piano 0:0", "Standard Kit 128:0"}},
        {"list overruns the file", oversizedList, kUntouched},
        {"chunk overruns its list", oversizedChunk, kUntouched},
        {"chunk overruns its list but not the file", overrunsListOnly, kUntouched},
        {"chunk claims four gigabytes", hugeChunk, kUntouched},
        {"truncated inside phdr", PhdrBank(two).substr(0, PhdrBank(two).size() - 50), kUntouched},
        {"RIFF header alone", riffOnly, kUntouched},
        {"first top-level chunk not a LIST", Riff("sfbk", Chunk("junk", "abcd") + List("pdta", Chunk("phdr", two))),
         kUntouched},
        {"no RIFF", "RIFX" + PhdrBank(two).substr(4), kUntouched},
        {"no phdr", Riff("sfbk", List("pdta", Chunk("pbag", std::string(4, '\0')))), kUntouched},
        {"empty", "", kUntouched},
    };
    // Cutting 50 bytes removes the 12-byte pbag chunk and the last 38 bytes of phdr, the terminal
    // record, and the bank is refused. "phdr not a multiple of 38" reads whole records and ignores
    // the 3 extra bytes. A 37-byte phdr, holding no whole record, is refused.
    for (const auto& c : cases)
        EXPECT_EQ(ReadHeaders(c.bytes, Prefilled()), c.presets) << c.what;
}

TEST(PresetHeaderChunk, ReadAFileAtItsPath)
{
    const auto dir = testing_support::CurrentPlaces().root();
    const std::string path = (dir / "bank.sf2").string();
    // The temporary stream is flushed and closed at the end of this statement, before the file is
    // read.
    std::ofstream(path, std::ios::binary) << PhdrBank(Record("Choir Aahs", 52, 0) + Terminal());
    std::vector<PresetHeaderEntry> list = Prefilled();
    ReadPresetHeaderChunk(path, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Name(), "Choir Aahs");
    EXPECT_EQ(list[0].preset, 52);

    list = Prefilled();
    // A missing file leaves the list as it was.
    ReadPresetHeaderChunk((dir / "missing.sf2").string(), list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Name(), "Kept");
}

} // namespace
} // namespace preset_header_chunk_test
