// MIDI devices on the ALSA sequencer (see alsa_sequencer.h).

#include "platform/media/alsa_sequencer.h"

#include "platform/win/core/clock.h"

#include <alsa/asoundlib.h>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace media_detail {
namespace {

constexpr char kClientName[] = "Zarn";
constexpr char kOwnInputName[] = "Zarn MIDI In";
constexpr char kOwnOutputName[] = "Zarn MIDI Out";
constexpr std::pair<int, int> kOwnPort{-1, -1}; // the sink key of the own input device

using Address = std::pair<int, int>; // client, port

// The process's sequencer client. Opened once and kept for the life of the
// process, like its reader thread: devices hold on to it from any thread.
// Every call on the handle is made under mutex (the handle is not thread-safe);
// the reader thread waits in poll without it.
class Sequencer {
  public:
    // Open runs once, on the first call from any thread. A failure stays cached as nullptr for the
    // life of the process, with its text in Reason.
    static Sequencer* Get()
    {
        static Sequencer* instance = Open();
        return instance;
    }
    // Only Open sets this, with the text of the failure that made Get return nullptr.
    static std::string& Reason()
    {
        static std::string reason;
        return reason;
    }

    std::mutex mutex;
    snd_seq_t* seq = nullptr;
    int client = -1, inPort = -1, outPort = -1;
    // Maps each source address to the callback of the claimed input device. The kOwnPort entry
    // receives events whose source matches no other entry.
    std::map<Address, MidiSink> sinks;
    // Device objects are cached by address, so repeated scans hand out the same objects while a
    // port keeps its name.
    std::map<Address, std::shared_ptr<MidiInputDevice>> inputs;
    std::map<Address, std::shared_ptr<MidiOutputDevice>> outputs;
    // Every Send shares this encoder and resets it before each message, so it is used only under
    // mutex.
    snd_midi_event_t* encoder = nullptr;

    // Callers hold mutex.
    bool PortExists(Address a)
    {
        snd_seq_port_info_t* info;
        snd_seq_port_info_alloca(&info);
        return snd_seq_get_any_port_info(seq, a.first, a.second, info) >= 0;
    }

    MMRESULT Send(DWORD message, const Address* dest)
    {
        // The short message is packed low byte first: 0x007F3C90 gives status 0x90, then 0x3C and
        // 0x7F. ShortMessageLength of the status says how many of the three bytes count.
        BYTE bytes[3] = {BYTE(message), BYTE(message >> 8), BYTE(message >> 16)};
        int length = ShortMessageLength(bytes[0]);
        std::lock_guard lock(mutex);
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_midi_event_reset_encode(encoder);
        // A message the encoder cannot turn into exactly one sequencer event is rejected as a bad
        // parameter.
        if (snd_midi_event_encode(encoder, bytes, length, &ev) != length || ev.type == SND_SEQ_EVENT_NONE)
            return MMSYSERR_INVALPARAM;
        snd_seq_ev_set_source(&ev, outPort);
        // With no destination, the event goes to every subscriber of our output port.
        if (dest)
            snd_seq_ev_set_dest(&ev, dest->first, dest->second);
        else
            snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        int result = 0;
        for (int tries = 0; tries < 200; ++tries) { // the handle is non-blocking: wait out a full pool
            result = snd_seq_event_output_direct(seq, &ev);
            // This retries up to 200 times, one millisecond apart, which is about 200 ms in all,
            // with mutex held throughout.
            if (result != -EAGAIN) break;
            ::usleep(1000);
        }
        if (result >= 0) return MMSYSERR_NOERROR;
        // Errors meaning the destination port or client is gone map to MMSYSERR_NODRIVER; any
        // other failure is MMSYSERR_ERROR.
        return result == -ENOENT || result == -ENXIO || result == -EINVAL ? MMSYSERR_NODRIVER
                                                                          : MMSYSERR_ERROR;
    }

