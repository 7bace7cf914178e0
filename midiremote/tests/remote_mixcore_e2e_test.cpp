// The remote control against the real engine server on the simulated card:
// a control change from the keyboard moves a strip level that a second
// client process reads, and the page shows what another client changed; the
// card's synthesizer is among its MIDI outputs and plays what it sends;
// and the program itself, ended by SIGTERM, writes its settings.
#include "midiremote/remote_settings.h"
#include "midiremote/tests/remote_test_support.h"

#include "server/mixcore/tests/server_process_support.h"

#include "platform/card/bankengine/bank_engine_protocol.h"
#include "platform/card/bankengine/synth_midi.h"

#include "platform/com/com.h"
#include "platform/display/testing/private_x_server.h"
#include "platform/os/places.h"
#include "platform/os/process.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/windows/window_geometry.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/testing/peer_process.h"

#include <gmock/gmock.h>

#include <csignal>
#include <cstdlib>
#include <optional>

namespace midiremote_tests {
namespace {

class RemoteOnMixcore : public RemoteDialogTest {
  protected:
    void SetUp() override
    {
        RemoteDialogTest::SetUp();
        SetVarimixFactory({}); // the real CoCreateInstance
        mixcore_tests::SetCard(true, true);
        ProcessOptions options;
        options.wait = true;
        const ProcessResult registration = StartProcess({"mixcore", "-RegServer"}, options);
        ASSERT_TRUE(registration.started && registration.exitCode == 0) << registration.error;
        CoInitialize(nullptr);
    }
    void TearDown() override
    {
        if (dialog && dialog->GetSafeHwnd()) Close();
        dialog.reset();
        mixcore_tests::SetCard(true, false); // the server ends with the card
        mixcore_tests::Eventually([] { return mixcore_tests::ServerPids().empty(); });
        for (int pid : mixcore_tests::ServerPids()) // a failed test leaves no server behind
            ::kill(pid, SIGKILL);
        CoUninitialize();
        RemoteDialogTest::TearDown();
    }

