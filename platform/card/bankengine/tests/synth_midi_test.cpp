// The synthesizer's MIDI input as the MIDI output ports of its driver, what
// they record, and a second process reading the synthesizer back.

#include "platform/card/bankengine/synth_midi.h"
#include "platform/card/bankengine/tests/synth_fixture.h"
#include "platform/card/card_store.h"
#include "platform/media/midi.h"
#include "platform/media/midi_driver.h"
#include "platform/os/places.h"
#include "platform/testing/file_text.h"
#include "platform/testing/program_run.h"

#include <gtest/gtest.h>

namespace {

using namespace synth_fixture;

// The output port whose product name is `name`, as a program finds it.
int PortNamed(const std::string& name)
{
    // Walks the system's output ports by index, as a program would, and matches on the product
    // name.
    for (UINT i = 0; i < midiOutGetNumDevs(); ++i) {
        MIDIOUTCAPS caps{};
        if (midiOutGetDevCaps(i, &caps, sizeof caps) == MMSYSERR_NOERROR && name == caps.szPname)
            return static_cast<int>(i);
    }
    // -1 means that no port has that name.
    return -1;
}

// The driver's ports are outputs of any process it is installed for; this
// one plays them without loading the bank engine.
TEST(SynthMidi, EachEngineDeviceIsAPortOfTheInstalledDriverThatRecordsWhatItReceives)
{
    // Checks that the name is not already taken, so the ports found below can only be the
    // driver's.
    EXPECT_EQ(PortNamed(kZarnDeviceNames[0]), -1) << "listed before the driver is installed";
    ASSERT_EQ(InstallMidiDriver(kSynthMidiDriver), ERROR_SUCCESS);
    const int a = PortNamed(kZarnDeviceNames[0]), b = PortNamed(kZarnDeviceNames[1]);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    HMIDIOUT portA = nullptr, portB = nullptr;
    ASSERT_EQ(midiOutOpen(&portA, a, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    ASSERT_EQ(midiOutOpen(&portB, b, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(portA, 0x7F3C90), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(portB, 0x0005C9), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(portA, 0xF8), MMSYSERR_NOERROR);
    // Messages from both ports come back in the order sent, each with the index of the engine
    // device it went to; port B's message compares equal as 0x05C9 because its top byte is zero.
    EXPECT_EQ(SynthReceivedMidi(), (std::vector<SynthMidiMessage>{{0, 0x7F3C90}, {1, 0x05C9}, {0, 0xF8}}));
    midiOutClose(portA);
    midiOutClose(portB);

    // With the card disabled, the installed driver refuses new opens with MMSYSERR_NODRIVER.
    CardUpdateState([](CardState& c) { c.enabled = false; return CARD_OK; }, nullptr);
    EXPECT_EQ(midiOutOpen(&portA, a, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
}

TEST(SynthMidi, TheNewestMessagesAreKeptWhenTheRecordIsFull)
{
    std::string full;
    for (std::size_t i = 0; i < kSynthMidiKept; ++i) {
        // Each record is two DWORDs, a device index and a message, written raw as the synth-midi
        // file holds them; kSynthMidiKept of them fill the file.
        const DWORD record[2] = {0, 0x90 | static_cast<DWORD>(i % 128) << 8};
        full.append(reinterpret_cast<const char*>(record), sizeof record);
    }
    testing_support::WriteFileText(*CardStateDir(nullptr) / "synth-midi", full);
    // One more record after the file is already full.
    ASSERT_TRUE(SynthRecordMidi(1, 0xFE, nullptr));
    const auto messages = SynthReceivedMidi();
    // The new message is read back last, after the kSynthMidiKept records that were already there.
    ASSERT_EQ(messages.size(), kSynthMidiKept + 1);
    EXPECT_EQ(messages.back(), (SynthMidiMessage{1, 0xFE}));
    SynthForgetMidi();
    EXPECT_TRUE(SynthReceivedMidi().empty());
}

TEST(SynthMidi, ASecondProcessReadsTheSynthesizerAndWhatItReceived)
{
    // A factory bank, a user bank in bank 12, a preset from that bank in slot 3 and two MIDI
    // records are set up here for the zarn-card program to read below.
    WriteFactoryBank("VIRUREV.SF2", BankBytes({{"Piano A", 0, 0}}));
    const std::string bank = WriteTestFile("strings.sf2", BankBytes({{"Strings", 0, 48}}));
    const DWORD h = OpenEngine();
    PathBuffer path(bank);
    ASSERT_EQ(Call(h, ZMM_LOAD_USER_BANK, 12, &path.record), ZMR_OK);
    ZarnPresetLocator slot{0, 0, 3};
    PathBuffer source(bank, 48);
    ASSERT_EQ(Call(h, ZMM_LOAD_USER_PRESET, &slot, &source.record), ZMR_OK);
    ASSERT_TRUE(SynthRecordMidi(0, 0x403C90, nullptr));
    ASSERT_TRUE(SynthRecordMidi(1, 0x0730B0, nullptr));

    const auto zarnCard = places::InstallDir() / "zarn-card";
    // Runs the install folder's zarn-card program as a separate process; it must report what this
    // process set up, the handle h still open included.
    const testing_support::ProgramRun synth = testing_support::RunProgram(zarnCard, {"synth"});
    EXPECT_EQ(synth.exitCode, 0) << synth.err;
    // Each expected line may appear anywhere in the output, so the order of the lines and any
    // other lines do not matter.
    for (const std::string& line : std::vector<std::string>{"synth bank:      0 in use", "012  " + bank + " (1 presets)",
                                   "003  Strings - bank 0 preset 48 of " + bank, "engine handles:  1 open"})
        EXPECT_NE(synth.out.find(line), std::string::npos) << line << "\n" << synth.out;
    const testing_support::ProgramRun midi = testing_support::RunProgram(zarnCard, {"synth-midi"});
    EXPECT_EQ(midi.exitCode, 0) << midi.err;
    // The MIDI listing must match exactly: the device index and the message in hex, one line per
    // record, in order.
    EXPECT_EQ(midi.out, "0 0x403C90\n1 0x0730B0\n");
}

} // namespace
