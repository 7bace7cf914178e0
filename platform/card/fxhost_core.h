#pragma once
// The effects host's state and rules, kept in memory: the program table, each
// program's registers, code, delay taps and wet mix, the patches, the call log
// (kept only while a test records, fxhost_recording.h) and the fault
// injection. FxHost (the COM object) and the IFxProgram objects forward
// every call here; one mutex serialises them, so the core is safe on any
// thread although the system calls it from the engine server's thread.
//
// Results: E_POINTER for a null out pointer, E_HANDLE for a handle that names no
// live program, E_INVALIDARG for an argument outside what the program declares
// (port, register, location, tap offset), FX_E_BADIMAGE for a malformed image,
// E_UNEXPECTED for a state change out of order. A failing call changes nothing
// and writes no out value.

#include "platform/card/fxhost_testing.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>

class FxHostCore final : public FxHostTesting {
public:
    FxHostCore() = default;
    FxHostCore(const FxHostCore&) = delete;
    FxHostCore& operator=(const FxHostCore&) = delete;

    HRESULT ConnectPatch(FxProgramHandle source, WORD output, FxProgramHandle destination, WORD input);
    HRESULT DisconnectInput(FxProgramHandle program, WORD input);
    HRESULT DisconnectOutput(FxProgramHandle program, WORD output);
    HRESULT LoadProgram(DWORD size, const BYTE* image, FxProgramHandle* handle);
    HRESULT UnloadProgram(FxProgramHandle program);
    HRESULT ActivateProgram(FxProgramHandle program);
    HRESULT DeactivateProgram(FxProgramHandle program);
    HRESULT RunProgram(FxProgramHandle program);
    HRESULT HaltProgram(FxProgramHandle program);
    HRESULT SetProgramWetMix(FxProgramHandle program, DWORD level);
    HRESULT OpenIoProgram(DWORD inputs, DWORD outputs, FxProgramHandle* handle);
    HRESULT CloseIoProgram(FxProgramHandle program);
    // `make` creates the interface object with its first reference (counted
    // here); it runs under the core's lock and must not call back into the core.
    HRESULT GetProgramInterface(FxProgramHandle program, IFxProgram** out,
                                const std::function<HRESULT(IFxProgram**)>& make);

    HRESULT ReadRegister(FxProgramHandle program, FxRegisterId reg, DWORD* value);
    HRESULT WriteRegister(FxProgramHandle program, FxRegisterId reg, DWORD value);
    HRESULT WriteRegisters(FxProgramHandle program, FxRegisterId first, DWORD count, const DWORD* values);
    HRESULT ReadProgramWord(FxProgramHandle program, FxProgramLocation location, WORD* value);
    HRESULT ReadInstruction(FxProgramHandle program, DWORD index, FxInstruction* instruction);
    HRESULT WriteProgramWord(FxProgramHandle program, FxProgramLocation location, DWORD value);
    HRESULT WriteInstruction(FxProgramHandle program, DWORD index, FxInstruction instruction);
    HRESULT WriteRegisterRamped(FxProgramHandle program, FxRegisterId reg, DWORD value);
    HRESULT StopRegisterRamp(FxProgramHandle program, FxRegisterId reg);
    HRESULT SetDelayTap(FxProgramHandle program, FxRegisterId reg, DWORD offset);

    // Kept by the IFxProgram objects as they are referenced and released.
    void ProgramReferenceAdded();
    void ProgramReferenceReleased();

    // FxHostTesting
    std::vector<FxProgramHandle> Programs() const override;
    std::vector<FxProgramHandle> FindPrograms(std::string_view name) const override;
    std::optional<FxProgramSnapshot> Program(FxProgramHandle program) const override;
    DWORD Register(FxProgramHandle program, FxRegisterId reg) const override;
    bool IsRamped(FxProgramHandle program, FxRegisterId reg) const override;
    std::optional<FxInstruction> Instruction(FxProgramHandle program, DWORD index) const override;
    std::optional<DWORD> Tap(FxProgramHandle program, FxRegisterId reg) const override;
    std::optional<DWORD> WetMix(FxProgramHandle program) const override;
    std::optional<FxProgramState> State(FxProgramHandle program) const override;
    bool SetRegister(FxProgramHandle program, FxRegisterId reg, DWORD value) override;
    std::vector<FxPatch> Patches() const override;
    LONG LiveProgramReferences() const override;
    std::vector<FxCall> Calls() const override;
    std::vector<FxCall> CallsOf(FxOp op) const override;
    size_t DroppedCalls() const override;
    void ClearCalls() override;
    void InjectFault(FxOp op, unsigned nth, HRESULT result) override;
    void ClearFaults() override;

    static constexpr size_t kCallLogLimit = 65536;
    static constexpr DWORD kIoBusCount = 32;

private:
    using Snapshot = FxProgramSnapshot;
    using Lock = std::lock_guard<std::mutex>;

    struct Fault {
        FxOp op;
        unsigned countdown;
        HRESULT result;
    };

    // Under the lock: the call's program, or null (with *hr set) when the
    // handle names none or names the wrong kind.
    Snapshot* Find(FxProgramHandle program, HRESULT* hr);
    Snapshot* FindCodeProgram(FxProgramHandle program, HRESULT* hr);
    const Snapshot* FindConst(FxProgramHandle program) const;
    // Counts the call against armed faults; true with *result when one fires.
    bool TakeFault(FxOp op, HRESULT* result);
    // The start of a call on one program: an injected fault for op comes
    // first, then the program is looked up. Null, with *hr the call's result,
    // when the call ends there.
    Snapshot* Enter(FxOp op, FxProgramHandle program, HRESULT* hr);
    // The same for the calls that concern programs with code only.
    Snapshot* EnterCodeProgram(FxOp op, FxProgramHandle program, HRESULT* hr);
    // Logs the call while a test records the host's calls; returns result.
    HRESULT Log(FxOp op, FxProgramHandle program, std::vector<DWORD> args, HRESULT result);
    HRESULT ChangeState(FxOp op, FxProgramHandle program, FxProgramState from, FxProgramState to);
    void RemovePatchesOf(FxProgramHandle program);
    HRESULT NewHandle(FxProgramHandle* handle);

    mutable std::mutex mutex_;
    std::map<FxProgramHandle, Snapshot> programs_;
    std::vector<FxPatch> patches_;
    FxProgramHandle lastHandle_ = 0;
    std::deque<FxCall> calls_;
    size_t droppedCalls_ = 0;
    std::vector<Fault> faults_;
    LONG liveProgramReferences_ = 0;
};
