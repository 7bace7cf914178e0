#pragma once
// The card's factory banks as SoundFont 2 banks in the General MIDI layout:
// the 128 programs of bank 0 over one instrument per family, a drum kit on
// bank 128 and a few variations on bank 8. The 2M set samples at 22050 Hz
// with one voice per family; the 8M set at 44100 Hz with a low and a high
// voice per family and four drum kits.

#include "platform/formats/testing/sf2_builder.h"

namespace synthbank {

enum class FactorySet { Set2M, Set8M };

sf2_builder::Bank MakeFactoryBank(FactorySet set);

} // namespace synthbank
