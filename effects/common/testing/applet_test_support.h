#pragma once
// Test support for the effect applets of this folder and its neighbours
// (reverb, flanger): what a Load or a put must leave in the applet's program
// on the in-memory host, checked through the host's read-outs; the host calls
// a Load must make; the shared ports and info texts; and Algolib as the
// engine reaches it.
//
//     const PutCase cases[] = {
//         {"decay 30 s", {{u"Decay Time", 30}}, {RegisterIs(0x801D, 0x58000000)}, u"30 seconds"},
//     };
//     RunPutCases<CReverbApplet>(cases);   // each case on a freshly loaded applet

#include "effects/framework/fxapplet.h"
#include "effects/framework/testing/fxapplet_testbed.h"
#include "platform/os/module.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// One expected read-out of the applet's program.
struct DspExpect {
    enum class Kind { Word, Fraction, Tap, WetMix, Instruction, ProgramWord };
    Kind kind = Kind::Word;
    DWORD id = 0;        // register, tap register, instruction index or program location
    DWORD word = 0;      // Word, Tap, WetMix, ProgramWord
    double fraction = 0; // Fraction: the register as a 1.31 value
    FxInstruction instruction{};
    bool ramped = false; // Word, Fraction: the register's ramp mark
};

// A register written immediately (no ramp mark) or ramped.
DspExpect RegisterIs(FxRegisterId reg, DWORD word);
DspExpect RampedRegisterIs(FxRegisterId reg, DWORD word);
// A register read as a signed 1.31 fraction, within 5e-6 (the precision the
// expected fractions are given to).
DspExpect FractionIs(FxRegisterId reg, double fraction);
DspExpect RampedFractionIs(FxRegisterId reg, double fraction);
DspExpect TapIs(FxRegisterId reg, DWORD offset);
DspExpect WetMixIs(DWORD level);
DspExpect InstructionIs(DWORD index, const FxInstruction& instruction);
DspExpect ProgramWordIs(FxProgramLocation location, DWORD value);

void ExpectReadouts(const FxAppletTestBedBase& bed, std::span<const DspExpect> expects);

// A host call: its operation and the first of its arguments (FxCall::args).
struct CallExpect {
    FxOp op;
    std::vector<DWORD> args;
};

// The calls, compared on the operation and as many arguments as each
// expectation gives, in order, with nothing more or less.
void ExpectCalls(const std::vector<FxCall>& calls, std::span<const CallExpect> expects);

// The four ports of a stereo effect: inputs "Left" 0 and "Right" 1, outputs
// "Left" 0 and "Right" 1, one channel each, patched to the same number.
void ExpectStereoPorts(const FxAppletTestBedBase& bed, const CFxApplet& applet);

// The info texts before Load: the names given, a copyright and an author
// text, version "1.0", no extra text, program handle 0.
void ExpectInfoBeforeLoad(IFxApplet* applet, WStringView longName, WStringView shortName);

// One row of a put table: the puts in order on a freshly loaded applet, what
// the program must then hold, and the value text of the last put's parameter
// (skipped when null).
struct PutCase {
    std::string what;
    std::vector<std::pair<const WCHAR*, double>> puts;
    std::vector<DspExpect> expect;
    const WCHAR* text = nullptr;
};

template <class Applet> void RunPutCases(std::span<const PutCase> cases)
{
    for (const PutCase& c : cases) {
        SCOPED_TRACE(c.what);
        FxAppletTestBed<Applet> bed;
        ASSERT_EQ(S_OK, bed.InitializeAndLoad());
        for (const auto& [name, value] : c.puts)
            EXPECT_EQ(S_OK, bed.Put(name, value)) << WideToUtf8(name);
        ExpectReadouts(bed, c.expect);
        if (c.text && !c.puts.empty()) {
            EXPECT_EQ(WideToUtf8(c.text), WideToUtf8(bed.ValueText(c.puts.back().first)));
        }
    }
}

// Loads the applet with a clean call log; the log of the Load call itself.
template <class Applet> std::vector<FxCall> LoadCalls(FxAppletTestBed<Applet>& bed)
{
    if (bed.Initialize() != S_OK) return {};
    bed.host().ClearCalls();
    EXPECT_EQ(S_OK, bed.Load());
    return bed.host().Calls();
}

// Algolib loaded from the install folder and registered (DllRegisterServer),
// with COM initialised on the thread, for the session's lifetime. Applets
// created through it must be released before the session ends.
class AlgolibSession {
  public:
    AlgolibSession();
    ~AlgolibSession();
    AlgolibSession(const AlgolibSession&) = delete;
    AlgolibSession& operator=(const AlgolibSession&) = delete;

    // Whether loading and registering succeeded (failures are reported).
    bool ok() const { return registered_; }

    // The class behind a version-independent ProgID, which must be `clsid`,
    // created through CoCreateInstance; null (with a test failure) otherwise.
    ComPtr<IFxApplet> Create(const char* progId, const CLSID& clsid);

  private:
    HMODULE module_ = nullptr;
    bool registered_ = false;
};
