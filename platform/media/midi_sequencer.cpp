// Playback of a MIDI song on the timer thread.

#include "platform/media/midi_sequencer.h"

#include "platform/media/timer_service.h"
#include "platform/win/core/message_queue.h"

namespace media_detail {

MidiSequencer::MidiSequencer(MCIDEVICEID id, MidiSong song) : id_(id), song_(std::move(song)) {}

MidiSequencer::~MidiSequencer()
{
    Stop();
}

MCIERROR MidiSequencer::Play(HWND notifyWindow)
{
    std::unique_lock lock(mutex_);
    // A play over a running one opens no new output and leaves the timer running. Only the notify
    // window changes, and the old window is told SUPERSEDED.
    if (playing_) {
        if (notifyWindow_) PostMessage(notifyWindow_, MM_MCINOTIFY, MCI_NOTIFY_SUPERSEDED, id_);
        notifyWindow_ = notifyWindow;
        return 0;
    }
    // When already at the end, the success notice is posted at once and no port is opened.
    if (next_ >= song_.events.size() && positionUs_ >= song_.lengthUs) { // at the end already
        if (notifyWindow) PostMessage(notifyWindow, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, id_);
        return 0;
    }
    // The port is opened fresh for each play on MIDI_MAPPER, the first listed output. Its open
    // results are mapped to sequencer errors, so a port already held by someone else gives
    // MCIERR_SEQ_PORT_INUSE.
    switch (midiOutOpen(&output_, MIDI_MAPPER, 0, 0, CALLBACK_NULL)) {
    case MMSYSERR_NOERROR:
        break;
    case MIDIERR_NODEVICE:
        return MCIERR_SEQ_NOMIDIPRESENT;
    case MMSYSERR_ALLOCATED:
        return MCIERR_SEQ_PORT_INUSE;
    default:
        return MCIERR_SEQ_PORT_MISCERROR;
    }
    playing_ = true;
    notifyWindow_ = notifyWindow;
    // Each play gets a new generation, and any pending Step of an earlier playback sees the
    // mismatch and returns 0.
    std::uint64_t generation = ++generation_;
    auto& timers = TimerService::Get();
    startClockMs_ = timers.NowMs();
    startPositionUs_ = positionUs_;
    lock.unlock(); // the first step may run before Schedule returns, and takes the lock
    std::uint32_t timer =
        timers.Schedule(startClockMs_, [this, generation](std::uint32_t, std::uint64_t due) {
            return Step(generation, due);
        });
    // Copies the shared pointer under the lock, so the caller can go on using the device after the
    // lock is released, even if midiOutClose erases the entry in the meantime.
    lock.lock();
    // If Step already ended this playback before Schedule returned, generation_ has moved on and
    // the id belongs to a finished timer, so it is not stored.
    if (generation == generation_) timer_ = timer;
    return 0;
}

// Example: a start at clock 1000 ms from 500000 us gives 750000 us at clock 1250. clockMs must not
// be earlier than startClockMs_, or the unsigned difference wraps.
std::uint64_t MidiSequencer::SongTimeAt(std::uint64_t clockMs) const
{
    return startPositionUs_ + (clockMs - startClockMs_) * 1000;
}

// Returns the clock millisecond at which the timer should call it next, or 0 to end the timer
// task.
std::uint64_t MidiSequencer::Step(std::uint64_t generation, std::uint64_t dueMs)
{
    std::lock_guard lock(mutex_);
    if (generation != generation_ || !playing_) return 0;
    std::uint64_t songUs = SongTimeAt(dueMs);
    // Sends every event due by now, so a late step catches up by sending several events in one
    // call.
    while (next_ < song_.events.size() && song_.events[next_].timeUs <= songUs)
        SendTracked(song_.events[next_++].message);
    positionUs_ = std::min(songUs, song_.lengthUs);
    if (next_ >= song_.events.size() && songUs >= song_.lengthUs) {
        EndPlaybackLocked(MCI_NOTIFY_SUCCESSFUL);
        return 0;
    }
    std::uint64_t targetUs = next_ < song_.events.size() ? song_.events[next_].timeUs : song_.lengthUs;
    // Example: from clock 0 at position 0, a target of 1250500 us gives (1250500 + 999) / 1000 =
    // 1251 ms.
    return startClockMs_ + (targetUs - startPositionUs_ + 999) / 1000; // the first millisecond at or past it
}

void MidiSequencer::SendTracked(DWORD message)
{
    BYTE status = message & 0xFF;
    // The index is channel * 128 + key. For 0x643C90 the status is 0x90, the channel 0 and the key
    // 0x3C (60), so the index is 60. Its velocity 0x64 is nonzero, so bit 60 is set. A note-on
    // with velocity 0 clears the bit like a note-off.
    std::size_t note = (status & 0x0F) * 128 + ((message >> 8) & 0x7F);
    BYTE kind = status & 0xF0;
    if (kind == 0x90 && ((message >> 16) & 0x7F))
        sounding_.set(note);
    else if (kind == 0x80 || kind == 0x90)
        sounding_.reset(note);
    midiOutShortMsg(output_, message); // a lost port only silences the song
}

void MidiSequencer::EndPlaybackLocked(WPARAM how)
{
    for (std::size_t i = 0; i < sounding_.size(); ++i)
        if (sounding_.test(i)) midiOutShortMsg(output_, 0x80 | DWORD(i / 128) | DWORD(i % 128) << 8);
    sounding_.reset();
    midiOutClose(output_);
    output_ = nullptr;
    playing_ = false;
    // Moving the generation makes any step that is already scheduled return without sending.
    ++generation_;
    if (notifyWindow_) PostMessage(notifyWindow_, MM_MCINOTIFY, how, id_);
    notifyWindow_ = nullptr;
    stopped_.notify_all();
}

void MidiSequencer::WaitUntilStopped()
{
    std::unique_lock lock(mutex_);
    stopped_.wait(lock, [&] { return !playing_; });
}

void MidiSequencer::Stop()
{
    std::uint32_t timer;
    {
        std::lock_guard lock(mutex_);
        if (!playing_) return;
        // The position comes from the clock before playback ends and is capped at the song length.
        positionUs_ = std::min(SongTimeAt(TimerService::Get().NowMs()), song_.lengthUs);
        EndPlaybackLocked(MCI_NOTIFY_ABORTED);
        timer = timer_;
    }
    TimerService::Get().Cancel(timer); // outside the lock: a running step takes it
}

void MidiSequencer::SeekToStart()
{
    Stop();
    std::lock_guard lock(mutex_);
    // Stop runs first, so no step can move next_ while it is reset.
    next_ = 0;
    positionUs_ = 0;
}

void MidiSequencer::SeekToEnd()
{
    Stop();
    std::lock_guard lock(mutex_);
    next_ = song_.events.size();
    positionUs_ = song_.lengthUs;
}

std::uint64_t MidiSequencer::LengthMs() const
{
    return song_.lengthUs / 1000;
}

std::uint64_t MidiSequencer::PositionMs() const
{
    std::lock_guard lock(mutex_);
    // When stopped, the stored position; when playing, the live clock position. Both are truncated
    // to whole milliseconds.
    if (!playing_) return positionUs_ / 1000;
    return std::min(SongTimeAt(TimerService::Get().NowMs()), song_.lengthUs) / 1000;
}

bool MidiSequencer::Playing() const
{
    std::lock_guard lock(mutex_);
    return playing_;
}

} // namespace media_detail
