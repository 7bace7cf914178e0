/*
 * Tests the MIDI device API against devices the test creates in its own process: while a
 * VirtualMidiInput, VirtualMidiOutput or ServedMidiOutput lives it takes the next device number,
 * and it leaves the list when unplugged or destroyed. Inputs are opened with InputLog::Callback
 * and the log's address as instance data, so each short message arrives in InputLog::data on the
 * input's own thread, and WaitFor blocks until enough have come. A VirtualMidiOutput built with an
 * input passes what it is sent on to that input, which is how the first test loops messages back.
 * Outputs are opened without a callback and checked through Received or a receiver's call log.
 */
#include "platform/media/midi.h"
#include "platform/media/served_midi.h"
#include "platform/media/virtual_midi.h"
#include "platform/testing/patience.h"
#include "platform/win/core/test_clock.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// One callback as the input delivered it: msg is the kind, message the packed short message from
// the first parameter, stamp the second parameter, which the first test shows counts milliseconds
// from midiInStart.
struct Delivered {
    UINT msg;
    DWORD message;
    DWORD stamp;
    std::thread::id thread;
};

// Records what an input callback receives; an optional action runs inside it.
struct InputLog {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<Delivered> data;
    // Runs on the input's thread before the message is recorded and without the mutex held, so it
    // may block the delivery or call back into the API.
    std::function<void(HMIDIIN)> inside;

    bool WaitFor(std::size_t n)
    {
        std::unique_lock lock(mutex);
        // True once at least n messages have been recorded; false if kPatience runs out first.
        return arrived.wait_for(lock, testing_support::kPatience, [&] { return data.size() >= n; });
    }

    static void Callback(HMIDIIN h, UINT msg, DWORD_PTR instance, DWORD_PTR p1, DWORD_PTR p2)
    {
        auto* log = reinterpret_cast<InputLog*>(instance);
        // Open, close and other notices are ignored; only data messages count toward WaitFor.
        if (msg != MIM_DATA && msg != MIM_MOREDATA) return;
        if (log->inside) log->inside(h);
        std::lock_guard lock(log->mutex);
        log->data.push_back({msg, DWORD(p1), DWORD(p2), std::this_thread::get_id()});
        log->arrived.notify_all();
    }
};

// Failure is reported with EXPECT, not ASSERT, so the test goes on with a null handle.
HMIDIIN OpenInput(UINT id, InputLog& log, DWORD flags = CALLBACK_FUNCTION)
{
    HMIDIIN h = nullptr;
    EXPECT_EQ(midiInOpen(&h, id, reinterpret_cast<DWORD_PTR>(&InputLog::Callback),
                         reinterpret_cast<DWORD_PTR>(&log), flags),
              MMSYSERR_NOERROR);
    return h;
}

