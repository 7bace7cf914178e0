// The effects host link: the 31 instances on the host, their take-down at the
// stop (with the card enabled and disabled), a failure at each step of the
// link leaving nothing behind, and the lookups by name and number.

#include "engine/tests/fxlink_fixture.h"

#include "engine/mixcore.h"

#include "platform/os/places.h"
#include "platform/os/process_state.h"
#include "platform/registry/registry.h"
#include "platform/testing/patience.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace {

// The long name each instance's applet reports, in AppletInstance order.
const char16_t* const kInstanceLongNames[kAppletInstanceCount] = {
    u"Zarn Ports",         u"Zarn Mixer",         u"Zarn Reverb",        u"Zarn Chorus",
    u"Zarn Flanger",       u"Zarn Pitch Shifter", u"Zarn Stereo Echo",   u"Zarn Auto Wah",
    u"Zarn Distortion",    u"Zarn Compressor",    u"Zarn Parametric EQ", u"Zarn Parametric EQ",
    u"Zarn Parametric EQ", u"Zarn Parametric EQ", u"Zarn Shelving EQ",   u"Zarn Shelving EQ",
    u"Zarn Shelving EQ",   u"Zarn Shelving EQ",   u"Zarn Peak Meter",    u"Zarn Peak Meter",
    u"Zarn Wire",          u"Zarn Wire",          u"Zarn Wire",          u"Zarn Wire",
    u"Zarn Wire",          u"Zarn Wire",          u"Zarn Wire",          u"Zarn Wire",
    u"Zarn Wire",          u"Zarn Wire",          u"Zarn Record Dither",
};

// References the host has besides the caller's one.
ULONG OtherHostReferences(IFxHost* host)
{
    const ULONG count = host->AddRef();
    host->Release();
    return count - 2;
}

void ExpectNothingHeld()
{
    const EngineSharedState& engine = Engine();
    EXPECT_FALSE(engine.effectsLoaded);
    EXPECT_EQ(0, ZarnTesselFXLoadedOk());
    EXPECT_EQ(nullptr, engine.effectsHost);
    for (WORD i = 0; i < kAppletInstanceCount; ++i)
        EXPECT_EQ(nullptr, engine.appletInstances[i]) << "instance " << i;
}

void ExpectNothingBound()
{
    const EngineSharedState& engine = Engine();
    EXPECT_EQ(nullptr, engine.mixer.applet);
    EXPECT_EQ(nullptr, engine.mixer.stripSelection);
    EXPECT_EQ(nullptr, engine.mixer.level);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(nullptr, engine.peakMeters[k]);
        EXPECT_EQ(nullptr, engine.peakMeterFetchAndReset[k]);
        EXPECT_EQ(nullptr, engine.peakMeterPeak[k]);
    }
    for (IFxApplet* wire : engine.wires)
        EXPECT_EQ(nullptr, wire);
    EXPECT_EQ(nullptr, engine.recordDither);
    EXPECT_EQ(nullptr, engine.recordDitherLevel);
    for (WORD e = 0; e < kEffectCount; ++e) {
        EXPECT_EQ(nullptr, engine.effectApplets[e]);
        EXPECT_EQ(0, engine.effectParamCounts[e]);
        for (IFxParam* param : engine.effectParams[e])
            EXPECT_EQ(nullptr, param);
    }
}

void ExpectHostEmpty(FxHostTesting* dsp)
{
    EXPECT_TRUE(dsp->Programs().empty()) << dsp->Programs().size() << " programs left";
    EXPECT_TRUE(dsp->Patches().empty());
    EXPECT_EQ(0, dsp->LiveProgramReferences());
}

TEST_F(LinkedEngineTest, HostHoldsTheThirtyOneInstancesRunning)
{
    EXPECT_TRUE(Engine().effectsLoaded);
    EXPECT_EQ(1, ZarnTesselFXLoadedOk());
    std::set<FxProgramHandle> handles;
    for (WORD i = 0; i < kAppletInstanceCount; ++i) {
        SCOPED_TRACE("instance " + std::to_string(i));
        ASSERT_NE(nullptr, Instance(i));
        const FxAppletInfo info = fxtest::Info(Instance(i));
        EXPECT_EQ(WString(kInstanceLongNames[i]), WString(info.longName));
        EXPECT_EQ(i == AppletPorts ? FxProgramState::Io : FxProgramState::Running,
                  dsp_->State(info.programHandle));
        handles.insert(info.programHandle);
    }
    EXPECT_EQ(size_t{kAppletInstanceCount}, handles.size());
    const std::vector<FxProgramHandle> programs = dsp_->Programs();
    EXPECT_EQ(handles, std::set<FxProgramHandle>(programs.begin(), programs.end()));
    EXPECT_TRUE(dsp_->Patches().empty());
}

