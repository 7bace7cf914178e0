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
// leaves the host's state unchanged and writes no out value. Common failures:
// E_HANDLE for a handle that names no live program, E_POINTER for a null out
// pointer, E_INVALIDARG for an argument outside what the program declares.
struct IFxHost : IUnknown {
    static constexpr IID iid = MakeGuid("{C61556A0-8B65-11D1-B253-00A024D13CE1}");

    // Adds a patch from a source program's output to a destination program's
    // input. S_FALSE when that patch exists already; E_INVALIDARG for an output
    // or input the program does not have.
    virtual HRESULT ConnectPatch(FxProgramHandle source, WORD sourceOutput, FxProgramHandle destination,
                                 WORD destinationInput) = 0;
    // Removes every patch into the input, or from the output (S_FALSE: there was none).
    virtual HRESULT DisconnectInput(FxProgramHandle program, WORD input) = 0;
    virtual HRESULT DisconnectOutput(FxProgramHandle program, WORD output) = 0;

    // Loads a program image (the RIFX 'PTXT' form, fximage_format.h) of `size`
    // bytes; success writes a new non-zero handle (never given out before) to
    // *handle. A malformed image is refused with FX_E_BADIMAGE and *handle is untouched.
    virtual HRESULT LoadProgram(DWORD size, const BYTE* image, FxProgramHandle* handle) = 0;
    // Removes the program and every patch to or from it, in any state.
    virtual HRESULT UnloadProgram(FxProgramHandle program) = 0;
    // Loaded -> Active -> Running and back by Halt and Deactivate. A call that
    // finds the program already there answers S_FALSE; one out of order (Run
    // before Activate, Deactivate while running) E_UNEXPECTED. The four, Unload
    // and SetProgramWetMix refuse an I/O program with E_INVALIDARG.
    virtual HRESULT ActivateProgram(FxProgramHandle program) = 0;
    virtual HRESULT DeactivateProgram(FxProgramHandle program) = 0;
    virtual HRESULT RunProgram(FxProgramHandle program) = 0;
    virtual HRESULT HaltProgram(FxProgramHandle program) = 0;

    // Wet level (a DspFraction, 0 to 0x7FFFFFFF) of a program that carries a
    // 'wscl' chunk; the level goes to that chunk's register. E_INVALIDARG for a
    // program without 'wscl' or a negative level.
    virtual HRESULT SetProgramWetMix(FxProgramHandle program, DWORD level) = 0;

    // A handle without code for the 32 physical I/O busses each way. The
    // arguments are bus masks (bit n: input or output bus n); the system passes
    // 0xFFFFFFFF for both. Its inputs are the signals that leave the DSP, its
    // outputs those that enter it. E_INVALIDARG when both masks are 0.
    virtual HRESULT OpenIoProgram(DWORD inputs, DWORD outputs, FxProgramHandle* handle) = 0;
    // Frees an I/O handle and its patches; E_INVALIDARG for a program handle.
    virtual HRESULT CloseIoProgram(FxProgramHandle program) = 0;

    // The program's register and code interface, with one reference for the
    // caller (also for an I/O handle). It outlives the program: after the
    // unload its calls answer E_HANDLE. *out is null on failure.
    virtual HRESULT GetProgramInterface(FxProgramHandle program, IFxProgram** out) = 0;

protected:
    ~IFxHost() = default;
};

// Register and code access to one loaded program. Registers are 0x8000 to
// 0x80FF: those the image declares start at their declared value, all others
// at 0, and all accept writes. Failures as for IFxHost.
struct IFxProgram : IUnknown {
    static constexpr IID iid = MakeGuid("{C61556A1-8B65-11D1-B253-00A024D13CE1}");

    virtual HRESULT ReadRegister(FxRegisterId reg, DWORD* value) = 0;
    virtual HRESULT WriteRegister(FxRegisterId reg, DWORD value) = 0;
    // Writes `count` consecutive registers starting at `first`, all inside the register file.
    virtual HRESULT WriteRegisters(FxRegisterId first, DWORD count, const DWORD* values) = 0;
    virtual HRESULT ReadProgramWord(FxProgramLocation location, WORD* value) = 0;
    virtual HRESULT ReadInstruction(DWORD index, FxInstruction* instruction) = 0;
    // The 16-bit value travels in 32 bits; an opcode field takes 8 bits.
    virtual HRESULT WriteProgramWord(FxProgramLocation location, DWORD value) = 0;
    virtual HRESULT WriteInstruction(DWORD index, FxInstruction instruction) = 0;
    // Moves the register smoothly to the value; StopRegisterRamp precedes an
    // immediate write of such a register. This host has no time: the value is
    // set at once and the register stays marked as ramped until StopRegisterRamp.
    virtual HRESULT WriteRegisterRamped(FxRegisterId reg, DWORD value) = 0;
    virtual HRESULT StopRegisterRamp(FxRegisterId reg) = 0;
    // Points a read line (its address register, 0x8000 + line id + 1) at
    // `offset` samples into its delay memory. E_INVALIDARG for a register that
    // is no read line of the program or an offset beyond its delay memory.
    virtual HRESULT SetDelayTap(FxRegisterId reg, DWORD offset) = 0;

protected:
    ~IFxProgram() = default;
};

inline constexpr CLSID CLSID_FxHost = MakeGuid("{D35D460F-8C51-11D1-B253-00A024D13CE1}");
