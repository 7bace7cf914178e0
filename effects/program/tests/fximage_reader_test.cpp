// Malformed program images: each is refused by the reader (with a reason) and
// by IFxHost::LoadProgram (FX_E_BADIMAGE, out handle untouched, no program).

#include "platform/card/fximage_reader.h"
#include "effects/program/tests/fxhost_fixture.h"

#include <cstring>
#include <string>

namespace {

using Image = std::vector<BYTE>;

// RIFX stores numbers big-endian: the bytes 00 00 01 02 at `at` read as 0x102.
DWORD GetU32(const Image& b, size_t at)
{
    return (DWORD(b[at]) << 24) | (DWORD(b[at + 1]) << 16) | (DWORD(b[at + 2]) << 8) | b[at + 3];
}

// Writes v most significant byte first, to match GetU32.
void PutU32(Image& b, size_t at, DWORD v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = BYTE(v >> (24 - 8 * i));
}

void PutU16(Image& b, size_t at, WORD v)
{
    b[at] = BYTE(v >> 8);
    b[at + 1] = BYTE(v);
}

// Overwrites a four-character chunk or list code in place, leaving its size as it was.
void PutCode(Image& b, size_t at, const char* code) { std::memcpy(&b[at], code, 4); }

// Offset of the header of the first chunk (or LIST of that type) named `code`
// in [from, to); walks the container on its own.
size_t Find(const Image& b, const char* code, size_t from, size_t to)
{
    // Each header is a four-character code followed by a big-endian body size, and an odd body is
    // followed by one pad byte, so a chunk at 100 with body 5 is followed by one at 114. A LIST
    // matches on its list type at from + 8, and otherwise its body is searched from from + 12. A
    // result of 0 can mean not found because the search never starts at the RIFX header.
    while (from + 8 <= to) {
        const DWORD body = GetU32(b, from + 4);
        if (std::memcmp(&b[from], code, 4) == 0) return from;
        if (std::memcmp(&b[from], "LIST", 4) == 0) {
            if (std::memcmp(&b[from + 8], code, 4) == 0) return from;
            size_t inner = Find(b, code, from + 12, from + 8 + body);
            if (inner) return inner;
        }
        from += 8 + body + (body & 1);
    }
    return 0;
}

// The header offset of a chunk of the form.
size_t Chunk(const Image& b, const char* code)
{
    // The form's chunks start at 12, after 'RIFX', the form size and the form type, and end at 8
    // plus the form size.
    size_t at = Find(b, code, 12, 8 + GetU32(b, 4));
    // A missing chunk fails the test and yields 0.
    EXPECT_NE(at, 0u) << code;
    return at;
}

// The data offset of a chunk.
size_t Data(const Image& b, const char* code) { return Chunk(b, code) + 8; }

enum class Base { Wire, Echo, Chorus };

// One malformed image: the program it starts from, the change that breaks it and the part of the
// reader's reason that must appear.
struct MalformedCase {
    const char* name;
    Base base;
    void (*mutate)(Image&);
    const char* reason;  // part of the reader's reason: the case fails where it should
};

// Offsets into chunk data: 'rsrc' starts with the instruction, input and output counts as 16-bit
// words. A 'tram' entry is 12 bytes (id 2, address 4, distance 4, connection 2), so +12 is the
// second entry's id and +22 its connection. A 'gprs' entry is 6 bytes (register 2, value 4), so +6
// is the second register, and a size 2 short leaves a partial entry.
const MalformedCase kMalformed[] = {
    {"Empty", Base::Wire, [](Image& b) { b.clear(); }, "not a RIFX"},
    {"HeaderOnly", Base::Wire, [](Image& b) { b.resize(8); }, "form size larger"},
    {"TruncatedInCkid", Base::Wire, [](Image& b) { b.resize(30); }, "form size larger"},
    {"CodeCutWithFormSizeToMatch", Base::Echo,
     [](Image& b) {
         // Cuts the image 20 bytes into the code data and makes the form size match, so the form
         // check passes and the reader meets a 'code' size that runs past the end. TruncatedInCode
         // makes the same cut but keeps the form size, so the form check refuses it first.
         b.resize(Data(b, "code") + 20);
         PutU32(b, 4, DWORD(b.size() - 8));
     },
     "'code' chunk size larger"},
    {"TruncatedInCode", Base::Echo, [](Image& b) { b.resize(Data(b, "code") + 20); }, "form size larger"},
    {"TruncatedInInfo", Base::Echo, [](Image& b) { b.resize(b.size() - 50); }, "'LIST' chunk size larger"},
    {"FormSizeBeyondImage", Base::Wire, [](Image& b) { PutU32(b, 4, DWORD(b.size())); }, "form size larger"},
    {"FormSizeHuge", Base::Wire, [](Image& b) { PutU32(b, 4, 0xFFFFFFFF); }, "form size larger"},
    {"CkidSizeBeyondForm", Base::Wire, [](Image& b) { PutU32(b, Chunk(b, "ckid") + 4, 0x10000); }, "'ckid' chunk size larger"},
    {"ChunkSizeHuge", Base::Wire, [](Image& b) { PutU32(b, Chunk(b, "rsrc") + 4, 0xFFFFFFFF); }, "'rsrc' chunk size larger"},
    {"CodeSizeBeyondForm", Base::Echo,
     [](Image& b) { PutU32(b, Chunk(b, "code") + 4, GetU32(b, Chunk(b, "code") + 4) + 9); }, "'code' chunk size larger"},
    {"ListSizeBeyondForm", Base::Echo, [](Image& b) { PutU32(b, Chunk(b, "gpri") + 4, 0xFFFFFFF0); }, "'LIST' chunk size larger"},
    {"NotRifx", Base::Wire, [](Image& b) { PutCode(b, 0, "RIFF"); }, "not a RIFX"},
    {"WrongFormType", Base::Wire, [](Image& b) { PutCode(b, 8, "PTXX"); }, "form type"},
    {"WrongCkidCode", Base::Wire, [](Image& b) { PutCode(b, Chunk(b, "ckid"), "ckiD"); }, "found 'ckiD'"},
    {"WrongRsrcCode", Base::Wire, [](Image& b) { PutCode(b, Chunk(b, "rsrc"), "rsrd"); }, "found 'rsrd'"},
    {"WrongGpriType", Base::Echo, [](Image& b) { PutCode(b, Chunk(b, "gpri") + 8, "gprj"); }, "found 'gprj'"},
    {"WrongInpCode", Base::Echo, [](Image& b) { PutCode(b, Chunk(b, "inp "), "inpt"); }, "found 'inpt'"},
    {"WrongCodeCode", Base::Echo, [](Image& b) { PutCode(b, Chunk(b, "code"), "cdoe"); }, "found 'cdoe'"},
    {"UnknownScaleChunk", Base::Chorus, [](Image& b) { PutCode(b, Chunk(b, "wscl"), "xscl"); }, "'wscl' or 'iscl'"},
    {"InfoListWrongType", Base::Wire, [](Image& b) { PutCode(b, 8 + GetU32(b, 4) + 8, "INFX"); }, "found 'INFX'"},
    {"InstructionCountDisagrees", Base::Echo, [](Image& b) { PutU16(b, Data(b, "rsrc"), 11); }, "instruction count disagrees"},
    {"InputCountDisagrees", Base::Echo, [](Image& b) { PutU16(b, Data(b, "rsrc") + 2, 3); }, "input count disagrees"},
    {"OutputCountDisagrees", Base::Echo, [](Image& b) { PutU16(b, Data(b, "rsrc") + 4, 1); }, "output count disagrees"},
    {"CodeNotWholeInstructions", Base::Echo,
     [](Image& b) { PutU32(b, Chunk(b, "code") + 4, GetU32(b, Chunk(b, "code") + 4) - 1); }, "whole number of instructions"},
    {"GprsNotWholeEntries", Base::Chorus,
     [](Image& b) { PutU32(b, Chunk(b, "gprs") + 4, GetU32(b, Chunk(b, "gprs") + 4) - 2); }, "'gprs' size"},
    {"InputBeyondCode", Base::Echo, [](Image& b) { PutU16(b, Data(b, "inp "), 0x2000 + 10); }, "an input names no operand"},
    {"InputReadsResultOperand", Base::Wire, [](Image& b) { PutU16(b, Data(b, "inp "), 0x8000); }, "an input names no operand"},
    {"DelayLineBeyondMemory", Base::Echo, [](Image& b) { PutU32(b, Data(b, "tram") + 2, 192032); }, "beyond the delay memories"},
    {"ReadLineIdBeyondRegisters", Base::Echo, [](Image& b) { PutU16(b, Data(b, "tram") + 12, 0x00FF); }, "read line id"},
    {"DelayLineDeclaredTwice", Base::Echo, [](Image& b) { PutU16(b, Data(b, "tram") + 36, 0x000B); }, "declares a line twice"},
    {"ReadLineFeedsOpcode", Base::Echo, [](Image& b) { PutU16(b, Data(b, "tram") + 12 + 10, 0x0005); }, "feeds no operand"},
    {"WriteLineWithDistance", Base::Echo, [](Image& b) { PutU32(b, Data(b, "tram") + 6, 5); }, "has a tap distance"},
    {"OutputsOutOfOrder", Base::Echo, [](Image& b) { PutU16(b, Data(b, "outp"), 0x8001); }, "out of order"},
    {"OutputNamesNoRegister", Base::Echo, [](Image& b) { PutU16(b, Data(b, "outp") + 2, 0x0040); }, "output names no register"},
    {"XtraNamesNoRegister", Base::Wire, [](Image& b) { PutU16(b, Data(b, "xtra"), 0x0040); }, "'xtra' names no register"},
    {"GprsRegisterOutsideFile", Base::Chorus, [](Image& b) { PutU16(b, Data(b, "gprs"), 0x8100); }, "declares no register"},
    {"GprsRegisterDeclaredTwice", Base::Chorus,
     [](Image& b) { PutU16(b, Data(b, "gprs") + 6, WORD((b[Data(b, "gprs")] << 8) | b[Data(b, "gprs") + 1])); }, "register twice"},
    {"WrongChipId", Base::Wire, [](Image& b) { b[Data(b, "ckid") + 8] = 'B'; }, "for chip"},
    {"WrongFormatVersion", Base::Wire, [](Image& b) { b[Data(b, "ckid") + 11 + 8] = '3'; }, "format version"},
    {"CkidNameWithoutNul", Base::Wire, [](Image& b) { b[Data(b, "ckid") + 27] = 'X'; }, "three NUL-terminated"},
    {"BytesAfterInfo", Base::Wire, [](Image& b) { b.insert(b.end(), {0, 0}); }, "bytes after the form"},
    {"FinalPadNotZero", Base::Wire, [](Image& b) { b.back() = 1; }, "final pad byte"},
};

// Names a case by its name in gtest output instead of dumping its fields.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

FxProgramView BaseProgram(Base base)
{
    switch (base) {
    case Base::Echo: return StereoEchoProgram();
    case Base::Chorus: return ChorusProgram();
    default: return WireProgram();
    }
}

// Each case gets a fresh host from FxHostTest along with its table row.
class MalformedImage : public FxHostTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedImage, IsRefusedAndLoadsNothing)
{
    // Copies hostSize bytes of the base program, then breaks them.
    Image image = Bytes(BaseProgram(GetParam().base));
    GetParam().mutate(image);
    // A buffer of exactly the claimed size, so that any read past it is caught by the sanitizers.
    std::vector<BYTE> exact(image.begin(), image.end());
    // An empty vector may give a null data(), which the reader refuses with E_POINTER (see
    // RefusesNullPointers). A pointer to an empty literal keeps the Empty case on the
    // FX_E_BADIMAGE path.
    const BYTE* data = exact.empty() ? reinterpret_cast<const BYTE*>("") : exact.data();

