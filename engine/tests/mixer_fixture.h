#pragma once
// The mixer functions on the linked engine: the model built, the applets
// created on the in-memory effects host and bound, the start-up routing laid,
// the simulated card of the test's runtime folder, and one registered client
// window that collects the engine's notifications. Tests call the exported
// functions and compare what they left with expected tables: the host's
// patches (by applet instance and port, as added to or removed from the
// start-up graph), the card's MIDI channel routing, the model's in-use
// tables and the notifications posted.

#include "engine/tests/fxlink_fixture.h"

#include "engine/varimix_events.h"

#include "platform/card/card_state.h"
#include "platform/win/core/window_types.h"

#include <ostream>
#include <string>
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

// One posted notification.
struct Event {
    DWORD code;
    DWORD param;
    bool operator==(const Event&) const = default;
};
void PrintTo(const Event& event, std::ostream* os);

class LinkedMixerTest : public LinkedEngineTest {
  protected:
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
    std::vector<Event> TakeEvents();

    // The in-use tables as one line of 0/1 digits per table, in the order
    // "ai" physical analog inputs, "di" digital inputs, "us" user sources,
    // "ao" analog outputs, "do" digital outputs, "ms" mixer analog slots,
    // "md" mixer digital inputs, "mu" mixer user inputs; e.g.
    // "ai 1000 di 0000 us 0000000000 ao 000000 do 0000 ms 1000 md 0000 mu 0000000000".
    static std::string InUse();
    static std::string NothingInUse();

    // One MIDI channel of the simulated card, as its routing stands.
    static CardMidiChannel CardMidi(DWORD bank, DWORD channel);

  private:
    std::vector<Patch> startup_;
    HWND client_ = nullptr;
    WORD clientId_ = kNone;
};
