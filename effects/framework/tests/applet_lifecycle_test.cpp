// CFxApplet's lifecycle on the in-memory host: Initialize, Load, Unload, Start
// and Stop, every failure path reached through the host's fault injection or
// a failing hook, with the state each leaves behind.

#include "effects/framework/dsp_convert.h"
#include "effects/framework/testing/fxapplet_testbed.h"
#include "effects/framework/tests/testapplet/test_applet.h"

#include <gtest/gtest.h>

namespace {

using Bed = FxAppletTestBed<CTestApplet>;

// Keeps only the operation of each recorded host call, so a test can compare call order without
// the arguments.
std::vector<FxOp> Ops(const std::vector<FxCall>& calls)
{
    std::vector<FxOp> ops;
    for (const FxCall& c : calls) ops.push_back(c.op);
    return ops;
}

// The applet is loaded but nothing is bound: ports without host and handle,
// parameters detached and without program (puts refused).
void ExpectUnbound(Bed& bed)
{
    CTestApplet& a = bed.applet();
    for (std::size_t i = 0; i < a.PortCount(); ++i) {
        EXPECT_EQ(nullptr, a.Port(i)->Host()) << "port " << i;
        EXPECT_EQ(0u, a.Port(i)->ProgramHandle()) << "port " << i;
    }
    for (std::size_t i = 0; i < a.ParamCount(); ++i) {
        EXPECT_FALSE(a.Param(i)->IsAttached()) << "param " << i;
        EXPECT_EQ(nullptr, a.Param(i)->Program()) << "param " << i;
    }
    EXPECT_EQ(E_FAIL, bed.Put(u"Gain", 0.25));
}

// The counterpart of ExpectUnbound. Every port carries the bed's host and program handle, and
// every parameter is attached to the applet's own program interface.
void ExpectBound(Bed& bed)
{
    CTestApplet& a = bed.applet();
    for (std::size_t i = 0; i < a.PortCount(); ++i) {
        EXPECT_EQ(bed.Host(), a.Port(i)->Host()) << "port " << i;
        EXPECT_EQ(bed.Handle(), a.Port(i)->ProgramHandle()) << "port " << i;
    }
    for (std::size_t i = 0; i < a.ParamCount(); ++i) {
        EXPECT_TRUE(a.Param(i)->IsAttached()) << "param " << i;
        EXPECT_EQ(a.Program(), a.Param(i)->Program()) << "param " << i;
    }
}

// A null host is refused before anything is created. EnumPorts also fails and leaves its out
// pointer null, because enumeration needs an initialized applet.
TEST(FxAppletInitializeTest, NullHostFailsAndChangesNothing)
{
    Bed bed;
    EXPECT_EQ(E_FAIL, bed.applet().Initialize(nullptr));
    EXPECT_FALSE(bed.applet().IsInitialized());
    EXPECT_EQ(0u, bed.applet().PortCount());
    ComPtr<IEnumFxPorts> ports;
    EXPECT_EQ(E_FAIL, bed.Applet()->EnumPorts(ports.Receive()));
    EXPECT_FALSE(ports);
}

// Holding the first port and parameter pointers shows that the second call keeps the existing
// objects rather than rebuilding them. Initialize makes no host calls, so the call log stays
// empty.
TEST(FxAppletInitializeTest, SecondInitializeReturnsFalseAndCreatesNothing)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    ASSERT_EQ(4u, bed.applet().PortCount());
    ASSERT_EQ(5u, bed.applet().ParamCount());
    CFxPort* firstPort = bed.applet().Port(0);
    CFxParam* firstParam = bed.applet().Param(0);

    EXPECT_EQ(S_FALSE, bed.Initialize());
    EXPECT_EQ(4u, bed.applet().PortCount());
    EXPECT_EQ(5u, bed.applet().ParamCount());
    EXPECT_EQ(firstPort, bed.applet().Port(0));
    EXPECT_EQ(firstParam, bed.applet().Param(0));
    EXPECT_TRUE(bed.host().Calls().empty());
}

