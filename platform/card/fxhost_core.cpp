/*
 * Keeps the effects host's whole state in memory: programs_ maps each handle to a program snapshot
 * (state, counts, registers, code, taps), and patches_ lists the connections between them. Each
 * public method takes mutex_ and first asks TakeFault whether a queued injected failure fires for
 * its operation. It then looks up the program, checks arguments, changes state only when every
 * check passes, and returns through Log, which may record the call. GetProgramInterface and the
 * two reference methods keep liveProgramReferences_, a count of the program interface objects
 * handed out.
 */
#include "platform/card/fxhost_core.h"

#include <algorithm>

namespace {

// On an I/O program an input exists only when its bit is set in the mask, so mask 0x5 gives inputs
// 0 and 2. The bound check comes first and short-circuits the shift. A code program has inputs 0
// to inputCount - 1.
bool HasInput(const FxProgramSnapshot& p, WORD input)
{
    if (p.isIo) return input < FxHostCore::kIoBusCount && (p.ioInputMask >> input) & 1u;
    return input < p.inputCount;
}

bool HasOutput(const FxProgramSnapshot& p, WORD output)
{
    if (p.isIo) return output < FxHostCore::kIoBusCount && (p.ioOutputMask >> output) & 1u;
    return output < p.outputCount;
}

// One field of an instruction by its selector. By value: the packed record's
// 16-bit fields are not aligned, so no pointer to one may be formed.
WORD GetField(const FxInstruction& ins, DWORD field)
{
    switch (field) {
    case kFxFieldOperand1: return ins.operand1;
    case kFxFieldOperand2: return ins.operand2;
    case kFxFieldOperand3: return ins.operand3;
    case kFxFieldOperand4: return ins.operand4;
    default: return ins.opcode;
    }
}

// Only the opcode selector reaches the default, and it keeps the low 8 bits. WriteProgramWord
// refuses opcode values above 0xFF before calling this.
void SetField(FxInstruction& ins, DWORD field, WORD value)
{
    switch (field) {
    case kFxFieldOperand1: ins.operand1 = value; break;
    case kFxFieldOperand2: ins.operand2 = value; break;
    case kFxFieldOperand3: ins.operand3 = value; break;
    case kFxFieldOperand4: ins.operand4 = value; break;
    default: ins.opcode = BYTE(value); break;
    }
}

// Any location up to 0x9FFF splits into one of the five selectors and an index. For example,
// 0x4005 is operand 2 of instruction 5 and is accepted only when the code holds at least 6
// instructions. 0xA000 and above are refused.
bool DecodeLocation(FxProgramLocation location, size_t count, DWORD* field, DWORD* index)
{
    if (location > kFxFieldOperand4 + kFxLocationIndexMask) return false;
    *field = location & ~kFxLocationIndexMask;
    *index = location & kFxLocationIndexMask;
    return *index < count;
}

// Log argument layout for instruction calls: the index, then the opcode and the four operands.
std::vector<DWORD> InstructionArgs(DWORD index, const FxInstruction& ins)
{
    return {index, ins.opcode, ins.operand1, ins.operand2, ins.operand3, ins.operand4};
}

}  // namespace

// Sets *hr only on failure (E_HANDLE); on success the caller's hr is left as it was.
FxProgramSnapshot* FxHostCore::Find(FxProgramHandle program, HRESULT* hr)
{
    auto it = programs_.find(program);
    if (it == programs_.end()) {
        *hr = E_HANDLE;
        return nullptr;
    }
    return &it->second;
}

// Loading, unloading, state changes and wet mix concern programs with code only.
FxProgramSnapshot* FxHostCore::FindCodeProgram(FxProgramHandle program, HRESULT* hr)
{
    // An unknown handle keeps E_HANDLE from Find; an I/O handle is turned into E_INVALIDARG.
    Snapshot* p = Find(program, hr);
    if (p && p->isIo) {
        *hr = E_INVALIDARG;
        return nullptr;
    }
    return p;
}

FxProgramSnapshot* FxHostCore::Enter(FxOp op, FxProgramHandle program, HRESULT* hr)
{
    // The fault check comes before the lookup, so an injected failure fires and uses up its
    // countdown even for a handle that names no program.
    return TakeFault(op, hr) ? nullptr : Find(program, hr);
}

FxProgramSnapshot* FxHostCore::EnterCodeProgram(FxOp op, FxProgramHandle program, HRESULT* hr)
{
    return TakeFault(op, hr) ? nullptr : FindCodeProgram(program, hr);
}

