// Every program image loaded into the effects host: the host exposes what the
// image declares, and the image gives the applets the registers, taps and
// program words they write.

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
#include "platform/card/fxhost_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A tap register together with the offset the applet sets as its largest. The test sets that
// offset and then 2, and expects S_OK for both.
struct TapUse {
    FxRegisterId reg;
    DWORD largestOffset;  // the largest offset the applet sets
};

// One row of the parameterized suite. applet names the test instance. program and description give
// the stored image and the description it was built from. registers must each appear as an operand
// somewhere in the loaded code. taps must exist on the loaded program and accept their offsets.
struct AppletUse {
    const char* applet;
    FxProgramView (*program)();
    const FxProgramDescription& (*description)();
    std::vector<FxRegisterId> registers;  // registers the applet writes (or reads back)
    std::vector<TapUse> taps;
};

// Ten fixed registers, plus the four even registers of each 8-wide block from 0x8018 through
// 0x8070. For example, block 0x8018 adds 0x8018, 0x801A, 0x801C and 0x801E. That gives 12 blocks
// and 58 registers in all.
std::vector<FxRegisterId> MixerRegisters()
{
    std::vector<FxRegisterId> regs = {0x800C, 0x800E, 0x8010, 0x8012, 0x8014, 0x8016, 0x8078, 0x807A, 0x807C, 0x807E};
    // The bound is inclusive, so the last block, 0x8070 to 0x8076, is included.
    for (FxRegisterId block = 0x8018; block <= 0x8070; block += 8)
        for (FxRegisterId r = block; r < block + 8; r += 2) regs.push_back(r);
    return regs;
}

const std::vector<AppletUse>& Uses()
{
    // A function-local static, so the table is built once, on the first call; ValuesIn then takes
    // its rows from it.
    static const std::vector<AppletUse> uses = {
        {"Mixer", MixerProgram, MixerProgramDescription, MixerRegisters(), {}},
        {"PeakMeter", PeakMeterProgram, PeakMeterProgramDescription, {0x8001}, {}},
        {"Wire", WireProgram, WireProgramDescription, {}, {}},
        {"RecordDither", RecordDitherProgram, RecordDitherProgramDescription, {0x8002}, {}},
        {"Reverb", ReverbProgram, ReverbProgramDescription,
         {0x8011, 0x8012, 0x8013, 0x8014, 0x801B, 0x801D, 0x801E, 0x8020},
         {{0x806D, 45758}, {0x806F, 62574}}},
        {"Chorus", ChorusProgram, ChorusProgramDescription,
         {0x8002, 0x8004, 0x8005, 0x8008, 0x8009, 0x800A, 0x800B, 0x800C}, {{0x8010, 962}}},
        {"Flanger", FlangerProgram, FlangerProgramDescription,
         {0x8002, 0x8004, 0x8005, 0x8008, 0x8009, 0x800A, 0x800B, 0x800C}, {{0x8012, 194}, {0x8014, 581}}},
        {"StereoEcho", StereoEchoProgram, StereoEchoProgramDescription, {0x8002, 0x8003, 0x8004, 0x800B, 0x800D},
         {{0x800C, 96000}, {0x800E, 192016}}},
        {"PitchShifter", PitchShifterProgram, PitchShifterProgramDescription, {0x8002, 0x8006, 0x8007}, {}},
        {"AutoWah", AutoWahProgram, AutoWahProgramDescription, {0x8003, 0x8004, 0x8005, 0x8006, 0x8007}, {}},
        {"Distortion", DistortionProgram, DistortionProgramDescription,
         {0x8002, 0x8003, 0x8004, 0x8005, 0x8006, 0x8007}, {}},
        {"Compressor", CompressorProgram, CompressorProgramDescription,
         {0x8003, 0x8004, 0x8005, 0x8006, 0x8008, 0x8009, 0x800A, 0x800B}, {{0x8011, 194}, {0x8013, 394}}},
        {"ShelvingEq", ShelvingEqProgram, ShelvingEqProgramDescription, {0x8002, 0x8003, 0x8004, 0x8005}, {}},
        {"ParametricEq", ParametricEqProgram, ParametricEqProgramDescription,
         {0x8002, 0x8003, 0x8004, 0x8005, 0x8006}, {}},
    };
    return uses;
}

// True when any instruction names reg in operand1, operand2 or operand3; no other field is looked
// at. Empty code gives false.
bool ReadByCode(const std::vector<FxInstruction>& code, FxRegisterId reg)
{
    return std::any_of(code.begin(), code.end(), [reg](const FxInstruction& i) {
        return i.operand1 == reg || i.operand2 == reg || i.operand3 == reg;
    });
}

