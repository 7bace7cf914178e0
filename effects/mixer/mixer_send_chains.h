#pragma once
// MixerSendChains: the aux-send routing of the mixer applet, done by rewriting
// operands of the running "Mixer" program.
//
// The program sums each aux-send bus from the send instructions of its
// members. In program order, the first member starts the sum (its operand 1
// reads zero), every later member adds to it (operand 1 reads the bus's sum
// register), every member writes the sum (operand 4), and the bus's two output
// instructions read it (operand 1; zero when the bus has no member). The
// program's own words for a bus's sum register are read from its output
// instructions when the program is loaded ("saved words"), before anything
// rewrites them.
//
// Called by the applet from its "Send n Assign" parameters and its hooks, on
// the engine's one thread. Program-word write results are not examined: the
// host keeps the words in memory and a failing write has no remedy here.

#include "effects/mixer/mixer_strips.h"

#include <span>

// The send assignments the chains read when a bus loses its first member:
// strip by strip, the bus of each of its two sends (0..3).
struct MixerSendAssignments {
    std::array<std::array<int, kMixerSendCount>, kMixerStripCount> bus{};
};

class MixerSendChains {
  public:
    // After the program is loaded: reads each bus's saved words from its
    // output instructions, clears every chain head and silences every bus
    // output. Fails (with nothing written) when a word cannot be read.
    HRESULT Reset(IFxProgram& program);

    // Moves send `send` (0 or 1) of `strip` from bus `from` to bus `to` (they
    // may be equal: the send then rejoins its bus and the same words are
    // written again). `assigned` holds every send's bus before the move (the
    // moving send's entry is `from`). Does nothing for a strip without that
    // send or a bus outside 0..3.
    void Move(IFxProgram& program, const MixerSendAssignments& assigned, int strip, int send, int from,
              int to);

  private:
    struct Bus {
        WORD headLeft = 0; // 0: no member (no send instruction is 0)
        WORD headRight = 0;
        WORD savedLeft = 0;
        WORD savedRight = 0;
    };

    void Leave(IFxProgram& program, const MixerSendAssignments& assigned, const MixerSendPath& path, int bus);
    void Join(IFxProgram& program, const MixerSendPath& path, int bus);
    // The first send (in program order) on `bus` other than the one whose left
    // instruction is `except`, or null.
    static const MixerSendPath* FirstMember(const MixerSendAssignments& assigned, int bus, WORD except);

    std::array<Bus, kMixerBusCount> buses_{};
};
