#pragma once
// The DSP effects host's interfaces as the applets and the engine call them.
//
// The host loads DSP programs onto the card's VOLDRIX chip, patches program
// outputs to program inputs and gives register and code access to a loaded
// program. On this platform the host keeps all of that in memory (FxHost in
// platform/card); the applet framework, the applets and the engine only ever
// see these two interfaces. All calls arrive on the engine server's thread.

#include "platform/base/unknown.h"

// A loaded program (or the I/O program) as the host names it; never 0.
using FxProgramHandle = DWORD;

// A DSP register: 0x8000 + n, passed in 32 bits.
using FxRegisterId = DWORD;
constexpr FxRegisterId FxRegister(DWORD n) { return 0x8000u + n; }

// The chip's register file: ids 0x8000 to 0x80FF.
constexpr DWORD kFxRegisterCount = 0x100;
constexpr bool IsFxRegister(DWORD reg) { return reg >= 0x8000u && reg < 0x8000u + kFxRegisterCount; }

// One field of one instruction: the field selector (0x0000, 0x2000, 0x4000,
// 0x6000 or 0x8000 for the five fields in record order) plus the instruction
// index (below 0x2000).
using FxProgramLocation = DWORD;
constexpr DWORD kFxFieldOpcode = 0x0000;
constexpr DWORD kFxFieldOperand1 = 0x2000;
constexpr DWORD kFxFieldOperand2 = 0x4000;
constexpr DWORD kFxFieldOperand3 = 0x6000;
constexpr DWORD kFxFieldOperand4 = 0x8000;
constexpr DWORD kFxLocationIndexMask = 0x1FFF;
constexpr FxProgramLocation FxLocation(DWORD field, DWORD index) { return field + index; }

// One DSP instruction: an 8-bit opcode and four 16-bit operand words, packed
// (9 bytes). Operands are register ids (0x80nn) or chip constants (0x0040 and
// up; 0x0040 reads zero). Operands 1 to 3 are read; operand 4 is the result
// register that the instruction writes.
#pragma pack(push, 1)
struct FxInstruction {
    BYTE opcode;
    WORD operand1;
    WORD operand2;
    WORD operand3;
    WORD operand4;

    friend constexpr bool operator==(const FxInstruction&, const FxInstruction&) = default;
};
#pragma pack(pop)
static_assert(sizeof(FxInstruction) == 9);

struct IFxProgram;

// The host object (class FxHost). Every method returns an HRESULT; a failure
// leaves the host's state unchanged.
struct IFxHost : IUnknown {
    static constexpr IID iid = MakeGuid("{C61556A0-8B65-11D1-B253-00A024D13CE1}");

    // Adds a patch from a source program's output to a destination program's input.
    virtual HRESULT ConnectPatch(FxProgramHandle source, WORD sourceOutput, FxProgramHandle destination,
                                 WORD destinationInput) = 0;
    // Removes every patch into the input, or from the output.
    virtual HRESULT DisconnectInput(FxProgramHandle program, WORD input) = 0;
    virtual HRESULT DisconnectOutput(FxProgramHandle program, WORD output) = 0;

    // Loads a program image (the RIFX 'PTXT' form) of `size` bytes; success writes a
    // non-zero handle to *handle. A malformed image is refused and *handle is untouched.
    virtual HRESULT LoadProgram(DWORD size, const BYTE* image, FxProgramHandle* handle) = 0;
    virtual HRESULT UnloadProgram(FxProgramHandle program) = 0;
    virtual HRESULT ActivateProgram(FxProgramHandle program) = 0;
    virtual HRESULT DeactivateProgram(FxProgramHandle program) = 0;
    virtual HRESULT RunProgram(FxProgramHandle program) = 0;
    virtual HRESULT HaltProgram(FxProgramHandle program) = 0;

    // Wet level (a DspFraction) of a program that carries a 'wscl' chunk.
    virtual HRESULT SetProgramWetMix(FxProgramHandle program, DWORD level) = 0;

    // A handle without code for the physical I/O busses; both arguments are 0xFFFFFFFF.
    virtual HRESULT OpenIoProgram(DWORD inputs, DWORD outputs, FxProgramHandle* handle) = 0;
    virtual HRESULT CloseIoProgram(FxProgramHandle program) = 0;

    // The program's register and code interface, with one reference for the caller.
    virtual HRESULT GetProgramInterface(FxProgramHandle program, IFxProgram** out) = 0;

protected:
    ~IFxHost() = default;
};

// Register and code access to one loaded program.
struct IFxProgram : IUnknown {
    static constexpr IID iid = MakeGuid("{C61556A1-8B65-11D1-B253-00A024D13CE1}");

    virtual HRESULT ReadRegister(FxRegisterId reg, DWORD* value) = 0;
    virtual HRESULT WriteRegister(FxRegisterId reg, DWORD value) = 0;
    // Writes `count` consecutive registers starting at `first`.
    virtual HRESULT WriteRegisters(FxRegisterId first, DWORD count, const DWORD* values) = 0;
    virtual HRESULT ReadProgramWord(FxProgramLocation location, WORD* value) = 0;
    virtual HRESULT ReadInstruction(DWORD index, FxInstruction* instruction) = 0;
    // The 16-bit value travels in 32 bits.
    virtual HRESULT WriteProgramWord(FxProgramLocation location, DWORD value) = 0;
    virtual HRESULT WriteInstruction(DWORD index, FxInstruction instruction) = 0;
    // Moves the register smoothly to the value; StopRegisterRamp precedes an
    // immediate write of such a register.
    virtual HRESULT WriteRegisterRamped(FxRegisterId reg, DWORD value) = 0;
    virtual HRESULT StopRegisterRamp(FxRegisterId reg) = 0;
    // Points a delay-line address register at `offset` samples into its delay memory.
    virtual HRESULT SetDelayTap(FxRegisterId reg, DWORD offset) = 0;

protected:
    ~IFxProgram() = default;
};

inline constexpr CLSID CLSID_FxHost = MakeGuid("{D35D460F-8C51-11D1-B253-00A024D13CE1}");