// Each test gets a new host with the parameter's program loaded. handle and program refer to that
// program, and testing gives the snapshots and tap queries the checks compare against.
class LoadedProgram : public ::testing::TestWithParam<AppletUse> {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so the members are never used
        // half-initialized.
        ASSERT_EQ(CreateFxHost(host.Receive()), S_OK);
        testing = AsTesting(host.Get());
        const FxProgramView view = GetParam().program();
        ASSERT_EQ(host->LoadProgram(view.hostSize, view.image, &handle), S_OK);
        ASSERT_EQ(host->GetProgramInterface(handle, program.Receive()), S_OK);
    }

    ComPtr<IFxHost> host;
    FxHostTesting* testing = nullptr;
    FxProgramHandle handle = 0;
    ComPtr<IFxProgram> program;
};

// Lets gtest print a parameter as its applet name instead of raw bytes in failure messages.
void PrintTo(const AppletUse& use, std::ostream* os) { *os << use.applet; }

TEST_P(LoadedProgram, ExposesItsDeclaredRegistersInputsOutputsAndTaps)
{
    const FxProgramDescription& d = GetParam().description();
    for (const FxRegisterInit& g : d.gprs) {
        // Starts from the complement of the expected value, so a ReadRegister that returns S_OK
        // without storing anything still fails the comparison.
        DWORD value = ~g.value;
        ASSERT_EQ(program->ReadRegister(g.reg, &value), S_OK);
        EXPECT_EQ(value, g.value) << std::hex << g.reg;
    }
    const auto snapshot = testing->Program(handle);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->inputCount, d.inputs.size());
    EXPECT_EQ(snapshot->outputCount, d.outputs.size());
    // Compared as whole vectors, so both the instruction count and every instruction must match
    // the description.
    EXPECT_EQ(snapshot->code, std::vector<FxInstruction>(d.code.begin(), d.code.end()));
    // Only the output register ids are compared one by one; inputs are checked by count alone.
    for (size_t i = 0; i < d.outputs.size(); ++i) EXPECT_EQ(snapshot->declared.outputs[i].reg, d.outputs[i]);
    std::vector<std::pair<FxRegisterId, DWORD>> taps;
    for (const FxDelayLineDecl& line : d.tram)
        if (!(line.id & fximage::kWriteLineFlag)) taps.emplace_back(0x8000u + line.id + 1, line.address);
    EXPECT_EQ(snapshot->taps, taps);

    // Patches reach the last input and output and no further.
    FxProgramHandle io = 0;
    // Opens an I/O program on the same host to patch to and from.
    ASSERT_EQ(host->OpenIoProgram(0xFFFFFFFF, 0xFFFFFFFF, &io), S_OK);
    const WORD inputs = WORD(d.inputs.size()), outputs = WORD(d.outputs.size());
    // inputs - 1 is the last valid input index and inputs is one past it. For the Mixer's 32
    // inputs, index 31 connects and index 32 is rejected.
    EXPECT_EQ(host->ConnectPatch(io, 0, handle, inputs - 1), S_OK);
    EXPECT_EQ(host->ConnectPatch(io, 0, handle, inputs), E_INVALIDARG);
    // PeakMeter declares no outputs, so it has no valid output index to connect; index 0 must then
    // be rejected.
    if (outputs) {
        EXPECT_EQ(host->ConnectPatch(handle, outputs - 1, io, 0), S_OK);
    }
    EXPECT_EQ(host->ConnectPatch(handle, outputs, io, 0), E_INVALIDARG);
}

TEST_P(LoadedProgram, UsesTheRegistersAndTapsItsAppletWrites)
{
    // The loaded code, as the host holds it after LoadProgram.
    const std::vector<FxInstruction> code = testing->Program(handle)->code;
    for (FxRegisterId reg : GetParam().registers) EXPECT_TRUE(ReadByCode(code, reg)) << std::hex << reg;
    for (const TapUse& tap : GetParam().taps) {
        EXPECT_TRUE(testing->Tap(handle, tap.reg)) << std::hex << tap.reg;
        // Both the largest offset the applet uses and a small offset must be accepted, for example
        // 45758 and then 2 on Reverb's 0x806D.
        EXPECT_EQ(program->SetDelayTap(tap.reg, tap.largestOffset), S_OK) << std::hex << tap.reg;
        EXPECT_EQ(program->SetDelayTap(tap.reg, 2), S_OK) << std::hex << tap.reg;
    }
}

// Test names come from the applet strings, which are all alphanumeric as gtest requires.
INSTANTIATE_TEST_SUITE_P(AllPrograms, LoadedProgram, ::testing::ValuesIn(Uses()),
                         [](const auto& info) { return std::string(info.param.applet); });

class ProgramRoles : public ::testing::Test {
protected:
    // Uses EXPECT rather than ASSERT because ASSERT only works in functions returning void. A
    // failure is recorded and the test goes on with whatever program came back.
    ComPtr<IFxProgram> Load(const FxProgramView& view)
    {
        EXPECT_EQ(CreateFxHost(host.Receive()), S_OK);
        FxProgramHandle handle = 0;
        EXPECT_EQ(host->LoadProgram(view.hostSize, view.image, &handle), S_OK);
        ComPtr<IFxProgram> program;
        EXPECT_EQ(host->GetProgramInterface(handle, program.Receive()), S_OK);
        return program;
    }
    // location is a region base plus an instruction index; 0x2005, for example, is instruction 5
    // in the 0x2000 region. A failed read is recorded and yields 0.
    WORD Word(IFxProgram* program, DWORD location)
    {
        WORD word = 0;
        EXPECT_EQ(program->ReadProgramWord(location, &word), S_OK) << std::hex << location;
        return word;
    }
    ComPtr<IFxHost> host;
};