// Each queued fault for this operation counts down by one on every call. When several reach zero
// on the same call, the first in faults_ order supplies the result, and all that reached zero are
// removed. A fault with countdown 2 lets the first call through and fails the second. Faults for
// other operations are not touched.
bool FxHostCore::TakeFault(FxOp op, HRESULT* result)
{
    bool fired = false;
    for (Fault& f : faults_) {
        if (f.op != op) continue;
        if (--f.countdown == 0 && !fired) {
            *result = f.result;
            fired = true;
        }
    }
    std::erase_if(faults_, [](const Fault& f) { return f.countdown == 0; });
    return fired;
}

HRESULT FxHostCore::Log(FxOp op, FxProgramHandle program, std::vector<DWORD> args, HRESULT result)
{
    // Callers write return Log(...), so the result is handed back even when recording is off. Past
    // kCallLogLimit the oldest entry is dropped and counted in droppedCalls_.
    if (!FxCallLogRecording()) return result;
    calls_.push_back({op, program, std::move(args), result});
    if (calls_.size() > kCallLogLimit) {
        calls_.pop_front();
        ++droppedCalls_;
    }
    return result;
}

void FxHostCore::RemovePatchesOf(FxProgramHandle program)
{
    // Patches in both directions go, so no patch is left naming a handle that is no longer in
    // programs_.
    std::erase_if(patches_, [program](const FxPatch& p) { return p.source == program || p.destination == program; });
}

// Handles count up from 1 and are never given out twice.
HRESULT FxHostCore::NewHandle(FxProgramHandle* handle)
{
    // At the largest value no handle is given out rather than wrapping to 0 or to a used number;
    // handles freed by unload or close are never reused.
    if (lastHandle_ == 0xFFFFFFFFu) return E_OUTOFMEMORY;
    *handle = ++lastHandle_;
    return S_OK;
}

HRESULT FxHostCore::ConnectPatch(FxProgramHandle source, WORD output, FxProgramHandle destination, WORD input)
{
    Lock lock(mutex_);
    // The source is not in args because it is logged as the call's program.
    const std::vector<DWORD> args{output, destination, input};
    HRESULT hr = S_OK;
    Snapshot* from = Enter(FxOp::ConnectPatch, source, &hr);
    // The destination is looked up only after the source passed, so a missing destination also
    // answers E_HANDLE from Find.
    Snapshot* to = from ? Find(destination, &hr) : nullptr;
    if (!to) return Log(FxOp::ConnectPatch, source, args, hr);
    if (!HasOutput(*from, output) || !HasInput(*to, input)) return Log(FxOp::ConnectPatch, source, args, E_INVALIDARG);
    const FxPatch patch{source, output, destination, input};
    // A patch equal to one already listed answers S_FALSE and is not added twice.
    if (std::find(patches_.begin(), patches_.end(), patch) != patches_.end())
        return Log(FxOp::ConnectPatch, source, args, S_FALSE);
    patches_.push_back(patch);
    return Log(FxOp::ConnectPatch, source, args, S_OK);
}

HRESULT FxHostCore::DisconnectInput(FxProgramHandle program, WORD input)
{
    Lock lock(mutex_);
    HRESULT hr = S_OK;
    Snapshot* p = Enter(FxOp::DisconnectInput, program, &hr);
    if (!p) return Log(FxOp::DisconnectInput, program, {input}, hr);
    if (!HasInput(*p, input)) return Log(FxOp::DisconnectInput, program, {input}, E_INVALIDARG);
    // Removes every patch into that input; S_FALSE when none matched. The input must still exist
    // on the program, or the call answers E_INVALIDARG.
    const size_t removed = std::erase_if(
        patches_, [&](const FxPatch& x) { return x.destination == program && x.input == input; });
    return Log(FxOp::DisconnectInput, program, {input}, removed ? S_OK : S_FALSE);
}

HRESULT FxHostCore::DisconnectOutput(FxProgramHandle program, WORD output)
{
    Lock lock(mutex_);
    HRESULT hr = S_OK;
    Snapshot* p = Enter(FxOp::DisconnectOutput, program, &hr);
    if (!p) return Log(FxOp::DisconnectOutput, program, {output}, hr);
    if (!HasOutput(*p, output)) return Log(FxOp::DisconnectOutput, program, {output}, E_INVALIDARG);
    const size_t removed =
        std::erase_if(patches_, [&](const FxPatch& x) { return x.source == program && x.output == output; });
    return Log(FxOp::DisconnectOutput, program, {output}, removed ? S_OK : S_FALSE);
}