// Each COM object holds a module lock. A lock count equal to withApplet therefore shows that every
// port or parameter made during the failed attempt was released. A failed Initialize also leaves
// no host recorded.
TEST(FxAppletInitializeTest, CreationFailureLeavesNothingBehindAndMayBeRetried)
{
    Bed bed;
    const LONG withApplet = ThisModule().LockCount();
    bed.applet().failInitParams = true;
    EXPECT_EQ(E_OUTOFMEMORY, bed.Initialize());
    EXPECT_FALSE(bed.applet().IsInitialized());
    EXPECT_EQ(nullptr, bed.applet().Host());
    EXPECT_EQ(0u, bed.applet().PortCount());
    EXPECT_EQ(0u, bed.applet().ParamCount());
    EXPECT_EQ(withApplet, ThisModule().LockCount());

    bed.applet().failInitParams = false;
    EXPECT_EQ(S_OK, bed.Initialize());
    EXPECT_EQ(4u, bed.applet().PortCount());
    EXPECT_EQ(5u, bed.applet().ParamCount());
}

// Load needs Initialize, and Start, Stop and Unload need Load. Each early call returns E_FAIL
// without reaching the host.
TEST(FxAppletLifecycleTest, EverythingBeforeInitializeOrLoadFails)
{
    Bed bed;
    EXPECT_EQ(E_FAIL, bed.Load());
    EXPECT_EQ(E_FAIL, bed.Start());
    EXPECT_EQ(E_FAIL, bed.Stop());
    EXPECT_EQ(E_FAIL, bed.Unload());
    ASSERT_EQ(S_OK, bed.Initialize());
    EXPECT_EQ(E_FAIL, bed.Start());
    EXPECT_EQ(E_FAIL, bed.Stop());
    EXPECT_EQ(E_FAIL, bed.Unload());
    EXPECT_TRUE(bed.host().Calls().empty());
}

// infoCalls grows by one for each GetInfo, so the texts are produced on every call. After Load,
// the handle GetInfo reports is the one LoadProgram returned, and LoadProgram's only argument is
// the test program's hostSize.
TEST(FxAppletLifecycleTest, GetInfoWritesTheTextsOnEveryCallAndTheHandleAfterLoad)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    FxAppletInfo info = fxtest::Info(bed.Applet());
    EXPECT_EQ(0u, info.programHandle);
    EXPECT_EQ(u"Zarn Test Applet", WString(info.longName));
    EXPECT_EQ(u"Framework Test", WString(info.shortName));
    EXPECT_EQ(u"Copyright test", WString(info.copyright));
    EXPECT_EQ(u"The framework's tests", WString(info.author));
    EXPECT_EQ(u"1.0", WString(info.version));
    EXPECT_EQ(u"", WString(info.extra));
    const int calls = bed.applet().infoCalls;
    fxtest::Info(bed.Applet());
    EXPECT_EQ(calls + 1, bed.applet().infoCalls);

    ASSERT_EQ(S_OK, bed.Load());
    const auto loads = bed.host().CallsOf(FxOp::LoadProgram);
    ASSERT_EQ(1u, loads.size());
    EXPECT_NE(0u, loads[0].program);
    EXPECT_EQ(loads[0].program, fxtest::Info(bed.Applet()).programHandle);
    EXPECT_EQ(std::vector<DWORD>{FxTestProgram().hostSize}, loads[0].args);
    EXPECT_EQ(E_POINTER, bed.Applet()->GetInfo(nullptr));
}

