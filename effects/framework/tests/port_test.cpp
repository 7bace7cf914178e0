// CFxPort: connections between applets on one host, their host patches, and
// the refusals that leave everything as it was.

#include "effects/framework/testing/fxapplet_testbed.h"
#include "effects/framework/tests/testapplet/test_applet.h"

#include <gtest/gtest.h>

namespace {

// Four loaded applets on one host: a source (the test applet, two outputs and
// a two-channel input) and three wires.
class FxPortTest : public ::testing::Test {
protected:
    // Each step asserts success, so a failure ends SetUp there and leaves the later pointers null,
    // which TearDown allows for.
    void SetUp() override
    {
        // t_ is the host's testing view, through which the tests read patches and recorded calls
        // and inject faults.
        ASSERT_EQ(S_OK, CreateFxHost(host_.Receive()));
        t_ = AsTesting(host_.Get());
        ASSERT_EQ(S_OK, CreateComInstance(&source_));
        ASSERT_EQ(S_OK, source_->Initialize(host_.Get()));
        ASSERT_EQ(S_OK, source_->Load());
        // The loop variable is a reference, so CreateComInstance stores each new wire straight
        // into wires_.
        for (auto*& wire : wires_) {
            ASSERT_EQ(S_OK, CreateComInstance(&wire));
            ASSERT_EQ(S_OK, wire->Initialize(host_.Get()));
            ASSERT_EQ(S_OK, wire->Load());
        }
        // Loading makes host calls of its own; clearing them means each test's Calls and CallsOf
        // show only what the test itself caused.
        t_->ClearCalls();
    }
    void TearDown() override
    {
        // Wires are released before the source; a null entry is a wire that SetUp never reached.
        for (auto* wire : wires_)
            if (wire) wire->Release();
        if (source_) source_->Release();
    }

    // Output number n of the source: 0 is "Left", 1 is "Right".
    CFxPort* Out(WORD n) const { return source_->FindPort(FxPortOutput, n); }
    // Input 0 of the given wire, which is its only input.
    CFxPort* In(int wire) const { return wires_[wire]->FindPort(FxPortInput, 0); }
    // Input number 1 of the source, the two-channel "Stereo In".
    CFxPort* StereoIn() const { return source_->FindPort(FxPortInput, 1); }
    FxProgramHandle Handle(CFxApplet* a) const { return a->ProgramHandle(); }
    // The patch expected from a source output to input 0 of a wire, in the order source program,
    // output, destination program, input.
    FxPatch PatchTo(int wire, WORD output = 0) const { return {Handle(source_), output, Handle(wires_[wire]), 0}; }