HRESULT FxHostCore::LoadProgram(DWORD size, const BYTE* image, FxProgramHandle* handle)
{
    Lock lock(mutex_);
    HRESULT hr = S_OK;
    // Failures are logged against program 0 because no handle exists yet; *handle is written only
    // after the image is read and a handle is given out.
    if (TakeFault(FxOp::LoadProgram, &hr)) return Log(FxOp::LoadProgram, 0, {size}, hr);
    if (!image || !handle) return Log(FxOp::LoadProgram, 0, {size}, E_POINTER);
    Snapshot p;
    hr = ReadFxImage(image, size, &p.declared);
    if (FAILED(hr)) return Log(FxOp::LoadProgram, 0, {size}, hr);
    FxProgramHandle h = 0;
    if (FAILED(hr = NewHandle(&h))) return Log(FxOp::LoadProgram, 0, {size}, hr);
    p.handle = h;
    p.state = FxProgramState::Loaded;
    p.inputCount = DWORD(p.declared.inputs.size());
    p.outputCount = DWORD(p.declared.outputs.size());
    p.code = p.declared.code;
    // Declared registers take their declared values and all others stay at the snapshot's initial
    // values. Each read line gets a tap entry keyed by its tap register and starting at its
    // declared address, which SetDelayTap later moves.
    for (const FxRegisterDecl& g : p.declared.gprs) p.registers[g.reg - 0x8000] = g.value;
    for (const FxDelayLine& line : p.declared.tram)
        if (!line.IsWrite()) p.taps.emplace_back(line.TapRegister(), line.address);
    programs_.emplace(h, std::move(p));
    *handle = h;
    return Log(FxOp::LoadProgram, h, {size}, S_OK);
}

HRESULT FxHostCore::UnloadProgram(FxProgramHandle program)
{
    Lock lock(mutex_);
    HRESULT hr = S_OK;
    if (!EnterCodeProgram(FxOp::UnloadProgram, program, &hr))
        return Log(FxOp::UnloadProgram, program, {}, hr);
    // Works in any state, Running included, and the program's patches go before the program.
    RemovePatchesOf(program);
    programs_.erase(program);
    return Log(FxOp::UnloadProgram, program, {}, S_OK);
}

// One step of Loaded -> Active -> Running and back. A call that finds the
// program already where it would go answers S_FALSE; one that skips a step
// (Run before Activate, Deactivate while running) is refused.
HRESULT FxHostCore::ChangeState(FxOp op, FxProgramHandle program, FxProgramState from, FxProgramState to)
{
    Lock lock(mutex_);
    HRESULT hr = S_OK;
    // Traced cases: Run on a Loaded program matches neither to nor from and answers E_UNEXPECTED.
    // Halt on a Loaded program and Activate on a Running one answer S_FALSE. Deactivate on a
    // Running program answers E_UNEXPECTED. An I/O handle is refused with E_INVALIDARG before any
    // of this.
    Snapshot* p = EnterCodeProgram(op, program, &hr);
    if (!p) return Log(op, program, {}, hr);
    if (p->state == to) return Log(op, program, {}, S_FALSE);
    if (p->state != from) {
        // Halting a program that is not running, or deactivating one that is not active, has nothing to do.
        const bool nothingToDo = (op == FxOp::HaltProgram && p->state == FxProgramState::Loaded) ||
                                 (op == FxOp::ActivateProgram && p->state == FxProgramState::Running);
        return Log(op, program, {}, nothingToDo ? S_FALSE : E_UNEXPECTED);
    }
    p->state = to;
    return Log(op, program, {}, S_OK);
}

HRESULT FxHostCore::ActivateProgram(FxProgramHandle program)
{
    return ChangeState(FxOp::ActivateProgram, program, FxProgramState::Loaded, FxProgramState::Active);
}

HRESULT FxHostCore::DeactivateProgram(FxProgramHandle program)
{
    return ChangeState(FxOp::DeactivateProgram, program, FxProgramState::Active, FxProgramState::Loaded);
}

HRESULT FxHostCore::RunProgram(FxProgramHandle program)
{
    return ChangeState(FxOp::RunProgram, program, FxProgramState::Active, FxProgramState::Running);
}

