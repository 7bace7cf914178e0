// The fourteen stored program records against the program table: sizes, counts,
// 'rsrc' values, CLSIDs, the record layout and the container's padding rules.

#include "effects/autowah/autowah_program.h"
#include "effects/chorus/chorus_program.h"
#include "effects/compressor/compressor_program.h"
#include "effects/distortion/distortion_program.h"
#include "effects/flanger/flanger_program.h"
#include "effects/mixer/mixer_program.h"
#include "effects/parametriceq/parametriceq_program.h"
#include "effects/peakmeter/peakmeter_program.h"
#include "effects/pitchshifter/pitchshifter_program.h"
#include "effects/recorddither/recorddither_program.h"
#include "effects/reverb/reverb_program.h"
#include "effects/shelvingeq/shelvingeq_program.h"
#include "effects/stereoecho/stereoecho_program.h"
#include "effects/wire/wire_program.h"
#include "platform/card/fximage_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstring>
#include <string>

namespace {

// Expected values for one stored record. formSize is the RIFX size field, and hostSize must equal
// 8 + formSize + 109. The counts, xtra, scale and rsrc words are compared with what ReadFxImage
// parses.
struct ProgramRow {
    const char* applet;
    FxProgramView (*program)();
    CLSID clsid;
    const char* name;
    DWORD formSize, hostSize;
    size_t instructions, inputs, outputs, gprs, tram;
    WORD xtra;
    FxScaleKind scale;
    WORD scaleRegister;
    std::array<WORD, 13> rsrc;
};

const ProgramRow kPrograms[] = {
    {"Auto-wah", AutoWahProgram, MakeGuid("{66571EC0-A7C0-11D1-B253-00A024D13CE1}"), "Auto Wah", 370, 487, 23, 2, 2,
     1, 0, 0x8001, FxScaleKind::None, 0, {23, 2, 2, 11, 0, 0, 4, 0, 0, 0, 0, 0, 0}},
    {"Chorus", ChorusProgram, MakeGuid("{62422D20-9E88-11D1-B253-00A024D13CE1}"), "Chorus", 472, 589, 22, 2, 2, 3,
     6, 0x8001, FxScaleKind::WetMix, 0x8002, {22, 2, 2, 11, 6, 0, 3, 0, 1923, 0, 0, 0, 0}},
    {"Compressor", CompressorProgram, MakeGuid("{3DC379E0-AC7F-11D1-B253-00A024D13CE1}"), "RadeDari", 426, 543,
     23, 2, 2, 1, 4, 0x8001, FxScaleKind::None, 0, {23, 2, 2, 10, 4, 0, 3, 0, 400, 0, 0, 0, 0}},
    {"Distortion", DistortionProgram, MakeGuid("{1CECD4E0-A78F-11D1-B253-00A024D13CE1}"), "Fuzz", 306, 423, 18, 2,
     2, 0, 0, 0x8001, FxScaleKind::None, 0, {18, 2, 2, 12, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
    {"Flanger", FlangerProgram, MakeGuid("{457DA0A0-A17D-11D1-B253-00A024D13CE1}"), "Stereo Flanger", 552, 669, 22,
     2, 2, 3, 12, 0x8001, FxScaleKind::WetMix, 0x8002, {22, 2, 2, 11, 12, 0, 1, 0, 780, 0, 0, 0, 0}},
    {"Mixer", MixerProgram, MakeGuid("{9240CAA0-9978-11D1-B253-00A024D13CE1}"), "Mixer", 1406, 1523, 128, 32, 12,
     0, 0, 0x800B, FxScaleKind::None, 0, {128, 32, 12, 0, 58, 0, 10, 0, 0, 0, 0, 0, 0}},
    {"Parametric EQ", ParametricEqProgram, MakeGuid("{B35D19E0-A2F7-11D1-B253-00A024D13CE1}"), "Eq1", 288, 405, 16,
     2, 2, 0, 0, 0x8001, FxScaleKind::None, 0, {16, 2, 2, 9, 0, 0, 3, 0, 0, 0, 0, 0, 0}},
    {"Peak meter", PeakMeterProgram, MakeGuid("{0D529460-A790-11D1-B253-00A024D13CE1}"), "Peak Meter", 164, 281, 2,
     1, 0, 1, 0, 0x8002, FxScaleKind::None, 0, {2, 1, 0, 3, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
    {"Pitch shifter", PitchShifterProgram, MakeGuid("{19D2A8A0-9EF4-11D1-B253-00A024D13CE1}"), "PitchShift", 522,
     639, 25, 2, 2, 6, 6, 0x8001, FxScaleKind::WetMix, 0x8002, {25, 2, 2, 11, 6, 0, 3, 0, 2048, 0, 0, 0, 0}},
    {"Reverb", ReverbProgram, MakeGuid("{92D53D20-AE9A-11D1-B253-00A024D13CE1}"), "Halora", 1760, 1877, 99, 2, 2,
     14, 50, 0x8001, FxScaleKind::Input, 0x8002, {99, 2, 2, 28, 25, 28, 6, 0, 2943, 0, 62590, 0, 0}},
    {"Record dither", RecordDitherProgram, MakeGuid("{AD532800-AEA5-11D1-B253-00A024D13CE1}"), "Record Dither", 226,
     343, 8, 2, 2, 0, 0, 0x8001, FxScaleKind::None, 0, {8, 2, 2, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
    {"Shelving EQ", ShelvingEqProgram, MakeGuid("{37B4B080-A2F9-11D1-B253-00A024D13CE1}"), "Eq1", 252, 369, 12, 2,
     2, 0, 0, 0x8001, FxScaleKind::None, 0, {12, 2, 2, 6, 0, 0, 2, 0, 0, 0, 0, 0, 0}},
    {"Stereo echo", StereoEchoProgram, MakeGuid("{262AC100-9EF4-11D1-B253-00A024D13CE1}"), "echo1", 318, 435, 10,
     4, 2, 0, 4, 0x8001, FxScaleKind::WetMix, 0x8002, {10, 4, 2, 5, 0, 4, 3, 0, 0, 2, 60960, 0, 0}},
    {"Wire", WireProgram, MakeGuid("{1114E1A0-A792-11D1-B253-00A024D13CE1}"), "Wire", 148, 265, 1, 1, 1, 0, 0,
     0x8000, FxScaleKind::None, 0, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

// Prints a row as its applet name in gtest messages.
void PrintTo(const ProgramRow& row, std::ostream* os) { *os << row.applet; }

// Reads a 32-bit value most significant byte first; for example, bytes 00 00 01 64 give 356.
DWORD BigEndian32(const BYTE* p) { return (DWORD(p[0]) << 24) | (DWORD(p[1]) << 16) | (DWORD(p[2]) << 8) | p[3]; }

// The four-character chunk code at p, with no terminator needed.
std::string Code(const BYTE* p) { return std::string(reinterpret_cast<const char*>(p), 4); }

// Walks the chunks of [p, end) on its own (not through the host's reader) and
// checks that every chunk of odd size is followed by a pad byte 0. Returns the
// number of odd chunks seen.
int CheckPads(const BYTE* p, const BYTE* end, const std::string& where)
{
    // The total includes odd chunks found inside nested LIST chunks.
    int odd = 0;
    while (p < end) {
        EXPECT_LE(p + 8, end) << where;
        // Stops before reading a header that runs past the end; the failure has already been
        // reported.
        if (p + 8 > end) return odd;
        const std::string code = Code(p);
        const DWORD size = BigEndian32(p + 4);
        const BYTE* body = p + 8;
        EXPECT_LE(body + size, end) << where << " " << code;
        // The first four bytes of a LIST body are its list type, so the walk recurses over the
        // rest. The path grows as it goes, for example "Mixer/INFO".
        if (code == "LIST") odd += CheckPads(body + 4, body + size, where + "/" + Code(body));
        p = body + size;
        // The pad byte is not counted in the chunk's size. For size 29, the pad sits at body + 29
        // and the next chunk starts at body + 30.
        if (size & 1) {
            ++odd;
            EXPECT_LT(p, end) << where << " " << code << " lacks its pad byte";
            if (p < end) {
                EXPECT_EQ(*p, 0) << where << " " << code << " pad byte";
            }
            // The pad is skipped even when it is missing; p then passes end and the loop stops.
            ++p;
        }
    }
    return odd;
}

class ProgramTable : public ::testing::TestWithParam<ProgramRow> {};

TEST_P(ProgramTable, RecordMatchesTheProgramTable)
{
    const ProgramRow& row = GetParam();
    const FxProgramView view = row.program();
    const BYTE* image = view.image;

    EXPECT_EQ(view.hostSize, row.hostSize);
    // The 109 bytes after the form are the INFO LIST, with an 8-byte header and 100 bytes of
    // content (108), plus one final byte, which is checked to be 0 below.
    EXPECT_EQ(view.hostSize, 8 + row.formSize + 109);
    EXPECT_EQ(Code(image), "RIFX");
    EXPECT_EQ(BigEndian32(image + 4), row.formSize);
    EXPECT_EQ(Code(image + 8), "PTXT");
    EXPECT_EQ(image[view.hostSize - 1], 0) << "the final pad byte";

    // The INFO list right after the form, 100 bytes of content.
    const BYTE* info = image + 8 + row.formSize;
    EXPECT_EQ(Code(info), "LIST");
    EXPECT_EQ(BigEndian32(info + 4), 100u);
    EXPECT_EQ(Code(info + 8), "INFO");

    // Odd chunks carry a pad byte 0; 'ckid' is odd exactly when the name's length is even.
    const int odd = CheckPads(image + 12, image + 8 + row.formSize, row.applet);
    // For "Mixer": 5 + 1 + 11 + 12 = 29, an odd size, which MixerCkidIsOddAndPadded checks
    // directly.
    const bool oddCkid = (std::strlen(row.name) + 1 + 11 + 12) % 2 == 1;
    // Reverb's 99 instructions give an odd code chunk. The Mixer's 128 give an even one, so its
    // only odd chunk is ckid.
    const bool oddCode = row.instructions % 2 == 1;
    EXPECT_EQ(odd, int(oddCkid) + int(oddCode));

    FxImage parsed;
    std::string error;
    ASSERT_EQ(ReadFxImage(image, view.hostSize, &parsed, &error), S_OK) << error;
    EXPECT_EQ(parsed.chipId, "VOLDRIX_A0");
    EXPECT_EQ(parsed.version, "Version 2.1");
    EXPECT_EQ(parsed.name, row.name);
    EXPECT_EQ(parsed.code.size(), row.instructions);
    EXPECT_EQ(parsed.inputs.size(), row.inputs);
    EXPECT_EQ(parsed.outputs.size(), row.outputs);
    EXPECT_EQ(parsed.gprs.size(), row.gprs);
    EXPECT_EQ(parsed.tram.size(), row.tram);
    EXPECT_EQ(parsed.xtra, row.xtra);
    EXPECT_EQ(parsed.scale, row.scale);
    EXPECT_EQ(parsed.scaleRegister, row.scaleRegister);
    EXPECT_EQ(parsed.rsrc, row.rsrc);
    EXPECT_EQ(parsed.copyright.size() + 1, 54u);
    EXPECT_EQ(parsed.date.size() + 1, 26u);

    // The record: CLSID, the image right after it, the host size at the next 4-byte boundary.
    const BYTE* record = reinterpret_cast<const BYTE*>(view.clsid);
    EXPECT_EQ(*view.clsid, row.clsid);
    EXPECT_EQ(image, record + 16);
    DWORD stored = 0;
    // The host size follows the image, rounded up to 4 bytes: 487 becomes (487 + 3) & ~3 = 488. It
    // is read with memcpy in native byte order, not big-endian.
    std::memcpy(&stored, record + 16 + ((view.hostSize + 3) & ~3u), sizeof stored);
    EXPECT_EQ(stored, row.hostSize);
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, ProgramTable, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) {
                             std::string name;
                             // Cast to unsigned char because passing a negative char to isalnum is
                             // undefined.
                             for (const char* c = info.param.applet; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// The ckid header sits at offset 12 with size 29 at offset 16. Its body runs from 20 to 48, the
// pad byte is at 49 and "rsrc" begins at 50.
TEST(ProgramTable, MixerCkidIsOddAndPadded)
{
    const BYTE* image = MixerProgram().image;
    EXPECT_EQ(Code(image + 12), "ckid");
    EXPECT_EQ(BigEndian32(image + 16), 29u);
    EXPECT_EQ(image[20 + 29], 0);
    EXPECT_EQ(Code(image + 20 + 30), "rsrc");
}

TEST(ProgramTable, MixerHasAnEmptyTramChunk)
{
    FxImage parsed;
    // The chunk is present but holds no lines; hasTramChunk tells this apart from a missing chunk.
    ASSERT_EQ(ReadFxImage(MixerProgram().image, MixerProgram().hostSize, &parsed), S_OK);
    EXPECT_TRUE(parsed.hasTramChunk);
    EXPECT_TRUE(parsed.tram.empty());
}

}  // namespace