TEST_F(LinkedEngineTest, LinkLeavesEveryClassAndTheHostRegistered)
{
    EXPECT_EQ((places::InstallDir() / "libfxhostif.so").string(),
              RegGetString(HKEY_CLASSES_ROOT,
                           ("CLSID\\" + GuidToString(CLSID_FxHost) + "\\InprocServer32").c_str(), nullptr));
    for (const char16_t* progId : kAppletProgIds) {
        CLSID clsid{};
        EXPECT_EQ(S_OK, CLSIDFromProgID(progId, &clsid)) << WideToUtf8(progId);
    }
}

TEST_F(LinkedEngineTest, UnlinkStopsUnloadsAndReleasesEverything)
{
    ASSERT_EQ(S_OK, ConnectAppletPorts(AppletPorts, 16, AppletAnalogOutputWire0, 0));
    ASSERT_FALSE(dsp_->Patches().empty());
    ASSERT_NE(nullptr, Engine().effectParams[EffectReverb][0]);
    dsp_->ClearCalls();

    UnlinkEffectsHost(true);

    ExpectNothingHeld();
    ExpectNothingBound();
    ExpectHostEmpty(dsp_);
    EXPECT_EQ(30u, dsp_->CallsOf(FxOp::HaltProgram).size());
    EXPECT_EQ(30u, dsp_->CallsOf(FxOp::UnloadProgram).size());
    EXPECT_EQ(1u, dsp_->CallsOf(FxOp::CloseIoProgram).size());
    EXPECT_EQ(0u, OtherHostReferences(host_.Get()));
    // A second unlink finds nothing to do.
    UnlinkEffectsHost(true);
    ExpectNothingHeld();
}

TEST_F(LinkedEngineTest, DisabledCardOnlyReleases)
{
    dsp_->ClearCalls();
    ReleaseEffectsHost();

    ExpectNothingHeld();
    ExpectNothingBound();
    // The card cannot be reached: nothing was halted, deactivated or unloaded.
    for (FxOp op : {FxOp::HaltProgram, FxOp::DeactivateProgram, FxOp::UnloadProgram, FxOp::CloseIoProgram})
        EXPECT_TRUE(dsp_->CallsOf(op).empty()) << FxOpName(op);
    EXPECT_EQ(0, dsp_->LiveProgramReferences());
    EXPECT_EQ(0u, OtherHostReferences(host_.Get()));
}

TEST_F(LinkedEngineTest, LinkInPlaceIsKept)
{
    IFxApplet* mixer = Instance(AppletMixer);
    EXPECT_EQ(1, LinkEffectsHost());
    EXPECT_EQ(host_.Get(), Engine().effectsHost);
    EXPECT_EQ(mixer, Instance(AppletMixer));

    ComPtr<IFxHost> other;
    ASSERT_EQ(S_OK, CreateFxHost(other.Receive()));
    EXPECT_EQ(0, LinkAppletInstances(other.Get()));
    EXPECT_EQ(host_.Get(), Engine().effectsHost);
    EXPECT_TRUE(Engine().effectsLoaded);
    EXPECT_TRUE(AsTesting(other.Get())->Programs().empty());
}

