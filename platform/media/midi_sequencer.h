#pragma once
// One open "sequencer" device: plays a song read from a standard MIDI file
// through the first MIDI output device. Playback runs as a task on the timer
// thread that sends every event whose time has come and sleeps until the
// next; the output is opened at play and closed when playback ends, so the
// port is free between plays. Notes still sounding when playback stops are
// switched off. Every method may be called from any thread.

#include "platform/media/mci.h"
#include "platform/media/midi.h"
#include "platform/media/midi_file.h"

#include <bitset>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace media_detail {

class MidiSequencer {
  public:
    MidiSequencer(MCIDEVICEID id, MidiSong song);
    ~MidiSequencer();
    MidiSequencer(const MidiSequencer&) = delete;
    MidiSequencer& operator=(const MidiSequencer&) = delete;

    // Plays from the current position to the end; notifyWindow (may be null)
    // hears MM_MCINOTIFY when playback ends. A play over a running one
    // supersedes its notification and goes on from where it is.
    MCIERROR Play(HWND notifyWindow);
    // Waits until no playback is running.
    void WaitUntilStopped();
    // Ends playback (its notification is aborted); nothing when stopped.
    void Stop();
    // Stops and moves to the start or the end.
    void SeekToStart();
    void SeekToEnd();

    std::uint64_t LengthMs() const;
    std::uint64_t PositionMs() const;
    bool Playing() const;

  private:
    std::uint64_t Step(std::uint64_t generation, std::uint64_t dueMs);
    std::uint64_t SongTimeAt(std::uint64_t clockMs) const;
    void SendTracked(DWORD message);
    // Called with the lock held: notes off, output closed, window told.
    void EndPlaybackLocked(WPARAM how);

    const MCIDEVICEID id_;
    const MidiSong song_;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::size_t next_ = 0; // index of the next event to send
    std::uint64_t positionUs_ = 0;
    bool playing_ = false;
    std::uint64_t generation_ = 0; // a timer task of an older playback does nothing
    std::uint32_t timer_ = 0;
    std::uint64_t startClockMs_ = 0, startPositionUs_ = 0;
    HMIDIOUT output_ = nullptr;
    HWND notifyWindow_ = nullptr;
    std::bitset<16 * 128> sounding_;
};

} // namespace media_detail
