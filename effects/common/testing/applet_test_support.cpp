/*
 * Helpers for the applet tests. Builders pack each expected DSP value into a DspExpect, and
 * checkers compare those against a test bed's registers, taps, instructions and wet mix, against
 * the host's call log, and against the stereo ports and pre-load info. AlgolibSession loads and
 * registers Algolib.dll inside a COM session and creates applets by ProgID. Checks use EXPECT, so
 * one mismatch does not stop the rest; values are compared as hex text so failures print readably.
 */
#include "effects/common/testing/applet_test_support.h"

#include "effects/framework/fxapplet.h"
#include "platform/base/format.h"
#include "platform/com/com.h"

namespace {

std::string Hex(DWORD value)
{
    return Format("0x%X", value);
}

// The fields are copied out first: a packed record's fields are not aligned
// for binding to references.
std::string Text(const FxInstruction& i)
{
    const DWORD fields[] = {i.opcode, i.operand1, i.operand2, i.operand3, i.operand4};
    return Format("%02X: %04X %04X %04X %04X", fields[0], fields[1], fields[2], fields[3], fields[4]);
}

// Prints at most count arguments; SIZE_MAX prints them all.
std::string Text(FxOp op, const std::vector<DWORD>& args, std::size_t count)
{
    std::string text = std::string(FxOpName(op)) + "(";
    for (std::size_t i = 0; i < args.size() && i < count; ++i)
        text += (i ? ", " : "") + Hex(args[i]);
    return text + ")";
}

// A 1.31 register word as the signed fraction it stands for.
double AsFraction(DWORD word)
{
    // Reads the word as signed and divides by 2^31, so 0x40000000 gives 0.5 and 0x80000000 gives
    // -1.
    return static_cast<double>(static_cast<INT>(word)) / 2147483648.0;
}

// The 16-bit field (or the 8-bit opcode) of an instruction at a location.
DWORD FieldAt(const FxInstruction& i, FxProgramLocation location)
{
    // The bits above kFxLocationIndexMask select the field, and the bits under it the instruction.
    // A field code not listed here reads operand4.
    switch (location & ~kFxLocationIndexMask) {
    case kFxFieldOpcode:
        return i.opcode;
    case kFxFieldOperand1:
        return i.operand1;
    case kFxFieldOperand2:
        return i.operand2;
    case kFxFieldOperand3:
        return i.operand3;
    default:
        return i.operand4;
    }
}

DspExpect Make(DspExpect::Kind kind, DWORD id, DWORD word, double fraction, bool ramped)
{
    DspExpect e;
    e.kind = kind;
    e.id = id;
    e.word = word;
    e.fraction = fraction;
    e.ramped = ramped;
    return e;
}

void ExpectRampMark(const FxAppletTestBedBase& bed, const DspExpect& e)
{
    // Checks both ways: an expectation made without ramping fails when the register was ramped.
    EXPECT_EQ(e.ramped, bed.IsRamped(e.id))
        << "register " << Hex(e.id) << (e.ramped ? " not ramped" : " ramped");
}

} // namespace

DspExpect RegisterIs(FxRegisterId reg, DWORD word)
{
    return Make(DspExpect::Kind::Word, reg, word, 0, false);
}
DspExpect RampedRegisterIs(FxRegisterId reg, DWORD word)
{
    return Make(DspExpect::Kind::Word, reg, word, 0, true);
}
DspExpect FractionIs(FxRegisterId reg, double f)
{
    return Make(DspExpect::Kind::Fraction, reg, 0, f, false);
}
DspExpect RampedFractionIs(FxRegisterId reg, double f)
{
    return Make(DspExpect::Kind::Fraction, reg, 0, f, true);
}
DspExpect TapIs(FxRegisterId reg, DWORD offset)
{
    return Make(DspExpect::Kind::Tap, reg, offset, 0, false);
}
DspExpect WetMixIs(DWORD level)
{
    return Make(DspExpect::Kind::WetMix, 0, level, 0, false);
}
DspExpect ProgramWordIs(FxProgramLocation location, DWORD value)
{
    return Make(DspExpect::Kind::ProgramWord, location, value, 0, false);
}
DspExpect InstructionIs(DWORD index, const FxInstruction& instruction)
{
    DspExpect e = Make(DspExpect::Kind::Instruction, index, 0, 0, false);
    e.instruction = instruction;
    return e;
}

void ExpectReadouts(const FxAppletTestBedBase& bed, std::span<const DspExpect> expects)
{
    for (const DspExpect& e : expects) {
        switch (e.kind) {
        case DspExpect::Kind::Word:
            EXPECT_EQ(Hex(e.word), Hex(bed.Register(e.id))) << "register " << Hex(e.id);
            ExpectRampMark(bed, e);
            break;
        case DspExpect::Kind::Fraction:
            // The tolerance 5e-6 lets a decimal fraction such as 0.25 match the word that the 1.31
            // conversion rounded.
            EXPECT_NEAR(e.fraction, AsFraction(bed.Register(e.id)), 5e-6) << "register " << Hex(e.id);
            ExpectRampMark(bed, e);
            break;
        case DspExpect::Kind::Tap:
            EXPECT_EQ(std::optional<DWORD>(e.word), bed.Tap(e.id)) << "tap " << Hex(e.id);
            break;
        case DspExpect::Kind::WetMix:
            EXPECT_EQ(std::optional<DWORD>(e.word), bed.host().WetMix(bed.Handle())) << "wet mix";
            break;
        case DspExpect::Kind::Instruction: {
            const std::optional<FxInstruction> got = bed.Instruction(e.id);
            EXPECT_EQ(Text(e.instruction), got ? Text(*got) : "none") << "instruction " << e.id;
            break;
        }
        case DspExpect::Kind::ProgramWord: {
            // Looks up the instruction by the location's index bits, then takes the field that
            // FieldAt picks; "none" stands for an instruction never written.
            const std::optional<FxInstruction> got = bed.Instruction(e.id & kFxLocationIndexMask);
            EXPECT_EQ(Hex(e.word), got ? Hex(FieldAt(*got, e.id)) : "none") << "program word " << Hex(e.id);
            break;
        }
        }
    }
}

