// The I/O ports applet through the in-memory host: the bus table, the I/O
// program it opens and closes instead of a program of its own, patches to
// another applet with the bus number, and its handling of failing host calls.

#include "effects/framework/testing/fxapplet_testbed.h"
#include "effects/ports/ports_applet.h"
#include "effects/wire/wire_applet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The bus names by bus number, as the engine and the mixer look the ports up:
// the numbered runs by their rule, the rest one by one.
WString ExpectedInputName(WORD bus)
{
    // Busses 0 to 11 have individual names. The numbered runs of names start at bus 12.
    static const char* const kNamed[12] = {
        "Tessel Analog 1",     "Tessel Analog 2",      "Tessel Digital Left",        "Tessel Digital Right",
        "Fronta Digital Left", "Fronta Digital Right", "Unused",                     "Unused",
        "Unused",              "Unused",               "Multirate SRC to Host Left", "Multirate SRC to Host Right",
    };
    // Ports numbered from 0 to 11 are looked up directly in the table above.
    if (bus < 12) return W(kNamed[bus]);
    // Bus 30 breaks the run of host channels, so bus 31 takes channel 18 instead of channel 19.
    if (bus == 30) return u"8KHz SRC to Host";
    // Host channels 0 to 17 fill busses 12 to 29; channel 18 takes bus 31.
    const int channel = bus == 31 ? 18 : bus - 12;
    // For example, bus 12 gives channel 0, bus 29 gives channel 17 and bus 31 gives channel 18.
    // Each one is named "Unassigned - to Host" plus its channel number.
    return W("Unassigned - to Host " + std::to_string(channel));
}

// Output names come in three runs: busses 0 to 15 are numbered sound engine outputs, 16 to 23 are
// the card outputs, and 24 to 31 are unused. For example, bus 16 gives kCardOutputs[0].
WString ExpectedOutputName(WORD bus)
{
    static const char* const kCardOutputs[8] = {
        "Tessel Analog 1", "Tessel Analog 2", "Tessel Digital Left", "Tessel Digital Right",
        "Fronta Analog 1", "Fronta Analog 2", "Fronta Digital Left", "Fronta Digital Right",
    };
    if (bus < 16) return W("Sound Engine " + std::to_string(bus));
    if (bus < 24) return W(kCardOutputs[bus - 16]);
    return u"Unused";
}

// All 32 bits set. The Load test expects this as both arguments of the I/O program open.
constexpr DWORD kAllBusses = 0xFFFFFFFF;

// Host calls the applet made, whatever their kind.
std::size_t HostCallCount(const FxAppletTestBed<CPortsApplet>& bed)
{
    // Counts every recorded host call, whatever its kind. Tests compare it before and after an
    // action to prove the action made no host call.
    return bed.host().Calls().size();
}

// True only if every port reports both this host and this handle. Passing nullptr and 0 checks
// that the ports are fully unbound.
bool PortsBoundTo(const CPortsApplet& applet, IFxHost* host, FxProgramHandle handle)
{
    for (std::size_t i = 0; i < applet.PortCount(); ++i)
        if (applet.Port(i)->Host() != host || applet.Port(i)->ProgramHandle() != handle) return false;
    return true;
}

TEST(PortsDescriptionTest, InfoTextsBeforeLoad)
{
    FxAppletTestBed<CPortsApplet> bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    FxAppletInfo info = fxtest::Info(bed.Applet());
    // Before Load there is no program, so the handle is 0.
    EXPECT_EQ(0u, info.programHandle);
    EXPECT_EQ(WString(u"Zarn Ports"), info.longName);
    EXPECT_EQ(WString(u"FX I/O Busses"), info.shortName);
    // These only check that the texts are not empty; their content is not pinned.
    EXPECT_NE(0, info.copyright[0]);
    EXPECT_NE(0, info.author[0]);
    EXPECT_EQ(WString(u"1.0"), info.version);
    EXPECT_EQ(WString(u""), info.extra);
}

