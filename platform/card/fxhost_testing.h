#pragma once
// The effects host as tests see it: an ordered call log, read-outs of every
// program's state, the patches, the live IFxProgram references, fault
// injection, and a way to set a register (the host carries no audio, so a test
// plays the DSP by putting values where the applets read them, e.g. a meter hold).
//
//   ComPtr<IFxHost> host;
//   ASSERT_EQ(CreateFxHost(host.Receive()), S_OK);          // or CoCreateInstance(CLSID_FxHost, ...)
//   FxHostTesting* t = AsTesting(host.Get());
//   ... hand host to the code under test ...
//   FxProgramHandle h = t->FindPrograms("Halora").at(0);
//   EXPECT_EQ(t->Register(h, 0x801D), 0x2A06A0BBu);
//   EXPECT_EQ(t->CallsOf(FxOp::SetDelayTap).back().args, (std::vector<DWORD>{0x806D, 31358}));
//   t->InjectFault(FxOp::RunProgram, 1, E_FAIL);              // the next RunProgram fails
//
// The host logs its calls only while the test records them:
//
//   FxCallRecording recording;                                // before the calls the test reads
//
// The FxHostTesting object belongs to the host and lives as long as it. Its
// calls never show in the call log and never trip injected faults. All its
// methods are thread-safe.

#include "platform/card/fxhost.h"
#include "platform/card/fxhost_recording.h"
#include "platform/card/fximage_reader.h"

#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The operations of IFxHost and IFxProgram, in vtable order.
enum class FxOp {
    ConnectPatch,
    DisconnectInput,
    DisconnectOutput,
    LoadProgram,
    UnloadProgram,
    ActivateProgram,
    DeactivateProgram,
    RunProgram,
    HaltProgram,
    SetProgramWetMix,
    OpenIoProgram,
    CloseIoProgram,
    GetProgramInterface,
    ReadRegister,
    WriteRegister,
    WriteRegisters,
    ReadProgramWord,
    ReadInstruction,
    WriteProgramWord,
    WriteInstruction,
    WriteRegisterRamped,
    StopRegisterRamp,
    SetDelayTap,
};
constexpr int kFxOpCount = static_cast<int>(FxOp::SetDelayTap) + 1;

// "ConnectPatch", "WriteRegister", ...
const char* FxOpName(FxOp op);

// One call as it reached the host.
//   program: the handle the call addresses; for LoadProgram and OpenIoProgram
//            the new handle (0 when the call failed).
//   args:    the other arguments in order, then what a successful read returned:
//     ConnectPatch        sourceOutput, destination, destinationInput (program = source)
//     DisconnectInput     input           DisconnectOutput   output
//     LoadProgram         size            OpenIoProgram      inputs, outputs
//     SetProgramWetMix    level           (Unload... Halt, CloseIoProgram, GetProgramInterface: none)
//     ReadRegister        reg, value read          WriteRegister(Ramped)  reg, value
//     WriteRegisters      first, count, values...  StopRegisterRamp       reg
//     ReadProgramWord     location, value read     WriteProgramWord       location, value
//     ReadInstruction     index, opcode, operand1..4 read
//     WriteInstruction    index, opcode, operand1..4
//     SetDelayTap         reg, offset
//   A null out pointer or a refused call logs no read value; WriteRegisters logs
//   its values only when first..first+count-1 lies in the register file.
struct FxCall {
    FxOp op;
    FxProgramHandle program;
    std::vector<DWORD> args;
    HRESULT result;

    // "WriteRegister(3; 0x801d, 0x2a06a0bb) -> 0x00000000"
    std::string ToString() const;
    friend bool operator==(const FxCall&, const FxCall&) = default;
};

struct FxPatch {
    FxProgramHandle source;
    WORD output;
    FxProgramHandle destination;
    WORD input;
    friend bool operator==(const FxPatch&, const FxPatch&) = default;
};