HMIDIOUT OpenOutput(UINT id)
{
    HMIDIOUT h = nullptr;
    EXPECT_EQ(midiOutOpen(&h, id, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    return h;
}

// The clock starts at 7000 and moves 5 before midiInStart, so start is at 7005; each case first
// moves it 3 more, so case i is sent at 7005 + 3(i + 1) and must carry the stamp 3(i + 1), e.g. 3
// for the first and 51 for the seventeenth.
TEST(MidiDevices, RoundTripEveryShortMessageKindWithItsTimeStampOnTheInputThread)
{
    TestClock clock(7000);
    VirtualMidiInput in("Cable In");
    VirtualMidiOutput out("Cable Out", &in);
    InputLog log;
    HMIDIIN hin = OpenInput(0, log);
    HMIDIOUT hout = OpenOutput(0);
    EXPECT_TRUE(out.Received().empty());
    // The output still receives this message, which is why the output expects one more than the
    // case count below; only the unstarted input drops it.
    midiOutShortMsg(hout, 0x403C90); // before midiInStart: dropped
    clock.Advance(5);
    ASSERT_EQ(midiInStart(hin), MMSYSERR_NOERROR);

    struct Case {
        DWORD sent;
        // The low byte is the status; data bytes the status does not take are zeroed, e.g.
        // 0x00FF05C4 keeps one data byte and becomes 0x0005C4, and any byte above the third, as in
        // 0x40007FE6, is dropped.
        DWORD received; // bytes the kind does not use are cleared
    } cases[] = {
        {0x00403C80, 0x403C80}, {0x00643C91, 0x643C91}, {0x00203CA2, 0x203CA2}, {0x00070BB3, 0x070BB3},
        {0x00FF05C4, 0x0005C4}, {0x007F40D5, 0x0040D5}, {0x40007FE6, 0x007FE6}, {0x000013F1, 0x0013F1},
        {0x00102AF2, 0x102AF2}, {0x000003F3, 0x0003F3}, {0x00000FF6, 0x0000F6}, {0x000000F8, 0x0000F8},
        {0x000000FA, 0x0000FA}, {0x000000FB, 0x0000FB}, {0x000000FC, 0x0000FC}, {0x000000FE, 0x0000FE},
        {0x000000FF, 0x0000FF},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        clock.Advance(3);
        EXPECT_EQ(midiOutShortMsg(hout, cases[i].sent), MMSYSERR_NOERROR) << std::hex << cases[i].sent;
    }
    ASSERT_TRUE(log.WaitFor(std::size(cases)));
    ASSERT_EQ(log.data.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(log.data[i].msg, MIM_DATA);
        EXPECT_EQ(log.data[i].message, cases[i].received) << i;
        EXPECT_EQ(log.data[i].stamp, 3 * (i + 1)) << i;
        // Every message comes on the same thread, and that thread is not the test's.
        EXPECT_EQ(log.data[i].thread, log.data[0].thread);
    }
    EXPECT_NE(log.data[0].thread, std::this_thread::get_id());
    EXPECT_EQ(out.Received().size(), std::size(cases) + 1);
    EXPECT_EQ(midiInClose(hin), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(hout), MMSYSERR_NOERROR);
}

TEST(MidiDevices, RefuseWhatIsNoShortMessage)
{
    VirtualMidiOutput out("Synth");
    HMIDIOUT h = OpenOutput(0);
    // Each of these is refused with MMSYSERR_INVALPARAM before anything reaches the device, so
    // Received stays empty.
    for (DWORD message : {0xF0u, 0xF7u, 0xF4u, 0xF9u, 0x45u, 0x00u, 0x0080C0u /* data above 127 */})
        EXPECT_EQ(midiOutShortMsg(h, message), MMSYSERR_INVALPARAM) << std::hex << message;
    EXPECT_TRUE(out.Received().empty());
    midiOutClose(h);
}

TEST(MidiDevices, ListDevicesWithTheirProductNames)
{
    // Device numbers follow creation order, so "Keyboard" is input 0 and the long name input 1;
    // the long name is cut to 31 characters plus the terminator that the 32-byte szPname holds.
    VirtualMidiInput a("Keyboard"), b("A product name longer than thirty-one bytes");
    VirtualMidiOutput synth("Synth");
    ASSERT_GE(midiInGetNumDevs(), 2u);
    MIDIINCAPS in{};
    ASSERT_EQ(midiInGetDevCaps(0, &in, sizeof in), MMSYSERR_NOERROR);
    EXPECT_STREQ(in.szPname, "Keyboard");
    ASSERT_EQ(midiInGetDevCaps(1, &in, sizeof in), MMSYSERR_NOERROR);
    EXPECT_STREQ(in.szPname, "A product name longer than thir");
    MIDIOUTCAPS out{};
    ASSERT_EQ(midiOutGetDevCaps(0, &out, sizeof out), MMSYSERR_NOERROR);
    EXPECT_STREQ(out.szPname, "Synth");
    EXPECT_EQ(out.wTechnology, MOD_MIDIPORT);
    // The mapper answers while an output device exists; the errors test shows it fails once none
    // is left.
    EXPECT_EQ(midiOutGetDevCaps(MIDI_MAPPER, &out, sizeof out), MMSYSERR_NOERROR);
    // midiInGetNumDevs is one past the last valid number.
    EXPECT_EQ(midiInGetDevCaps(midiInGetNumDevs(), &in, sizeof in), MMSYSERR_BADDEVICEID);
    a.Unplug();
    ASSERT_EQ(midiInGetDevCaps(0, &in, sizeof in), MMSYSERR_NOERROR); // numbers close up
    EXPECT_STREQ(in.szPname, "A product name longer than thir");
}

TEST(MidiDevices, AnswerTheDocumentedErrors)
{
    VirtualMidiInput keys("Keys");
    VirtualMidiOutput synth("Synth");
    InputLog log;
    HMIDIIN hin = OpenInput(0, log);
    HMIDIOUT hout = OpenOutput(0);
    HMIDIIN secondIn = nullptr;
    HMIDIOUT secondOut = nullptr;
    // A device opened once refuses a second handle with MMSYSERR_ALLOCATED, on inputs and outputs
    // alike.
    EXPECT_EQ(midiInOpen(&secondIn, 0, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    EXPECT_EQ(midiOutOpen(&secondOut, 0, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    EXPECT_EQ(midiInOpen(&secondIn, 99, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(midiOutOpen(&secondOut, 99, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
    // Only function and null callbacks are accepted; the window callback flag is refused with
    // MMSYSERR_INVALFLAG.
    EXPECT_EQ(midiInOpen(&secondIn, 0, 0, 0, 0x00010000 /* a window callback */), MMSYSERR_INVALFLAG);
    EXPECT_EQ(midiInOpen(nullptr, 0, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);

    ASSERT_EQ(midiInClose(hin), MMSYSERR_NOERROR);
    ASSERT_EQ(midiOutClose(hout), MMSYSERR_NOERROR);
    // Once closed, a handle is answered with MMSYSERR_INVALHANDLE by every call, closing it again
    // included.
    EXPECT_EQ(midiInStart(hin), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiInStop(hin), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiInClose(hin), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutShortMsg(hout, 0x403C90), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutClose(hout), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutShortMsg(reinterpret_cast<HMIDIOUT>(hin), 0x403C90), MMSYSERR_INVALHANDLE);

    hout = OpenOutput(0); // free again after closing
    midiOutClose(hout);

    synth.Unplug();
    HMIDIOUT mapper = nullptr;
    // With the last output unplugged the mapper has nothing to map to and answers
    // MIDIERR_NODEVICE.
    EXPECT_EQ(midiOutOpen(&mapper, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MIDIERR_NODEVICE);
}

TEST(MidiDevices, CallbackThatReentersIsTurnedAwayButMaySendThru)
{
    VirtualMidiInput keys("Keys");
    VirtualMidiOutput synth("Synth");
    HMIDIOUT thru = OpenOutput(0);
    std::vector<MMRESULT> answers;
    InputLog log;
    // Inside its own callback the input refuses stop, reset, close and start with
    // MMSYSERR_HANDLEBUSY, while a send on another device goes through; the expected answers below
    // follow this call order.
    log.inside = [&](HMIDIIN self) {
        answers = {midiInStop(self), midiInReset(self), midiInClose(self), midiInStart(self),
                   midiOutShortMsg(thru, 0x7F3090)};
    };
    HMIDIIN hin = OpenInput(0, log);
    midiInStart(hin);
    ASSERT_TRUE(keys.Feed(0x7F3090));
    ASSERT_TRUE(log.WaitFor(1));
    EXPECT_EQ(answers, (std::vector<MMRESULT>{MMSYSERR_HANDLEBUSY, MMSYSERR_HANDLEBUSY, MMSYSERR_HANDLEBUSY,
                                              MMSYSERR_HANDLEBUSY, MMSYSERR_NOERROR}));
    // The thru send inside the callback reached the synth exactly once.
    EXPECT_EQ(synth.Received().size(), 1u);
    EXPECT_EQ(midiInClose(hin), MMSYSERR_NOERROR); // still open: the close inside was refused
    midiOutClose(thru);
}

TEST(MidiDevices, DeviceThatDisappearsAnswersNoDriverUntilClosed)
{
    auto keys = std::make_unique<VirtualMidiInput>("Keys");
    auto synth = std::make_unique<VirtualMidiOutput>("Synth");
    InputLog log;
    HMIDIIN hin = OpenInput(0, log);
    HMIDIOUT hout = OpenOutput(0);
    UINT inputs = midiInGetNumDevs(), outputs = midiOutGetNumDevs();
    keys.reset();
    synth.reset();
    // Destroying a device removes it from the count at once, even with a handle open on it.
    EXPECT_EQ(midiInGetNumDevs(), inputs - 1);
    EXPECT_EQ(midiOutGetNumDevs(), outputs - 1);
    // Handles on a device that is gone answer MMSYSERR_NODRIVER until closed; closing them still
    // succeeds.
    EXPECT_EQ(midiInStart(hin), MMSYSERR_NODRIVER);
    EXPECT_EQ(midiOutShortMsg(hout, 0x403C90), MMSYSERR_NODRIVER);
    EXPECT_EQ(midiOutReset(hout), MMSYSERR_NODRIVER);
    EXPECT_EQ(midiInClose(hin), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(hout), MMSYSERR_NOERROR);
}

TEST(MidiDevices, StatusFlagMarksMessagesWithMoreBehindThem)
{
    VirtualMidiInput keys("Keys");
    std::mutex gate;
    // The test holds the gate, so the first callback blocks in inside until it is released and the
    // other two messages must queue behind it.
    std::unique_lock hold(gate);
    InputLog log;
    log.inside = [&](HMIDIIN) { std::lock_guard wait(gate); };
    // MIDI_IO_STATUS asks for MIM_MOREDATA on a message delivered while more are waiting.
    HMIDIIN hin = OpenInput(0, log, CALLBACK_FUNCTION | MIDI_IO_STATUS);
    midiInStart(hin);
    for (DWORD note = 60; note < 63; ++note)
        ASSERT_TRUE(keys.Feed(0x400090 | note << 8));
    // The first is taken while the others are fed; then two wait, one behind the other.
    hold.unlock();
    ASSERT_TRUE(log.WaitFor(3));
    std::vector<UINT> kinds;
    for (auto& d : log.data)
        kinds.push_back(d.msg);
    EXPECT_EQ(kinds.back(), MIM_DATA);
    // The second was delivered with the third still queued behind it; the third, with nothing
    // behind it, is plain MIM_DATA.
    EXPECT_EQ(kinds[1], MIM_MOREDATA);
    midiInClose(hin);
}

TEST(MidiDevices, StopDeliversWhatIsQueuedAndDropsWhatFollows)
{
    VirtualMidiInput keys("Keys");
    InputLog log;
    HMIDIIN hin = OpenInput(0, log);
    midiInStart(hin);
    for (DWORD note = 60; note < 70; ++note)
        keys.Feed(0x400090 | note << 8);
    // midiInStop returns only after all ten queued messages have been delivered, so the count can
    // be read at once.
    ASSERT_EQ(midiInStop(hin), MMSYSERR_NOERROR);
    EXPECT_EQ(log.data.size(), 10u);
    // A stopped input no longer accepts fed messages, and closing it delivers nothing more.
    EXPECT_FALSE(keys.Feed(0x400090));
    EXPECT_EQ(midiInClose(hin), MMSYSERR_NOERROR);
    EXPECT_EQ(log.data.size(), 10u);
}

TEST(MidiDevices, ErrorTextsFitTheCallersBuffer)
{
    char text[MAXERRORLENGTH];
    ASSERT_EQ(midiInGetErrorText(MMSYSERR_ALLOCATED, text, sizeof text), MMSYSERR_NOERROR);
    EXPECT_STREQ(text, "The MIDI device is already in use by another handle.");
    char small[8];
    ASSERT_EQ(midiOutGetErrorText(MMSYSERR_NODRIVER, small, sizeof small), MMSYSERR_NOERROR);
    // The text is cut to fit the 8-byte buffer: seven characters and the terminator.
    EXPECT_STREQ(small, "The MID");
    // An unknown error number gets MMSYSERR_BADERRNUM.
    EXPECT_EQ(midiInGetErrorText(4711, text, sizeof text), MMSYSERR_BADERRNUM);
}

TEST(MidiDevices, InjectedOutputFaultsRefuseTheOpenOrOneSend)
{
    VirtualMidiOutput first("First"), second("Second");
    // "Second" is output 1 and refuses opens with the given error until it is reset with
    // MMSYSERR_NOERROR.
    second.FailOpens(MMSYSERR_ALLOCATED);
    HMIDIOUT h = nullptr;
    EXPECT_EQ(midiOutOpen(&h, 1, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    second.FailOpens(MMSYSERR_NOERROR);
    h = OpenOutput(1);
    // Only the second send after this fails; the failed message is not recorded, so Received holds
    // the first and the third.
    second.FailSend(2, MMSYSERR_NODRIVER);
    EXPECT_EQ(midiOutShortMsg(h, 0x403C90), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(h, 0x403D90), MMSYSERR_NODRIVER);
    EXPECT_EQ(midiOutShortMsg(h, 0x403E90), MMSYSERR_NOERROR);
    std::vector<DWORD> got;
    for (const MidiEventRecord& r : second.Received())
        got.push_back(r.message);
    EXPECT_EQ(got, (std::vector<DWORD>{0x403C90, 0x403E90}));
    EXPECT_TRUE(first.Received().empty());
    midiOutClose(h);
}

// A receiver that logs what its port asks of it and refuses what it is told to.
struct LoggingReceiver : MidiOutputReceiver {
    std::vector<std::string> calls;
    MMRESULT openAnswer = MMSYSERR_NOERROR;
    // Answers openAnswer, so a test can make the port refuse an open.
    MMRESULT Open() override
    {
        calls.push_back("open");
        return openAnswer;
    }
    void Close() override { calls.push_back("close"); }
    MMRESULT Receive(DWORD message) override
    {
        calls.push_back("receive " + std::to_string(message));
        // 0xFF is refused with MMSYSERR_ERROR; the port passes that answer back to the sender.
        return message == 0xFF ? MMSYSERR_ERROR : MMSYSERR_NOERROR;
    }
};

TEST(MidiDevices, ServedPortHandsItsMessagesToItsReceiver)
{
    VirtualMidiOutput before("Before");
    // The test keeps a share of the receiver so its call log can be read after the served port is
    // destroyed.
    auto receiver = std::make_shared<LoggingReceiver>();
    auto served = std::make_unique<ServedMidiOutput>("Served Synth", receiver);
    MIDIOUTCAPS caps{};
    ASSERT_EQ(midiOutGetDevCaps(1, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_STREQ(caps.szPname, "Served Synth");

    receiver->openAnswer = MMSYSERR_ALLOCATED;
    HMIDIOUT h = nullptr;
    // The receiver's Open is asked even for this refused open, so the log starts with two opens.
    EXPECT_EQ(midiOutOpen(&h, 1, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    receiver->openAnswer = MMSYSERR_NOERROR;
    h = OpenOutput(1);
    HMIDIOUT second = nullptr;
    // The second handle is refused without asking the receiver, since only two opens are logged.
    EXPECT_EQ(midiOutOpen(&second, 1, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED); // one handle at a time
    EXPECT_EQ(midiOutShortMsg(h, 0x7F3C90), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(h, 0xFF), MMSYSERR_ERROR);
    served.reset();
    // With the port gone the send answers MMSYSERR_NODRIVER without reaching the receiver; the log
    // ends with a single close.
    EXPECT_EQ(midiOutShortMsg(h, 0x7F3C90), MMSYSERR_NODRIVER);
    EXPECT_EQ(midiOutClose(h), MMSYSERR_NOERROR);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"open", "open", "receive " + std::to_string(0x7F3C90),
                                                         "receive 255", "close"}));
}

} // namespace
