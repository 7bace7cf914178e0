#pragma once
// The card's AC97 codec: 64 registers of 16 bits at the even register
// numbers 0x00-0x7E, as the AC97 standard numbers them. Writing register 0x00
// resets the codec: every register returns to its power-on value. The two
// vendor-id registers 0x7C and 0x7E are read-only. The register file lives
// in the card's state (card_state.h), so every process sees one codec.

#include "platform/base/types.h"

#include <array>
#include <cstddef>

constexpr std::size_t CARD_CODEC_REGISTERS = 64;
constexpr BYTE CARD_CODEC_RESET = 0x00;
constexpr BYTE CARD_CODEC_VENDOR_ID1 = 0x7C;
constexpr BYTE CARD_CODEC_VENDOR_ID2 = 0x7E;

using CardCodecRegisters = std::array<WORD, CARD_CODEC_REGISTERS>;

// The register file right after a reset.
const CardCodecRegisters& CardCodecPowerOnValues();

// Whether `reg` names a codec register (even, 0x00-0x7E).
constexpr bool CardCodecIsRegister(DWORD reg)
{
    return reg < 2 * CARD_CODEC_REGISTERS && reg % 2 == 0;
}

// Whether a write to `reg` stores the value (not the reset, not a read-only one).
constexpr bool CardCodecIsStored(DWORD reg)
{
    return CardCodecIsRegister(reg) && reg != CARD_CODEC_RESET && reg != CARD_CODEC_VENDOR_ID1 &&
           reg != CARD_CODEC_VENDOR_ID2;
}

// Applies a write of `value` to register `reg` (an even number 0x00-0x7E):
// 0x00 resets, the vendor ids ignore it, the others store it.
void CardCodecWrite(CardCodecRegisters& codec, BYTE reg, WORD value);

// The register's AC97 name ("Master Volume"), or "" for one without a name here.
const char* CardCodecRegisterName(BYTE reg);
