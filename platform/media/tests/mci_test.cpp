/*
 * Drives the sequencer through mciSendCommand on a TestClock, so every timer step runs inside
 * clock.Advance. The tests play a written MIDI file into a virtual output and check each message's
 * time, the MM_MCINOTIFY notices posted to a test window, and the note-off sent when playback is
 * stopped by closing. They also check the errors for wrong types, bad files, a busy port and a
 * closed device. SetUp makes a fresh window system, window class and window for each test, and
 * Notifications drains the notices waiting for that window.
 */
#include "platform/media/mci.h"
#include "platform/media/midi.h"
#include "platform/media/tests/midi_file_builder.h"
#include "platform/media/virtual_midi.h"
#include "platform/testing/temp_places.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/test_clock.h"
#include "platform/win/core/window.h"
#include "platform/win/testing/win_testing.h"

#include <gtest/gtest.h>

using namespace media_tests;

// Lets gtest print records as a hex message with its time.
void PrintTo(const MidiEventRecord& r, std::ostream* os)
{
    *os << std::hex << "0x" << r.message << std::dec << " at " << r.timeMs << " ms";
}

namespace {

class MediaControl : public ::testing::Test {
  protected:
    void SetUp() override
    {
        win_testing::ResetWindowSystem();
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "MciTestWindow";
        ASSERT_NE(RegisterClass(&wc), 0);
        window = CreateWindowEx(0, "MciTestWindow", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        dir = testing_support::CurrentPlaces().home();
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        mciSendCommand(0xFFFF, MCI_CLOSE, 0, 0);
        DestroyWindow(window);
        win_testing::ResetWindowSystem();
    }

    // The soundtrack: 96 ticks a quarter, a tempo track that halves the beat
    // at the second half note, a melody, and a drum on channel 10.
    std::string WriteSong()
    {
        TrackBuilder tempo, melody, drums;
        // The tempo change at tick 192 sets 250000 us a quarter. Before it, 96 ticks take 500 ms,
        // so tick 48 falls at 250 ms and tick 192 at 1000 ms. After it, tick 288 falls at 1250 ms
        // and the melody's end at tick 384 at 1500 ms.
        tempo.Tempo(192, 250000).End();
        melody.Event(0, {0xC0, 19})
            .Event(0, {0x90, 60, 100})
            .Event(96, {0x80, 60, 0})
            .Event(96, {0x90, 64, 90})
            .Event(96, {64, 0}) // running status: note on with velocity 0 ends it
            .End(96);
        drums.Event(48, {0x99, 36, 127}).Event(0, {0x89, 36, 0}).End();
        std::string path = (dir / "Tesselcrd.mid").string();
        WriteFile(path, MidiFile(1, 96, {tempo, melody, drums}));
        return path;
    }

    MCIDEVICEID Open(const std::string& path, const char* type = "sequencer")
    {
        MCI_OPEN_PARMS open{};
        open.lpstrDeviceType = type;
        open.lpstrElementName = path.c_str();
        EXPECT_EQ(
            mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)),
            0u);
        return open.wDeviceID;
    }

    MCIERROR Play(MCIDEVICEID id)
    {
        MCI_PLAY_PARMS play{};
        play.dwCallback = reinterpret_cast<DWORD_PTR>(window);
        return mciSendCommand(id, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play));
    }

    // The MM_MCINOTIFY messages waiting: (wParam, lParam).
    std::vector<std::pair<WPARAM, LPARAM>> Notifications()
    {
        std::vector<std::pair<WPARAM, LPARAM>> seen;
        MSG m;
        while (PeekMessage(&m, window, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE))
            seen.push_back({m.wParam, m.lParam});
        return seen;
    }

    HWND window = nullptr;
    std::filesystem::path dir;
};

// Traced from WriteSong: program change 19 and note 60 on at 0 ms, the drum on and off at 250 ms,
// note 60 off at 500 ms, note 64 on at 1000 ms, and its running-status velocity-0 note-on at 1250
// ms.
const std::vector<MidiEventRecord> kSoundtrack = {
    {0x13C0, 0},     {0x643C90, 0},    {0x7F2499, 250},  {0x002489, 250},
    {0x003C80, 500}, {0x5A4090, 1000}, {0x004090, 1250},
};

TEST_F(MediaControl, PlaysAMidiFileWithItsTempoAndNotifiesTheEnd)
{
    TestClock clock(0);
    VirtualMidiOutput synth("Synth");
    MCIDEVICEID id = Open(WriteSong());
    ASSERT_NE(id, 0u);
    ASSERT_EQ(Play(id), 0u);
    // Thirty steps of 50 ms reach 1500 ms, the song length, where the last step posts the success
    // notice.
    for (int ms = 0; ms < 1500; ms += 50)
        clock.Advance(50);
    EXPECT_EQ(synth.Received(), kSoundtrack);
    EXPECT_EQ(Notifications(), (std::vector<std::pair<WPARAM, LPARAM>>{{MCI_NOTIFY_SUCCESSFUL, id}}));

    // The credits loop: back to the start and once more.
    MCI_SEEK_PARMS seek{};
    ASSERT_EQ(mciSendCommand(id, MCI_SEEK, MCI_SEEK_TO_START, reinterpret_cast<DWORD_PTR>(&seek)), 0u);
    ASSERT_EQ(Play(id), 0u);
    clock.Advance(1500);
    auto twice = synth.Received();
    ASSERT_EQ(twice.size(), 2 * kSoundtrack.size());
    for (std::size_t i = 0; i < kSoundtrack.size(); ++i)
        EXPECT_EQ(twice[kSoundtrack.size() + i].message, kSoundtrack[i].message);
    // The first notice was already drained, so only the second play's notice is waiting.
    EXPECT_EQ(Notifications().size(), 1u);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
}