HRESULT FxHostCore::HaltProgram(FxProgramHandle program)
{
    return ChangeState(FxOp::HaltProgram, program, FxProgramState::Running, FxProgramState::Active);
}

// The level lands in the program's 'wscl' register, which the DSP scales the wet path by.
HRESULT FxHostCore::SetProgramWetMix(FxProgramHandle program, DWORD level)
{
    Lock lock(mutex_);
    HRESULT hr = S_OK;
    Snapshot* p = EnterCodeProgram(FxOp::SetProgramWetMix, program, &hr);
    if (!p) return Log(FxOp::SetProgramWetMix, program, {level}, hr);
    // A level above 0x7FFFFFFF, a negative value when read as signed, is refused. wetMix keeps a
    // copy of the level beside the register.
    if (p->declared.scale != FxScaleKind::WetMix || level > 0x7FFFFFFFu)
        return Log(FxOp::SetProgramWetMix, program, {level}, E_INVALIDARG);
    p->wetMix = level;
    p->registers[p->declared.scaleRegister - 0x8000] = level;
    return Log(FxOp::SetProgramWetMix, program, {level}, S_OK);
}

// The arguments are bus masks: bit n opens input (output) bus n of the 32.
HRESULT FxHostCore::OpenIoProgram(DWORD inputs, DWORD outputs, FxProgramHandle* handle)
{
    Lock lock(mutex_);
    HRESULT hr = S_OK;
    if (TakeFault(FxOp::OpenIoProgram, &hr)) return Log(FxOp::OpenIoProgram, 0, {inputs, outputs}, hr);
    if (!handle) return Log(FxOp::OpenIoProgram, 0, {inputs, outputs}, E_POINTER);
    // Checks run in order: fault, null out pointer, both masks empty, handle. The counts are set
    // to the full bus count, but HasInput and HasOutput go by the masks.
    if (inputs == 0 && outputs == 0) return Log(FxOp::OpenIoProgram, 0, {inputs, outputs}, E_INVALIDARG);
    FxProgramHandle h = 0;
    if (FAILED(hr = NewHandle(&h))) return Log(FxOp::OpenIoProgram, 0, {inputs, outputs}, hr);
    Snapshot p;
    p.handle = h;
    p.state = FxProgramState::Io;
    p.isIo = true;
    p.inputCount = p.outputCount = kIoBusCount;
    p.ioInputMask = inputs;
    p.ioOutputMask = outputs;
    programs_.emplace(h, std::move(p));
    *handle = h;
    return Log(FxOp::OpenIoProgram, h, {inputs, outputs}, S_OK);
}

HRESULT FxHostCore::CloseIoProgram(FxProgramHandle program)
{
    Lock lock(mutex_);
    HRESULT hr = S_OK;
    // Uses Enter rather than EnterCodeProgram, so a code program reaches the isIo check and gets
    // E_INVALIDARG.
    Snapshot* p = Enter(FxOp::CloseIoProgram, program, &hr);
    if (!p) return Log(FxOp::CloseIoProgram, program, {}, hr);
    if (!p->isIo) return Log(FxOp::CloseIoProgram, program, {}, E_INVALIDARG);
    RemovePatchesOf(program);
    programs_.erase(program);
    return Log(FxOp::CloseIoProgram, program, {}, S_OK);
}

HRESULT FxHostCore::GetProgramInterface(FxProgramHandle program, IFxProgram** out,
                                        const std::function<HRESULT(IFxProgram**)>& make)
{
    Lock lock(mutex_);
    HRESULT hr = S_OK;
    // *out is cleared before any check, so every failure leaves it null.
    if (out) *out = nullptr;
    if (TakeFault(FxOp::GetProgramInterface, &hr)) return Log(FxOp::GetProgramInterface, program, {}, hr);
    if (!out) return Log(FxOp::GetProgramInterface, program, {}, E_POINTER);
    if (!Find(program, &hr)) return Log(FxOp::GetProgramInterface, program, {}, hr);
    // make runs while mutex_ is held. The reference count rises only when make succeeds.
    if (FAILED(hr = make(out))) return Log(FxOp::GetProgramInterface, program, {}, hr);
    ++liveProgramReferences_;
    return Log(FxOp::GetProgramInterface, program, {}, S_OK);
}

