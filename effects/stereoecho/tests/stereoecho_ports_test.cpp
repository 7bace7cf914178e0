// The stereo echo's ports: two inputs that take two program inputs each, so
// one connection makes two host patches, and the refusals that leave the
// ports and the host as they were.

#include "effects/framework/testing/fxapplet_testbed.h"
#include "effects/stereoecho/stereoecho_applet.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Port i must match row i in enumeration order. Direction, number, name and owner are read through
// COM; patch index and channel count are read from the applet's own CFxPort.
TEST(StereoEchoPortTableTest, PortsCarryTheirNumbersPatchIndicesAndChannels)
{
    struct Row {
        FxPortDirection direction;
        const char* name;
        WORD number;
        WORD patchIndex;
        WORD channels;
    };
    // The right input's patch index is 2 because the left input's two channels take program inputs
    // 0 and 1; each output takes one.
    const Row rows[] = {
        {FxPortInput, "Left", 0, 0, 2},
        {FxPortInput, "Right", 1, 2, 2},
        {FxPortOutput, "Left", 0, 0, 1},
        {FxPortOutput, "Right", 1, 1, 1},
    };
    FxAppletTestBed<CStereoEchoApplet> bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    const auto ports = fxtest::Ports(bed.Applet());
    ASSERT_EQ(std::size(rows), ports.size());
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("port " + std::to_string(i));
        // Starting at 9 makes a getter that reports S_OK without writing fail the comparison.
        DWORD direction = 9;
        WORD number = 9;
        EXPECT_EQ(S_OK, ports[i]->GetDirection(&direction));
        EXPECT_EQ(S_OK, ports[i]->GetNumber(&number));
        EXPECT_EQ(static_cast<DWORD>(rows[i].direction), direction);
        EXPECT_EQ(rows[i].number, number);
        EXPECT_EQ(rows[i].name, WideToUtf8(fxtest::PortName(ports[i].Get())));
        EXPECT_EQ(bed.Applet(), fxtest::PortOwner(ports[i].Get()));
        const CFxPort* port = bed.applet().Port(i);
        ASSERT_NE(nullptr, port);
        // The COM port enumerated and the applet's port i must be the same object.
        EXPECT_EQ(static_cast<IFxPort*>(const_cast<CFxPort*>(port)), ports[i].Get());
        EXPECT_EQ(rows[i].patchIndex, port->PatchIndex());
        EXPECT_EQ(rows[i].channels, port->Channels());
    }
}

// Two loaded echoes on one host: the source's outputs feed the echo's inputs.
class StereoEchoPortTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Both echoes share this host, so one patch list and one call log hold everything.
        ASSERT_EQ(S_OK, CreateFxHost(host_.Receive()));
        t_ = AsTesting(host_.Get());
        for (CStereoEchoApplet** applet : {&source_, &echo_}) {
            ASSERT_EQ(S_OK, CreateComInstance(applet));
            ASSERT_EQ(S_OK, (*applet)->Initialize(host_.Get()));
            ASSERT_EQ(S_OK, (*applet)->Load());
        }
        // The calls made by loading are cleared, so each test sees only the calls it makes.
        t_->ClearCalls();
    }
    void TearDown() override
    {
        // The echoes are released in the reverse of their creation order.
        if (echo_) echo_->Release();
        if (source_) source_->Release();
    }

    CFxPort* Out(WORD n) const { return source_->FindPort(FxPortOutput, n); }
    CFxPort* In(WORD n) const { return echo_->FindPort(FxPortInput, n); }
    // The patch from the source's output to one program input of the echo.
    FxPatch Patch(WORD output, WORD input) const
    {
        // Fields in order: source program, its output, echo program, echo program input.
        return {source_->ProgramHandle(), output, echo_->ProgramHandle(), input};
    }
    std::vector<DWORD> ArgsOf(FxOp op) const
    {
        std::vector<DWORD> args;
        // Only the first argument of each call is kept, in the order the calls were made.
        for (const FxCall& call : t_->CallsOf(op))
            args.push_back(call.args.at(0));
        return args;
    }

    // Declared first, so it is constructed before the host and destroyed after it.
    FxCallRecording recording_; // the tests read the host's calls
    ComPtr<IFxHost> host_;
    FxHostTesting* t_ = nullptr;
    CStereoEchoApplet* source_ = nullptr;
    CStereoEchoApplet* echo_ = nullptr;
};

TEST_F(StereoEchoPortTest, EachInputPatchesItsSourceToTwoConsecutiveProgramInputs)
{
    ASSERT_EQ(S_OK, Out(1)->Connect(In(0)));
    ASSERT_EQ(S_OK, Out(0)->Connect(In(1)));
    // Out(1) to In(0) makes program inputs 0 and 1, Out(0) to In(1) makes inputs 2 and 3, listed
    // in the order they were patched.
    EXPECT_EQ((std::vector<FxPatch>{Patch(1, 0), Patch(1, 1), Patch(0, 2), Patch(0, 3)}), t_->Patches());
    for (WORD n : {0, 1}) {
        auto ins = fxtest::Connections(In(n));
        // The pairs cross: In(0) with Out(1), and In(1) with Out(0).
        auto outs = fxtest::Connections(Out(1 - n));
        ASSERT_EQ(1u, ins.size());
        ASSERT_EQ(1u, outs.size());
        EXPECT_EQ(static_cast<IFxPort*>(Out(1 - n)), ins[0].Get());
        EXPECT_EQ(static_cast<IFxPort*>(In(n)), outs[0].Get());
    }
}