TEST(PortsDescriptionTest, ThirtyTwoInputsThenThirtyTwoOutputsNumberedByBus)
{
    FxAppletTestBed<CPortsApplet> bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    auto ports = fxtest::Ports(bed.Applet());
    // The 64 ports come as 32 inputs, then 32 outputs, in bus order. So the direction is i < 32
    // and the bus is i % 32.
    ASSERT_EQ(64u, ports.size());
    for (WORD i = 0; i < 64; ++i) {
        const bool input = i < 32;
        const WORD bus = i % 32;
        SCOPED_TRACE(testing::Message() << (input ? "input " : "output ") << bus);
        // These sentinels are not valid results, so a getter that fails without writing to its
        // argument also fails the checks below.
        DWORD direction = 9;
        WORD number = 99;
        ports[i]->GetDirection(&direction);
        ports[i]->GetNumber(&number);
        EXPECT_EQ(input ? FxPortInput : FxPortOutput, direction);
        EXPECT_EQ(bus, number);
        EXPECT_EQ(input ? ExpectedInputName(bus) : ExpectedOutputName(bus), fxtest::PortName(ports[i].Get()));
        // A port's patch index is its bus number, and patches are recorded with that number.
        EXPECT_EQ(bus, bed.applet().Port(i)->PatchIndex());
        EXPECT_EQ(1, bed.applet().Port(i)->Channels());
        EXPECT_EQ(bed.Applet(), fxtest::PortOwner(ports[i].Get()));
    }
}

TEST(PortsDescriptionTest, NoParameters)
{
    FxAppletTestBed<CPortsApplet> bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    ComPtr<IEnumFxParams> params;
    ASSERT_EQ(S_OK, bed.Applet()->EnumParams(params.Receive()));
    IFxParam* item = nullptr;
    ULONG fetched = 7;
    // An empty enumerator answers S_FALSE and sets the fetched count to 0. The item is left null
    // because nothing was returned.
    EXPECT_EQ(S_FALSE, params->Next(1, &item, &fetched));
    EXPECT_EQ(0u, fetched);
    EXPECT_EQ(nullptr, item);
}

TEST(PortsLifecycleTest, StartAndStopAnswerSFalseInEveryStateWithoutTheHost)
{
    FxAppletTestBed<CPortsApplet> bed;
    // Takes a snapshot of the call count first, so any Start or Stop that reached the host would
    // show up as a difference.
    auto startAndStop = [&](const char* state) {
        SCOPED_TRACE(state);
        const std::size_t calls = HostCallCount(bed);
        EXPECT_EQ(S_FALSE, bed.Start());
        EXPECT_EQ(S_FALSE, bed.Stop());
        EXPECT_EQ(calls, HostCallCount(bed));
    };
    startAndStop("created");
    ASSERT_EQ(S_OK, bed.Initialize());
    startAndStop("initialised");
    ASSERT_EQ(S_OK, bed.Load());
    startAndStop("loaded");
    // After Load, the host lists the applet's handle as an I/O program, not a running one. Start
    // leaves it that way.
    EXPECT_EQ(FxProgramState::Io, bed.host().State(bed.Handle()));
    ASSERT_EQ(S_OK, bed.Unload());
    startAndStop("unloaded");
}