    FxCallRecording recording_; // the tests read the host's calls
    ComPtr<IFxHost> host_;
    FxHostTesting* t_ = nullptr;
    CTestApplet* source_ = nullptr;
    // Zero-initialised so TearDown can tell created wires from missing ones.
    CTestWireApplet* wires_[3] = {};
};

TEST_F(FxPortTest, ConnectPatchesTheSourceOutputAndRecordsTheConnectionOnBothEnds)
{
    // One Connect must produce exactly one host patch and one entry in each port's connection
    // list, each entry naming the other port.
    ASSERT_EQ(S_OK, Out(0)->Connect(In(0)));
    EXPECT_EQ(std::vector<FxPatch>{PatchTo(0)}, t_->Patches());
    auto outs = fxtest::Connections(Out(0));
    auto ins = fxtest::Connections(In(0));
    ASSERT_EQ(1u, outs.size());
    ASSERT_EQ(1u, ins.size());
    // The casts let the raw port pointers be compared with the interface pointers that the
    // connection lists hold.
    EXPECT_EQ(static_cast<IFxPort*>(In(0)), outs[0].Get());
    EXPECT_EQ(static_cast<IFxPort*>(Out(0)), ins[0].Get());

    // The same pair again, and another output into the taken input, are refused.
    EXPECT_EQ(E_FAIL, Out(0)->Connect(In(0)));
    // In(0) already has a source, so a second output is refused even though Out(1) has no
    // connections.
    EXPECT_EQ(E_FAIL, Out(1)->Connect(In(0)));
    // The refusals leave both counts and the single patch untouched.
    EXPECT_EQ(1u, Out(0)->ConnectionCount());
    EXPECT_EQ(0u, Out(1)->ConnectionCount());
    EXPECT_EQ(1u, t_->Patches().size());
}

TEST_F(FxPortTest, OneOutputFeedsTwoInputsAndLosingOneKeepsTheOther)
{
    // An output may feed several inputs; each Connect adds its own patch, in connection order.
    ASSERT_EQ(S_OK, Out(0)->Connect(In(0)));
    ASSERT_EQ(S_OK, Out(0)->Connect(In(1)));
    EXPECT_EQ((std::vector<FxPatch>{PatchTo(0), PatchTo(1)}), t_->Patches());

    // Disconnecting from the input side removes only that input's patch.
    ASSERT_EQ(S_OK, In(0)->Disconnect(Out(0)));
    EXPECT_EQ(std::vector<FxPatch>{PatchTo(1)}, t_->Patches());
    // The output still feeds In(1), so the host is not asked to disconnect the output.
    EXPECT_TRUE(t_->CallsOf(FxOp::DisconnectOutput).empty());
    EXPECT_EQ(1u, Out(0)->ConnectionCount());
    EXPECT_EQ(0u, In(0)->ConnectionCount());
    // The pair is no longer connected, so a second Disconnect is refused.
    EXPECT_EQ(E_FAIL, In(0)->Disconnect(Out(0)));
}

TEST_F(FxPortTest, DisconnectAllOnAnOutputBreaksEveryConnectionAndClearsEachInputOnce)
{
    for (int w = 0; w < 3; ++w) ASSERT_EQ(S_OK, Out(0)->Connect(In(w)));
    // The Connect calls are cleared so that only the Disconnect's host calls are counted below.
    t_->ClearCalls();
    // A null peer stands for every connection of the port.
    ASSERT_EQ(S_OK, Out(0)->Disconnect(nullptr));

    EXPECT_EQ(0u, Out(0)->ConnectionCount());
    for (int w = 0; w < 3; ++w) EXPECT_EQ(0u, In(w)->ConnectionCount()) << w;
    EXPECT_TRUE(t_->Patches().empty());
    // One DisconnectInput per wire, in connection order, each naming the wire's program and its
    // input patch 0.
    auto inputs = t_->CallsOf(FxOp::DisconnectInput);
    ASSERT_EQ(3u, inputs.size());
    for (int w = 0; w < 3; ++w) {
        EXPECT_EQ(Handle(wires_[w]), inputs[w].program);
        EXPECT_EQ(std::vector<DWORD>{0}, inputs[w].args);
    }
    // The output itself is cleared once, not once per connection.
    auto outputs = t_->CallsOf(FxOp::DisconnectOutput);
    ASSERT_EQ(1u, outputs.size());
    EXPECT_EQ(Handle(source_), outputs[0].program);

    // Nothing left: a second Disconnect(NULL) succeeds without host calls.
    t_->ClearCalls();
    EXPECT_EQ(S_OK, Out(0)->Disconnect(nullptr));
    EXPECT_TRUE(t_->Calls().empty());
}

TEST_F(FxPortTest, TwoChannelInputPatchesTheSourceIntoBothOfItsProgramInputs)
{
    CFxPort* wireOut = wires_[0]->FindPort(FxPortOutput, 0);
    // A two-channel input takes the single output into program inputs 1 and 2, one patch per
    // channel.
    ASSERT_EQ(S_OK, wireOut->Connect(StereoIn()));
    const FxProgramHandle w = Handle(wires_[0]), s = Handle(source_);
    EXPECT_EQ((std::vector<FxPatch>{{w, 0, s, 1}, {w, 0, s, 2}}), t_->Patches());

    // Disconnecting the input clears each channel separately, in channel order.
    ASSERT_EQ(S_OK, StereoIn()->Disconnect(nullptr));
    EXPECT_TRUE(t_->Patches().empty());
    auto inputs = t_->CallsOf(FxOp::DisconnectInput);
    ASSERT_EQ(2u, inputs.size());
    EXPECT_EQ(std::vector<DWORD>{1}, inputs[0].args);
    EXPECT_EQ(std::vector<DWORD>{2}, inputs[1].args);
}

TEST_F(FxPortTest, FailingSecondChannelUndoesTheFirstAndRecordsNoConnection)
{
    CFxPort* wireOut = wires_[0]->FindPort(FxPortOutput, 0);
    // The second ConnectPatch call, the one for channel 2, fails with out-of-memory.
    t_->InjectFault(FxOp::ConnectPatch, 2, E_OUTOFMEMORY);
    // The injected failure code comes back from Connect unchanged.
    EXPECT_EQ(E_OUTOFMEMORY, wireOut->Connect(StereoIn()));
    EXPECT_TRUE(t_->Patches().empty());
    EXPECT_EQ(0u, wireOut->ConnectionCount());
    EXPECT_EQ(0u, StereoIn()->ConnectionCount());
    // Exactly one undo: the channel-1 patch that had succeeded is removed by disconnecting input
    // 1.
    auto undo = t_->CallsOf(FxOp::DisconnectInput);
    ASSERT_EQ(1u, undo.size());
    EXPECT_EQ(std::vector<DWORD>{1}, undo[0].args);
    // The input is free again.
    EXPECT_EQ(S_OK, wireOut->Connect(StereoIn()));
    EXPECT_EQ(2u, t_->Patches().size());
}

TEST_F(FxPortTest, FailingSingleChannelPatchChangesNothing)
{
    // Here the first and only patch fails, so there is nothing to undo and no DisconnectInput is
    // made.
    t_->InjectFault(FxOp::ConnectPatch, 1, E_FAIL);
    EXPECT_EQ(E_FAIL, Out(0)->Connect(In(0)));
    EXPECT_TRUE(t_->Patches().empty());
    EXPECT_EQ(0u, Out(0)->ConnectionCount());
    EXPECT_EQ(0u, In(0)->ConnectionCount());
    EXPECT_TRUE(t_->CallsOf(FxOp::DisconnectInput).empty());
}

TEST_F(FxPortTest, WrongDirectionsNullPeersAndStrangersAreRefused)
{
    // Every refusal is decided before the host is asked for anything, so the call log stays empty.
    EXPECT_EQ(E_FAIL, In(0)->Connect(Out(0)));   // Connect on an input
    EXPECT_EQ(E_FAIL, Out(0)->Accept(Out(1)));   // Accept on an output
    EXPECT_EQ(E_FAIL, Out(0)->Connect(nullptr));
    EXPECT_EQ(E_FAIL, In(0)->Accept(nullptr));
    EXPECT_EQ(E_FAIL, In(0)->Accept(In(1)));     // the source must be an output
    EXPECT_EQ(E_FAIL, Out(0)->Disconnect(In(0))); // not connected
    EXPECT_TRUE(t_->Calls().empty());
    EXPECT_TRUE(t_->Patches().empty());
}

TEST_F(FxPortTest, PortsOfAnAppletThatIsNotLoadedAcceptNothing)
{
    // Only the wire is unloaded; the source stays loaded.
    ASSERT_EQ(S_OK, wires_[0]->Unload());
    t_->ClearCalls();
    EXPECT_EQ(E_FAIL, Out(0)->Connect(In(0))); // unloaded destination: nothing to patch into
    EXPECT_TRUE(t_->Calls().empty());
    // An unloaded source keeps its old handle, which the host no longer knows.
    EXPECT_TRUE(FAILED(wires_[0]->FindPort(FxPortOutput, 0)->Connect(In(1))));
    EXPECT_TRUE(t_->Patches().empty());
    // The failed attempt records no connection on the loaded input.
    EXPECT_EQ(0u, In(1)->ConnectionCount());
}

TEST_F(FxPortTest, UnloadRemovesEveryConnectionOfTheAppletAndItsPatches)
{
    // Four patches in all: two single-channel links from the source's outputs, and two from the
    // wire into both channels of Stereo In.
    ASSERT_EQ(S_OK, Out(0)->Connect(In(0)));
    ASSERT_EQ(S_OK, Out(1)->Connect(In(1)));
    CFxPort* wireOut = wires_[2]->FindPort(FxPortOutput, 0);
    ASSERT_EQ(S_OK, wireOut->Connect(StereoIn()));
    ASSERT_EQ(4u, t_->Patches().size());

    // Unloading the source drops its connections in both directions, so the ports of the
    // still-loaded wires show none.
    ASSERT_EQ(S_OK, source_->Unload());
    EXPECT_EQ(0u, In(0)->ConnectionCount());
    EXPECT_EQ(0u, In(1)->ConnectionCount());
    EXPECT_EQ(0u, wireOut->ConnectionCount());
    EXPECT_TRUE(t_->Patches().empty());
}

TEST_F(FxPortTest, InfoNumberAndDirectionDescribeThePort)
{
    CFxPort* stereo = StereoIn();
    FxPortInfo info{};
    ASSERT_EQ(S_OK, stereo->GetInfo(&info));
    // The owner is reported as the source applet's IFxApplet.
    EXPECT_EQ(static_cast<IFxApplet*>(source_), info.owner);
    EXPECT_EQ(FxPortInput, info.direction);
    EXPECT_EQ(u"Stereo In", WString(info.name));
    // Each GetInfo adds one reference on the owner for the caller.
    const ULONG withOne = info.owner->AddRef() - 1;
    info.owner->Release();
    ASSERT_EQ(S_OK, stereo->GetInfo(&info));
    // After the second GetInfo the count is one higher than after the first.
    EXPECT_EQ(withOne + 1, info.owner->AddRef() - 1);
    // Three Releases in all: one for the AddRef above and one for each of the two GetInfo calls.
    info.owner->Release();
    info.owner->Release();
    info.owner->Release();

    WORD number = 0;
    // Both getters must overwrite these starting values.
    DWORD direction = 9;
    EXPECT_EQ(S_OK, Out(1)->GetNumber(&number));
    EXPECT_EQ(1, number);
    EXPECT_EQ(S_OK, Out(1)->GetDirection(&direction));
    EXPECT_EQ(FxPortOutput, direction);
    // Each getter rejects a null out-pointer with E_POINTER.
    EXPECT_EQ(E_POINTER, Out(1)->GetInfo(nullptr));
    EXPECT_EQ(E_POINTER, Out(1)->GetNumber(nullptr));
    EXPECT_EQ(E_POINTER, Out(1)->GetDirection(nullptr));
    EXPECT_EQ(E_POINTER, Out(1)->EnumConnections(nullptr));
}

TEST_F(FxPortTest, ConnectionEnumeratorIsASnapshotThatKeepsItsPortAlive)
{
    ASSERT_EQ(S_OK, Out(0)->Connect(In(0)));
    ComPtr<IEnumFxPorts> e;
    // The enumerator is taken while Out(0) still has its one connection.
    ASSERT_EQ(S_OK, Out(0)->EnumConnections(e.Receive()));
    ASSERT_EQ(S_OK, Out(0)->Disconnect(nullptr));

    IFxPort* items[2] = {};
    ULONG fetched = 0;
    // Asking for two items when one remains gives S_FALSE and a fetched count of 1; the item is
    // still In(0) after the disconnect, and the caller owns a reference to it.
    EXPECT_EQ(S_FALSE, e->Next(2, items, &fetched));
    ASSERT_EQ(1u, fetched);
    EXPECT_EQ(static_cast<IFxPort*>(In(0)), items[0]);
    items[0]->Release();
}

TEST_F(FxPortTest, AppletPortEnumeratorIsSharedAndRewoundByEachCall)
{
    ComPtr<IEnumFxPorts> first, second;
    ASSERT_EQ(S_OK, source_->EnumPorts(first.Receive()));
    // Skipping three leaves the shared enumerator at the last of the four ports.
    ASSERT_EQ(S_OK, first->Skip(3));
    // A second EnumPorts returns the same enumerator object and rewinds it, so first's next item
    // is port 0 again.
    ASSERT_EQ(S_OK, source_->EnumPorts(second.Receive()));
    EXPECT_EQ(first.Get(), second.Get());
    IFxPort* port = nullptr;
    ASSERT_EQ(S_OK, first->Next(1, &port, nullptr));
    EXPECT_EQ(static_cast<IFxPort*>(source_->Port(0)), port);
    port->Release();

    // Clone keeps its own position.
    ComPtr<IEnumFxPorts> clone;
    // The clone starts at the original's current position, port 1, and then moves independently of
    // it.
    ASSERT_EQ(S_OK, first->Clone(clone.Receive()));
    ASSERT_EQ(S_OK, clone->Next(1, &port, nullptr));
    EXPECT_EQ(static_cast<IFxPort*>(source_->Port(1)), port);
    port->Release();
    ASSERT_EQ(S_OK, first->Next(1, &port, nullptr));
    EXPECT_EQ(static_cast<IFxPort*>(source_->Port(1)), port);
    port->Release();

    std::vector<WString> names;
    // The names come in creation order: both inputs, then both outputs.
    for (auto& p : fxtest::Ports(source_)) names.push_back(fxtest::PortName(p.Get()));
    EXPECT_EQ((std::vector<WString>{u"In", u"Stereo In", u"Left", u"Right"}), names);
}

} // namespace
