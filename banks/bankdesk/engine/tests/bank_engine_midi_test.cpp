// The synthesizer's MIDI output port: found by the engine devices' names,
// opened once, and what SendShortMessage puts on it.

#include "banks/bankdesk/engine/tests/engine_test_support.h"

#include "platform/card/bankengine/synth_midi.h"
#include "platform/media/virtual_midi.h"
#include "platform/win/dialogs/ui_script.h"

#include <thread>

namespace {

// The engine devices answer with these names (the synthesizer's own ports
// are there too, under theirs).
void NameDevices(BankEngineTesting* seams, const char* first, const char* second)
{
    seams->ScriptAlways(ZMM_GET_DEVICE_INFO, {0, first, std::nullopt, std::nullopt});
    seams->Script(ZMM_GET_DEVICE_INFO, {0, first, std::nullopt, std::nullopt});
    seams->Script(ZMM_GET_DEVICE_INFO, {0, second, std::nullopt, std::nullopt});
}

std::vector<DWORD> Messages(const VirtualMidiOutput& port)
{
    std::vector<DWORD> messages;
    for (const MidiEventRecord& r : port.Received())
        messages.push_back(r.message);
    return messages;
}

TEST_F(EngineTest, MessagesReachTheSynthesizerPackedOnTheSettingsChannel)
{
    OpenEngine();
    owner.channel = 16;
    owner.singleChannel = TRUE;
    engine->SendShortMessage(0x90, 0, 60, 100);   // note on, channel 1 asked: goes out on 16
    engine->SendShortMessage(0xF8, 0, 0, 0);      // timing clock: a system message keeps its status
    engine->SendShortMessage(0xFE, 0, 0, 0);      // active sensing: never sent
    engine->SendShortMessage(0xC0, 0, 128, 0);    // a program above 127 is sent as 127
    owner.singleChannel = FALSE;
    engine->SendShortMessage(0xB0, 3, 7, 90);     // each message keeps its own channel
    owner.midiOutput = FALSE;
    engine->SendShortMessage(0x90, 0, 61, 100);   // output off: dropped
    EXPECT_EQ(SynthReceivedMidi(), (std::vector<SynthMidiMessage>{
                                       {0, 0x643C9F}, {0, 0xF8}, {0, 0x7FCF}, {0, 0x5A07B3}}));
    EXPECT_EQ(engine->GetMidiOutPortName(), kZarnDeviceNames[0]);
    EXPECT_EQ(owner.TakeMidiOutOpened(), 1);
}

TEST_F(EngineTest, ThePortIsFoundByExactNameOnDevice0ThenDevice1)
{
    OpenEngine();
    VirtualMidiOutput lower("synth port"), other("Other Port"), second("Second Synth");
    NameDevices(seams, "Synth Port", "Second Synth"); // device 0 matches no port (case differs)
    ASSERT_TRUE(engine->OpenMidiOut(TRUE));
    EXPECT_EQ(engine->GetMidiOutPortName(), "Second Synth");
    EXPECT_TRUE(engine->OpenMidiOut(TRUE)); // open already: nothing more
    engine->SendShortMessage(0x80, 0, 60, 0);
    EXPECT_EQ(Messages(second), (std::vector<DWORD>{0x3C8F}));
    EXPECT_EQ(owner.TakeMidiOutOpened(), 1);
    ASSERT_TRUE(engine->OpenMidiOut(FALSE));
    EXPECT_EQ(engine->GetMidiOutPortName(), "");
    EXPECT_TRUE(engine->OpenMidiOut(FALSE));
}

TEST_F(EngineTest, APortThatRefusesToOpenGivesWayToTheNextDevice)
{
    OpenEngine();
    VirtualMidiOutput first("First Synth"), second("Second Synth");
    first.FailOpens(MMSYSERR_ALLOCATED);
    NameDevices(seams, "First Synth", "Second Synth");
    ASSERT_TRUE(engine->OpenMidiOut(TRUE));
    EXPECT_EQ(engine->GetMidiOutPortName(), "Second Synth");
}

TEST_F(EngineTest, NoPortOrARefusedMessageRaises999)
{
    OpenEngine();
    VirtualMidiOutput port("Only Port");
    port.FailOpens(MMSYSERR_ALLOCATED);
    NameDevices(seams, "Only Port", "Nowhere");
    EXPECT_FALSE(engine->OpenMidiOut(TRUE));
    EXPECT_EQ(Raised([&] { engine->SendShortMessage(0x90, 0, 60, 1); }), BDE_MIDI_DEVICE_UNAVAILABLE);
    EXPECT_EQ(owner.TakeMidiOutOpened(), 0);

    port.FailOpens(MMSYSERR_NOERROR);
    NameDevices(seams, "Only Port", "Nowhere");
    port.FailSend(2, MMSYSERR_ERROR);
    EXPECT_EQ(Raised([&] { engine->SendShortMessage(0x90, 0, 60, 1); }), 0);
    EXPECT_EQ(Raised([&] { engine->SendShortMessage(0x90, 0, 61, 1); }), BDE_MIDI_DEVICE_UNAVAILABLE);
    EXPECT_EQ(Raised([&] { engine->SendShortMessage(0x90, 0, 62, 1); }), 0);
    EXPECT_EQ(Messages(port), (std::vector<DWORD>{0x013C9F, 0x013E9F}));
}

TEST_F(EngineTest, TwoThreadsSendingAtOnceOpenOnePort)
{
    OpenEngine();
    owner.singleChannel = FALSE;
    auto send = [&](BYTE channel) {
        for (BYTE note = 0; note < 50; ++note)
            engine->SendShortMessage(0x90, channel, note, 1);
    };
    std::thread other(send, 1);
    send(0);
    other.join();
    EXPECT_EQ(SynthReceivedMidi().size(), 100u);
    EXPECT_EQ(owner.TakeMidiOutOpened(), 1);
}

} // namespace