// Loaded --Activate--> Active --Run--> Running --Halt--> Active --Deactivate--> Loaded.
// An I/O program is always Io.
enum class FxProgramState { Loaded, Active, Running, Io };

// Everything the host keeps for one program (or I/O program).
struct FxProgramSnapshot {
    FxProgramHandle handle = 0;
    FxProgramState state = FxProgramState::Loaded;
    bool isIo = false;
    FxImage declared;                     // the image as loaded (empty for an I/O program)
    DWORD inputCount = 0, outputCount = 0;  // I/O program: 32 busses each way
    DWORD ioInputMask = 0, ioOutputMask = 0;
    std::array<DWORD, kFxRegisterCount> registers{};  // index n: register 0x8000 + n
    std::bitset<kFxRegisterCount> ramped;
    std::vector<FxInstruction> code;      // as it is now
    std::vector<std::pair<FxRegisterId, DWORD>> taps;  // each read line's register and current offset
    std::optional<DWORD> wetMix;          // the last SetProgramWetMix level

    DWORD Register(FxRegisterId reg) const { return IsFxRegister(reg) ? registers[reg - 0x8000] : 0; }
    bool IsRamped(FxRegisterId reg) const { return IsFxRegister(reg) && ramped[reg - 0x8000]; }
    std::optional<DWORD> Tap(FxRegisterId reg) const;
};

class FxHostTesting {
public:
    // Live programs and I/O programs, in the order they were loaded or opened.
    virtual std::vector<FxProgramHandle> Programs() const = 0;
    // Live programs whose 'ckid' name is `name`.
    virtual std::vector<FxProgramHandle> FindPrograms(std::string_view name) const = 0;
    virtual std::optional<FxProgramSnapshot> Program(FxProgramHandle program) const = 0;

    // Shorthands; an unknown handle or register reads 0 / false / nullopt.
    virtual DWORD Register(FxProgramHandle program, FxRegisterId reg) const = 0;
    virtual bool IsRamped(FxProgramHandle program, FxRegisterId reg) const = 0;
    virtual std::optional<FxInstruction> Instruction(FxProgramHandle program, DWORD index) const = 0;
    virtual std::optional<DWORD> Tap(FxProgramHandle program, FxRegisterId reg) const = 0;
    virtual std::optional<DWORD> WetMix(FxProgramHandle program) const = 0;
    virtual std::optional<FxProgramState> State(FxProgramHandle program) const = 0;

    // Sets a register as the DSP would (no log entry, no ramp mark). False for
    // an unknown handle or a register outside the register file.
    virtual bool SetRegister(FxProgramHandle program, FxRegisterId reg, DWORD value) = 0;

    // Every patch, in the order made.
    virtual std::vector<FxPatch> Patches() const = 0;

    // IFxProgram references handed out and not yet released, over all programs.
    virtual LONG LiveProgramReferences() const = 0;

    // The call log, oldest first: the calls made while an FxCallRecording
    // lived (fxhost_recording.h). It keeps the latest 65536 calls;
    // DroppedCalls counts older ones it let go.
    virtual std::vector<FxCall> Calls() const = 0;
    virtual std::vector<FxCall> CallsOf(FxOp op) const = 0;
    virtual size_t DroppedCalls() const = 0;
    virtual void ClearCalls() = 0;

    // The nth call of `op` from now on (1, or 0: the very next one) returns
    // `result` and changes nothing; it is logged with that result. Each fault
    // fires once.
    virtual void InjectFault(FxOp op, unsigned nth, HRESULT result) = 0;
    virtual void ClearFaults() = 0;

protected:
    ~FxHostTesting() = default;
};

// The testing side of a host object created by this library (directly or
// through COM); null for any other IFxHost.
FxHostTesting* AsTesting(IFxHost* host);

// A new host object, without the registry. *host gets one reference.
HRESULT CreateFxHost(IFxHost** host);
