#pragma once
// CTestApplet: an applet class built only for the framework's tests. It uses
// every kind of parameter and port the real applets use (a two-channel input
// like the stereo echo's, an output-only meter, a list, a toggle, an action),
// carries its own small DSP program, and lets a test make any of its four
// hooks fail. Served by libfxtestapplets.so (never by Algolib) and compiled
// into the framework's test program.

#include "effects/framework/fxapplet.h"
#include "effects/program/fx_program_record.h"

inline constexpr CLSID CLSID_FxTestApplet = MakeGuid("{5A8E7F10-3B2C-4D6E-9F01-A2B3C4D5E6F7}");
inline constexpr CLSID CLSID_FxTestWire = MakeGuid("{5A8E7F11-3B2C-4D6E-9F01-A2B3C4D5E6F7}");
inline constexpr char kFxTestAppletProgId[] = "FXApplet.ZarnTest.1";
inline constexpr char kFxTestAppletIndependentProgId[] = "FXApplet.ZarnTest";
inline constexpr char kFxTestAppletDescription[] = "Zarn Test Applet";
inline constexpr char kFxTestWireProgId[] = "FXApplet.ZarnTestWire.1";
inline constexpr char kFxTestWireIndependentProgId[] = "FXApplet.ZarnTestWire";
inline constexpr char kFxTestWireDescription[] = "Zarn Test Wire";
inline constexpr char kFxTestModuleFile[] = "Fxtestapplets.dll";

// Registers the parameters write.
inline constexpr FxRegisterId kTestGainRegister = 0x8002;
inline constexpr FxRegisterId kTestRouteRegister = 0x8003;
inline constexpr FxRegisterId kTestBypassRegister = 0x8004;
inline constexpr FxRegisterId kTestMeterRegister = 0x8005;

// The DSP program: inputs 0, 1 and 2 (1 and 2 are the two channels of
// "Stereo In"), outputs 0 and 1.
FxProgramView FxTestProgram();

// Ports, in creation order: input "In" (number 0, patch 0), input "Stereo In"
// (number 1, patch 1, two channels), output "Left" (0, 0), output "Right" (1, 1).
// Parameters, in creation order:
//   0 "Gain"    continuous 0..1 step 0.1 default 0.5, "%g", DspFraction(x) -> 0x8002 immediate
//   1 "Route"   list 0..2 default 1, choices "Dry", "Wet", "Both"; x -> 0x8003 immediate
//   2 "Bypass"  toggle default 0, "Off" / "On"; x -> 0x8004 ramped
//   3 "Fetch"   action 0..1 default 0, no text of its own; non-zero: reads 0x8005,
//               clears it, stores the word as the meter's value and notifies it
//   4 "Meter"   integer -186..0 default -186, output-only 1, "%d dB"
class CTestApplet : public CFxApplet {
public:
    // Results the hooks return (S_OK unless a test says otherwise).
    HRESULT preLoadResult = S_OK;
    HRESULT postLoadResult = S_OK;
    HRESULT startResult = S_OK;
    HRESULT stopResult = S_OK;
    int infoCalls = 0;
    // InitParams runs out of memory after creating two parameters.
    bool failInitParams = false;

    CIntegerParam* Meter() const { return meter_; }

protected:
    const BYTE* GetProgram() override { return FxTestProgram().image; }
    DWORD GetProgramSize() override { return FxTestProgram().hostSize; }
    void InitInfo() override;
    void InitPorts() override;
    void InitParams() override;
    HRESULT OnPreLoad() override { return preLoadResult; }
    HRESULT OnPostLoad() override { return postLoadResult; }
    HRESULT OnStart() override { return startResult; }
    HRESULT OnStop() override { return stopResult; }

private:
    CIntegerParam* meter_ = nullptr;
};

// A one-in, one-out applet without parameters (the shape of the wire).
class CTestWireApplet : public CFxApplet {
protected:
    const BYTE* GetProgram() override;
    DWORD GetProgramSize() override;
    void InitInfo() override;
    void InitPorts() override;
    void InitParams() override {}
};