  private:
    static Sequencer* Open()
    {
        // Checking the device node first gives a readable reason when the machine has no
        // sequencer.
        if (::access("/dev/snd/seq", R_OK | W_OK) != 0) {
            Reason() = std::string("the machine has no usable ALSA sequencer (/dev/snd/seq: ") +
                       std::strerror(errno) + ")";
            return nullptr;
        }
        auto* s = new Sequencer; // lives as long as the process
        // The handle is non-blocking, so Send retries on EAGAIN and the reader thread waits in
        // poll rather than inside the library.
        int err = snd_seq_open(&s->seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
        if (err < 0) {
            Reason() = std::string("the ALSA sequencer cannot be opened: ") + snd_strerror(err);
            delete s;
            return nullptr;
        }
        snd_seq_set_client_name(s->seq, kClientName);
        s->client = snd_seq_client_id(s->seq);
        s->inPort = snd_seq_create_simple_port(
            s->seq, kOwnInputName, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        s->outPort = snd_seq_create_simple_port(
            s->seq, kOwnOutputName, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        // If any of the three fails, the client is closed; Reason stays set and Get keeps
        // returning nullptr.
        if (s->inPort < 0 || s->outPort < 0 || snd_midi_event_new(16, &s->encoder) < 0) {
            Reason() = "the ALSA sequencer refused this program's ports";
            snd_seq_close(s->seq);
            delete s;
            return nullptr;
        }
        // The thread is detached and s is never deleted, so the thread can use s for the life of
        // the process.
        std::thread([s] { s->Read(); }).detach();
        return s;
    }

    // The reader thread: decodes every MIDI event reaching our input port and
    // hands it to the device its source belongs to.
    void Read()
    {
        snd_midi_event_t* decoder = nullptr;
        // Only this thread uses the decoder, so it needs no mutex. If the decoder cannot be made,
        // no events are ever read.
        if (snd_midi_event_new(16, &decoder) < 0) return;
        snd_midi_event_no_status(decoder, 1); // every message with its status byte
        std::vector<pollfd> fds;
        {
            std::lock_guard lock(mutex);
            fds.resize(snd_seq_poll_descriptors_count(seq, POLLIN));
            snd_seq_poll_descriptors(seq, fds.data(), fds.size(), POLLIN);
        }
        for (;;) {
            // poll waits without mutex so Send and the devices can run meanwhile. EINTR loops
            // again; any other error ends the thread.
            if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
            std::lock_guard lock(mutex);
            snd_seq_event_t* ev = nullptr;
            // All pending events are drained under one lock. Each sink is called with mutex held,
            // so a sink must not call anything that takes it, such as Claim or Release.
            while (snd_seq_event_input(seq, &ev) >= 0 && ev) {
                unsigned char bytes[16];
                snd_midi_event_reset_decode(decoder);
                long n = snd_midi_event_decode(decoder, bytes, sizeof bytes, ev);
                // Only one- to three-byte messages addressed to our input port pass; longer events
                // such as system exclusive are dropped.
                if (n < 1 || n > 3 || ev->dest.port != inPort) continue;
                DWORD message = 0;
                // The bytes are packed low byte first, the same order Send unpacks.
                for (long i = 0; i < n; ++i)
                    message |= DWORD(bytes[i]) << (8 * i);
                message = CheckedShortMessage(message);
                if (!message) continue;
                auto it = sinks.find({ev->source.client, ev->source.port});
                // An event from a source no device has claimed goes to the own input device's
                // sink, if that device is claimed. One example is a client that subscribed itself
                // to our input port.
                if (it == sinks.end()) it = sinks.find(kOwnPort);
                if (it != sinks.end()) it->second(message, win_detail::ClockNowMs());
            }
        }
    }
};

// Another client's readable port, or (address kOwnPort) our own input port.
class AlsaInput final : public MidiInputDevice {
  public:
    AlsaInput(Sequencer& s, Address a, std::string name) : s_(s), address_(a), name_(std::move(name)) {}
    std::string Name() const override { return name_; }
    bool Present() const override
    {
        std::lock_guard lock(s_.mutex);
        return address_ == kOwnPort || s_.PortExists(address_);
    }
    MMRESULT Claim(MidiSink sink) override
    {
        std::lock_guard lock(s_.mutex);
        // Each address has one sink, so a second Claim fails until Release.
        if (s_.sinks.count(address_)) return MMSYSERR_ALLOCATED;
        // Subscribing our input port to the remote port makes its events reach Read; the own port
        // needs no subscription.
        if (address_ != kOwnPort &&
            snd_seq_connect_from(s_.seq, s_.inPort, address_.first, address_.second) < 0)
            return MMSYSERR_NODRIVER;
        s_.sinks.emplace(address_, std::move(sink));
        return MMSYSERR_NOERROR;
    }
    void Release() override
    {
        std::lock_guard lock(s_.mutex);
        if (address_ != kOwnPort) snd_seq_disconnect_from(s_.seq, s_.inPort, address_.first, address_.second);
        s_.sinks.erase(address_);
    }

  private:
    Sequencer& s_;
    const Address address_;
    const std::string name_;
};

// Another client's writable port, or (address kOwnPort) our own output port,
// whose messages go to whoever subscribed to it.
class AlsaOutput final : public MidiOutputDevice {
  public:
    AlsaOutput(Sequencer& s, Address a, std::string name) : s_(s), address_(a), name_(std::move(name)) {}
    std::string Name() const override { return name_; }
    bool Present() const override
    {
        std::lock_guard lock(s_.mutex);
        return address_ == kOwnPort || s_.PortExists(address_);
    }
    MMRESULT Claim() override
    {
        // Present takes the sequencer's mutex and releases it before the device's own mutex_ is
        // taken, so the two are never held together.
        if (!Present()) return MMSYSERR_NODRIVER;
        std::lock_guard lock(mutex_);
        if (claimed_) return MMSYSERR_ALLOCATED;
        claimed_ = true;
        return MMSYSERR_NOERROR;
    }
    void Release() override
    {
        std::lock_guard lock(mutex_);
        claimed_ = false;
    }
    MMRESULT Send(DWORD message) override
    {
        // The own port sends to its subscribers; any other port gets the event directly.
        return s_.Send(message, address_ == kOwnPort ? nullptr : &address_);
    }

  private:
    Sequencer& s_;
    const Address address_;
    const std::string name_;
    std::mutex mutex_;
    bool claimed_ = false;
};

template <typename Device, typename Base>
std::shared_ptr<Base> Cached(Sequencer& s, std::map<Address, std::shared_ptr<Base>>& cache, Address a,
                             const std::string& name)
{
    // operator[] creates an empty slot for a new address. A port renamed since the last scan gets
    // a fresh object, and holders of the old one keep it.
    auto& slot = cache[a];
    if (!slot || slot->Name() != name) slot = std::make_shared<Device>(s, a, name);
    return slot;
}

// The other clients' ports with all of the capability bits in caps, in address order.
template <typename Device, typename Base>
std::vector<std::shared_ptr<Base>> Scan(Sequencer& s, std::map<Address, std::shared_ptr<Base>>& cache,
                                        unsigned caps, const char* ownName)
{
    std::lock_guard lock(s.mutex);
    // The own port always comes first, under key kOwnPort, whatever else the scan finds.
    std::vector<std::shared_ptr<Base>> list{Cached<Device>(s, cache, kOwnPort, ownName)};
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(s.seq, client) >= 0) {
        int id = snd_seq_client_info_get_client(client);
        // Our own client and the system client are skipped.
        if (id == s.client || id == SND_SEQ_CLIENT_SYSTEM) continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(s.seq, port) >= 0) {
            unsigned have = snd_seq_port_info_get_capability(port);
            // A port is left out if it lacks any requested capability bit or is marked not to be
            // exported.
            if ((have & caps) != caps || (have & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
            Address a{id, snd_seq_port_info_get_port(port)};
            list.push_back(Cached<Device>(s, cache, a, snd_seq_port_info_get_name(port)));
        }
    }
    return list;
}

} // namespace

std::vector<std::shared_ptr<MidiInputDevice>> AlsaInputs()
{
    Sequencer* s = Sequencer::Get();
    if (!s) return {};
    // Inputs are the ports we read from by subscribing to them.
    return Scan<AlsaInput>(*s, s->inputs, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ, kOwnInputName);
}

std::vector<std::shared_ptr<MidiOutputDevice>> AlsaOutputs()
{
    Sequencer* s = Sequencer::Get();
    if (!s) return {};
    return Scan<AlsaOutput>(*s, s->outputs, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                            kOwnOutputName);
}

} // namespace media_detail

using media_detail::Sequencer;

std::string AlsaSequencerUnavailableReason()
{
    // Get runs first, so Reason has already been filled by Open if opening failed.
    return Sequencer::Get() ? std::string() : Sequencer::Reason();
}

std::string AlsaOwnInputPortAddress()
{
    Sequencer* s = Sequencer::Get();
    // For example, client 130 and port 0 give "130:0".
    return s ? std::to_string(s->client) + ":" + std::to_string(s->inPort) : std::string();
}

std::string AlsaOwnOutputPortAddress()
{
    Sequencer* s = Sequencer::Get();
    return s ? std::to_string(s->client) + ":" + std::to_string(s->outPort) : std::string();
}
