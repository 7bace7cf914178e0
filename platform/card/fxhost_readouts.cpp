// The testing side of the host core: read-outs, the call log and fault injection.

#include "platform/card/fxhost_core.h"

#include <algorithm>
#include <cstdio>

const char* FxOpName(FxOp op)
{
    // Indexed by FxOp's value, so the order of these names must follow the enum's.
    static const char* const kNames[kFxOpCount] = {
        "ConnectPatch",     "DisconnectInput",     "DisconnectOutput", "LoadProgram",         "UnloadProgram",
        "ActivateProgram",  "DeactivateProgram",   "RunProgram",       "HaltProgram",         "SetProgramWetMix",
        "OpenIoProgram",    "CloseIoProgram",      "GetProgramInterface", "ReadRegister",     "WriteRegister",
        "WriteRegisters",   "ReadProgramWord",     "ReadInstruction",  "WriteProgramWord",    "WriteInstruction",
        "WriteRegisterRamped", "StopRegisterRamp", "SetDelayTap",
    };
    const int i = static_cast<int>(op);
    // A value outside 0..kFxOpCount-1 reads "?" instead of indexing past the table.
    return i >= 0 && i < kFxOpCount ? kNames[i] : "?";
}

std::string FxCall::ToString() const
{
    std::string s = FxOpName(op);
    s += "(" + std::to_string(program) + ";";
    char buf[16];
    for (size_t i = 0; i < args.size(); ++i) {
        // The first argument is preceded by a space, later ones by ", ". The longest piece, ",
        // 0xffffffff", fits in buf with its terminator.
        std::snprintf(buf, sizeof buf, "%s0x%x", i ? ", " : " ", args[i]);
        s += buf;
    }
    // The HRESULT prints as eight hex digits, e.g. E_FAIL as 0x80004005.
    std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(result));
    return s + ") -> " + buf;
}

std::optional<DWORD> FxProgramSnapshot::Tap(FxRegisterId reg) const
{
    // Returns the first pair for reg. A register with no tap gives nullopt, not 0.
    for (const auto& tap : taps)
        if (tap.first == reg) return tap.second;
    return std::nullopt;
}

// Takes no lock, so callers hold mutex_ before calling it.
const FxProgramSnapshot* FxHostCore::FindConst(FxProgramHandle program) const
{
    auto it = programs_.find(program);
    return it == programs_.end() ? nullptr : &it->second;
}

std::vector<FxProgramHandle> FxHostCore::Programs() const
{
    Lock lock(mutex_);
    std::vector<FxProgramHandle> handles;
    // std::map iterates in ascending handle order, which is load order because handles only grow.
    for (const auto& entry : programs_) handles.push_back(entry.first);  // handles grow with time
    return handles;
}

std::vector<FxProgramHandle> FxHostCore::FindPrograms(std::string_view name) const
{
    Lock lock(mutex_);
    std::vector<FxProgramHandle> handles;
    for (const auto& [handle, p] : programs_)
        if (!p.isIo && p.declared.name == name) handles.push_back(handle);
    return handles;
}

std::optional<FxProgramSnapshot> FxHostCore::Program(FxProgramHandle program) const
{
    Lock lock(mutex_);
    const Snapshot* p = FindConst(program);
    if (!p) return std::nullopt;
    // Returns a copy, so later calls on the host leave the test's snapshot unchanged.
    return *p;
}

DWORD FxHostCore::Register(FxProgramHandle program, FxRegisterId reg) const
{
    Lock lock(mutex_);
    const Snapshot* p = FindConst(program);
    return p ? p->Register(reg) : 0;
}

bool FxHostCore::IsRamped(FxProgramHandle program, FxRegisterId reg) const
{
    Lock lock(mutex_);
    const Snapshot* p = FindConst(program);
    return p && p->IsRamped(reg);
}

std::optional<FxInstruction> FxHostCore::Instruction(FxProgramHandle program, DWORD index) const
{
    Lock lock(mutex_);
    const Snapshot* p = FindConst(program);
    // An index at or past the current code size gives nullopt, e.g. index 4 of a 4-instruction
    // program.
    if (!p || index >= p->code.size()) return std::nullopt;
    return p->code[index];
}

std::optional<DWORD> FxHostCore::Tap(FxProgramHandle program, FxRegisterId reg) const
{
    Lock lock(mutex_);
    const Snapshot* p = FindConst(program);
    return p ? p->Tap(reg) : std::nullopt;
}

std::optional<DWORD> FxHostCore::WetMix(FxProgramHandle program) const
{
    Lock lock(mutex_);
    const Snapshot* p = FindConst(program);
    // Also nullopt for a live program whose wet mix was never set.
    return p ? p->wetMix : std::nullopt;
}

std::optional<FxProgramState> FxHostCore::State(FxProgramHandle program) const
{
    Lock lock(mutex_);
    const Snapshot* p = FindConst(program);
    if (!p) return std::nullopt;
    return p->state;
}

bool FxHostCore::SetRegister(FxProgramHandle program, FxRegisterId reg, DWORD value)
{
    Lock lock(mutex_);
    auto it = programs_.find(program);
    // IsFxRegister is checked first, so reg - 0x8000 stays inside the array, e.g. 0x801D writes
    // index 29.
    if (it == programs_.end() || !IsFxRegister(reg)) return false;
    // Only the value changes; the ramp bit stays as it was.
    it->second.registers[reg - 0x8000] = value;
    return true;
}

std::vector<FxPatch> FxHostCore::Patches() const
{
    Lock lock(mutex_);
    return patches_;
}

LONG FxHostCore::LiveProgramReferences() const
{
    Lock lock(mutex_);
    return liveProgramReferences_;
}

std::vector<FxCall> FxHostCore::Calls() const
{
    Lock lock(mutex_);
    // Copies the deque into a vector, keeping oldest-first order.
    return {calls_.begin(), calls_.end()};
}

std::vector<FxCall> FxHostCore::CallsOf(FxOp op) const
{
    Lock lock(mutex_);
    std::vector<FxCall> found;
    // A filtered copy that keeps the log's order, so back() is the latest call of op.
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(found), [op](const FxCall& c) { return c.op == op; });
    return found;
}

size_t FxHostCore::DroppedCalls() const
{
    Lock lock(mutex_);
    return droppedCalls_;
}

void FxHostCore::ClearCalls()
{
    Lock lock(mutex_);
    calls_.clear();
    // The dropped count restarts too, so DroppedCalls counts only calls dropped since this clear.
    droppedCalls_ = 0;
}

void FxHostCore::InjectFault(FxOp op, unsigned nth, HRESULT result)
{
    Lock lock(mutex_);
    // Each call adds a separate entry, so two faults armed on one op both stay pending.
    faults_.push_back({op, nth == 0 ? 1u : nth, result});  // 0 counts as the next call
}

void FxHostCore::ClearFaults()
{
    Lock lock(mutex_);
    // Only pending faults are dropped; the call log is untouched.
    faults_.clear();
}
