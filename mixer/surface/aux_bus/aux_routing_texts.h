#pragma once
// The names the aux bus panel shows and puts into its menus: which text
// names a physical pair on a bus button, and who uses a physical input or
// output (for the bracketed notes of the send and return menus). UI thread
// only (the texts come from the current resource module).

#include "platform/base/types.h"

#include <string>

class CMixerEngineCalls;

// The text id of a physical pair on a bus's send (send) or return button:
// analog first output 0, 2, 4 or digital 0, 2 (the front unit's 2/3, or the
// multi-out card's with multiOut). 0 for a pair the panel has no name for.
UINT PhysicalRoutingTextId(BOOL send, BOOL digital, WORD first, BOOL multiOut);

// Who uses physical input `input`: an aux bus's return ("Aux n Return"), a
// digital strip ("In Use") or a mono strip (its input's name).
std::string DescribeInputUser(CMixerEngineCalls& engine, BOOL digital, WORD input);
// Who uses physical output `output`: an aux bus's send ("Aux n") or the
// stereo mix.
std::string DescribeOutputUser(CMixerEngineCalls& engine, BOOL digital, WORD output);