TEST_F(LinkedEngineTest, FindsPortsByDirectionAndNumber)
{
    ComPtr<IFxPort> recordRight =
        ComPtr<IFxPort>::Adopt(FindAppletPort(Instance(AppletMixer), FxPortOutput, 11));
    ASSERT_TRUE(recordRight);
    EXPECT_EQ(u"Record Right", fxtest::PortName(recordRight.Get()));
    ComPtr<IFxPort> last = ComPtr<IFxPort>::Adopt(FindAppletPort(Instance(AppletMixer), FxPortInput, 31));
    ASSERT_TRUE(last);
    EXPECT_EQ(u"Aux Return 4 Right", fxtest::PortName(last.Get()));

    EXPECT_EQ(nullptr, FindAppletPort(Instance(AppletMixer), FxPortInput, 32));
    EXPECT_EQ(nullptr, FindAppletPort(Instance(AppletMixer), FxPortOutput, 12));
    EXPECT_EQ(nullptr, FindAppletPort(Instance(AppletPeakMeterLeft), FxPortOutput, 0));
    EXPECT_EQ(nullptr, FindAppletPort(nullptr, FxPortInput, 0));
    // Port operations on ports that do not exist change nothing.
    EXPECT_EQ(E_INVALIDARG, ConnectAppletPorts(AppletPorts, 16, AppletMixer, 40));
    EXPECT_EQ(E_INVALIDARG, ConnectAppletPorts(AppletPeakMeterLeft, 0, AppletMixer, 6));
    EXPECT_EQ(E_INVALIDARG, DisconnectAppletOutput(kAppletInstanceCount, 0));
    EXPECT_TRUE(dsp_->Patches().empty());
}

TEST_F(LinkedEngineTest, PortOperationsConnectAndDisconnect)
{
    const FxProgramHandle io = Handle(AppletPorts), mixer = Handle(AppletMixer);
    const FxProgramHandle meter = Handle(AppletPeakMeterLeft);
    EXPECT_EQ(S_OK, ConnectAppletPorts(AppletPorts, 16, AppletMixer, 6));
    EXPECT_EQ(S_OK, ConnectAppletPorts(AppletPorts, 16, AppletPeakMeterLeft, 0));
    EXPECT_EQ((std::vector<FxPatch>{{io, 16, mixer, 6}, {io, 16, meter, 0}}), dsp_->Patches());
    // An input takes one connection.
    EXPECT_TRUE(FAILED(ConnectAppletPorts(AppletPorts, 17, AppletMixer, 6)));

    EXPECT_EQ(S_OK, DisconnectAppletPorts(AppletPorts, 16, AppletMixer, 6));
    EXPECT_TRUE(FAILED(DisconnectAppletPorts(AppletPorts, 16, AppletMixer, 6)));
    EXPECT_EQ((std::vector<FxPatch>{{io, 16, meter, 0}}), dsp_->Patches());
    EXPECT_EQ(S_OK, DisconnectAppletOutput(AppletPorts, 16));
    EXPECT_TRUE(dsp_->Patches().empty());
}

TEST_F(LinkedEngineTest, FindsParametersAndListChoicesByText)
{
    ComPtr<IFxParam> selection =
        ComPtr<IFxParam>::Adopt(FindAppletParam(u"Strip Selection", Instance(AppletMixer)));
    ASSERT_TRUE(selection);
    EXPECT_EQ(u"Strip Selection", fxtest::Name(selection.Get()));
    EXPECT_EQ(nullptr, FindAppletParam(u"strip selection", Instance(AppletMixer))); // case counts
    EXPECT_EQ(nullptr, FindAppletParam(u"Strip", Instance(AppletMixer)));
    EXPECT_EQ(nullptr, FindAppletParam(u"Level", Instance(AppletAnalogOutputWire0)));
    EXPECT_EQ(nullptr, FindAppletParam(u"Level", nullptr));

    EXPECT_EQ(18, FindParamChoice(u"Aux Return 4", selection.Get())); // the last choice
    EXPECT_EQ(4, FindParamChoice(u"Analog 1", selection.Get()));
    EXPECT_EQ(0, FindParamChoice(u"Midi", selection.Get()));
    EXPECT_EQ(0, FindParamChoice(u"Aux Return 5", selection.Get())); // missing: the same 0
    EXPECT_TRUE(IsParamChoice(u"Midi", selection.Get(), 0));
    EXPECT_FALSE(IsParamChoice(u"Aux Return 5", selection.Get(), 0));
    EXPECT_EQ(0, FindParamChoice(u"Midi", nullptr));
}

// The effect parameter names by EffectId, as the binding must find them.
struct EffectBinding {
    WORD instance;
    std::vector<std::u16string> names;
    WORD count;
};

