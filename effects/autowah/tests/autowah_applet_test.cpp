// The auto-wah through the in-memory host: its description and ports, its
// parameter table, what its Load reads and writes, the conversions of each
// put, the kept instruction forms (also when a read fails), and its Algolib
// entry.

#include "effects/autowah/autowah_applet.h"
#include "effects/common/testing/applet_test_support.h"
#include "effects/framework/testing/param_table_checker.h"

#include <gtest/gtest.h>

namespace {

using Bed = FxAppletTestBed<CAutoWahApplet>;

// These names are how the applet's parameters are found, both by the table check and by every put
// below, so each must match the applet's own name exactly.
constexpr const WCHAR* kResponse = u"Envelope Response";
constexpr const WCHAR* kSensitivity = u"Envelope Sensitivity";
constexpr const WCHAR* kAttackTime = u"Attack Time";
constexpr const WCHAR* kReleaseTime = u"Release Time";
constexpr const WCHAR* kRange = u"Range";
constexpr const WCHAR* kCentre = u"Base Center Frequency";
constexpr const WCHAR* kBandwidth = u"Bandwidth";

// One row per parameter in creation order; the last two columns are a sample value and the text it
// displays, so -7 for the sensitivity reads back as "-6 dB", the same snapping the put cases
// check.
const FxParamRow kRows[] = {
    // name, kind, min, max, step, default, output-only, a value, its text
    {kResponse, FxParamToggle, 0, 1, 1, 0, 0, 1, u"Inverted"},
    {kSensitivity, FxParamInteger, -12, 18, 6, 0, 0, -7, u"-6 dB"},
    {kAttackTime, FxParamContinuous, 0, 500, 1, 40, 0, 12.5, u"12.5 msec"},
    {kReleaseTime, FxParamContinuous, 10, 1000, 1, 60, 0, 1000, u"1000 msec"},
    {kRange, FxParamContinuous, 0, 100, 1, 50, 0, 50, u"50%"},
    {kCentre, FxParamContinuous, 80, 2400, 10, 120, 0, 2400, u"2400 Hz"},
    {kBandwidth, FxParamContinuous, 1, 800, 1, 120, 0, 120, u"120 Hz"},
};

// Instructions 4 and 8 of the "Auto Wah" image and the variants built from
// them: the inverted control 1 - envelope and its disabled form (into the
// zero constant), the normal control (a copy of the envelope) and its
// disabled form (into the register the copy reads as operand 2, the zero constant).
constexpr FxInstruction kInvertedLoaded{0x01, 0x004F, 0x800C, 0x004F, 0x800D};
// Derived from kInvertedLoaded: it still reads the envelope (0x800C), but its result goes to
// 0x0040 instead of the control register 0x800D, so instruction 4 no longer drives the sweep.
constexpr FxInstruction kInvertedOff{0x09, 0x004F, 0x800C, 0x800C, 0x0040};
constexpr FxInstruction kNormalLoaded{0x06, 0x800C, 0x0040, 0x0040, 0x800D};
// These four must match what the host reads from the image: the image test checks the two loaded
// forms against the description, and the Load test checks that the applet builds the two Off forms
// from them.
constexpr FxInstruction kNormalOff{0x00, 0x800C, 0x004F, 0x004E, 0x0040};

// A response put always writes both instructions, so every response expectation checks 4 and 8
// together.
std::vector<DspExpect> ResponseForms(const FxInstruction& inverted, const FxInstruction& normal)
{
    return {InstructionIs(kWahInvertedInstruction, inverted), InstructionIs(kWahNormalInstruction, normal)};
}

// The logged argument layout of a ReadInstruction or WriteInstruction call: the index first, then
// the opcode and the four operands.
std::vector<DWORD> InstructionArgs(DWORD index, const FxInstruction& i)
{
    return {index, i.opcode, i.operand1, i.operand2, i.operand3, i.operand4};
}

// The instruction indices the logged WriteInstruction calls wrote, in order.
std::vector<DWORD> WrittenInstructions(const Bed& bed)
{
    std::vector<DWORD> indices;
    // Argument 0 of each write is the instruction index; the order of the log is kept.
    for (const FxCall& call : bed.host().CallsOf(FxOp::WriteInstruction))
        indices.push_back(call.args.at(0));
    return indices;
}

TEST(AutoWahDescriptionTest, InfoTextsAndPortsBeforeLoad)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    ExpectInfoBeforeLoad(bed.Applet(), u"Zarn Auto Wah", u"Auto Wah");
    ExpectStereoPorts(bed, bed.applet());
    // Only Load talks to the DSP, so the info texts and ports must come from the applet alone.
    EXPECT_TRUE(bed.host().Calls().empty()) << "Initialize writes nothing to the DSP";
}

