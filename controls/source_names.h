#pragma once
// Display names the mixer builds from texts of its resource library
// (control_text_ids.h): the names of strip sources, what uses an effect, the
// string id of an effect's name, and the record-source menu index of the
// engine's record selection. User-interface thread only.

#include "controls/mixer_queries.h"
#include "platform/base/types.h"

#include <string>

// Source kinds: the strip types 0-4 and 6 for an aux bus.
constexpr WORD kSourceAuxBus = 6;

// The name of a source: kind 0 (mono analog) index 0-3, kind 1 (stereo
// digital) index 0-1, kind 2 (wave), kind 3 (MIDI), kind 4 (user source)
// index 0-19 (one text per pair), kind 6 (aux bus) index 0-3; anything else
// gives an empty text. With withChannel and a kind other than 0 and 6, the
// channel's name follows in brackets ("[" left or right "]"; nothing inside
// for a channel other than 0 and 1).
void FormatStripSourceName(std::string& out, int kind, int index, int channel, BOOL withChannel);

// Names what uses an effect, for the effects list and the insert menus.
// Answers 0xFFFF, out unchanged, for an effect the mixer does not have
// (effect >= GetEffectCount); the effect number, out unchanged, when its
// input 0 is free; otherwise the effect number with out naming the user: the
// source of input 0, or for mono inputs the mono-input text and the strip
// number ("<text> 1"), followed by "+<n>" for a second mono strip on input 1.
WORD DescribeEffectUsage(WORD effect, std::string& out, IMixerQueries& mixer);

// The string id of an effect's display name: effects 0-9, 12 and 13; -1 for
// every other id (10, 11, 14, 15 and beyond).
int GetEffectNameStringId(WORD effect);

// The record-source menu index (0 none, 1 record mix, 2-5 aux buses, 6-9
// analog inputs, 10-13 input pairs, 14 wave, 15 MIDI, 16-20 user source
// pairs) of the engine's record selection; 0xFFFF for an unknown mode.
WORD GetRecordSourceIndex(IMixerQueries& mixer);