HRESULT FxHostCore::ReadRegister(FxProgramHandle program, FxRegisterId reg, DWORD* value)
{
    Lock lock(mutex_);
    HRESULT hr = S_OK;
    Snapshot* p = Enter(FxOp::ReadRegister, program, &hr);
    if (!p) return Log(FxOp::ReadRegister, program, {reg}, hr);
    if (!value) return Log(FxOp::ReadRegister, program, {reg}, E_POINTER);
    // IsFxRegister keeps reg - 0x8000 within 0 to 0xFF. A successful read also logs the value
    // read.
    if (!IsFxRegister(reg)) return Log(FxOp::ReadRegister, program, {reg}, E_INVALIDARG);
    *value = p->registers[reg - 0x8000];
    return Log(FxOp::ReadRegister, program, {reg, *value}, S_OK);
}

HRESULT FxHostCore::WriteRegister(FxProgramHandle program, FxRegisterId reg, DWORD value)
{
    Lock lock(mutex_);
    HRESULT hr = S_OK;
    Snapshot* p = Enter(FxOp::WriteRegister, program, &hr);
    if (!p) return Log(FxOp::WriteRegister, program, {reg, value}, hr);
    if (!IsFxRegister(reg)) return Log(FxOp::WriteRegister, program, {reg, value}, E_INVALIDARG);
    p->registers[reg - 0x8000] = value;
    return Log(FxOp::WriteRegister, program, {reg, value}, S_OK);
}

HRESULT FxHostCore::WriteRegisters(FxProgramHandle program, FxRegisterId first, DWORD count, const DWORD* values)
{
    Lock lock(mutex_);
    // The values are read (and logged) only when the range lies inside the register file.
    const bool inFile = IsFxRegister(first) && count <= 0x8000u + kFxRegisterCount - first;
    std::vector<DWORD> args{first, count};
    // The values are copied into the log before the program is looked up, so failed calls also
    // record them.
    if (inFile && values) args.insert(args.end(), values, values + count);
    HRESULT hr = S_OK;
    Snapshot* p = Enter(FxOp::WriteRegisters, program, &hr);
    if (!p) return Log(FxOp::WriteRegisters, program, args, hr);
    // A null values pointer is allowed with count 0; an in-file first register then succeeds and
    // writes nothing.
    if (!values && count) return Log(FxOp::WriteRegisters, program, args, E_POINTER);
    if (!inFile) return Log(FxOp::WriteRegisters, program, args, E_INVALIDARG);
    for (DWORD i = 0; i < count; ++i) p->registers[first - 0x8000 + i] = values[i];
    return Log(FxOp::WriteRegisters, program, args, S_OK);
}

HRESULT FxHostCore::ReadProgramWord(FxProgramHandle program, FxProgramLocation location, WORD* value)
{
    Lock lock(mutex_);
    HRESULT hr = S_OK;
    Snapshot* p = Enter(FxOp::ReadProgramWord, program, &hr);
    if (!p) return Log(FxOp::ReadProgramWord, program, {location}, hr);
    if (!value) return Log(FxOp::ReadProgramWord, program, {location}, E_POINTER);
    DWORD field = 0, index = 0;
    if (!DecodeLocation(location, p->code.size(), &field, &index))
        return Log(FxOp::ReadProgramWord, program, {location}, E_INVALIDARG);
    *value = GetField(p->code[index], field);
    return Log(FxOp::ReadProgramWord, program, {location, *value}, S_OK);
}

HRESULT FxHostCore::ReadInstruction(FxProgramHandle program, DWORD index, FxInstruction* instruction)
{
    Lock lock(mutex_);
    HRESULT hr = S_OK;
    Snapshot* p = Enter(FxOp::ReadInstruction, program, &hr);
    if (!p) return Log(FxOp::ReadInstruction, program, {index}, hr);
    if (!instruction) return Log(FxOp::ReadInstruction, program, {index}, E_POINTER);
    if (index >= p->code.size()) return Log(FxOp::ReadInstruction, program, {index}, E_INVALIDARG);
    *instruction = p->code[index];
    return Log(FxOp::ReadInstruction, program, InstructionArgs(index, *instruction), S_OK);
}