TEST(AutoWahDescriptionTest, TheImageHoldsTheInstructionsTheVariantsAreBuiltFrom)
{
    const FxProgramDescription& image = AutoWahProgramDescription();
    // 487 is also the byte count the Load passes to LoadProgram in the call log below.
    EXPECT_EQ(487u, AutoWahProgram().hostSize);
    EXPECT_TRUE(kInvertedLoaded == image.code[kWahInvertedInstruction]);
    EXPECT_TRUE(kNormalLoaded == image.code[kWahNormalInstruction]);
    // The puts below expect 0x0041 at -12 dB, 0x0042 at -6, 0x0044 at 0 and 0x0047 at 18.
    EXPECT_EQ(0x0044, image.code[3].operand3) << "the sensitivity constant of 0 dB";
}

TEST(AutoWahTest, ParameterTable)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    CheckParamTable(bed.Applet(), kRows);
}

// The two reads come before any write, so the kept forms are the image's;
// then each parameter writes its default once, in table order.
TEST(AutoWahTest, LoadReadsBothInstructionsThenResetsEachParameterOnce)
{
    Bed bed;
    const std::vector<FxCall> calls = LoadCalls(bed);
    // After the two reads, the response default 0 (Normal) writes instruction 4 disabled and 8 as
    // loaded; the sensitivity goes out as a program word, attack, release and range as plain
    // registers, and centre and bandwidth through the ramped write.
    const CallExpect expected[] = {
        {FxOp::LoadProgram, {487}},
        {FxOp::GetProgramInterface, {}},
        {FxOp::ReadInstruction, InstructionArgs(kWahInvertedInstruction, kInvertedLoaded)},
        {FxOp::ReadInstruction, InstructionArgs(kWahNormalInstruction, kNormalLoaded)},
        {FxOp::WriteInstruction, InstructionArgs(kWahInvertedInstruction, kInvertedOff)},
        {FxOp::WriteInstruction, InstructionArgs(kWahNormalInstruction, kNormalLoaded)},
        {FxOp::WriteProgramWord, {kWahSensitivity, 0x0044}},
        {FxOp::WriteRegister, {kWahAttack, 0x7FD8B9E0}},
        {FxOp::WriteRegister, {kWahRelease, 0x7FE5CFE9}},
        {FxOp::WriteRegister, {kWahRange, 0x3FFFFFFF}},
        {FxOp::WriteRegisterRamped, {kWahCentre, 0x80040AE1}},
        {FxOp::WriteRegisterRamped, {kWahBandwidth, 0x7E014838}},
    };
    ExpectCalls(calls, expected);
    // Beyond the order, each logged call must have succeeded, so a write the host rejected fails
    // here even if the sequence matches.
    for (const FxCall& call : calls)
        EXPECT_EQ(S_OK, call.result) << call.ToString();

    // The same defaults as read back from the DSP: range 50 % is 0x3FFFFFFF, half of the
    // 0x7FFFFFFF that 100 % writes.
    const DspExpect defaults[] = {
        InstructionIs(kWahInvertedInstruction, kInvertedOff),
        InstructionIs(kWahNormalInstruction, kNormalLoaded),
        ProgramWordIs(kWahSensitivity, 0x0044),
        FractionIs(kWahAttack, 0.998801),
        FractionIs(kWahRelease, 0.999201),
        RegisterIs(kWahRange, 0x3FFFFFFF),
        RampedFractionIs(kWahCentre, -0.999877),
        RampedFractionIs(kWahBandwidth, 0.984414),
    };
    ExpectReadouts(bed, defaults);
    // The Load leaves exactly one program named "Auto Wah", and it is the one the bed holds.
    EXPECT_EQ(std::vector<FxProgramHandle>{bed.Handle()}, bed.host().FindPrograms("Auto Wah"));
    // Each parameter reports its table default once the Load has written it.
    for (const FxParamRow& row : kRows)
        EXPECT_EQ(row.defaultValue, bed.Value(row.name)) << WideToUtf8(row.name);
}

