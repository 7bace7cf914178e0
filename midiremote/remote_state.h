#pragma once
// RemoteState: what the main dialog, its pages and the control-change
// dispatcher share: the page on screen, the chosen devices and out channel,
// the six pages, the engine connection and the two MIDI ports. The main
// dialog owns it and hands it to its pages. Window thread (the ports are
// shared with the input thread as midi_ports.h says).

#include "midiremote/controller_map.h"
#include "midiremote/midi_ports.h"
#include "midiremote/varimix_connection.h"

#include <array>

class CSliderPage;

struct RemoteState {
    int activePage = 1;     // 1..6, the page on screen
    int midiInDevice = -1;  // -1: none
    int midiOutDevice = -1; // -1: none
    int outChannel = 0;     // 0..15
    std::array<CSliderPage*, kPageCount> pages{};
    CVarimixConnection engine;
    CMidiOutPort midiOut;
    CRemoteMidiIn midiIn;

    CSliderPage* Page(int number) const
    {
        return number >= 1 && number <= kPageCount ? pages[number - 1] : nullptr;
    }
};

// A control change (controller c, value v) as the dispatcher runs it: every
// row whose learned number is c moves its engine value (the NRPN rows send
// their sequence instead), in map order, and the page on screen shows the
// moved controls. v is clamped to 0..127 first.
void DispatchControlChange(RemoteState& state, int c, int v);