void ExpectCalls(const std::vector<FxCall>& calls, std::span<const CallExpect> expects)
{
    std::vector<std::string> want, got;
    // Walks the longer of the two lists, so a missing or extra call shows up as a size difference.
    // Each call prints only as many arguments as its expectation lists; calls past the
    // expectations print every argument.
    for (std::size_t i = 0; i < calls.size() || i < expects.size(); ++i) {
        const std::size_t count = i < expects.size() ? expects[i].args.size() : SIZE_MAX;
        if (i < expects.size()) want.push_back(Text(expects[i].op, expects[i].args, count));
        if (i < calls.size()) got.push_back(Text(calls[i].op, calls[i].args, count));
    }
    EXPECT_EQ(want, got);
}

void ExpectStereoPorts(const FxAppletTestBedBase& bed, const CFxApplet& applet)
{
    struct Row {
        FxPortDirection direction;
        const char* name;
        WORD number;
    };
    const Row rows[] = {{FxPortInput, "Left", 0},
                        {FxPortInput, "Right", 1},
                        {FxPortOutput, "Left", 0},
                        {FxPortOutput, "Right", 1}};
    const auto ports = fxtest::Ports(bed.Applet());
    // Asserts the counts so that the loop below never indexes past ports or rows.
    ASSERT_EQ(std::size(rows), ports.size());
    ASSERT_EQ(std::size(rows), applet.PortCount());
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("port " + std::to_string(i));
        // Seeded with 9, so a getter that returns S_OK without writing fails the comparison.
        DWORD direction = 9;
        WORD number = 9;
        EXPECT_EQ(S_OK, ports[i]->GetDirection(&direction));
        EXPECT_EQ(S_OK, ports[i]->GetNumber(&number));
        EXPECT_EQ(rows[i].direction, direction);
        EXPECT_EQ(rows[i].number, number);
        EXPECT_EQ(rows[i].name, WideToUtf8(fxtest::PortName(ports[i].Get())));
        EXPECT_EQ(bed.Applet(), fxtest::PortOwner(ports[i].Get()));
        EXPECT_EQ(rows[i].number, applet.Port(i)->PatchIndex());
        EXPECT_EQ(1, applet.Port(i)->Channels());
    }
}

void ExpectInfoBeforeLoad(IFxApplet* applet, WStringView longName, WStringView shortName)
{
    const FxAppletInfo info = fxtest::Info(applet);
    EXPECT_EQ(0u, info.programHandle);
    EXPECT_EQ(WString(longName), WString(info.longName));
    EXPECT_EQ(WString(shortName), WString(info.shortName));
    EXPECT_NE(0, info.copyright[0]);
    EXPECT_NE(0, info.author[0]);
    EXPECT_EQ(WString(u"1.0"), WString(info.version));
    EXPECT_EQ(WString(), WString(info.extra));
}

AlgolibSession::AlgolibSession()
{
    EXPECT_EQ(S_OK, CoInitialize(nullptr));
    module_ = LoadLibrary("Algolib.dll");
    if (!module_) {
        ADD_FAILURE() << "Algolib.dll: " << LastLoadErrorText();
        return;
    }
    auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module_, "DllRegisterServer"));
    if (!registerServer) {
        ADD_FAILURE() << "DllRegisterServer is not exported";
        return;
    }
    const HRESULT hr = registerServer();
    EXPECT_EQ(S_OK, hr) << "DllRegisterServer";
    registered_ = hr == S_OK;
}

AlgolibSession::~AlgolibSession()
{
    // Frees the library only if it was loaded, then ends the COM session that the constructor
    // began.
    if (module_) FreeLibrary(module_);
    CoUninitialize();
}

ComPtr<IFxApplet> AlgolibSession::Create(const char* progId, const CLSID& clsid)
{
    // Resolves the ProgID, checks that it maps to the expected CLSID, then creates the in-process
    // instance from the resolved class. Each failure is recorded and the pointer is returned in
    // whatever state creation left it.
    CLSID found{};
    EXPECT_EQ(S_OK, CLSIDFromProgID(progId, &found)) << progId;
    EXPECT_EQ(GuidToString(clsid), GuidToString(found)) << progId;
    ComPtr<IFxApplet> applet;
    EXPECT_EQ(S_OK,
              CoCreateInstance(found, nullptr, CLSCTX_INPROC_SERVER, IFxApplet::iid, applet.ReceiveVoid()))
        << progId;
    return applet;
}
