// The wire through the in-memory host: texts, its two ports, no parameters,
// and a connection of two wires patched and unpatched in the host.

#include "effects/framework/testing/fxapplet_testbed.h"
#include "effects/wire/wire_applet.h"

#include <gtest/gtest.h>

namespace {

TEST(WireTest, InfoTextsPortsAndNoParameters)
{
    FxAppletTestBed<CWireApplet> bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    FxAppletInfo info = fxtest::Info(bed.Applet());
    // The bed is only initialized here, so there is no program handle yet.
    EXPECT_EQ(0u, info.programHandle);
    EXPECT_EQ(WString(u"Zarn Wire"), info.longName);
    EXPECT_EQ(WString(u"Wire"), info.shortName);
    EXPECT_NE(0, info.copyright[0]);
    EXPECT_NE(0, info.author[0]);
    EXPECT_EQ(WString(u"1.0"), info.version);
    EXPECT_EQ(WString(u""), info.extra);

    auto ports = fxtest::Ports(bed.Applet());
    ASSERT_EQ(2u, ports.size());
    const FxPortDirection directions[] = {FxPortInput, FxPortOutput};
    const WCHAR* names[] = {u"In", u"Out"};
    for (std::size_t i = 0; i < 2; ++i) {
        DWORD direction = 9;
        WORD number = 9;
        ports[i]->GetDirection(&direction);
        ports[i]->GetNumber(&number);
        EXPECT_EQ(directions[i], direction);
        EXPECT_EQ(0, number);
        EXPECT_EQ(names[i], fxtest::PortName(ports[i].Get()));
        // Each of the wire's ports uses patch index 0 and carries one channel.
        EXPECT_EQ(0, bed.applet().Port(i)->PatchIndex());
        EXPECT_EQ(1, bed.applet().Port(i)->Channels());
    }

    ComPtr<IEnumFxParams> params;
    ASSERT_EQ(S_OK, bed.Applet()->EnumParams(params.Receive()));
    IFxParam* item = nullptr;
    // Starting at 7 shows Next writes a count of 0 when it has no parameter to give.
    ULONG fetched = 7;
    EXPECT_EQ(S_FALSE, params->Next(1, &item, &fetched));
    EXPECT_EQ(0u, fetched);
    EXPECT_EQ(nullptr, item);
}

TEST(WireTest, LoadsRunsAndUnloadsItsProgramWithoutRegisterWrites)
{
    FxAppletTestBed<CWireApplet> bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    // Loading creates exactly one program named "Wire", with the bed's handle.
    ASSERT_EQ(bed.host().FindPrograms("Wire"), std::vector<FxProgramHandle>{bed.Handle()});
    // The wire has no parameters, so loading writes no registers.
    EXPECT_TRUE(bed.host().CallsOf(FxOp::WriteRegister).empty());
    EXPECT_TRUE(bed.host().CallsOf(FxOp::WriteRegisterRamped).empty());
    ASSERT_EQ(S_OK, bed.Start());
    EXPECT_EQ(FxProgramState::Running, bed.host().State(bed.Handle()));
    ASSERT_EQ(S_OK, bed.Stop());
    EXPECT_EQ(FxProgramState::Loaded, bed.host().State(bed.Handle()));
    ASSERT_EQ(S_OK, bed.Unload());
    EXPECT_TRUE(bed.host().Programs().empty());
    // No program references remain once the program is unloaded.
    EXPECT_EQ(0, bed.host().LiveProgramReferences());
}

TEST(WireTest, OutputOfOneWirePatchesIntoTheNextAndUnloadRemovesThePatch)
{
    FxAppletTestBed<CWireApplet> first;
    CWireApplet* raw = nullptr;
    ASSERT_EQ(S_OK, CreateComInstance(&raw));
    // Adopt takes over the reference CreateComInstance returned.
    ComPtr<IFxApplet> second = ComPtr<IFxApplet>::Adopt(raw);
    ASSERT_EQ(S_OK, first.InitializeAndLoad());
    ASSERT_EQ(S_OK, second->Initialize(first.Host()));
    ASSERT_EQ(S_OK, second->Load());
    const FxProgramHandle secondHandle = fxtest::Info(second.Get()).programHandle;
    {
        ComPtr<IFxPort> out = fxtest::FindPort(first.Applet(), FxPortOutput, 0);
        ComPtr<IFxPort> in = fxtest::FindPort(second.Get(), FxPortInput, 0);
        ASSERT_EQ(S_OK, out->Connect(in.Get()));
    }
    // One patch: output 0 of the first program to input 0 of the second.
    EXPECT_EQ((std::vector<FxPatch>{{first.Handle(), 0, secondHandle, 0}}), first.host().Patches());

    ASSERT_EQ(S_OK, second->Unload());
    EXPECT_TRUE(first.host().Patches().empty());
    // Unloading the destination also clears the source output's connection list.
    EXPECT_TRUE(fxtest::Connections(fxtest::FindPort(first.Applet(), FxPortOutput, 0).Get()).empty());
}

} // namespace