HRESULT FxHostCore::WriteProgramWord(FxProgramHandle program, FxProgramLocation location, DWORD value)
{
    Lock lock(mutex_);
    HRESULT hr = S_OK;
    Snapshot* p = Enter(FxOp::WriteProgramWord, program, &hr);
    if (!p) return Log(FxOp::WriteProgramWord, program, {location, value}, hr);
    DWORD field = 0, index = 0;
    if (!DecodeLocation(location, p->code.size(), &field, &index))
        return Log(FxOp::WriteProgramWord, program, {location, value}, E_INVALIDARG);
    // The range depends on the field: at location 0x0003, value 0x100 is refused, while at 0x2003
    // it is accepted.
    if (value > (field == kFxFieldOpcode ? 0xFFu : 0xFFFFu))
        return Log(FxOp::WriteProgramWord, program, {location, value}, E_INVALIDARG);
    SetField(p->code[index], field, WORD(value));
    return Log(FxOp::WriteProgramWord, program, {location, value}, S_OK);
}

HRESULT FxHostCore::WriteInstruction(FxProgramHandle program, DWORD index, FxInstruction instruction)
{
    Lock lock(mutex_);
    const std::vector<DWORD> args = InstructionArgs(index, instruction);
    HRESULT hr = S_OK;
    Snapshot* p = Enter(FxOp::WriteInstruction, program, &hr);
    if (!p) return Log(FxOp::WriteInstruction, program, args, hr);
    // Replaces the whole record; code never grows, so the index must name an existing instruction.
    if (index >= p->code.size()) return Log(FxOp::WriteInstruction, program, args, E_INVALIDARG);
    p->code[index] = instruction;
    return Log(FxOp::WriteInstruction, program, args, S_OK);
}

// The host keeps no time: the register takes the value at once and is marked
// ramped until StopRegisterRamp, so tests can see which writes were ramps.
HRESULT FxHostCore::WriteRegisterRamped(FxProgramHandle program, FxRegisterId reg, DWORD value)
{
    Lock lock(mutex_);
    HRESULT hr = S_OK;
    Snapshot* p = Enter(FxOp::WriteRegisterRamped, program, &hr);
    if (!p) return Log(FxOp::WriteRegisterRamped, program, {reg, value}, hr);
    if (!IsFxRegister(reg)) return Log(FxOp::WriteRegisterRamped, program, {reg, value}, E_INVALIDARG);
    p->registers[reg - 0x8000] = value;
    // ramped has one bit per register, indexed like registers.
    p->ramped.set(reg - 0x8000);
    return Log(FxOp::WriteRegisterRamped, program, {reg, value}, S_OK);
}

HRESULT FxHostCore::StopRegisterRamp(FxProgramHandle program, FxRegisterId reg)
{
    Lock lock(mutex_);
    HRESULT hr = S_OK;
    Snapshot* p = Enter(FxOp::StopRegisterRamp, program, &hr);
    if (!p) return Log(FxOp::StopRegisterRamp, program, {reg}, hr);
    if (!IsFxRegister(reg)) return Log(FxOp::StopRegisterRamp, program, {reg}, E_INVALIDARG);
    // Clears only the mark; the register keeps its value. Stopping a register that was never
    // ramped also answers S_OK.
    p->ramped.reset(reg - 0x8000);
    return Log(FxOp::StopRegisterRamp, program, {reg}, S_OK);
}

// Only a declared read line moves, and only within its delay memory.
HRESULT FxHostCore::SetDelayTap(FxProgramHandle program, FxRegisterId reg, DWORD offset)
{
    Lock lock(mutex_);
    HRESULT hr = S_OK;
    Snapshot* p = Enter(FxOp::SetDelayTap, program, &hr);
    if (!p) return Log(FxOp::SetDelayTap, program, {reg, offset}, hr);
    const auto& tram = p->declared.tram;
    auto line = std::find_if(tram.begin(), tram.end(),
                             [reg](const FxDelayLine& l) { return !l.IsWrite() && l.TapRegister() == reg; });
    // The size checked is that of the delay memory the line belongs to: a memory of 100 samples
    // takes offsets 0 to 99.
    if (line == tram.end() || offset >= p->declared.delayMemory[line->memory])
        return Log(FxOp::SetDelayTap, program, {reg, offset}, E_INVALIDARG);
    // Every tap entry with that register gets the offset.
    for (auto& tap : p->taps)
        if (tap.first == reg) tap.second = offset;
    return Log(FxOp::SetDelayTap, program, {reg, offset}, S_OK);
}

// Keeps count of program interfaces beside the increment in GetProgramInterface, under the same
// mutex_.
void FxHostCore::ProgramReferenceAdded()
{
    Lock lock(mutex_);
    ++liveProgramReferences_;
}

void FxHostCore::ProgramReferenceReleased()
{
    Lock lock(mutex_);
    --liveProgramReferences_;
}
