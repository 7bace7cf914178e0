// The testing side: the call log, fault injection, register setting and snapshots.

#include "effects/program/tests/fxhost_fixture.h"

namespace {

// Each entry holds the operation, the handle it acted on, its arguments and its result.
// ReadRegister logs the value it returned after the register, and WriteRegisters logs start, count
// and every value. A failed ConnectPatch is logged like any other call, with the unknown handle 77
// among its arguments.
TEST_F(FxHostTest, CallLogKeepsEveryCallInOrderWithItsArgumentsAndResult)
{
    const FxProgramHandle wire = Load(WireProgram());
    ComPtr<IFxProgram> program = Interface(wire);
    DWORD value = 0;
    ASSERT_EQ(program->WriteRegisterRamped(0x8018, 0x33333333), S_OK);
    ASSERT_EQ(program->ReadRegister(0x8018, &value), S_OK);
    const DWORD values[] = {7, 8};
    ASSERT_EQ(program->WriteRegisters(0x800B, 2, values), S_OK);
    EXPECT_EQ(host->ConnectPatch(wire, 0, 77, 0), E_HANDLE);

    const std::vector<FxCall> expected = {
        {FxOp::LoadProgram, wire, {WireProgram().hostSize}, S_OK},
        {FxOp::GetProgramInterface, wire, {}, S_OK},
        {FxOp::WriteRegisterRamped, wire, {0x8018, 0x33333333}, S_OK},
        {FxOp::ReadRegister, wire, {0x8018, 0x33333333}, S_OK},
        {FxOp::WriteRegisters, wire, {0x800B, 2, 7, 8}, S_OK},
        {FxOp::ConnectPatch, wire, {0, 77, 0}, E_HANDLE},
    };
    EXPECT_EQ(testing->Calls(), expected);
    EXPECT_EQ(testing->CallsOf(FxOp::ReadRegister), std::vector<FxCall>{expected[3]});
    // ToString prints name(handle; arguments) -> result as eight hex digits, and wire shows as
    // handle 1 here.
    EXPECT_EQ(expected[2].ToString(), "WriteRegisterRamped(1; 0x8018, 0x33333333) -> 0x00000000");

    // ClearCalls empties the log without counting the cleared entries as dropped.
    testing->ClearCalls();
    EXPECT_TRUE(testing->Calls().empty());
    EXPECT_EQ(testing->DroppedCalls(), 0u);
}

// InjectFault(op, n, result) makes the n-th call of that operation fail with that result. The
// second load fails, writes no handle (0xABCD stays) and adds no program, while the third load
// succeeds. The failed call is still logged, with program 0 since it made no handle.
TEST_F(FxHostTest, InjectedFaultFailsTheNthCallWithoutEffect)
{
    testing->InjectFault(FxOp::LoadProgram, 2, E_OUTOFMEMORY);
    const FxProgramHandle first = Load(WireProgram());
    FxProgramHandle handle = 0xABCD;
    EXPECT_EQ(host->LoadProgram(WireProgram().hostSize, WireProgram().image, &handle), E_OUTOFMEMORY);
    EXPECT_EQ(handle, 0xABCDu);
    EXPECT_EQ(testing->Programs(), std::vector<FxProgramHandle>{first});
    EXPECT_NE(Load(WireProgram()), 0u);  // the fault fired once

    const auto loads = testing->CallsOf(FxOp::LoadProgram);
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[1].result, E_OUTOFMEMORY);
    EXPECT_EQ(loads[1].program, 0u);
}

// Faults on interface calls fail them before they act: register 0x8004 stays 0, the tap of 0x8010
// keeps its declared 770, and the out value keeps 42.
TEST_F(FxHostTest, InjectedFaultsOnProgramCallsLeaveTheProgramAlone)
{
    const FxProgramHandle chorus = Load(ChorusProgram());
    ComPtr<IFxProgram> program = Interface(chorus);
    testing->InjectFault(FxOp::WriteRegister, 1, E_FAIL);
    testing->InjectFault(FxOp::SetDelayTap, 1, E_ABORT);
    testing->InjectFault(FxOp::ReadRegister, 1, E_FAIL);
    EXPECT_EQ(program->WriteRegister(0x8004, 5), E_FAIL);
    EXPECT_EQ(program->SetDelayTap(0x8010, 100), E_ABORT);
    DWORD value = 42;
    EXPECT_EQ(program->ReadRegister(0x800C, &value), E_FAIL);
    EXPECT_EQ(value, 42u);
    EXPECT_EQ(testing->Register(chorus, 0x8004), 0u);
    EXPECT_EQ(testing->Tap(chorus, 0x8010), 770u);

    // The WriteRegister fault has fired, so the same write now succeeds.
    EXPECT_EQ(program->WriteRegister(0x8004, 5), S_OK);
    EXPECT_EQ(testing->Register(chorus, 0x8004), 5u);
}

