// The remote control's MIDI ports on virtual devices: what the input passes
// through and posts, the results of every port operation, the two kinds of
// message the program builds, and the output shared by two threads.
#include "midiremote/midi_messages.h"
#include "midiremote/midi_ports.h"
#include "midiremote/tests/remote_test_support.h"

#include "platform/media/virtual_midi.h"
#include "platform/testing/patience.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/testing/win_testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace midiremote_tests {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

bool WaitUntilHandled(const CMidiInPort& port, std::uint64_t count)
{
    return testing_support::Eventually([&] { return port.MessagesHandled() >= count; });
}

class RemotePorts : public ::testing::Test {
  protected:
    void SetUp() override
    {
        win_testing::ResetWindowSystem();
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "RemotePortsTarget";
        ASSERT_NE(RegisterClass(&wc), 0);
        target = CreateWindowEx(0, "RemotePortsTarget", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(target, nullptr);
        in.SetThruPort(&out);
        in.SetTargetWindow(target);
    }
    void TearDown() override
    {
        in.Stop();
        in.Close();
        out.Close();
        DestroyWindow(target);
        win_testing::ResetWindowSystem();
    }

    // The control changes posted to the target so far, as (number, value).
    std::vector<std::pair<WPARAM, LPARAM>> Posted()
    {
        std::vector<std::pair<WPARAM, LPARAM>> posted;
        MSG msg;
        while (PeekMessage(&msg, target, WM_MIDI_CC, WM_MIDI_CC, PM_REMOVE))
            posted.emplace_back(msg.wParam, msg.lParam);
        return posted;
    }

    // Feeds the messages to the keyboard and waits until the port handled them.
    void Play(const std::vector<DWORD>& messages)
    {
        const std::uint64_t before = in.MessagesHandled();
        for (DWORD message : messages)
            ASSERT_TRUE(keyboard.Feed(message));
        ASSERT_TRUE(WaitUntilHandled(in, before + messages.size()));
    }

    VirtualMidiInput keyboard{"Keyboard"}; // input device 0
    VirtualMidiOutput synth{"Synth"};      // output device 0
    VirtualMidiOutput other{"Other synth"}; // output device 1
    CRemoteMidiIn in;
    CMidiOutPort out;
    HWND target = nullptr;
};

TEST_F(RemotePorts, EveryMessageGoesThroughAndOnlyControlChangesArePosted)
{
    ASSERT_EQ(out.Open(0), MidiPortOk);
    ASSERT_EQ(in.Open(0), MidiPortOk);
    ASSERT_EQ(in.Start(), MidiPortOk);
    Play({Pack(0x94, 60, 100), Pack(0xB3, 7, 100), Pack(0xB0, 10, 5), Pack(0xBF, 0, 127), Pack(0xE0, 0, 64)});
    EXPECT_THAT(Messages(synth), ElementsAre(Pack(0x94, 60, 100), Pack(0xB3, 7, 100), Pack(0xB0, 10, 5),
                                             Pack(0xBF, 0, 127), Pack(0xE0, 0, 64)));
    EXPECT_THAT(Posted(), ElementsAre(std::pair<WPARAM, LPARAM>{7, 100}, std::pair<WPARAM, LPARAM>{10, 5},
                                      std::pair<WPARAM, LPARAM>{0, 127}));
}

TEST_F(RemotePorts, WithoutAnOutputControlChangesAreStillPosted)
{
    ASSERT_EQ(in.Open(0), MidiPortOk);
    ASSERT_EQ(in.Start(), MidiPortOk);
    Play({Pack(0xB1, 1, 2)});
    EXPECT_THAT(Posted(), ElementsAre(std::pair<WPARAM, LPARAM>{1, 2}));
    EXPECT_TRUE(synth.Received().empty());
}

TEST_F(RemotePorts, PortOperationsAnswerTheirResults)
{
    // Input: a bad index after closing the port that was open.
    ASSERT_EQ(in.Open(0), MidiPortOk);
    EXPECT_EQ(in.Open(-1), MidiPortBadDevice);
    EXPECT_FALSE(in.IsOpen());
    EXPECT_EQ(in.Open(1), MidiPortBadDevice);
    // Starting a port that is not open.
    EXPECT_EQ(in.Start(), MidiPortDeviceError);
    EXPECT_FALSE(in.IsStarted());
    EXPECT_EQ(in.LastError(), MMRESULT(MMSYSERR_INVALHANDLE));
    EXPECT_EQ(in.Stop(), MidiPortOk);
    EXPECT_EQ(in.Close(), MidiPortOk);

    // Output: a bad index leaves an open port open.
    ASSERT_EQ(out.Open(1), MidiPortOk);
    EXPECT_EQ(out.Open(-1), MidiPortBadDevice);
    EXPECT_EQ(out.Open(2), MidiPortBadDevice);
    EXPECT_TRUE(out.IsOpen());
    out.Send(0x90, 1, 2);
    EXPECT_THAT(Messages(other), ElementsAre(Pack(0x90, 1, 2)));

    // A device already open elsewhere.
    CMidiOutPort second;
    EXPECT_EQ(second.Open(1), MidiPortDeviceError);
    EXPECT_EQ(second.LastError(), MMRESULT(MMSYSERR_ALLOCATED));
    EXPECT_FALSE(second.IsOpen());
    second.Send(0x90, 3, 4); // not open: nothing
    EXPECT_EQ(Messages(other).size(), 1u);
}

TEST_F(RemotePorts, OpeningAStartedInputStopsItSoTheNewDeviceStarts)
{
    VirtualMidiInput pads("Pads"); // input device 1
    ASSERT_EQ(in.Open(0), MidiPortOk);
    ASSERT_EQ(in.Start(), MidiPortOk);
    ASSERT_EQ(in.Open(1), MidiPortOk);
    EXPECT_FALSE(in.IsStarted());
    ASSERT_EQ(in.Start(), MidiPortOk);
    EXPECT_TRUE(in.IsStarted());
    ASSERT_TRUE(pads.Feed(Pack(0xB0, 20, 30)));
    ASSERT_TRUE(WaitUntilHandled(in, 1));
    EXPECT_THAT(Posted(), ElementsAre(std::pair<WPARAM, LPARAM>{20, 30}));
    EXPECT_FALSE(keyboard.Feed(Pack(0xB0, 1, 1))) << "the first device is closed";
}

TEST_F(RemotePorts, BuiltMessagesGoOnTheOutChannel)
{
    ASSERT_EQ(out.Open(0), MidiPortOk);
    EXPECT_EQ(ControlChangeStatus(0), 0xB0);
    EXPECT_EQ(ControlChangeStatus(15), 0xBF);
    SendNrpnSequence(out, 15, 8, 5652);
    SendNrpnSequence(out, 0, 9, 8192);
    SendControlEcho(out, 0, 12, 127);
    SendControlEcho(out, 4, 0, 0);
    // Numbers that are no MIDI controller are never echoed (a stored 500
    // would otherwise go out as B0 F4 7F).
    SendControlEcho(out, 0, 500, 127);
    SendControlEcho(out, 0, -1, 127);
    SendControlEcho(out, 0, 128, 1);
    EXPECT_THAT(Messages(synth), ElementsAre(Pack(0xBF, 0x63, 0x78), Pack(0xBF, 0x62, 0x08), Pack(0xBF, 0x26, 0x14),
                                             Pack(0xBF, 0x06, 0x2C), Pack(0xB0, 0x63, 0x78), Pack(0xB0, 0x62, 0x09),
                                             Pack(0xB0, 0x26, 0x00), Pack(0xB0, 0x06, 0x40), Pack(0xB0, 12, 127),
                                             Pack(0xB4, 0, 0)));
}

// The thru sends of the input thread and the window thread's device changes
// share the output port: every message lands whole on one of the devices.
TEST_F(RemotePorts, ChangingTheOutputWhileInputFlowsNeverSendsOnAClosingHandle)
{
    ASSERT_EQ(out.Open(0), MidiPortOk);
    ASSERT_EQ(in.Open(0), MidiPortOk);
    ASSERT_EQ(in.Start(), MidiPortOk);
    constexpr int kMessages = 400;
    std::thread player([&] {
        for (int i = 0; i < kMessages; ++i)
            keyboard.Feed(Pack(0x90, BYTE(i % 128), 1));
    });
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(out.Open(i % 2), MidiPortOk);
        ASSERT_EQ(out.Close(), MidiPortOk);
        ASSERT_EQ(out.Open(i % 2), MidiPortOk);
    }
    player.join();
    ASSERT_TRUE(WaitUntilHandled(in, kMessages));
    const size_t landed = synth.Received().size() + other.Received().size();
    EXPECT_LE(landed, size_t(kMessages));
    for (const auto* device : {&synth, &other})
        for (DWORD message : Messages(*device))
            EXPECT_EQ(message & 0xFF00FF, Pack(0x90, 0, 1));
}

} // namespace
} // namespace midiremote_tests