const std::vector<std::u16string> kChorusFlanger = {
    u"LFO Depth",    u"Feedback", u"Delay", u"LFO Frequency", u"LFO L->R Phase Difference",
    u"LFO Waveform", u"Wet Mix"};
const std::vector<std::u16string> kShelving = {u"Shelving Type", u"Cutoff Frequency", u"Gain"};
const std::vector<std::u16string> kParametric = {u"Center Frequency", u"Bandwidth", u"Gain"};

const EffectBinding kEffectBindings[kEffectCount] = {
    {2,
     {u"Decay Time", u"Early Reflection Level", u"Reverb Level", u"Late Reverb Delay", u"Diffusion",
      u"High Frequency Decay Factor", u"Low Frequency Decay Factor"},
     7},
    {3, kChorusFlanger, 7},
    {4, kChorusFlanger, 7},
    {6, {u"Left Delay Time", u"Right Delay Time", u"Feedback", u"Panned Delay", u"Wet Mix"}, 5},
    {7,
     {u"Envelope Response", u"Attack Time", u"Release Time", u"Range", u"Base Center Frequency", u"Bandwidth",
      u"Envelope Sensitivity"},
     7},
    {5, {u"Semitones", u"Cents", u"Wet Mix"}, 3},
    {8, {u"Edge", u"Gain", u"Pre Lowpass Cutoff", u"Post EQ Center Frequency", u"Post EQ Bandwidth"}, 5},
    {9,
     {u"Attack Time", u"Release Time", u"Threshold", u"Compression Ratio", u"Post Gain", u"Pre Delay",
      u"Input Meter", u"Reduction Meter", u"Update meters"},
     6},
    {14, kShelving, 3},
    {15, kShelving, 3},
    {16, kShelving, 3},
    {17, kShelving, 3},
    {10, kParametric, 3},
    {11, kParametric, 3},
    {12, kParametric, 3},
    {13, kParametric, 3},
};

TEST_F(LinkedEngineTest, BindsEveryEffectParameterByName)
{
    const EngineSharedState& engine = Engine();
    for (WORD e = 0; e < kEffectCount; ++e) {
        SCOPED_TRACE("effect " + std::to_string(e));
        const EffectBinding& expected = kEffectBindings[e];
        EXPECT_EQ(Instance(expected.instance), engine.effectApplets[e]);
        for (WORD i = 0; i < kMaxEffectParams; ++i) {
            IFxParam* param = engine.effectParams[e][i];
            if (i < expected.names.size()) {
                ASSERT_NE(nullptr, param) << WideToUtf8(expected.names[i]);
                EXPECT_EQ(expected.names[i], fxtest::Name(param));
            } else {
                EXPECT_EQ(nullptr, param) << "index " << i;
            }
        }
        EXPECT_EQ(expected.count, engine.effectParamCounts[e]);
        EXPECT_EQ(0.0, engine.effectRecordTags[e]);
    }
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(Instance(AppletPeakMeterLeft + k), engine.peakMeters[k]);
        ASSERT_NE(nullptr, engine.peakMeterFetchAndReset[k]);
        EXPECT_EQ(u"Fetch and reset", fxtest::Name(engine.peakMeterFetchAndReset[k]));
        ASSERT_NE(nullptr, engine.peakMeterPeak[k]);
        EXPECT_EQ(u"Peak", fxtest::Name(engine.peakMeterPeak[k]));
    }
    for (WORD k = 0; k < 10; ++k)
        EXPECT_EQ(Instance(AppletAnalogOutputWire0 + k), engine.wires[k]);
    EXPECT_EQ(Instance(AppletRecordDither), engine.recordDither);
    ASSERT_NE(nullptr, engine.recordDitherLevel);
    EXPECT_EQ(u"Recording Level", fxtest::Name(engine.recordDitherLevel));
}