TEST(AutoWahTest, PutsConvertEachValue)
{
    // Values equal to a default are put after another value, so their write shows.
    const PutCase cases[] = {
        {"sensitivity -12 dB", {{kSensitivity, -12}}, {ProgramWordIs(kWahSensitivity, 0x0041)}, u"-12 dB"},
        {"sensitivity 0 dB",
         {{kSensitivity, 6}, {kSensitivity, 0}},
         {ProgramWordIs(kWahSensitivity, 0x0044)},
         u"0 dB"},
        {"sensitivity 18 dB", {{kSensitivity, 18}}, {ProgramWordIs(kWahSensitivity, 0x0047)}, u"18 dB"},
        {"sensitivity 5 acts as 0",
         {{kSensitivity, 6}, {kSensitivity, 5}},
         {ProgramWordIs(kWahSensitivity, 0x0044)},
         u"0 dB"},
        {"sensitivity -7 acts as -6",
         {{kSensitivity, -7}},
         {ProgramWordIs(kWahSensitivity, 0x0042)},
         u"-6 dB"},
        {"sensitivity 30 clamped to 18",
         {{kSensitivity, 30}},
         {ProgramWordIs(kWahSensitivity, 0x0047)},
         u"18 dB"},
        {"attack 0 ms", {{kAttackTime, 0}}, {RegisterIs(kWahAttack, 0)}, u"0 msec"},
        {"attack below 0 clamped to 0", {{kAttackTime, -5}}, {RegisterIs(kWahAttack, 0)}, u"0 msec"},
        {"attack 40 ms",
         {{kAttackTime, 0}, {kAttackTime, 40}},
         {FractionIs(kWahAttack, 0.998801)},
         u"40 msec"},
        {"attack 500 ms", {{kAttackTime, 500}}, {FractionIs(kWahAttack, 0.999904)}, u"500 msec"},
        {"release 10 ms", {{kReleaseTime, 10}}, {FractionIs(kWahRelease, 0.995214)}, u"10 msec"},
        {"release 0 clamped to 10 ms", {{kReleaseTime, 0}}, {FractionIs(kWahRelease, 0.995214)}, u"10 msec"},
        {"release 1000 ms", {{kReleaseTime, 1000}}, {FractionIs(kWahRelease, 0.999952)}, u"1000 msec"},
        {"range 0 %", {{kRange, 0}}, {RegisterIs(kWahRange, 0)}, u"0%"},
        {"range 100 %", {{kRange, 100}}, {RegisterIs(kWahRange, 0x7FFFFFFF)}, u"100%"},
        {"centre 80 Hz", {{kCentre, 80}}, {RampedFractionIs(kWahCentre, -0.999945)}, u"80 Hz"},
        {"centre 2400 Hz", {{kCentre, 2400}}, {RampedFractionIs(kWahCentre, -0.951057)}, u"2400 Hz"},
        {"bandwidth 1 Hz", {{kBandwidth, 1}}, {RampedFractionIs(kWahBandwidth, 0.999869)}, u"1 Hz"},
        {"bandwidth 120 Hz",
         {{kBandwidth, 1}, {kBandwidth, 120}},
         {RampedFractionIs(kWahBandwidth, 0.984414)},
         u"120 Hz"},
        {"bandwidth 800 Hz", {{kBandwidth, 800}}, {RampedFractionIs(kWahBandwidth, 0.900404)}, u"800 Hz"},
        {"response inverted", {{kResponse, 1}}, ResponseForms(kInvertedLoaded, kNormalOff), u"Inverted"},
        {"response normal again",
         {{kResponse, 1}, {kResponse, 0}},
         ResponseForms(kInvertedOff, kNormalLoaded),
         u"Normal"},
    };
    RunPutCases<CAutoWahApplet>(cases);
}