TEST(FxAppletLifecycleTest, LoadBindsPortsAndAttachesParametersWithTheirDefaults)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    const FxProgramHandle h = bed.Handle();
    EXPECT_EQ(FxProgramState::Loaded, bed.host().State(h));
    EXPECT_EQ(1, bed.host().LiveProgramReferences());
    ExpectBound(bed);

    // Program first, then the defaults in parameter order; the action's 0 and
    // the output-only meter write nothing.
    EXPECT_EQ((std::vector<FxOp>{FxOp::LoadProgram, FxOp::GetProgramInterface, FxOp::WriteRegister,
                                 FxOp::WriteRegister, FxOp::WriteRegisterRamped}),
              Ops(bed.host().Calls()));
    // The defaults land in the registers: Gain's 0.5 as a signed fraction, Route's index 1 as a
    // plain word, and Bypass through a ramped write. Meter, which is output-only, reads -186
    // without any write having been made.
    EXPECT_EQ(DspFraction(0.5), bed.Register(kTestGainRegister));
    EXPECT_EQ(1u, bed.Register(kTestRouteRegister));
    EXPECT_TRUE(bed.IsRamped(kTestBypassRegister));
    EXPECT_EQ(-186.0, bed.Value(u"Meter"));
}

// One row per step of Load that can fail, with the state that step must leave behind.
struct LoadFailure {
    const char* what;
    FxOp op;             // host operation to fail, or LoadProgram with hook set
    HRESULT hookPre;     // OnPreLoad result
    HRESULT hookPost;    // OnPostLoad result
    HRESULT expected;
    bool programLoaded;  // left loaded in the host
    LONG liveInterfaces; // program interfaces held afterwards
};

// Lets gtest name each row by its step instead of dumping the struct's bytes.
void PrintTo(const LoadFailure& f, std::ostream* os) { *os << f.what; }

class FxAppletLoadFailureTest : public ::testing::TestWithParam<LoadFailure> {};

TEST_P(FxAppletLoadFailureTest, ReturnsTheFailureAndLeavesTheStateTheFailingStepLeaves)
{
    const LoadFailure& f = GetParam();
    Bed bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    bed.applet().preLoadResult = f.hookPre;
    bed.applet().postLoadResult = f.hookPost;
    // A failing hook returns before the host is reached, so the host fault is injected only when
    // both hooks succeed. In that case the named operation fails with the row's expected result.
    if (SUCCEEDED(f.hookPre) && SUCCEEDED(f.hookPost)) bed.host().InjectFault(f.op, 1, f.expected);

    EXPECT_EQ(f.expected, bed.Load());
    // Whatever step fails, no port is bound, no parameter is attached and no register is written.
    // A loaded program shows as exactly one host program and a nonzero handle.
    EXPECT_EQ(f.programLoaded ? 1u : 0u, bed.host().Programs().size());
    EXPECT_EQ(f.programLoaded, bed.Handle() != 0);
    EXPECT_EQ(f.liveInterfaces, bed.host().LiveProgramReferences());
    EXPECT_EQ(f.liveInterfaces != 0, bed.applet().Program() != nullptr);
    ExpectUnbound(bed);
    EXPECT_TRUE(bed.host().CallsOf(FxOp::WriteRegister).empty());

    // Rows that got as far as loading must be cleaned up with Unload. Rows that failed earlier
    // must leave the applet able to load.
    if (f.programLoaded) {
        // A loaded program is unloaded as usual, its interface released.
        EXPECT_EQ(S_OK, bed.Unload());
        EXPECT_TRUE(bed.host().Programs().empty());
    } else {
        // Nothing was loaded: a later Load works.
        bed.applet().preLoadResult = S_OK;
        EXPECT_EQ(S_OK, bed.Load());
        ExpectBound(bed);
        EXPECT_EQ(S_OK, bed.Unload());
    }
    EXPECT_EQ(0, bed.host().LiveProgramReferences());
}

