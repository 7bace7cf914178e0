// The host's rules as its callers meet them: handles, registers, program
// words, taps, ramps, wet mix, patches, I/O programs, states and the lifetime
// of program interfaces.

#include "effects/program/tests/fxhost_fixture.h"

namespace {

// Five distinct field values, so each program word read back below can be matched to one field:
// opcode 0x07, the three operands 0x8001, 0x8002 and 0x0040, and the result 0x8003.
constexpr FxInstruction kSample{0x07, 0x8001, 0x8002, 0x0040, 0x8003};

// After `first` is unloaded, neither the I/O program opened next nor the following load reuses its
// value, and Programs() lists the live handles in the order they were made. A second unload of the
// stale handle gives E_HANDLE.
TEST_F(FxHostTest, HandlesAreNonZeroAndNeverReused)
{
    const FxProgramHandle first = Load(WireProgram());
    const FxProgramHandle second = Load(WireProgram());
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    ASSERT_EQ(host->UnloadProgram(first), S_OK);
    FxProgramHandle io = 0;
    ASSERT_EQ(host->OpenIoProgram(0xFFFFFFFF, 0xFFFFFFFF, &io), S_OK);
    const FxProgramHandle third = Load(WireProgram());
    EXPECT_NE(third, first);
    EXPECT_NE(io, first);
    EXPECT_EQ(testing->Programs(), (std::vector<FxProgramHandle>{second, io, third}));
    EXPECT_EQ(host->UnloadProgram(first), E_HANDLE);
}

// Either null pointer is refused before anything is loaded, and the out handle keeps its earlier
// 7, so a refused load writes nothing through it.
TEST_F(FxHostTest, LoadRefusesNullArguments)
{
    FxProgramHandle handle = 7;
    EXPECT_EQ(host->LoadProgram(WireProgram().hostSize, nullptr, &handle), E_POINTER);
    EXPECT_EQ(host->LoadProgram(WireProgram().hostSize, WireProgram().image, nullptr), E_POINTER);
    EXPECT_EQ(handle, 7u);
    EXPECT_TRUE(testing->Programs().empty());
}

// 0x800C is the chorus LFO's second phase state, declared with the quarter-period start
// 0x40000000, and any undeclared register reads 0. The file runs from 0x8000 to 0x80FF: 0x80FF is
// writable, 0x8100 and 0x7FFF are refused, and a write to 0x0040, outside the file, is refused as
// well.
TEST_F(FxHostTest, RegistersStartFromTheDeclarationsAndAcceptAnyRegisterOfTheFile)
{
    const FxProgramHandle chorus = Load(ChorusProgram());
    ComPtr<IFxProgram> program = Interface(chorus);
    DWORD value = 1;
    ASSERT_EQ(program->ReadRegister(0x800C, &value), S_OK);
    EXPECT_EQ(value, 0x40000000u);  // declared in 'gprs'
    ASSERT_EQ(program->ReadRegister(0x8004, &value), S_OK);
    EXPECT_EQ(value, 0u);           // not declared: reads 0
    EXPECT_EQ(program->WriteRegister(0x8004, 0x12345678), S_OK);
    EXPECT_EQ(testing->Register(chorus, 0x8004), 0x12345678u);
    EXPECT_EQ(program->WriteRegister(0x80FF, 5), S_OK);

    // A preset value shows that refused reads leave the out parameter alone.
    value = 99;
    EXPECT_EQ(program->ReadRegister(0x8100, &value), E_INVALIDARG);
    EXPECT_EQ(program->ReadRegister(0x7FFF, &value), E_INVALIDARG);
    EXPECT_EQ(value, 99u);
    EXPECT_EQ(program->WriteRegister(0x0040, 1), E_INVALIDARG);
    EXPECT_EQ(program->ReadRegister(0x8001, nullptr), E_POINTER);
}

// The whole range from start to start + count - 1 must lie inside the file: 0x80FE with 2 ends at
// 0x80FF and passes, while 0x80FF with 2 would reach 0x8100 and is refused.
TEST_F(FxHostTest, WriteRegistersStaysInsideTheRegisterFile)
{
    const FxProgramHandle wire = Load(WireProgram());
    ComPtr<IFxProgram> program = Interface(wire);
    const DWORD values[] = {1, 2};
    EXPECT_EQ(program->WriteRegisters(0x800B, 2, values), S_OK);
    EXPECT_EQ(testing->Register(wire, 0x800B), 1u);
    EXPECT_EQ(testing->Register(wire, 0x800C), 2u);
    EXPECT_EQ(program->WriteRegisters(0x80FE, 2, values), S_OK);
    EXPECT_EQ(program->WriteRegisters(0x80FF, 2, values), E_INVALIDARG);
    // A count of 0xFFFFFFFF is refused too, even though start plus count passes 32 bits.
    EXPECT_EQ(program->WriteRegisters(0x8000, 0xFFFFFFFF, values), E_INVALIDARG);
    EXPECT_EQ(program->WriteRegisters(0x8000, 2, nullptr), E_POINTER);
    // 0x80FF still holds the 2 from the 0x80FE write, not the 1 the refused call would have put
    // there.
    EXPECT_EQ(testing->Register(wire, 0x80FF), 2u);  // the refused call wrote nothing
}

// A program word location is field * 0x2000 + instruction index, where field 0 is the opcode, 1 to
// 3 are the operands and 4 is the result: 0x4003 is the second operand of instruction 3 and reads
// 0x8002. ReadInstruction returns the whole record as written.
TEST_F(FxHostTest, ProgramWordsAddressTheFiveFieldsOfAnInstruction)
{
    const FxProgramHandle echo = Load(StereoEchoProgram());
    ComPtr<IFxProgram> program = Interface(echo);
    ASSERT_EQ(program->WriteInstruction(3, kSample), S_OK);
    const std::pair<DWORD, WORD> fields[] = {
        {0x0003, 0x07}, {0x2003, 0x8001}, {0x4003, 0x8002}, {0x6003, 0x0040}, {0x8003, 0x8003}};
    for (const auto& [location, expected] : fields) {
        WORD word = 0;
        ASSERT_EQ(program->ReadProgramWord(location, &word), S_OK) << std::hex << location;
        EXPECT_EQ(word, expected) << std::hex << location;
    }
    // 0x2000 is operand 1 of instruction 0 and 0x0009 the opcode of instruction 9; 0xFF still fits
    // the 8-bit opcode field, and the checks through Instruction() show that word writes land in
    // the same records.
    EXPECT_EQ(program->WriteProgramWord(0x2000, 0x800D), S_OK);
    EXPECT_EQ(program->WriteProgramWord(0x0009, 0xFF), S_OK);
    EXPECT_EQ(WORD(testing->Instruction(echo, 0)->operand1), 0x800D);
    EXPECT_EQ(BYTE(testing->Instruction(echo, 9)->opcode), 0xFF);
    FxInstruction read{};
    ASSERT_EQ(program->ReadInstruction(3, &read), S_OK);
    EXPECT_EQ(read, kSample);
}

// StereoEcho has 10 instructions, so index 10 is past the end in every form of access, and fields
// stop at 4. Written values are checked against the field's width: 0x100 does not fit an opcode
// and 0x10000 no operand. Instruction 0 keeps the 0x800B it was loaded with, so none of the
// refused writes reached the code.
TEST_F(FxHostTest, ProgramWordsOutsideTheCodeAreRefused)
{
    const FxProgramHandle echo = Load(StereoEchoProgram());
    ComPtr<IFxProgram> program = Interface(echo);
    WORD word = 0x1234;
    EXPECT_EQ(program->ReadProgramWord(0x200A, &word), E_INVALIDARG);   // 10 instructions
    EXPECT_EQ(program->ReadProgramWord(0xA000, &word), E_INVALIDARG);   // no sixth field
    EXPECT_EQ(program->ReadProgramWord(0x12000, &word), E_INVALIDARG);
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(program->WriteProgramWord(0x0000, 0x100), E_INVALIDARG);  // an opcode is 8 bits
    EXPECT_EQ(program->WriteProgramWord(0x2000, 0x10000), E_INVALIDARG);
    EXPECT_EQ(program->WriteInstruction(10, kSample), E_INVALIDARG);
    FxInstruction ins{};
    EXPECT_EQ(program->ReadInstruction(10, &ins), E_INVALIDARG);
    EXPECT_EQ(program->ReadInstruction(0, nullptr), E_POINTER);
    EXPECT_EQ(WORD(testing->Instruction(echo, 0)->operand1), 0x800B);
}

// A tap must stay below the size of the delay memory that holds its line. StereoEcho's lines sit
// in a memory of 192032 samples (see fximage_reader_test.cpp), so 192031 is the last accepted
// value. Refused calls keep the last accepted tap.
TEST_F(FxHostTest, DelayTapsMoveOnlyDeclaredReadLinesWithinTheirMemory)
{
    const FxProgramHandle echo = Load(StereoEchoProgram());
    ComPtr<IFxProgram> program = Interface(echo);
    EXPECT_EQ(testing->Tap(echo, 0x800C), 24000u);  // as declared
    EXPECT_EQ(program->SetDelayTap(0x800C, 96000), S_OK);
    EXPECT_EQ(program->SetDelayTap(0x800E, 192016), S_OK);
    EXPECT_EQ(program->SetDelayTap(0x800E, 192031), S_OK);
    EXPECT_EQ(program->SetDelayTap(0x800E, 192032), E_INVALIDARG);
    EXPECT_EQ(program->SetDelayTap(0x800A, 10), E_INVALIDARG);  // a write line's register
    EXPECT_EQ(program->SetDelayTap(0x8003, 10), E_INVALIDARG);  // no line
    EXPECT_EQ(testing->Tap(echo, 0x800C), 96000u);
    EXPECT_EQ(testing->Tap(echo, 0x800E), 192031u);

    // Chorus keeps its lines in a smaller memory: 1922 is accepted and 1923 is not.
    const FxProgramHandle chorus = Load(ChorusProgram());
    ComPtr<IFxProgram> chorusProgram = Interface(chorus);
    EXPECT_EQ(chorusProgram->SetDelayTap(0x8010, 1922), S_OK);
    EXPECT_EQ(chorusProgram->SetDelayTap(0x8010, 1923), E_INVALIDARG);
}

// A ramped write stores its value at once and marks the register. A plain write changes the value
// but not the mark. StopRegisterRamp clears the mark and keeps the last value written (0x2000).
// Ramped writes obey the same register range as the others.
TEST_F(FxHostTest, RampedWritesSetTheValueAndStayMarkedUntilStopped)
{
    const FxProgramHandle chorus = Load(ChorusProgram());
    ComPtr<IFxProgram> program = Interface(chorus);
    ASSERT_EQ(program->WriteRegisterRamped(0x8005, 0x1000), S_OK);
    EXPECT_EQ(testing->Register(chorus, 0x8005), 0x1000u);
    EXPECT_TRUE(testing->IsRamped(chorus, 0x8005));
    ASSERT_EQ(program->WriteRegister(0x8005, 0x2000), S_OK);  // an immediate write does not stop the ramp
    EXPECT_TRUE(testing->IsRamped(chorus, 0x8005));
    ASSERT_EQ(program->StopRegisterRamp(0x8005), S_OK);
    EXPECT_FALSE(testing->IsRamped(chorus, 0x8005));
    EXPECT_EQ(testing->Register(chorus, 0x8005), 0x2000u);
    EXPECT_EQ(program->WriteRegisterRamped(0x8100, 1), E_INVALIDARG);
}

// Chorus, which has a 'wscl' scale chunk, takes a wet mix, and wire, without one, does not. The
// mix is stored in the 'wscl' register, 0x8002 in chorus. 0x3FFFFFFF is accepted and 0x80000000
// refused, an unknown handle gives E_HANDLE, and the refused calls leave the mix already set.
TEST_F(FxHostTest, WetMixOnlyForProgramsWithAWetScale)
{
    const FxProgramHandle chorus = Load(ChorusProgram());
    const FxProgramHandle wire = Load(WireProgram());
    EXPECT_EQ(testing->WetMix(chorus), std::nullopt);
    EXPECT_EQ(host->SetProgramWetMix(chorus, 0x3FFFFFFF), S_OK);
    EXPECT_EQ(testing->WetMix(chorus), 0x3FFFFFFFu);
    EXPECT_EQ(testing->Register(chorus, 0x8002), 0x3FFFFFFFu);  // the 'wscl' register
    EXPECT_EQ(host->SetProgramWetMix(chorus, 0x80000000), E_INVALIDARG);
    EXPECT_EQ(host->SetProgramWetMix(wire, 0x3FFFFFFF), E_INVALIDARG);
    EXPECT_EQ(host->SetProgramWetMix(999, 0), E_HANDLE);
    EXPECT_EQ(testing->WetMix(wire), std::nullopt);
    EXPECT_EQ(testing->WetMix(chorus), 0x3FFFFFFFu);
}

// ConnectPatch takes source, output port, destination and input port. Wire has a single output, so
// its port 1 is refused, and StereoEcho has four inputs (0 to 3), so input 4 is refused. A patch
// already present answers S_FALSE and is not added twice, and Patches() lists the others in the
// order they were made.
TEST_F(FxHostTest, PatchesCheckHandlesAndPorts)
{
    const FxProgramHandle wire = Load(WireProgram());
    const FxProgramHandle echo = Load(StereoEchoProgram());
    EXPECT_EQ(host->ConnectPatch(wire, 0, echo, 0), S_OK);
    EXPECT_EQ(host->ConnectPatch(wire, 0, echo, 1), S_OK);
    EXPECT_EQ(host->ConnectPatch(echo, 1, wire, 0), S_OK);
    EXPECT_EQ(host->ConnectPatch(wire, 0, echo, 0), S_FALSE);  // already there
    EXPECT_EQ(host->ConnectPatch(wire, 1, echo, 0), E_INVALIDARG);
    EXPECT_EQ(host->ConnectPatch(wire, 0, echo, 4), E_INVALIDARG);
    EXPECT_EQ(host->ConnectPatch(wire, 0, 999, 0), E_HANDLE);
    EXPECT_EQ(host->ConnectPatch(999, 0, echo, 0), E_HANDLE);
    EXPECT_EQ(testing->Patches(),
              (std::vector<FxPatch>{{wire, 0, echo, 0}, {wire, 0, echo, 1}, {echo, 1, wire, 0}}));

    // DisconnectInput(echo, 1) removes the patch into echo's input 1, and a repeat finds none
    // (S_FALSE). DisconnectOutput(echo, 1) removes echo's patch to wire. Echo has outputs 0 and 1,
    // so output 2 is refused.
    EXPECT_EQ(host->DisconnectInput(echo, 1), S_OK);
    EXPECT_EQ(host->DisconnectInput(echo, 1), S_FALSE);
    EXPECT_EQ(host->DisconnectInput(echo, 4), E_INVALIDARG);
    EXPECT_EQ(host->DisconnectOutput(echo, 1), S_OK);
    EXPECT_EQ(host->DisconnectOutput(echo, 2), E_INVALIDARG);
    EXPECT_EQ(testing->Patches(), (std::vector<FxPatch>{{wire, 0, echo, 0}}));

    // Unloading echo drops the one patch left, which ended at it.
    ASSERT_EQ(host->UnloadProgram(echo), S_OK);
    EXPECT_TRUE(testing->Patches().empty());
}

// With both masks full, the I/O program has ports 0 to 31 as a source and as a destination, and 32
// is refused either way.
TEST_F(FxHostTest, IoProgramHasThirtyTwoBussesEachWay)
{
    FxProgramHandle io = 0;
    ASSERT_EQ(host->OpenIoProgram(0xFFFFFFFF, 0xFFFFFFFF, &io), S_OK);
    const FxProgramHandle wire = Load(WireProgram());
    EXPECT_EQ(host->ConnectPatch(io, 31, wire, 0), S_OK);
    EXPECT_EQ(host->ConnectPatch(wire, 0, io, 31), S_OK);
    EXPECT_EQ(host->ConnectPatch(io, 32, wire, 0), E_INVALIDARG);
    EXPECT_EQ(host->ConnectPatch(wire, 0, io, 32), E_INVALIDARG);
    EXPECT_EQ(testing->State(io), FxProgramState::Io);

    // A handle without code: register access works, code access finds nothing, program calls are refused.
    ComPtr<IFxProgram> program = Interface(io);
    EXPECT_EQ(program->WriteRegister(0x8001, 3), S_OK);
    WORD word = 0;
    EXPECT_EQ(program->ReadProgramWord(0x2000, &word), E_INVALIDARG);
    // Activate and Unload are refused for the I/O handle, and CloseIoProgram is refused for a
    // loaded program, so each kind of handle is closed only by its own call.
    EXPECT_EQ(host->ActivateProgram(io), E_INVALIDARG);
    EXPECT_EQ(host->UnloadProgram(io), E_INVALIDARG);
    EXPECT_EQ(host->CloseIoProgram(wire), E_INVALIDARG);

    // Closing drops both patches that used the I/O program's busses, and the handle is then
    // unknown.
    ASSERT_EQ(host->CloseIoProgram(io), S_OK);
    EXPECT_TRUE(testing->Patches().empty());
    EXPECT_EQ(host->CloseIoProgram(io), E_HANDLE);
}

// Bit n of the first mask opens port n as the destination of a patch into the I/O program, and bit
// n of the second opens it as a source: 0x1 allows only destination port 0 and 0x4 only source
// port 2. Two empty masks are refused and leave the out handle at 0.
TEST_F(FxHostTest, IoProgramBussesFollowTheMasks)
{
    FxProgramHandle io = 0;
    EXPECT_EQ(host->OpenIoProgram(0, 0, &io), E_INVALIDARG);
    EXPECT_EQ(io, 0u);
    EXPECT_EQ(host->OpenIoProgram(0xFFFFFFFF, 0xFFFFFFFF, nullptr), E_POINTER);
    ASSERT_EQ(host->OpenIoProgram(0x1, 0x4, &io), S_OK);
    const FxProgramHandle wire = Load(WireProgram());
    EXPECT_EQ(host->ConnectPatch(wire, 0, io, 0), S_OK);
    EXPECT_EQ(host->ConnectPatch(wire, 0, io, 1), E_INVALIDARG);
    EXPECT_EQ(host->ConnectPatch(io, 2, wire, 0), S_OK);
    EXPECT_EQ(host->ConnectPatch(io, 0, wire, 0), E_INVALIDARG);
}

// Lets the state table below name each host call as a value; Invoke turns it into the call on one
// handle.
enum class Call { Activate, Run, Halt, Deactivate };

HRESULT Invoke(IFxHost* host, Call call, FxProgramHandle program)
{
    switch (call) {
    case Call::Activate: return host->ActivateProgram(program);
    case Call::Run: return host->RunProgram(program);
    case Call::Halt: return host->HaltProgram(program);
    default: return host->DeactivateProgram(program);
    }
}

// One row of the table: the call, its expected result and the state it must leave behind.
struct StateStep {
    Call call;
    HRESULT result;
    FxProgramState after;
};

// States move one step at a time, from Loaded to Active to Running and back through Halt and
// Deactivate. Skipping a step (Run from Loaded, Deactivate from Running) gives E_UNEXPECTED and
// changes nothing. A call with nothing to do, such as Activate when Active or Running, or Halt and
// Deactivate when Loaded, answers S_FALSE.
TEST_F(FxHostTest, ProgramStatesFollowActivateRunHaltDeactivate)
{
    const FxProgramHandle wire = Load(WireProgram());
    using S = FxProgramState;
    const StateStep steps[] = {
        {Call::Run, E_UNEXPECTED, S::Loaded},  // Run needs Activate first
        {Call::Halt, S_FALSE, S::Loaded},
        {Call::Deactivate, S_FALSE, S::Loaded},
        {Call::Activate, S_OK, S::Active},
        {Call::Activate, S_FALSE, S::Active},
        {Call::Run, S_OK, S::Running},
        {Call::Run, S_FALSE, S::Running},
        {Call::Activate, S_FALSE, S::Running},
        {Call::Deactivate, E_UNEXPECTED, S::Running},  // Halt comes first
        {Call::Halt, S_OK, S::Active},
        {Call::Halt, S_FALSE, S::Active},
        {Call::Deactivate, S_OK, S::Loaded},
    };
    // The step index goes into each failure message, so a broken row can be found.
    for (size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(Invoke(host.Get(), steps[i].call, wire), steps[i].result) << "step " << i;
        EXPECT_EQ(testing->State(wire), steps[i].after) << "step " << i;
    }
    EXPECT_EQ(host->ActivateProgram(999), E_HANDLE);
}

// Unload needs no Halt or Deactivate first, and afterwards the program has no state at all.
TEST_F(FxHostTest, UnloadingARunningProgramRemovesIt)
{
    const FxProgramHandle wire = Load(WireProgram());
    ASSERT_EQ(host->ActivateProgram(wire), S_OK);
    ASSERT_EQ(host->RunProgram(wire), S_OK);
    EXPECT_EQ(host->UnloadProgram(wire), S_OK);
    EXPECT_EQ(testing->State(wire), std::nullopt);
}

// GetProgramInterface hands out one reference and QueryInterface for IUnknown adds a second, both
// counted by LiveProgramReferences, while IFxHost is not found. Once the program is unloaded its
// interface answers E_HANDLE, still after the host is released, and the last Release returns 0.
TEST_F(FxHostTest, ProgramInterfacesAreCountedAndOutliveTheirProgram)
{
    const FxProgramHandle wire = Load(WireProgram());
    IFxProgram* raw = nullptr;
    ASSERT_EQ(host->GetProgramInterface(wire, &raw), S_OK);
    EXPECT_EQ(testing->LiveProgramReferences(), 1);
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(raw->QueryInterface(IID_IUnknown, unknown.ReceiveVoid()), S_OK);
    EXPECT_EQ(testing->LiveProgramReferences(), 2);
    ComPtr<IFxHost> notAProgram;
    EXPECT_EQ(raw->QueryInterface(IFxHost::iid, notAProgram.ReceiveVoid()), E_NOINTERFACE);
    unknown.Reset();

    ASSERT_EQ(host->UnloadProgram(wire), S_OK);
    EXPECT_EQ(raw->WriteRegister(0x8001, 1), E_HANDLE);
    host.Reset();  // the interface keeps what it needs
    EXPECT_EQ(raw->WriteRegister(0x8001, 1), E_HANDLE);
    EXPECT_EQ(raw->Release(), 0u);
}

TEST_F(FxHostTest, GetProgramInterfaceRefusesUnknownHandlesAndNullOut)
{
    // A non-null start value shows that a refused call clears the out pointer.
    IFxProgram* raw = reinterpret_cast<IFxProgram*>(0x1);
    EXPECT_EQ(host->GetProgramInterface(5, &raw), E_HANDLE);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(host->GetProgramInterface(Load(WireProgram()), nullptr), E_POINTER);
    // Neither refused call leaves a reference alive.
    EXPECT_EQ(testing->LiveProgramReferences(), 0);
}

}  // namespace