TEST_F(StereoEchoPortTest, RefusalsChangeNeitherThePortsNorTheHost)
{
    ASSERT_EQ(S_OK, Out(0)->Connect(In(0)));
    const std::vector<FxPatch> patched = {Patch(0, 0), Patch(0, 1)};
    // The log is emptied here, so the check below proves the refusals made no host call at all.
    t_->ClearCalls();

    EXPECT_EQ(E_FAIL, Out(0)->Connect(In(0))) << "the same pair again";
    EXPECT_EQ(E_FAIL, Out(1)->Connect(In(0))) << "an input takes one connection";
    EXPECT_EQ(E_FAIL, In(1)->Connect(In(0))) << "Connect on an input";
    EXPECT_EQ(E_FAIL, Out(1)->Accept(Out(0))) << "Accept on an output";
    EXPECT_EQ(E_FAIL, Out(1)->Connect(nullptr));
    EXPECT_EQ(E_FAIL, In(1)->Disconnect(Out(0))) << "not connected";

    EXPECT_EQ(patched, t_->Patches());
    EXPECT_TRUE(t_->Calls().empty());
    EXPECT_EQ(1u, Out(0)->ConnectionCount());
    EXPECT_EQ(0u, Out(1)->ConnectionCount());
    EXPECT_EQ(1u, In(0)->ConnectionCount());
    EXPECT_EQ(0u, In(1)->ConnectionCount());
}

TEST_F(StereoEchoPortTest, DisconnectingAnInputRemovesBothOfItsPatches)
{
    ASSERT_EQ(S_OK, Out(0)->Connect(In(0)));
    ASSERT_EQ(S_OK, Out(0)->Connect(In(1)));
    t_->ClearCalls();

    ASSERT_EQ(S_OK, In(0)->Disconnect(Out(0)));
    // Only Out(0) to In(1), on program inputs 2 and 3, is left; one DisconnectInput call was made
    // for each of In(0)'s program inputs.
    EXPECT_EQ((std::vector<FxPatch>{Patch(0, 2), Patch(0, 3)}), t_->Patches());
    EXPECT_EQ((std::vector<DWORD>{0, 1}), ArgsOf(FxOp::DisconnectInput));
    EXPECT_TRUE(ArgsOf(FxOp::DisconnectOutput).empty()) << "the output still feeds the right input";

    ASSERT_EQ(S_OK, Out(0)->Disconnect(nullptr));
    EXPECT_TRUE(t_->Patches().empty());
    // Dropping the output's last connection adds inputs 2 and 3 and a single DisconnectOutput for
    // output 0.
    EXPECT_EQ((std::vector<DWORD>{0, 1, 2, 3}), ArgsOf(FxOp::DisconnectInput));
    EXPECT_EQ(std::vector<DWORD>{0}, ArgsOf(FxOp::DisconnectOutput));
}

// A connection exists only with both channels patched: a failing second patch
// takes the first back out, and the input stays free for another try.
TEST_F(StereoEchoPortTest, FailingSecondPatchLeavesNoHalfConnection)
{
    // The ConnectPatch call numbered 2 fails, the second patch of In(1).
    t_->InjectFault(FxOp::ConnectPatch, 2, E_FAIL);
    EXPECT_EQ(E_FAIL, Out(0)->Connect(In(1)));
    EXPECT_TRUE(t_->Patches().empty());
    EXPECT_EQ(0u, Out(0)->ConnectionCount());
    EXPECT_EQ(0u, In(1)->ConnectionCount());

    // The retry patches program inputs 2 and 3 afresh, showing the first attempt left nothing
    // behind.
    ASSERT_EQ(S_OK, Out(0)->Connect(In(1)));
    EXPECT_EQ((std::vector<FxPatch>{Patch(0, 2), Patch(0, 3)}), t_->Patches());
}

TEST_F(StereoEchoPortTest, UnloadBreaksTheConnectionsOfBothInputs)
{
    ASSERT_EQ(S_OK, Out(0)->Connect(In(0)));
    ASSERT_EQ(S_OK, Out(1)->Connect(In(1)));
    // Unloading the echo removes all four patches and empties the source outputs' connections.
    ASSERT_EQ(S_OK, echo_->Unload());
    EXPECT_TRUE(t_->Patches().empty());
    EXPECT_EQ(0u, Out(0)->ConnectionCount());
    EXPECT_EQ(0u, Out(1)->ConnectionCount());
    EXPECT_EQ(E_FAIL, Out(0)->Connect(In(0))) << "an unloaded echo has nothing to patch";
}

} // namespace