TEST_F(MediaControl, StoppingSilencesSoundingNotesAndAbortsTheNotification)
{
    TestClock clock(0);
    VirtualMidiOutput synth("Synth");
    MCIDEVICEID id = Open(WriteSong());
    ASSERT_EQ(Play(id), 0u);
    // At 100 ms only the program change and note 60 have been sent. The close that follows stops
    // playback, which turns note 60 off with 0x003C80 at 100 ms; the program change gets nothing.
    clock.Advance(100);
    MCI_STATUS_PARMS status{};
    status.dwItem = MCI_STATUS_MODE;
    ASSERT_EQ(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status)), 0u);
    EXPECT_EQ(status.dwReturn, MCI_MODE_PLAY);
    ASSERT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
    EXPECT_EQ(synth.Received(), (std::vector<MidiEventRecord>{{0x13C0, 0}, {0x643C90, 0}, {0x003C80, 100}}));
    EXPECT_EQ(Notifications(), (std::vector<std::pair<WPARAM, LPARAM>>{{MCI_NOTIFY_ABORTED, id}}));
    HMIDIOUT free = nullptr; // the output is let go
    // Opening device 0 succeeds, which shows that closing the sequencer released its port.
    EXPECT_EQ(midiOutOpen(&free, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    midiOutClose(free);
}

TEST_F(MediaControl, RefusesVideoAndWhatItCannotPlay)
{
    TestClock clock(0);
    std::string song = WriteSong();
    std::string garbage = (dir / "broken.mid").string();
    // A header cut short after six bytes is the unreadable file.
    WriteFile(garbage, {'M', 'T', 'h', 'd', 0, 0});
    std::string video = (dir / "Tesselcrd.avi").string();
    WriteFile(video, {'R', 'I', 'F', 'F'});

    auto open = [](const char* type, const std::string& element, DWORD flags) {
        MCI_DGV_OPEN_PARMS p{};
        p.lpstrDeviceType = type;
        p.lpstrElementName = element.c_str();
        return mciSendCommand(0, MCI_OPEN, flags, reinterpret_cast<DWORD_PTR>(&p));
    };
    {
        VirtualMidiOutput synth("Synth");
        EXPECT_EQ(open(nullptr, video, MCI_OPEN_ELEMENT | MCI_DGV_OPEN_PARENT | MCI_DGV_OPEN_WS),
                  MCIERR_NO_VIDEO_DEVICE);
        EXPECT_EQ(open("avivideo", video, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT), MCIERR_NO_VIDEO_DEVICE);
        EXPECT_EQ(open("sequencer", (dir / "missing.mid").string(), MCI_OPEN_TYPE | MCI_OPEN_ELEMENT),
                  MCIERR_FILE_NOT_FOUND);
        EXPECT_EQ(open("sequencer", garbage, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT), MCIERR_INVALID_FILE);
        // A MIDI file opened as waveaudio is refused by device name.
        EXPECT_EQ(open("waveaudio", song, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT), MCIERR_INVALID_DEVICE_NAME);
        // Without MCI_OPEN_ELEMENT no file is named, so the parameter is missing.
        EXPECT_EQ(open("sequencer", song, MCI_OPEN_TYPE), MCIERR_MISSING_PARAMETER);

        MCIDEVICEID id = Open(song);
        EXPECT_EQ(mciSendCommand(id, MCI_WINDOW, 0, 0), MCIERR_UNSUPPORTED_FUNCTION);
        HMIDIOUT taken = nullptr;
        ASSERT_EQ(midiOutOpen(&taken, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
        // Play opens MIDI_MAPPER, the first listed output, which is device 0. Holding device 0
        // makes that open answer MMSYSERR_ALLOCATED, which Play reports as MCIERR_SEQ_PORT_INUSE.
        EXPECT_EQ(Play(id), MCIERR_SEQ_PORT_INUSE);
        midiOutClose(taken);
        EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), 0u);
        // After a close the id is unknown to both play and close.
        EXPECT_EQ(mciSendCommand(id, MCI_PLAY, 0, 0), MCIERR_INVALID_DEVICE_ID);
        EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, 0), MCIERR_INVALID_DEVICE_ID);
    }
    if (midiOutGetNumDevs() == 0) { // a machine with a sequencer always has its own port
        // With the synth gone and no other output present, the sequencer cannot be opened at all.
        EXPECT_EQ(open("sequencer", song, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT), MCIERR_SEQ_NOMIDIPRESENT);
    }
    char text[128];
    ASSERT_TRUE(mciGetErrorString(MCIERR_NO_VIDEO_DEVICE, text, sizeof text));
    EXPECT_STREQ(text, "There is no video device: this system does not play video.");
    // A code with no text answers false.
    EXPECT_FALSE(mciGetErrorString(12345, text, sizeof text));
}

} // namespace
