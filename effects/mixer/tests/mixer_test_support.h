#pragma once
// Shared pieces of the mixer applet's tests: a loaded (and usually started)
// mixer on the in-memory host, the engine's way of driving it (select a strip,
// then put one strip parameter), and the DSP writes a put makes, read from
// the host's call log.

#include "effects/framework/testing/fxapplet_testbed.h"
#include "effects/mixer/mixer_applet.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace mixertest {

inline constexpr WORD kZero = 0x0040;

// One DSP write: a ramped register write (what = register) or a program-word
// write (what = FxProgramLocation).
struct DspWrite {
    FxOp op;
    DWORD what;
    DWORD value;
    friend bool operator==(const DspWrite&, const DspWrite&) = default;
};
inline std::ostream& operator<<(std::ostream& os, const DspWrite& w)
{
    return os << FxOpName(w.op) << "(0x" << std::hex << w.what << ", 0x" << w.value << std::dec << ")";
}
inline DspWrite Ramp(FxRegisterId reg, DWORD value)
{
    return {FxOp::WriteRegisterRamped, reg, value};
}
inline DspWrite Op1(DWORD instruction, DWORD word)
{
    return {FxOp::WriteProgramWord, 0x2000 + instruction, word};
}
inline DspWrite Op4(DWORD instruction, DWORD word)
{
    return {FxOp::WriteProgramWord, 0x8000 + instruction, word};
}

class MixerBed : public FxAppletTestBed<CMixerApplet> {
  public:
    // Initialize, Load and (unless told otherwise) Start; a failure is fatal to the test.
    void Bring(bool start = true)
    {
        ASSERT_EQ(S_OK, InitializeAndLoad());
        if (start) {
            ASSERT_EQ(S_OK, Start());
        }
    }

    // The engine's two puts: "Strip Selection", then one value. Returns the
    // second put's result.
    HRESULT PutStrip(INT strip, WStringView name, double value)
    {
        EXPECT_EQ(S_OK, Put(u"Strip Selection", strip));
        return Put(name, value);
    }

    // Every register and program-word write the host saw since the last call.
    std::vector<DspWrite> TakeWrites()
    {
        std::vector<DspWrite> writes;
        for (const FxCall& call : host().Calls()) {
            const bool write = call.op == FxOp::WriteRegisterRamped || call.op == FxOp::WriteProgramWord ||
                               call.op == FxOp::WriteRegister || call.op == FxOp::WriteRegisters ||
                               call.op == FxOp::WriteInstruction;
            if (write) writes.push_back({call.op, call.args.at(0), call.args.size() > 1 ? call.args[1] : 0});
        }
        host().ClearCalls();
        return writes;
    }

    std::vector<FxInstruction> Code() const { return host().Program(Handle()).value().code; }
};

} // namespace mixertest