    // A preset name shows that a refused image leaves the output untouched.
    FxImage parsed;
    parsed.name = "untouched";
    std::string why;
    EXPECT_EQ(ReadFxImage(data, DWORD(exact.size()), &parsed, &why), FX_E_BADIMAGE);
    EXPECT_FALSE(why.empty());
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
    EXPECT_EQ(parsed.name, "untouched");

    // A preset handle shows that LoadProgram writes none on refusal.
    FxProgramHandle handle = 0xDEADBEEF;
    EXPECT_EQ(host->LoadProgram(DWORD(exact.size()), data, &handle), FX_E_BADIMAGE);
    EXPECT_EQ(handle, 0xDEADBEEFu);
    EXPECT_TRUE(testing->Programs().empty());
}

// Test names come from the case names, so a failure names the broken rule.
INSTANTIATE_TEST_SUITE_P(Table, MalformedImage, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FxImageReader, AcceptsTheFormWithoutInfoListOrFinalPad)
{
    Image image = Bytes(StereoEchoProgram());
    const DWORD formEnd = 8 + GetU32(image, 4);
    FxImage parsed;
    ASSERT_EQ(ReadFxImage(image.data(), DWORD(image.size() - 1), &parsed), S_OK);
    EXPECT_EQ(parsed.copyright.size(), 53u);
    ASSERT_EQ(ReadFxImage(image.data(), formEnd, &parsed), S_OK);
    EXPECT_TRUE(parsed.copyright.empty());
    EXPECT_EQ(parsed.name, "echo1");
}

