#pragma once
// The mixer functions as a client of the engine sees them: the model built,
// the engine initialised, one window of this process registered as a client
// whose notifications the test takes off its queue, and the simulated card of
// the test's runtime folder. Linked (the default), the applets are created on
// the in-memory effects host and bound and the start-up routing is laid;
// unlinked, the effects host is never linked and only the model changes.
// Each case starts from the values a freshly loaded library has (value
// cache, flags, card call log).
//
// Tests call the exported functions and compare what they left with expected
// tables: the host's patches (by applet instance and port, as added to or
// removed from the start-up graph), the card's controls and MIDI channel
// routing, the model's in-use tables and the notifications posted.

#include "engine/tests/fxlink_fixture.h"

#include "engine/mixcore.h"
#include "varimix/varimix_events.h"

#include "platform/card/card_calllog.h"
#include "platform/card/card_state.h"
#include "platform/win/core/window_types.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

// One host patch between applet instances: output `output` of `from` feeds
// input `input` of `to`.
struct Patch {
    WORD from, output, to, input;
    auto operator<=>(const Patch&) const = default;
};
void PrintTo(const Patch& patch, std::ostream* os);

// Patches into and out of the I/O ports applet and the DSP mixer, by port.
constexpr Patch IoToMixer(WORD portsOut, WORD mixerIn)
{
    return {AppletPorts, portsOut, AppletMixer, mixerIn};
}

// One posted notification: its code and its 32-bit parameter.
struct Event {
    DWORD code;
    DWORD param;
    bool operator==(const Event&) const = default;
};
void PrintTo(const Event& event, std::ostream* os);
using EngineEvents = std::vector<Event>;

// Its own set-up replaces the linked fixture's; the port read-outs are shared.
class LinkedMixerTest : public LinkedEngineTest {
  protected:
    explicit LinkedMixerTest(bool linked = true) : linked_(linked) {}

    void SetUp() override;
    void TearDown() override;

    // Every host patch, sorted, by applet instance.
    std::vector<Patch> Patches() const;
    // The patches that the start-up graph did not have, and those of it that
    // are gone; both sorted.
    std::vector<Patch> Added() const;
    std::vector<Patch> Removed() const;
    // The start-up graph, sorted.
    const std::vector<Patch>& StartupPatches() const { return startup_; }

    // The notifications posted since the last call, oldest first.
    EngineEvents TakeEvents();

    // The card's mixer control writes since the last call, as (control, value).
    static std::vector<std::pair<DWORD, DWORD>> TakeControlWrites();

    // The in-use tables as one line of 0/1 digits per table, in the order
    // "ai" physical analog inputs, "di" digital inputs, "us" user sources,
    // "ao" analog outputs, "do" digital outputs, "ms" mixer analog slots,
    // "md" mixer digital inputs, "mu" mixer user inputs; e.g.
    // "ai 1000 di 0000 us 0000000000 ao 000000 do 0000 ms 1000 md 0000 mu 0000000000".
    static std::string InUse();
    static std::string NothingInUse();

    // One MIDI channel of the simulated card, as its routing stands.
    static CardMidiChannel CardMidi(DWORD bank, DWORD channel);

    const bool linked_;

  private:
    CardCallRecording recording_; // the tests read the card's calls
    std::vector<Patch> startup_;
    HWND client_ = nullptr;
    WORD clientId_ = kNone;
};

// The same engine with the effects host never linked.
class UnlinkedMixerTest : public LinkedMixerTest {
  protected:
    UnlinkedMixerTest() : LinkedMixerTest(false) {}
};