// Tracing the GetProgramInterface row: the program was loaded, so it stays in the host, but no
// interface was obtained, so the applet's Program() is null. The OnPostLoad row fails after the
// interface was taken, so one reference is still held until Unload.
INSTANTIATE_TEST_SUITE_P(
    Steps, FxAppletLoadFailureTest,
    ::testing::Values(LoadFailure{"OnPreLoad", FxOp::LoadProgram, E_ABORT, S_OK, E_ABORT, false, 0},
                      LoadFailure{"LoadProgram", FxOp::LoadProgram, S_OK, S_OK, E_OUTOFMEMORY, false, 0},
                      LoadFailure{"GetProgramInterface", FxOp::GetProgramInterface, S_OK, S_OK, E_HANDLE, true, 0},
                      LoadFailure{"OnPostLoad", FxOp::LoadProgram, S_OK, E_ACCESSDENIED, E_ACCESSDENIED, true, 1}),
    [](const auto& info) { return std::string(info.param.what); });

// The handle survives Unload, so GetInfo and bed.Handle() still name the unloaded program. The
// parameter value put while loaded remains readable.
TEST(FxAppletUnloadTest, UnbindsEverythingReleasesTheInterfaceAndKeepsTheHandle)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    const FxProgramHandle h = bed.Handle();
    ASSERT_EQ(S_OK, bed.Put(u"Gain", 0.75));

    EXPECT_EQ(S_OK, bed.Unload());
    EXPECT_EQ(h, bed.Handle());
    EXPECT_TRUE(bed.host().Programs().empty());
    EXPECT_EQ(0, bed.host().LiveProgramReferences());
    EXPECT_EQ(nullptr, bed.applet().Program());
    ExpectUnbound(bed);
    // The parameter keeps its value for reading.
    EXPECT_EQ(0.75, bed.Value(u"Gain"));
}

// The applet drops its program interface and unbinds even when the host refuses to unload. Because
// the host kept the program under the same handle, a later Unload can still remove it.
TEST(FxAppletUnloadTest, FailingUnloadProgramIsReturnedAndTheInterfaceIsStillReleased)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    bed.host().InjectFault(FxOp::UnloadProgram, 1, E_FAIL);
    EXPECT_EQ(E_FAIL, bed.Unload());
    EXPECT_EQ(0, bed.host().LiveProgramReferences());
    EXPECT_EQ(nullptr, bed.applet().Program());
    ExpectUnbound(bed);
    // The host kept the program; a second Unload reaches it again.
    EXPECT_EQ(1u, bed.host().Programs().size());
    EXPECT_EQ(S_OK, bed.Unload());
    EXPECT_TRUE(bed.host().Programs().empty());
}

// One row per Start or Stop outcome: the hook result, the host operation made to fail, and the
// exact host calls and program state that follow.
struct RunStep {
    const char* what;
    bool stop;          // Stop (from running) rather than Start
    HRESULT hook;       // OnStart / OnStop result
    FxOp faultOp;       // host operation to fail when the hook succeeds
    HRESULT expected;
    std::vector<FxOp> calls; // host calls made
    FxProgramState state;    // afterwards
};

void PrintTo(const RunStep& s, std::ostream* os) { *os << s.what; }

class FxAppletRunStepTest : public ::testing::TestWithParam<RunStep> {};

// For Stop rows the program is started first. Clearing the call log afterwards leaves only the
// step's own calls to compare.
TEST_P(FxAppletRunStepTest, ReturnsTheStepsResultWithTheHostInTheStateReached)
{
    const RunStep& s = GetParam();
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    if (s.stop) {
        ASSERT_EQ(S_OK, bed.Start());
    }
    bed.host().ClearCalls();
    if (s.stop)
        bed.applet().stopResult = s.hook;
    else
        bed.applet().startResult = s.hook;
    // The "Start" and "Stop" rows name a faultOp but expect S_OK, so the fault is injected only
    // for rows that expect a host failure after a successful hook.
    if (SUCCEEDED(s.hook) && FAILED(s.expected)) bed.host().InjectFault(s.faultOp, 1, s.expected);

    EXPECT_EQ(s.expected, s.stop ? bed.Stop() : bed.Start());
    EXPECT_EQ(s.calls, Ops(bed.host().Calls()));
    EXPECT_EQ(s.state, bed.host().State(bed.Handle()));
}