// The RunProgram fault counts only Run calls, so Activate succeeds and the program stays Active
// after the failed Run. ClearFaults drops the pending HaltProgram fault before it fires.
TEST_F(FxHostTest, FaultsCountOnlyTheirOwnOperationAndCanBeCleared)
{
    const FxProgramHandle wire = Load(WireProgram());
    testing->InjectFault(FxOp::RunProgram, 1, E_FAIL);
    EXPECT_EQ(host->ActivateProgram(wire), S_OK);
    EXPECT_EQ(host->RunProgram(wire), E_FAIL);
    EXPECT_EQ(testing->State(wire), FxProgramState::Active);

    testing->InjectFault(FxOp::HaltProgram, 1, E_FAIL);
    testing->ClearFaults();
    EXPECT_EQ(host->RunProgram(wire), S_OK);
    EXPECT_EQ(host->HaltProgram(wire), S_OK);
}

// An injected failure still clears the out pointer and leaves no interface reference alive.
TEST_F(FxHostTest, InjectedGetProgramInterfaceFailureHandsOutNothing)
{
    const FxProgramHandle wire = Load(WireProgram());
    testing->InjectFault(FxOp::GetProgramInterface, 1, E_OUTOFMEMORY);
    IFxProgram* raw = reinterpret_cast<IFxProgram*>(0x1);
    EXPECT_EQ(host->GetProgramInterface(wire, &raw), E_OUTOFMEMORY);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(testing->LiveProgramReferences(), 0);
}

// SetRegister changes a register as the running DSP would, with no log entry and no ramp mark, and
// returns false for a register outside the file or an unknown handle. The value is then read back
// through the interface like any other.
TEST_F(FxHostTest, SetRegisterPlaysTheDspWithoutALogEntry)
{
    const FxProgramHandle wire = Load(WireProgram());
    testing->ClearCalls();
    EXPECT_TRUE(testing->SetRegister(wire, 0x8001, 0x7FFFFFFF));
    EXPECT_FALSE(testing->SetRegister(wire, 0x8100, 1));
    EXPECT_FALSE(testing->SetRegister(999, 0x8001, 1));
    EXPECT_FALSE(testing->IsRamped(wire, 0x8001));
    EXPECT_TRUE(testing->Calls().empty());
    DWORD value = 0;
    EXPECT_EQ(Interface(wire)->ReadRegister(0x8001, &value), S_OK);
    EXPECT_EQ(value, 0x7FFFFFFFu);
}

// The snapshot reports what StereoEcho declares: its 'ckid' name, 4 inputs, 2 outputs, 10
// instructions and the taps 0x800C at 24000 and 0x800E at 120016. FindPrograms matches the
// declared name, and echo + 1 is no handle here.
TEST_F(FxHostTest, SnapshotShowsWhatTheProgramDeclares)
{
    const FxProgramHandle echo = Load(StereoEchoProgram());
    const auto snapshot = testing->Program(echo);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->declared.name, "echo1");
    EXPECT_EQ(snapshot->inputCount, 4u);
    EXPECT_EQ(snapshot->outputCount, 2u);
    EXPECT_EQ(snapshot->code.size(), 10u);
    EXPECT_EQ(snapshot->taps, (std::vector<std::pair<FxRegisterId, DWORD>>{{0x800C, 24000}, {0x800E, 120016}}));
    EXPECT_EQ(testing->FindPrograms("echo1"), std::vector<FxProgramHandle>{echo});
    EXPECT_TRUE(testing->FindPrograms("Wire").empty());
    EXPECT_EQ(testing->Program(echo + 1), std::nullopt);
}

// A program that records nothing (the engine server, whose mixer reads its
// meters from the host every 20 ms) keeps no call log, however long it runs.
TEST(FxHostCallLog, KeepsTheCallsMadeWhileATestRecordsThemAndNoOthers)
{
    ComPtr<IFxHost> host;
    ASSERT_EQ(CreateFxHost(host.Receive()), S_OK);
    FxHostTesting* testing = AsTesting(host.Get());
    ASSERT_NE(testing, nullptr);
    FxProgramHandle io = 0;
    ASSERT_EQ(host->OpenIoProgram(1, 1, &io), S_OK);
    EXPECT_TRUE(testing->Calls().empty());
    {
        FxCallRecording recording;
        FxCallRecording inner;
        EXPECT_EQ(host->SetProgramWetMix(io, 5), E_INVALIDARG);
    }
    ASSERT_EQ(host->CloseIoProgram(io), S_OK);
    EXPECT_EQ(testing->Calls(), (std::vector<FxCall>{{FxOp::SetProgramWetMix, io, {5}, E_INVALIDARG}}));
    EXPECT_EQ(testing->DroppedCalls(), 0u);
}

// AsTesting gives nullptr for a null host rather than failing.
TEST(FxHostTestingAccess, IsOnlyFoundOnOurHost)
{
    EXPECT_EQ(AsTesting(nullptr), nullptr);
}

}  // namespace