TEST(PortsLifecycleTest, LoadOpensTheIoProgramAndBindsEveryPort)
{
    FxAppletTestBed<CPortsApplet> bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    ASSERT_EQ(S_OK, bed.Load());
    auto opens = bed.host().CallsOf(FxOp::OpenIoProgram);
    ASSERT_EQ(1u, opens.size());
    // Exactly one open, and the whole bus mask is passed as both of its arguments.
    EXPECT_EQ((std::vector<DWORD>{kAllBusses, kAllBusses}), opens[0].args);
    const FxProgramHandle handle = opens[0].program;
    ASSERT_NE(0u, handle);
    EXPECT_EQ(handle, bed.Handle());
    EXPECT_EQ(std::vector<FxProgramHandle>{handle}, bed.host().Programs());
    // The ports applet opens the host's I/O program; it does not load a program image of its own.
    EXPECT_TRUE(bed.host().CallsOf(FxOp::LoadProgram).empty());
    // This one reference is the program interface taken after the open. When that call fails, the
    // count stays at 0.
    EXPECT_EQ(1, bed.host().LiveProgramReferences());
    EXPECT_TRUE(PortsBoundTo(bed.applet(), bed.Host(), handle));

    ASSERT_EQ(S_OK, bed.Unload());
    auto closes = bed.host().CallsOf(FxOp::CloseIoProgram);
    ASSERT_EQ(1u, closes.size());
    EXPECT_EQ(handle, closes[0].program);
    EXPECT_TRUE(bed.host().Programs().empty());
    EXPECT_EQ(0, bed.host().LiveProgramReferences());
    // Unload returns every port to a null host and handle 0, the same state as before Load.
    EXPECT_TRUE(PortsBoundTo(bed.applet(), nullptr, 0));
}

TEST(PortsLifecycleTest, LoadBeforeInitializeAndUnloadBeforeLoadFail)
{
    FxAppletTestBed<CPortsApplet> bed;
    EXPECT_EQ(E_FAIL, bed.Load());
    ASSERT_EQ(S_OK, bed.Initialize());
    EXPECT_EQ(E_FAIL, bed.Unload());
    // Both calls fail out of order before they reach the host.
    EXPECT_EQ(0u, HostCallCount(bed));
}

// A second applet on the bed's host, loaded, for patching.
ComPtr<IFxApplet> LoadedWire(FxAppletTestBed<CPortsApplet>& bed)
{
    CWireApplet* raw = nullptr;
    // Returns null on failure. The patch test asserts on it, but the failure tests use it
    // directly.
    if (FAILED(CreateComInstance(&raw))) return nullptr;
    ComPtr<IFxApplet> wire = ComPtr<IFxApplet>::Adopt(raw);
    EXPECT_EQ(S_OK, wire->Initialize(bed.Host()));
    EXPECT_EQ(S_OK, wire->Load());
    return wire;
}

TEST(PortsPatchTest, OtherAppletsPatchToTheBussesByBusNumber)
{
    FxAppletTestBed<CPortsApplet> bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    ComPtr<IFxApplet> wire = LoadedWire(bed);
    ASSERT_TRUE(wire);
    const FxProgramHandle io = bed.Handle();
    const FxProgramHandle wireHandle = fxtest::Info(wire.Get()).programHandle;

    // The front unit's analog input 2 into the wire, the wire out to the
    // front unit's digital right output.
    ComPtr<IFxPort> frontIn = fxtest::FindPort(bed.Applet(), FxPortOutput, 21);
    ComPtr<IFxPort> frontOut = fxtest::FindPort(bed.Applet(), FxPortInput, 5);
    ComPtr<IFxPort> wireIn = fxtest::FindPort(wire.Get(), FxPortInput, 0);
    ComPtr<IFxPort> wireOut = fxtest::FindPort(wire.Get(), FxPortOutput, 0);
    ASSERT_EQ(S_OK, frontIn->Connect(wireIn.Get()));
    ASSERT_EQ(S_OK, wireOut->Connect(frontOut.Get()));
    // Each patch reads {source program, source bus, target program, target bus}, in connection
    // order. A ports output at bus 21 is the patch source, and a ports input at bus 5 is the
    // target.
    EXPECT_EQ((std::vector<FxPatch>{{io, 21, wireHandle, 0}, {wireHandle, 0, io, 5}}), bed.host().Patches());

    // Unload breaks both connections on both sides and removes the patches.
    ASSERT_EQ(S_OK, bed.Unload());
    // Unloading only the ports applet is enough to remove the patches and disconnect the wire's
    // ports on both sides.
    EXPECT_TRUE(bed.host().Patches().empty());
    EXPECT_TRUE(fxtest::Connections(wireIn.Get()).empty());
    EXPECT_TRUE(fxtest::Connections(wireOut.Get()).empty());
    EXPECT_TRUE(fxtest::Connections(frontIn.Get()).empty());
    // The wire keeps its own program; only the I/O program goes.
    EXPECT_EQ(std::vector<FxProgramHandle>{wireHandle}, bed.host().Programs());
}