TEST_F(LinkedEngineTest, BindingNeedsTheCardAndTheEffects)
{
    DropBoundParameters();
    ExpectNothingBound();
    Engine().cardEnabled = FALSE;
    BindEffectParameters();
    ExpectNothingBound();
    Engine().cardEnabled = TRUE;

    // A name the applet does not have leaves its slot empty; ids outside the table do nothing.
    BindEffectParameters();
    BindEffectParam(EffectReverb, 0, u"Decay");
    EXPECT_EQ(nullptr, Engine().effectParams[EffectReverb][0]);
    BindEffectParam(EffectReverb, 9, u"Reverb Level");
    ASSERT_NE(nullptr, Engine().effectParams[EffectReverb][9]);
    BindEffectParam(kEffectCount, 0, u"Decay Time");
    BindEffectParam(EffectReverb, kMaxEffectParams, u"Decay Time");
    // Binding again drops the first binding's references (the unlink would
    // otherwise leave parameters referenced; ASan reports what leaks).
    BindEffectParameters();
    EXPECT_EQ(nullptr, Engine().effectParams[EffectReverb][9]);
    EXPECT_EQ(u"Decay Time", fxtest::Name(Engine().effectParams[EffectReverb][0]));
}

// A failure at one step of the instance link, and what it leaves: nothing.
struct LinkFault {
    const char* name;
    std::function<void(FxHostTesting*)> inject;
    // The host operation that must have failed, for host faults.
    std::optional<FxOp> failedOp;
};

void PrintTo(const LinkFault& fault, std::ostream* os)
{
    *os << fault.name;
}

class LinkFailureTest : public ::testing::TestWithParam<LinkFault> {
  protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, CoInitialize(nullptr));
        // A first link registers the classes and the host; it is taken down again.
        ASSERT_EQ(1, LinkEffectsHost());
        UnlinkEffectsHost(true);
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FxHost, nullptr, CLSCTX_INPROC_SERVER, IFxHost::iid,
                                         host_.ReceiveVoid()));
        dsp_ = AsTesting(host_.Get());
        ASSERT_NE(nullptr, dsp_);
    }
    void TearDown() override
    {
        Engine().appletProgIds = kAppletProgIds;
        UnlinkEffectsHost(true);
        host_ = nullptr;
        CoUninitialize();
    }

    FxCallRecording recording_; // the tests read the host's calls
    ComPtr<IFxHost> host_;
    FxHostTesting* dsp_ = nullptr;
};

TEST_P(LinkFailureTest, LeavesNothingLoadedAndNothingHeld)
{
    GetParam().inject(dsp_);
    EXPECT_EQ(0, LinkAppletInstances(host_.Get()));
    if (const std::optional<FxOp> op = GetParam().failedOp) {
        const std::vector<FxCall> calls = dsp_->CallsOf(*op);
        EXPECT_TRUE(
            std::any_of(calls.begin(), calls.end(), [](const FxCall& c) { return c.result == E_FAIL; }));
    }
    ExpectNothingHeld();
    ExpectHostEmpty(dsp_);
    EXPECT_EQ(0u, OtherHostReferences(host_.Get()));

    // The failure left the host reusable: with the fault gone a link succeeds.
    dsp_->ClearFaults();
    Engine().appletProgIds = kAppletProgIds;
    EXPECT_EQ(1, LinkAppletInstances(host_.Get()));
    EXPECT_EQ(size_t{kAppletInstanceCount}, dsp_->Programs().size());
}

// The nth call of op fails; the test also checks that it did.
std::function<void(FxHostTesting*)> HostFault(FxOp op, unsigned nth)
{
    return [op, nth](FxHostTesting* dsp) { dsp->InjectFault(op, nth, E_FAIL); };
}

std::function<void(FxHostTesting*)> UnknownProgId(WORD instance)
{
    return [instance](FxHostTesting*) { Engine().appletProgIds[instance] = u"FXApplet.ZarnNothing"; };
}