    std::string LevelReadByAnotherClient(int type, int index)
    {
        win_testing::PeerProcess reader("midiremote_peer_reader", {std::to_string(type), std::to_string(index)});
        EXPECT_TRUE(reader.started());
        const std::string line = reader.ReadLine();
        EXPECT_EQ(reader.Wait(), 0) << line;
        return line;
    }
};

TEST_F(RemoteOnMixcore, AControlChangeMovesAStripLevelThatAnotherClientReads)
{
    WriteSettings(kCcMappingSection, {{"WaveVolCC", 7}});
    WriteSettings(kMidiOptionsSection, {{"DefaultMidiIn", 0}});
    WriteSettings(kProgramOptionsSection, {{"ActivePage", 5}});
    Start();
    ASSERT_TRUE(dialog->State().engine.IsConnected());
    EXPECT_THAT(win_script::MessageBoxesAsked(), ::testing::IsEmpty());
    // The engine's default mixer: the Wave strip at 30000.
    EXPECT_EQ(LabelShown(5, 0), "119");

    Play(Pack(0xB0, 7, 80));
    EXPECT_EQ(LevelReadByAnotherClient(2, 0), "1081");
    EXPECT_EQ(LabelShown(5, 0), "80");

    // The slider on screen, and the MIDI strip set by the other client
    // shown when the program is activated.
    MoveSlider(5, 4, 127);
    EXPECT_EQ(LevelReadByAnotherClient(3, 0), "65535");
    WORD level = 0;
    ASSERT_EQ(dialog->State().engine.Call(&IZarnVarimix::ZarnSetStripLevel, WORD(3), WORD(0), WORD(6201)), S_OK);
    SendMessage(Dialog(), WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_EQ(LabelShown(5, 4), "100");
    ASSERT_EQ(dialog->State().engine.Call(&IZarnVarimix::ZarnGetStripLevel, WORD(2), WORD(0), &level), S_OK);
    EXPECT_EQ(level, 1081);
}

// The engine server's registration makes the card's synthesizer a MIDI
// output of the remote control, which loads no bank engine: its MIDI Out
// list names both of the synthesizer's ports, and what the remote passes on
// there reaches the one synthesizer.
TEST_F(RemoteOnMixcore, TheMidiOutListNamesTheCardsSynthesizerWhichPlaysWhatTheRemoteSends)
{
    WriteSettings(kMidiOptionsSection, {{"DefaultMidiIn", 0}});
    Start();
    HWND out = GetDlgItem(Dialog(), IDC_MIDI_OUT_LIST);
    std::vector<std::string> names;
    for (LRESULT i = 0; i < SendMessage(out, CB_GETCOUNT, 0, 0); ++i) {
        char name[64] = {};
        SendMessage(out, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
        names.push_back(name);
    }
    EXPECT_THAT(names, ::testing::ElementsAre("None", "Remote synth", kZarnDeviceNames[0], kZarnDeviceNames[1]));
    SynthForgetMidi();
    ChooseInList(Dialog(), IDC_MIDI_OUT_LIST, 2);
    Play(Pack(0x90, 60, 100));
    EXPECT_EQ(SynthReceivedMidi(), (std::vector<SynthMidiMessage>{{0, Pack(0x90, 60, 100)}}));
}

} // namespace
} // namespace midiremote_tests

namespace midiremote_tests {
namespace {

TEST_F(RemoteOnMixcore, TheProgramEndsOnSigtermAndWritesItsSettings)
{
    WriteSettings(kProgramOptionsSection, {{"ActivePage", 3}});
    WriteSettings(kCcMappingSection, {{"D2PanCC", 21}});
    const ProcessResult started = StartProcess({(places::InstallDir() / "midiremote").string()});
    ASSERT_TRUE(started.started) << started.error;
    EXPECT_TRUE(mixcore_tests::Eventually([] { return FindWindow(nullptr, "Midiremote v0.4a") != nullptr; }));
    ::kill(started.pid, SIGTERM);
    int code = -1;
    ASSERT_TRUE(WaitProcess(started.pid, 20000, &code));
    EXPECT_EQ(code, 0);
    const std::string text = SettingsText();
    EXPECT_NE(text.find("[Program Options]\nActivePage=3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("DefaultMidiIn=-1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("D2PanCC=21\n"), std::string::npos) << text;
    EXPECT_NE(text.find("NRPN Res=-1\n"), std::string::npos) << text;
}

} // namespace
} // namespace midiremote_tests

namespace midiremote_tests {
namespace {

// The program on a real X display (a private Xvfb) through the X11 backend:
// its dialog shows there and closes through its close message (the close
// box's) with its settings written.
TEST_F(RemoteOnMixcore, TheProgramRunsOnAnXDisplayAndClosesWithItsSettings)
{
    display_tests::PrivateXServer x;
    std::string why;
    if (!x.Start(&why)) GTEST_SKIP() << why;
    // The engine server started from here, off the private display, so that
    // it outlives that display.
    ComPtr<IZarnVarimix> engine;
    ASSERT_EQ(CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                               engine.ReceiveVoid()),
              S_OK);
    const char* ownDisplay = std::getenv("DISPLAY");
    const std::optional<std::string> saved = ownDisplay ? std::optional<std::string>(ownDisplay) : std::nullopt;
    setenv("DISPLAY", x.Name().c_str(), 1);
    const ProcessResult started = StartProcess({(places::InstallDir() / "midiremote").string()});
    if (saved)
        setenv("DISPLAY", saved->c_str(), 1);
    else
        unsetenv("DISPLAY");
    ASSERT_TRUE(started.started) << started.error;
    ASSERT_TRUE(mixcore_tests::Eventually([] { return FindWindow(nullptr, "Midiremote v0.4a") != nullptr; }));
    HWND remote = FindWindow(nullptr, "Midiremote v0.4a");
    PostMessage(remote, WM_CLOSE, 0, 0);
    int code = -1;
    ASSERT_TRUE(WaitProcess(started.pid, 20000, &code));
    EXPECT_EQ(code, 0);
    const std::string text = SettingsText();
    EXPECT_NE(text.find("[Program Options]\nActivePage=1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("RecGainCC=-1\n"), std::string::npos) << text;
}

} // namespace
} // namespace midiremote_tests
