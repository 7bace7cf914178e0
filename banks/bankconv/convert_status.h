#pragma once
// The status that every conversion step returns, and its mapping to the
// exported result codes.

#include "banks/bankconv/sf_converter.h"

#include <cstdint>

enum ConvertStatus : std::uint16_t {
    CONVERT_OK = 0,
    CONVERT_BAD_VERSION = 1, // ifil is not 1.00; layering names an instrument without zones
    CONVERT_NO_MEMORY = 2,
    CONVERT_CANNOT_OPEN = 3,        // source unreadable, target cannot be created
    CONVERT_BAD_CHUNK = 4,          // unknown or malformed list, sub-chunk or reference
    CONVERT_WRITE_PROTECTED = 5,    // the user declined to replace a write-protected target
    CONVERT_TARGET_EXISTS = 6,      // the user declined to replace an existing target
    CONVERT_BAD_SAMPLE_ADDRESS = 7, // a dropped sample is in use
};

// The exported result for a conversion status (901 for any status not listed).
SFConverterResult ResultFromStatus(std::uint16_t status);