// A ProgID that resolves to a class nobody serves.
std::function<void(FxHostTesting*)> UnservedClass(WORD instance)
{
    return [instance](FxHostTesting*) {
        ASSERT_EQ(ERROR_SUCCESS, RegSetString(HKEY_CLASSES_ROOT, "FXApplet.ZarnUnserved\\CLSID", nullptr,
                                              "{0B1E5A77-0000-4000-8000-00000000F00D}"));
        Engine().appletProgIds[instance] = u"FXApplet.ZarnUnserved";
    };
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, LinkFailureTest,
    ::testing::Values(
        LinkFault{"FirstProgIdUnknown", UnknownProgId(AppletPorts), std::nullopt},
        LinkFault{"MiddleProgIdUnknown", UnknownProgId(AppletShelvingEq1 + 3), std::nullopt},
        LinkFault{"LastProgIdUnknown", UnknownProgId(AppletRecordDither), std::nullopt},
        LinkFault{"ClassNotServed", UnservedClass(AppletCompressor), std::nullopt},
        LinkFault{"PortsIoProgramRefused", HostFault(FxOp::OpenIoProgram, 1), FxOp::OpenIoProgram},
        LinkFault{"MixerLoadRefused", HostFault(FxOp::LoadProgram, 1), FxOp::LoadProgram},
        LinkFault{"MiddleLoadRefused", HostFault(FxOp::LoadProgram, 15), FxOp::LoadProgram},
        LinkFault{"LastLoadRefused", HostFault(FxOp::LoadProgram, 30), FxOp::LoadProgram},
        LinkFault{"MixerProgramInterfaceRefused", HostFault(FxOp::GetProgramInterface, 2),
                  FxOp::GetProgramInterface},
        LinkFault{"MixerActivationRefused", HostFault(FxOp::ActivateProgram, 1), FxOp::ActivateProgram},
        LinkFault{"MiddleRunRefused", HostFault(FxOp::RunProgram, 12), FxOp::RunProgram},
        LinkFault{"LastRunRefused", HostFault(FxOp::RunProgram, 30), FxOp::RunProgram}),
    [](const ::testing::TestParamInfo<LinkFault>& info) { return std::string(info.param.name); });