// 1 -> 0 -> 1 writes the kept forms each time: the instructions are not read
// again, so what else sits in the program meanwhile does not leak back.
TEST(AutoWahTest, ResponseWritesTheKeptFormsWithoutReadingAgain)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    ComPtr<IFxProgram> program;
    ASSERT_EQ(S_OK, bed.Host()->GetProgramInterface(bed.Handle(), program.Receive()));
    // An arbitrary instruction written over 4 and 8 before each put; if the applet read them back
    // instead of using its kept forms, the stray would show in the readouts.
    const FxInstruction stray{0x0E, 0x1111, 0x2222, 0x3333, 0x4444};
    // Clearing the log after the Load leaves only the puts' calls for the final check.
    bed.host().ClearCalls();

    const std::pair<double, std::vector<DspExpect>> steps[] = {
        {1, ResponseForms(kInvertedLoaded, kNormalOff)},
        {0, ResponseForms(kInvertedOff, kNormalLoaded)},
        {1, ResponseForms(kInvertedLoaded, kNormalOff)},
    };
    for (const auto& [response, forms] : steps) {
        SCOPED_TRACE("response " + std::to_string(response));
        // These writes go straight through the host's program interface, bypassing the applet, so
        // it cannot know about them.
        ASSERT_EQ(S_OK, program->WriteInstruction(kWahInvertedInstruction, stray));
        ASSERT_EQ(S_OK, program->WriteInstruction(kWahNormalInstruction, stray));
        EXPECT_EQ(S_OK, bed.Put(kResponse, response));
        ExpectReadouts(bed, forms);
    }
    // Three puts and no read at all: the forms written came only from the Load.
    EXPECT_TRUE(bed.host().CallsOf(FxOp::ReadInstruction).empty());
}

// A failed read keeps its instruction's forms zeroed and unread; the response
// skips that instruction (the image's own form stays) and reports the read's
// failure, while the other instruction is written as usual. Load succeeds.
TEST(AutoWahTest, FailedReadIsNeverWrittenBack)
{
    constexpr HRESULT kReadFailure = HRESULT_FROM_WIN32(ERROR_READ_FAULT);
    struct Case {
        const char* what;
        // The Load reads instruction 4 first and 8 second, so a failure at read 1 leaves 4 unread
        // and one at read 2 leaves 8 unread.
        std::vector<unsigned> failingReads; // nth ReadInstruction of the Load
        bool invertedRead, normalRead;
        // With one instruction unread, the Load's Normal response writes only the other, so the
        // unread one keeps the image's form; for instance, with 4 unread both stay as loaded, and
        // Inverted then writes just 8 (disabled).
        std::vector<DspExpect> afterLoad, afterInverted;
        std::vector<DWORD> writtenByInverted;
    };
    const Case cases[] = {
        {"instruction 4 unread",
         {1},
         false,
         true,
         ResponseForms(kInvertedLoaded, kNormalLoaded),
         ResponseForms(kInvertedLoaded, kNormalOff),
         {kWahNormalInstruction}},
        {"instruction 8 unread",
         {2},
         true,
         false,
         ResponseForms(kInvertedOff, kNormalLoaded),
         ResponseForms(kInvertedLoaded, kNormalLoaded),
         {kWahInvertedInstruction}},
        {"both unread",
         {1, 2},
         false,
         false,
         ResponseForms(kInvertedLoaded, kNormalLoaded),
         ResponseForms(kInvertedLoaded, kNormalLoaded),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bed bed;
        // Initialize and Load are separate here so the faults are in place before the Load's
        // reads.
        ASSERT_EQ(S_OK, bed.Initialize());
        for (unsigned nth : c.failingReads)
            bed.host().InjectFault(FxOp::ReadInstruction, nth, kReadFailure);
        // Failing reads do not fail the Load: OnPostLoad reports S_OK and the effect runs with the
        // image's own instructions.
        ASSERT_EQ(S_OK, bed.Load());
        ExpectReadouts(bed, c.afterLoad);

        const WahInstructionForms forms = bed.applet().KeptForms();
        // Both forms of an instruction share the outcome of its one read.
        const std::pair<const KeptInstruction*, bool> kept[] = {
            {&forms.inverted, c.invertedRead},
            {&forms.invertedOff, c.invertedRead},
            {&forms.normal, c.normalRead},
            {&forms.normalOff, c.normalRead},
        };
        for (const auto& [form, read] : kept) {
            EXPECT_EQ(read, form->IsRead());
            if (!read) {
                // An unread form holds the read's failure code, not the E_UNEXPECTED it starts
                // with.
                EXPECT_EQ(kReadFailure, form->readResult);
                EXPECT_TRUE(FxInstruction{} == form->instruction) << "an unread form is zeroed";
            }
        }

        // The log is cleared so WrittenInstructions lists only what the Inverted put writes.
        bed.host().ClearCalls();
        EXPECT_EQ(S_OK, bed.Put(kResponse, 1)) << "put_Value does not act on the write's result";
        ExpectReadouts(bed, c.afterInverted);
        EXPECT_EQ(c.writtenByInverted, WrittenInstructions(bed));

        ComPtr<IFxProgram> program;
        ASSERT_EQ(S_OK, bed.Host()->GetProgramInterface(bed.Handle(), program.Receive()));
        // Each response touches both instructions, so whichever one is unread makes both calls
        // return that read's failure.
        EXPECT_EQ(kReadFailure, bed.applet().WriteEnvelopeResponse(program.Get(), 0));
        EXPECT_EQ(kReadFailure, bed.applet().WriteEnvelopeResponse(program.Get(), 1));
    }
}

// A later Load reads the instructions again from the freshly loaded image.
TEST(AutoWahTest, ReloadReadsTheInstructionsAgain)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    // Only the first read of this Load (instruction 4) fails.
    bed.host().InjectFault(FxOp::ReadInstruction, 1, E_FAIL);
    ASSERT_EQ(S_OK, bed.Load());
    // The response and sensitivity are moved off their defaults so the reload can show them reset.
    ASSERT_EQ(S_OK, bed.Put(kResponse, 1));
    ASSERT_EQ(S_OK, bed.Put(kSensitivity, 18));
    ASSERT_EQ(S_OK, bed.Unload());
    bed.host().ClearCalls();

    // This Load's two reads both succeed, so instruction 4's forms are now read and a response put
    // will write it.
    ASSERT_EQ(S_OK, bed.Load());
    EXPECT_EQ(2u, bed.host().CallsOf(FxOp::ReadInstruction).size());
    EXPECT_TRUE(bed.applet().KeptForms().inverted.IsRead());
    // The reload writes the defaults again: Normal response and 0 dB (0x0044).
    std::vector<DspExpect> defaults = ResponseForms(kInvertedOff, kNormalLoaded);
    defaults.push_back(ProgramWordIs(kWahSensitivity, 0x0044));
    ExpectReadouts(bed, defaults);
    ASSERT_EQ(S_OK, bed.Put(kResponse, 1));
    // Now Inverted can write instruction 4 as loaded, which the first Load could not.
    ExpectReadouts(bed, ResponseForms(kInvertedLoaded, kNormalOff));
}

