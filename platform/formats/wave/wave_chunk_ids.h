#pragma once
// The ids of the chunks (and list types) the WAV file reads and writes.

#include "platform/formats/riff_chunk.h"

#include <cstdint>

constexpr std::uint32_t kWaveId = FourCC("WAVE");   // the form's type
constexpr std::uint32_t kFmtId = FourCC("fmt ");    // the format
constexpr std::uint32_t kDataId = FourCC("data");   // the sample frames
constexpr std::uint32_t kFactId = FourCC("fact");   // the frame count, kept and rewritten
constexpr std::uint32_t kSmplId = FourCC("smpl");   // sampler header and loops
constexpr std::uint32_t kCueId = FourCC("cue ");    // cue points
constexpr std::uint32_t kAdtlType = FourCC("adtl"); // the associated-data list
constexpr std::uint32_t kLablId = FourCC("labl");   // a cue's label
constexpr std::uint32_t kLtxtId = FourCC("ltxt");   // a cue's region length and text
constexpr std::uint32_t kPlstId = FourCC("plst");   // a playlist of cues, never kept
