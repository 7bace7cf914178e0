#pragma once
// The generator numbers the SoundFont 2 format defines, which the converter
// writes and its tests' checker reads: 0 to 58 but the unused and reserved
// ones (14, 18 to 20, 42, 49 and 55, which SoundFont 1 banks use for the
// sample's pitch). Any other number a bank carries (a damaged or hostile
// one: 59, 273, 65535) means nothing in a SoundFont 2 file.

#include <cstdint>

constexpr bool IsSoundFont2Generator(std::uint16_t oper)
{
    switch (oper) {
    case 14:
    case 18:
    case 19:
    case 20:
    case 42:
    case 49:
    case 55:
        return false;
    default:
        return oper <= 58;
    }
}
