#pragma once
// What the four words of a ParamTag (controls/parameter.h) mean to the
// mixer's document, the sink of every parameter it holds
// (CMixdeskDoc::OnParamChanged); 0xFFFF marks a word that is not used:
//
// | parameter         | kind         | index       | control | sub             |
// |-------------------|--------------|-------------|---------|-----------------|
// | strip level       | StripType 0-4| strip index | 0       | 0xFFFF          |
// | strip pan         | StripType 0-4| strip index | 1       | 0xFFFF          |
// | strip aux send    | StripType 0-4| strip index | 4       | send 0 or 1     |
// | stereo-mix level  | 5            | channel 0/1 | 0       | 0xFFFF          |
// | aux return level  | 6            | bus 0-3     | 0       | 0xFFFF          |
// | effect parameter  | 7            | EffectId    | 0xFFFF  | parameter index |
// | record level      | 8            | 0xFFFF      | 0       | 0xFFFF          |
// | analog input gain | 9            | input 0/1   | 0xFFFF  | 0xFFFF          |
//
// The strip sets and effect sets write their tags in Bind; the document
// writes the others when it starts. The sink ignores the control word of
// kinds 7, 8 and 9.

#include "platform/base/types.h"

// The kinds after the strip types.
enum ParamKind : WORD {
    ParamKindStereoMix = 5,
    ParamKindAuxReturn = 6,
    ParamKindEffect = 7,
    ParamKindRecordLevel = 8,
    ParamKindAnalogGain = 9,
};

// The control words.
constexpr WORD kTagControlLevel = 0;
constexpr WORD kTagControlPan = 1;
constexpr WORD kTagControlAuxSend = 4;

constexpr WORD kTagUnused = 0xFFFF;
