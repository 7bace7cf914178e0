/*
 * Checks that short messages sent on the program's own ALSA output port come back on its own input
 * port once the two are subscribed through the ALSA sequencer. The test finds both ports by
 * product name and subscribes one to the other from a separate sequencer client. It then opens the
 * input with a function callback that collects MIM_DATA values under a mutex, sends six messages,
 * and waits up to the patience span for all of them. It is skipped when the sequencer is
 * unavailable.
 */
#include "platform/media/alsa_sequencer.h"
#include "platform/media/midi.h"
#include "platform/testing/patience.h"

#include <gtest/gtest.h>

#include <alsa/asoundlib.h>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {

// Answers count when no device has that name, which the ASSERT_LT checks after the call turn into
// a failure.
template <typename Caps, typename GetCaps> UINT FindDevice(UINT count, GetCaps getCaps, const char* name)
{
    for (UINT id = 0; id < count; ++id) {
        Caps caps{};
        if (getCaps(id, &caps, sizeof caps) == MMSYSERR_NOERROR && std::strcmp(caps.szPname, name) == 0)
            return id;
    }
    return count;
}

struct Received {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<DWORD> messages;

    // instance carries the Received object. Callback messages other than MIM_DATA are ignored.
    static void Callback(HMIDIIN, UINT msg, DWORD_PTR instance, DWORD_PTR p1, DWORD_PTR)
    {
        if (msg != MIM_DATA) return;
        auto* r = reinterpret_cast<Received*>(instance);
        std::lock_guard lock(r->mutex);
        r->messages.push_back(static_cast<DWORD>(p1));
        r->arrived.notify_all();
    }
};

// Connects two ports as aconnect would, from a client of the test's own.
void Connect(const std::string& from, const std::string& to)
{
    snd_seq_t* seq = nullptr;
    ASSERT_GE(snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0), 0);
    snd_seq_addr_t sender, dest;
    ASSERT_GE(snd_seq_parse_address(seq, &sender, from.c_str()), 0);
    ASSERT_GE(snd_seq_parse_address(seq, &dest, to.c_str()), 0);
    snd_seq_port_subscribe_t* sub;
    snd_seq_port_subscribe_alloca(&sub);
    snd_seq_port_subscribe_set_sender(sub, &sender);
    snd_seq_port_subscribe_set_dest(sub, &dest);
    // The subscription outlives the client that made it, so closing seq afterwards leaves the
    // ports connected.
    EXPECT_GE(snd_seq_subscribe_port(seq, sub), 0);
    snd_seq_close(seq);
}

TEST(AlsaSequencer, OwnOutputPortConnectedToOwnInputPortDeliversThroughTheSequencer)
{
    std::string why = AlsaSequencerUnavailableReason();
    if (!why.empty()) GTEST_SKIP() << why;

    UINT in = FindDevice<MIDIINCAPS>(midiInGetNumDevs(), midiInGetDevCaps, "Zarn MIDI In");
    UINT out = FindDevice<MIDIOUTCAPS>(midiOutGetNumDevs(), midiOutGetDevCaps, "Zarn MIDI Out");
    ASSERT_LT(in, midiInGetNumDevs());
    ASSERT_LT(out, midiOutGetNumDevs());
    Connect(AlsaOwnOutputPortAddress(), AlsaOwnInputPortAddress());

    Received received;
    HMIDIIN hin = nullptr;
    HMIDIOUT hout = nullptr;
    ASSERT_EQ(midiInOpen(&hin, in, reinterpret_cast<DWORD_PTR>(&Received::Callback),
                         reinterpret_cast<DWORD_PTR>(&received), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    ASSERT_EQ(midiOutOpen(&hout, out, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    ASSERT_EQ(midiInStart(hin), MMSYSERR_NOERROR);
    // 0x402000E1 has a three-byte status (0xE1), so the send keeps only the mask 0xFFFFFF and
    // 0x2000E1 arrives. 0x0AC4 has a two-byte status and passes unchanged.
    const std::vector<DWORD> sent = {0x643C90, 0x003C80, 0x0507B3, 0x0AC4, 0x402000E1, 0xF8};
    for (DWORD m : sent)
        EXPECT_EQ(midiOutShortMsg(hout, m), MMSYSERR_NOERROR);
    {
        std::unique_lock lock(received.mutex);
        // Returns when every message has arrived or the patience span runs out. The comparison
        // below then shows anything missing.
        received.arrived.wait_for(lock, testing_support::kPatience,
                                  [&] { return received.messages.size() >= sent.size(); });
    }
    EXPECT_EQ(received.messages, (std::vector<DWORD>{0x643C90, 0x003C80, 0x0507B3, 0x0AC4, 0x2000E1, 0xF8}));
    EXPECT_EQ(midiInClose(hin), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(hout), MMSYSERR_NOERROR);
}

} // namespace