// Each strip's send pairs (left, right; level register) and every bus's output instructions.
TEST_F(ProgramRoles, MixerSendsAndBusOutputsSitWhereTheAppletRewritesThem)
{
    ComPtr<IFxProgram> mixer = Load(MixerProgram());
    struct Send {
        DWORD left, right;
        WORD level;
    };
    // Four fixed sends, followed below by two sends for each of eleven strips. For k = 0, first
    // send 21 gives {21, 22, 0x8024} and {23, 24, 0x8026}. For k = 10, first send 104 gives levels
    // 0x8074 and 0x8076. That makes 26 sends.
    std::vector<Send> sends = {{3, 4, 0x8014}, {6, 7, 0x8016}, {12, 13, 0x801C}, {14, 15, 0x801E}};
    const DWORD firstSends[] = {21, 30, 39, 48, 56, 64, 72, 80, 88, 96, 104};
    for (size_t k = 0; k < std::size(firstSends); ++k) {
        const WORD level = WORD(0x8024 + 8 * k);
        sends.push_back({firstSends[k], firstSends[k] + 1, level});
        sends.push_back({firstSends[k] + 2, firstSends[k] + 3, WORD(level + 2)});
    }
    for (const Send& s : sends) {
        // The 0x6000 word of both the left and the right instruction must be the strip's level
        // register.
        EXPECT_EQ(Word(mixer.Get(), 0x6000 + s.left), s.level) << s.left;
        EXPECT_EQ(Word(mixer.Get(), 0x6000 + s.right), s.level) << s.right;
        // The send writes its bus's sum, which later members and the bus output read.
        EXPECT_GE(Word(mixer.Get(), 0x8000 + s.left), 0x8000) << s.left;
    }
    // Bus n uses instructions 120 + 2n (left) and 121 + 2n (right). Bus 3, for example, uses
    // instructions 126 and 127, whose results must be 0x8008 and 0x8009.
    for (DWORD bus = 0; bus < 4; ++bus) {
        const WORD savedLeft = Word(mixer.Get(), 0x2000 + 120 + 2 * bus);
        const WORD savedRight = Word(mixer.Get(), 0x2000 + 121 + 2 * bus);
        EXPECT_GE(savedLeft, 0x8000) << bus;  // a register, never the zero constant
        // Left and right must read different registers.
        EXPECT_NE(savedLeft, savedRight);
        EXPECT_EQ(Word(mixer.Get(), 0x8000 + 120 + 2 * bus), 0x8002 + 2 * bus);  // "Aux Send n Left"
        EXPECT_EQ(Word(mixer.Get(), 0x8000 + 121 + 2 * bus), 0x8003 + 2 * bus);
    }
}

TEST_F(ProgramRoles, ChorusAndFlangerCarryTheLfoAndThePhaseInstructions)
{
    // Load creates a new host for each of the two programs.
    for (const FxProgramView& view : {ChorusProgram(), FlangerProgram()}) {
        ComPtr<IFxProgram> program = Load(view);
        // Instructions 16 and 19 in each program must have an opcode word of at most 1, and their
        // 0x4000 word must be one of the two registers 0x8009 or 0x800A.
        for (DWORD index : {16u, 19u}) {
            EXPECT_LE(Word(program.Get(), 0x0000 + index), 1) << index;  // Mac or MacNeg
            const WORD lfo = Word(program.Get(), 0x4000 + index);
            EXPECT_TRUE(lfo == 0x8009 || lfo == 0x800A) << index;
        }
        FxInstruction ins{};
        // Only that instructions 4 through 9 can be read is checked; their contents are not.
        for (DWORD index = 4; index <= 9; ++index) EXPECT_EQ(program->ReadInstruction(index, &ins), S_OK);
    }
}

TEST_F(ProgramRoles, StereoEchoPathsAreCrossedByOperandOneOfInstructionsZeroAndFive)
{
    ComPtr<IFxProgram> echo = Load(StereoEchoProgram());
    // 0x800B and 0x800D are also in StereoEcho's register list in Uses.
    EXPECT_EQ(Word(echo.Get(), 0x2000), 0x800B);
    EXPECT_EQ(Word(echo.Get(), 0x2005), 0x800D);
}

TEST_F(ProgramRoles, AutoWahSensitivityAndResponseInstructions)
{
    ComPtr<IFxProgram> wah = Load(AutoWahProgram());
    EXPECT_EQ(Word(wah.Get(), 0x6003), 0x0044);  // 0 dB
    // The applet's variants send instruction 4's result to a constant, and
    // instruction 8's to its loaded operand 2: both must disable the instruction.
    EXPECT_EQ(Word(wah.Get(), 0x4008), 0x0040);
}

}  // namespace