TEST(AutoWahAlgolibTest, CreatedByProgIdAfterRegistrationAndLoadsItsProgram)
{
    AlgolibSession algolib;
    ASSERT_TRUE(algolib.ok());
    // The applet comes from the ProgID after registration and is checked against
    // CLSID_AutoWahApplet, then runs on a host from CreateFxHost rather than the test bed.
    ComPtr<IFxApplet> applet = algolib.Create("FXApplet.ZarnAutoWah", CLSID_AutoWahApplet);
    ASSERT_TRUE(applet);
    ExpectInfoBeforeLoad(applet.Get(), u"Zarn Auto Wah", u"Auto Wah");

    ComPtr<IFxHost> host;
    ASSERT_EQ(S_OK, CreateFxHost(host.Receive()));
    ASSERT_EQ(S_OK, applet->Initialize(host.Get()));
    ASSERT_EQ(S_OK, applet->Load());
    const FxProgramHandle handle = fxtest::Info(applet.Get()).programHandle;
    EXPECT_EQ(std::vector<FxProgramHandle>{handle}, AsTesting(host.Get())->FindPrograms("Auto Wah"));
    {
        EXPECT_EQ(7u, fxtest::Params(applet.Get()).size());
        // Four ports: the two inputs and the two outputs.
        EXPECT_EQ(4u, fxtest::Ports(applet.Get()).size());
        ComPtr<IFxParam> attack = fxtest::FindParam(applet.Get(), kAttackTime);
        ASSERT_TRUE(attack);
        // Attack 0 ms must reach the host as register value 0, read back through the host's
        // testing view.
        EXPECT_EQ(S_OK, fxtest::Put(attack.Get(), 0));
        EXPECT_EQ(0u, AsTesting(host.Get())->Register(handle, kWahAttack));
    }
    EXPECT_EQ(S_OK, applet->Unload());
}

} // namespace
