// The four classes as the engine uses them: Algolib and the effects host's
// library registered, every applet created by version-independent ProgID
// through CoCreateInstance, initialised with the host, loaded and started; a
// physical input routed through a wire to a peak meter and to a physical
// output; the meter fetched; then everything stopped and unloaded, leaving the
// host without programs or patches.

#include "effects/framework/testing/fxtest_util.h"
#include "platform/card/fxhost_testing.h"
#include "platform/com/com.h"
#include "platform/os/module.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

namespace {

class EngineGraphTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, CoInitialize(nullptr));
        // A fresh registry has the CLSID container, as every system does.
        ASSERT_EQ(ERROR_SUCCESS, RegSetString(HKEY_CLASSES_ROOT, "CLSID", "", ""));
        algolib_ = LoadLibrary("Algolib.dll");
        ASSERT_NE(nullptr, algolib_) << LastLoadErrorText();
        fxhostif_ = LoadLibrary("Fxhostif.dll");
        ASSERT_NE(nullptr, fxhostif_) << LastLoadErrorText();
        ASSERT_EQ(S_OK, CallExport(fxhostif_, "DllRegisterServer"));
        ASSERT_EQ(S_OK, CallExport(algolib_, "DllRegisterServer"));
    }
    void TearDown() override
    {
        if (algolib_) FreeLibrary(algolib_);
        if (fxhostif_) FreeLibrary(fxhostif_);
        CoUninitialize();
    }

    static HRESULT CallExport(HMODULE module, const char* name)
    {
        auto fn = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, name));
        return fn ? fn() : E_NOTIMPL;
    }

    static ComPtr<IFxApplet> Create(const char* progId)
    {
        CLSID clsid{};
        EXPECT_EQ(S_OK, CLSIDFromProgID(progId, &clsid)) << progId;
        ComPtr<IFxApplet> applet;
        EXPECT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IFxApplet::iid,
                                         applet.ReceiveVoid()))
            << progId;
        return applet;
    }

    HMODULE algolib_ = nullptr;
    HMODULE fxhostif_ = nullptr;
};

TEST_F(EngineGraphTest, InputThroughAWireToAMeterAndAnOutputThenCleanShutdown)
{
    ComPtr<IFxHost> host;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FxHost, nullptr, CLSCTX_INPROC_SERVER, IFxHost::iid,
                                     host.ReceiveVoid()));
    FxHostTesting* dsp = AsTesting(host.Get());
    ASSERT_NE(nullptr, dsp);

    // The engine's creation order: the I/O busses first.
    ComPtr<IFxApplet> ports = Create("FXApplet.ZarnPorts");
    ComPtr<IFxApplet> wire = Create("FXApplet.ZarnWire");
    ComPtr<IFxApplet> meter = Create("FXApplet.ZarnPeakMeter");
    ComPtr<IFxApplet> dither = Create("FXApplet.ZarnRecordDither");
    ASSERT_TRUE(ports && wire && meter && dither);
    IFxApplet* const applets[] = {ports.Get(), wire.Get(), meter.Get(), dither.Get()};
    for (IFxApplet* applet : applets) {
        ASSERT_EQ(S_OK, applet->Initialize(host.Get()));
        ASSERT_EQ(S_OK, applet->Load());
    }
    EXPECT_EQ(S_FALSE, ports->Start());
    for (IFxApplet* applet : {wire.Get(), meter.Get(), dither.Get()})
        ASSERT_EQ(S_OK, applet->Start());

    const FxProgramHandle io = fxtest::Info(ports.Get()).programHandle;
    const FxProgramHandle wireHandle = fxtest::Info(wire.Get()).programHandle;
    const FxProgramHandle meterHandle = fxtest::Info(meter.Get()).programHandle;
    EXPECT_EQ(FxProgramState::Io, dsp->State(io));
    EXPECT_EQ(FxProgramState::Running, dsp->State(meterHandle));
    // The record dither registers under one name and calls itself by another.
    EXPECT_EQ("Zarn Host Record and Dither",
              RegGetString(HKEY_CLASSES_ROOT, "FXApplet.ZarnRecordDither", ""));
    EXPECT_EQ(WString(u"Zarn Record Dither"), fxtest::Info(dither.Get()).longName);

    {
        // Card input "Tessel Analog 1" (bus 16 entering the DSP) -> wire ->
        // meter and card output "Tessel Analog 1" (bus 0 leaving it).
        ComPtr<IFxPort> cardIn = fxtest::FindPort(ports.Get(), FxPortOutput, 16);
        ComPtr<IFxPort> cardOut = fxtest::FindPort(ports.Get(), FxPortInput, 0);
        ComPtr<IFxPort> wireIn = fxtest::FindPort(wire.Get(), FxPortInput, 0);
        ComPtr<IFxPort> wireOut = fxtest::FindPort(wire.Get(), FxPortOutput, 0);
        ComPtr<IFxPort> meterIn = fxtest::FindPort(meter.Get(), FxPortInput, 0);
        ASSERT_TRUE(cardIn && cardOut && wireIn && wireOut && meterIn);
        ASSERT_EQ(u"Tessel Analog 1", fxtest::PortName(cardIn.Get()));
        ASSERT_EQ(u"Tessel Analog 1", fxtest::PortName(cardOut.Get()));
        ASSERT_EQ(S_OK, cardIn->Connect(wireIn.Get()));
        ASSERT_EQ(S_OK, wireOut->Connect(meterIn.Get()));
        ASSERT_EQ(S_OK, wireOut->Connect(cardOut.Get()));
    }
    EXPECT_EQ((std::vector<FxPatch>{
                  {io, 16, wireHandle, 0}, {wireHandle, 0, meterHandle, 0}, {wireHandle, 0, io, 0}}),
              dsp->Patches());

    {
        // The signal peaked at half scale; the engine fetches and reads.
        ASSERT_TRUE(dsp->SetRegister(meterHandle, 0x8001, 0x3FFFFFFF));
        ComPtr<IFxParam> fetch = fxtest::FindParam(meter.Get(), u"Fetch and reset");
        ComPtr<IFxParam> peak = fxtest::FindParam(meter.Get(), u"Peak");
        ASSERT_TRUE(fetch && peak);
        VARIANT one{};
        one.vt = VT_I4;
        one.lVal = 1;
        ASSERT_EQ(S_OK, fetch->put_Value(one));
        VARIANT value{};
        ASSERT_EQ(S_OK, peak->get_Value(&value));
        EXPECT_EQ(VT_INT, value.vt);
        EXPECT_EQ(-93, value.intVal);
        EXPECT_EQ(u"-93 dB", fxtest::ValueText(peak.Get()));
        EXPECT_EQ(0u, dsp->Register(meterHandle, 0x8001));
    }

    EXPECT_EQ(S_FALSE, ports->Stop());
    for (IFxApplet* applet : {wire.Get(), meter.Get(), dither.Get()})
        EXPECT_EQ(S_OK, applet->Stop());
    for (IFxApplet* applet : applets)
        EXPECT_EQ(S_OK, applet->Unload());
    EXPECT_TRUE(dsp->Programs().empty());
    EXPECT_TRUE(dsp->Patches().empty());
    EXPECT_EQ(0, dsp->LiveProgramReferences());

    // The engine releases its applets last; then nothing of Algolib lives.
    for (ComPtr<IFxApplet>* applet : {&ports, &wire, &meter, &dither})
        *applet = nullptr;
    EXPECT_EQ(S_OK, CallExport(algolib_, "DllCanUnloadNow"));
}

} // namespace