TEST(PortsFailureTest, FailedOpenIsReturnedAndLeavesNothingBoundOrOpen)
{
    FxAppletTestBed<CPortsApplet> bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    // The injected error reaches Load unchanged, as the next line shows.
    bed.host().InjectFault(FxOp::OpenIoProgram, 1, E_OUTOFMEMORY);
    EXPECT_EQ(E_OUTOFMEMORY, bed.Load());
    EXPECT_EQ(0u, bed.Handle());
    EXPECT_TRUE(PortsBoundTo(bed.applet(), nullptr, 0));
    // The interface is fetched only after a successful open, so a failed open never asks for it.
    EXPECT_TRUE(bed.host().CallsOf(FxOp::GetProgramInterface).empty());
    EXPECT_EQ(0, bed.host().LiveProgramReferences());
    // Nothing was opened, so there is nothing to close.
    EXPECT_EQ(E_FAIL, bed.Unload());
    EXPECT_TRUE(bed.host().CallsOf(FxOp::CloseIoProgram).empty());

    // The next attempt succeeds.
    EXPECT_EQ(S_OK, bed.Load());
    EXPECT_NE(0u, bed.Handle());
}

TEST(PortsFailureTest, MissingProgramInterfaceDoesNotStopTheBusses)
{
    FxAppletTestBed<CPortsApplet> bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    bed.host().InjectFault(FxOp::GetProgramInterface, 1, E_FAIL);
    // A missing program interface is not fatal: Load succeeds, the ports bind to the handle, and
    // patches still work.
    ASSERT_EQ(S_OK, bed.Load());
    EXPECT_EQ(0, bed.host().LiveProgramReferences());
    EXPECT_TRUE(PortsBoundTo(bed.applet(), bed.Host(), bed.Handle()));
    ComPtr<IFxApplet> wire = LoadedWire(bed);
    ASSERT_EQ(S_OK, fxtest::FindPort(bed.Applet(), FxPortOutput, 0)
                        ->Connect(fxtest::FindPort(wire.Get(), FxPortInput, 0).Get()));
    EXPECT_EQ(1u, bed.host().Patches().size());
    EXPECT_EQ(S_OK, bed.Unload());
    // Unload still removes the patch, even without a program interface.
    EXPECT_TRUE(bed.host().Patches().empty());
}

TEST(PortsFailureTest, FailedCloseIsReturnedButThePortsAndTheInterfaceAreReleased)
{
    FxAppletTestBed<CPortsApplet> bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    const FxProgramHandle io = bed.Handle();
    ComPtr<IFxApplet> wire = LoadedWire(bed);
    ComPtr<IFxPort> wireIn = fxtest::FindPort(wire.Get(), FxPortInput, 0);
    ASSERT_EQ(S_OK, fxtest::FindPort(bed.Applet(), FxPortOutput, 3)->Connect(wireIn.Get()));
    // One reference comes from the I/O program interface and one from the wire.
    ASSERT_EQ(2, bed.host().LiveProgramReferences()); // the I/O program's and the wire's

    bed.host().InjectFault(FxOp::CloseIoProgram, 1, E_UNEXPECTED);
    // The close error is returned, but the release of ports, patches and the interface still goes
    // ahead.
    EXPECT_EQ(E_UNEXPECTED, bed.Unload());
    EXPECT_EQ(1, bed.host().LiveProgramReferences()); // only the wire's is left
    EXPECT_TRUE(PortsBoundTo(bed.applet(), nullptr, 0));
    EXPECT_TRUE(fxtest::Connections(wireIn.Get()).empty());
    EXPECT_TRUE(bed.host().Patches().empty());
    // The host refused the close, so it still lists the I/O program.
    EXPECT_EQ(FxProgramState::Io, bed.host().State(io));
}

} // namespace