bool HostClassRegistered()
{
    const std::string key = "CLSID\\" + GuidToString(CLSID_FxHost);
    HKEY opened = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

// The link's own steps failing: a library that cannot be loaded or has no
// DllRegisterServer, or a host class nobody registered. Each answers 0, says
// why, and leaves nothing held; a failing applet library stops the link
// before the host registration is started. The engine's own parts then link
// again.
TEST(LinkPartsTest, EachMissingPartFailsTheLinkAndLeavesNothingHeld)
{
    struct Case {
        const char* what;
        EffectsHostParts parts;
        const char* error;
        bool hostRegisteredAfter;
    };
    EffectsHostParts noAppletLibrary, noInterfaceLibrary, noRegisterExport, hostNotRegistered;
    noAppletLibrary.appletLibrary = "Nothing.dll";
    noInterfaceLibrary.interfaceLibrary = "Nothing.dll";
    noRegisterExport.appletLibrary = "zarn_base.dll";
    // Neither the program nor the interface library registers the host class.
    hostNotRegistered.hostProgram = "Nothing.exe";
    hostNotRegistered.interfaceLibrary = "Algolib.dll";
    // In this order: the host class stays unregistered until the last case,
    // whose host program registers it.
    const Case cases[] = {
        {"the host class is not registered", hostNotRegistered, "mixcore: the effects host cannot be created",
         false},
        {"the applet library is missing", noAppletLibrary, "mixcore: Nothing.dll cannot be loaded", false},
        {"a library without DllRegisterServer", noRegisterExport,
         "mixcore: zarn_base.dll has no DllRegisterServer", false},
        {"the interface library is missing", noInterfaceLibrary, "mixcore: Nothing.dll cannot be loaded",
         true},
    };
    ASSERT_EQ(S_OK, CoInitialize(nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::testing::internal::CaptureStderr();
        const int linked = LinkEffectsHostFrom(c.parts);
        const std::string error = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(0, linked);
        EXPECT_NE(std::string::npos, error.find(c.error)) << error;
        ExpectNothingHeld();
        EXPECT_EQ(c.hostRegisteredAfter, HostClassRegistered());
    }
    EXPECT_EQ(1, LinkEffectsHost());
    UnlinkEffectsHost(true);
    ExpectNothingHeld();
    CoUninitialize();
}

TEST(LinkArgumentsTest, NullHostIsRefused)
{
    ASSERT_EQ(S_OK, CoInitialize(nullptr));
    EXPECT_EQ(0, LinkAppletInstances(nullptr));
    ExpectNothingHeld();
    UnlinkEffectsHost(true); // nothing linked: nothing happens
    ExpectNothingHeld();
    EXPECT_EQ(nullptr, GetAppletInstance(0));
    EXPECT_EQ(nullptr, GetAppletInstance(kAppletInstanceCount));
    CoUninitialize();
}

} // namespace

namespace {

// The state letter of /proc/<pid>/stat ('R', 'S', 'Z' ...), or 0 when there
// is no such process (any more).
char ProcessStateOf(pid_t pid)
{
    const std::optional<ProcessStat> stat = ReadProcessStat(static_cast<DWORD>(pid));
    return stat ? stat->state : 0;
}

using testing_support::Eventually;

} // namespace

// A host registration program that outlives the bounded wait: the link goes on
// without it (the interface library registers the host class as well), and
// the program is kept and reaped once it ended, never left a zombie.
TEST(LinkPartsTest, AHostRegistrationOutlivingItsWaitIsLeftRunningAndReapedLater)
{
    EffectsHostParts parts;
    parts.hostProgram = "EnginetestSlowreg.exe";
    parts.registrationWaitMs = 20;
    const std::filesystem::path runtime = *places::Runtime();
    ASSERT_EQ(S_OK, CoInitialize(nullptr));
    EXPECT_EQ(1, LinkEffectsHostFrom(parts));

    pid_t pid = 0;
    ASSERT_TRUE(Eventually([&] {
        std::ifstream in(runtime / "slow-registration.pid");
        return static_cast<bool>(in >> pid);
    }));
    const char running = ProcessStateOf(pid);
    EXPECT_TRUE(running != 0 && running != 'Z') << running; // the link did not wait for its end
    std::ofstream(runtime / "slow-registration.release") << "go";
    EXPECT_TRUE(Eventually([&] { return ProcessStateOf(pid) == 'Z'; })); // ended, kept for reaping

    UnlinkEffectsHost(true);
    EXPECT_EQ(ProcessStateOf(pid), 0); // reaped by the unlink
    ExpectNothingHeld();
    CoUninitialize();
}

// The host's registration program runs only when what it registers is not in
// the registry as it writes it: after a link (which leaves it current) a
// second link starts no program, while a missing class, a moved library or an
// edited value starts it again and the link waits for it to end.
TEST(LinkPartsTest, TheHostProgramRunsOnlyWhenItsRegistrationIsNotCurrent)
{
    const std::filesystem::path runtime = *places::Runtime();
    const std::string classKey = "CLSID\\" + GuidToString(CLSID_FxHost);
    struct Case {
        const char* what;
        std::function<LONG()> edit;
        bool programRuns;
    };
    const Case cases[] = {
        {"current", [] { return LONG{ERROR_SUCCESS}; }, false},
        {"class missing", [&] { return RegDeleteKey(HKEY_CLASSES_ROOT, classKey.c_str()); }, true},
        {"library moved",
         [&] {
             return RegSetString(HKEY_CLASSES_ROOT, (classKey + "\\InprocServer32").c_str(), nullptr,
                                 "/elsewhere/libfxhostif.so");
         },
         true},
        {"threading model edited",
         [&] {
             return RegSetString(HKEY_CLASSES_ROOT, (classKey + "\\InprocServer32").c_str(), "ThreadingModel",
                                 "Free");
         },
         true},
    };
    EffectsHostParts parts;
    parts.hostProgram = "EnginetestSlowreg.exe";
    std::ofstream(runtime / "slow-registration.release") << "go"; // it ends as soon as it started
    ASSERT_EQ(S_OK, CoInitialize(nullptr));
    ASSERT_EQ(1, LinkEffectsHostFrom(parts)); // the first link: nothing registered yet
    UnlinkEffectsHost(true);
    EXPECT_TRUE(std::filesystem::exists(runtime / "slow-registration.pid"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(runtime / "slow-registration.pid");
        ASSERT_EQ(ERROR_SUCCESS, c.edit());
        EXPECT_EQ(1, LinkEffectsHostFrom(parts));
        // A program that ran was waited for: its pid file is there when the link returns.
        EXPECT_EQ(c.programRuns, std::filesystem::exists(runtime / "slow-registration.pid"));
        EXPECT_TRUE(IsFxHostRegistrationCurrent()) << "the interface library registers the host as well";
        UnlinkEffectsHost(true);
    }
    ExpectNothingHeld();
    CoUninitialize();
}
