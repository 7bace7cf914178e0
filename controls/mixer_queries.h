#pragma once
// What the name builders (source_names.h) ask of the mixer: which strip or
// bus uses an effect, and what the engine records. The mixer's document
// implements it over the engine; tests give a recording fake. Called on the
// user-interface thread.

#include "platform/base/types.h"

class IMixerQueries {
  public:
    virtual ~IMixerQueries() = default;
    // The number of engine effects (16).
    virtual DWORD GetEffectCount() = 0;
    virtual BOOL EffectInputInUse(WORD effect, WORD input) = 0;
    virtual BOOL EffectOutputInUse(WORD effect, WORD output) = 0;
    // The usage kind (a StripType, 6 an aux bus) of the effect's input, with
    // the user's index and, when withChannel is set, its channel.
    virtual WORD GetEffectInputUsage(WORD effect, WORD input, BOOL withChannel, WORD* index,
                                     WORD* channel) = 0;
    // The record selection: the mode (0-7) with its pair values a (pass 10 to
    // ask for the source pair) and b; *variant tells the output part.
    virtual WORD GetRecordSelectMode(WORD* a, WORD* b, int* variant) = 0;
};