// Neither step undoes a half-finished transition. In RunFailsAfterActivation, ActivateProgram
// succeeds and RunProgram fails, so the host is left Active. A failing Halt leaves the program
// Running, and a failing Deactivate after Halt leaves it Active.
INSTANTIATE_TEST_SUITE_P(
    Steps, FxAppletRunStepTest,
    ::testing::Values(
        RunStep{"Start", false, S_OK, FxOp::RunProgram, S_OK, {FxOp::ActivateProgram, FxOp::RunProgram},
                FxProgramState::Running},
        RunStep{"OnStartFails", false, E_ABORT, FxOp::RunProgram, E_ABORT, {}, FxProgramState::Loaded},
        RunStep{"ActivateFails", false, S_OK, FxOp::ActivateProgram, E_OUTOFMEMORY, {FxOp::ActivateProgram},
                FxProgramState::Loaded},
        RunStep{"RunFailsAfterActivation", false, S_OK, FxOp::RunProgram, E_FAIL,
                {FxOp::ActivateProgram, FxOp::RunProgram}, FxProgramState::Active},
        RunStep{"Stop", true, S_OK, FxOp::DeactivateProgram, S_OK, {FxOp::HaltProgram, FxOp::DeactivateProgram},
                FxProgramState::Loaded},
        RunStep{"OnStopFails", true, E_ABORT, FxOp::HaltProgram, E_ABORT, {}, FxProgramState::Running},
        RunStep{"HaltFails", true, S_OK, FxOp::HaltProgram, E_HANDLE, {FxOp::HaltProgram}, FxProgramState::Running},
        RunStep{"DeactivateFailsAfterHalt", true, S_OK, FxOp::DeactivateProgram, E_FAIL,
                {FxOp::HaltProgram, FxOp::DeactivateProgram}, FxProgramState::Active}),
    [](const auto& info) { return std::string(info.param.what); });

// Uses a real host and two applets. The source's output 0 is patched to the sink's input 0, so the
// host records exactly one patch before the source goes away.
TEST(FxAppletTeardownTest, ReleasingALoadedAppletDisconnectsItsPeersAndForcesItsPortsAndParametersOut)
{
    ComPtr<IFxHost> host;
    ASSERT_EQ(S_OK, CreateFxHost(host.Receive()));
    FxHostTesting& t = *AsTesting(host.Get());
    const LONG baseline = ThisModule().LockCount();

    CTestApplet* source = nullptr;
    CTestWireApplet* sink = nullptr;
    ASSERT_EQ(S_OK, CreateComInstance(&source));
    ASSERT_EQ(S_OK, CreateComInstance(&sink));
    ASSERT_EQ(S_OK, source->Initialize(host.Get()));
    ASSERT_EQ(S_OK, sink->Initialize(host.Get()));
    ASSERT_EQ(S_OK, source->Load());
    ASSERT_EQ(S_OK, sink->Load());
    CFxPort* peer = sink->FindPort(FxPortInput, 0);
    ASSERT_EQ(S_OK, source->FindPort(FxPortOutput, 0)->Connect(peer));
    ASSERT_EQ(1u, t.Patches().size());

    // A client that breaks the rule and keeps a parameter reference past the
    // applet does not keep the parameter alive: the module count shows it gone.
    static_cast<IFxParam*>(source->Param(0))->AddRef();
    // This drops the reference CreateComInstance gave, which destroys the source even though a
    // parameter reference is still outstanding.
    source->Release();

    EXPECT_EQ(0u, peer->ConnectionCount());
    EXPECT_TRUE(t.Patches().empty());
    EXPECT_EQ(1, t.LiveProgramReferences()); // the sink's only
    EXPECT_EQ(2u, t.Programs().size());      // teardown does not unload; the engine does that first
    sink->Release();
    EXPECT_EQ(0, t.LiveProgramReferences());
    // Back at baseline after the sink goes, so the extra AddRef on the source's parameter kept no
    // object, and no module lock, alive.
    EXPECT_EQ(baseline, ThisModule().LockCount());
}

} // namespace
