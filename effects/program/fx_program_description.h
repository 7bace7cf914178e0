#pragma once
// What one DSP program image says, as plain constexpr data: the builder
// (fx_image_builder.h) turns a description into the exact RIFX bytes.

#include "platform/card/fxhost.h"

#include <array>
#include <span>
#include <string_view>

// A register that the program declares with a start value ('gprs').
struct FxRegisterInit {
    WORD reg;
    DWORD value;
};

// One 'tram' delay line. A write line (id with 0x1000) has distance 0 and is fed
// by the register in `connection`; a read line taps its delay memory at
// `address`, `distance` samples behind its write line, and its output goes to the
// instruction operand named by `connection` (an FxProgramLocation). Our images
// keep the data of line n in register 0x8000 + n and its address in 0x8000 + n + 1.
struct FxDelayLineDecl {
    WORD id;
    DWORD address;
    DWORD distance;
    WORD connection;
};

enum class FxScaleChunk { None, WetMix, Input };  // 'scal' list: none, 'wscl', 'iscl'

// Descriptions name only what their program has: the chunks and values a
// program lacks (no registers, no delay lines, no scale register, no delay
// memory) are the defaults below.
struct FxProgramDescription {
    std::string_view name;                       // 'ckid' program name
    std::span<const FxRegisterInit> gprs = {};   // no 'gprs' chunk when empty
    std::span<const FxDelayLineDecl> tram = {};  // no 'tram' chunk when empty ...
    bool emptyTramChunk = false;                 // ... unless this asks for an empty one
    WORD xtra;
    std::span<const WORD> inputs;                // 'inp ': the operand location that reads each input
    std::span<const WORD> outputs;               // 'outp': the register that holds each output
    FxScaleChunk scale = FxScaleChunk::None;
    WORD scaleRegister = 0;
    std::span<const FxInstruction> code;
    std::array<WORD, 6> allocation;              // 'rsrc' values 3 to 6, 11 and 12: the host's allocation counts
    std::array<DWORD, 2> delayMemory = {0, 0};   // 'rsrc' values 7/8 and 9/10: delay memory sizes in samples
};