// Each delay line records which of the two memories holds it. StereoEcho declares sizes 0 and
// 192032, and all its lines sit in memory 1, while all of Chorus's lines sit in memory 0.
TEST(FxImageReader, PlacesDelayLinesInTheMemoryThatHoldsThem)
{
    FxImage parsed;
    ASSERT_EQ(ReadFxImage(StereoEchoProgram().image, StereoEchoProgram().hostSize, &parsed), S_OK);
    ASSERT_EQ(parsed.delayMemory, (std::array<DWORD, 2>{0, 192032}));
    for (const FxDelayLine& line : parsed.tram) EXPECT_EQ(line.memory, 1u) << line.id;
    ASSERT_EQ(ReadFxImage(ChorusProgram().image, ChorusProgram().hostSize, &parsed), S_OK);
    for (const FxDelayLine& line : parsed.tram) EXPECT_EQ(line.memory, 0u) << line.id;
}

// A null image or a null output gives E_POINTER, not the FX_E_BADIMAGE of malformed bytes.
TEST(FxImageReader, RefusesNullPointers)
{
    FxImage parsed;
    EXPECT_EQ(ReadFxImage(nullptr, 10, &parsed), E_POINTER);
    EXPECT_EQ(ReadFxImage(WireProgram().image, WireProgram().hostSize, nullptr), E_POINTER);
}

}  // namespace
