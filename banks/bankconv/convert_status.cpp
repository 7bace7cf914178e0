/*
 * Maps each conversion status to the exported result code, several statuses sharing one result.
 */
#include "banks/bankconv/convert_status.h"

// CONVERT_CANNOT_OPEN and CONVERT_TARGET_EXISTS both give SFC_INVALID_PATH; any value outside the
// enum gives SFC_UNDEFINED.
SFConverterResult ResultFromStatus(std::uint16_t status)
{
    switch (status) {
    case CONVERT_OK:
        return SFC_OK;
    case CONVERT_BAD_VERSION:
        return SFC_INVALID_VERSION;
    case CONVERT_NO_MEMORY:
        return SFC_OUT_OF_MEMORY;
    case CONVERT_CANNOT_OPEN:
        return SFC_INVALID_PATH;
    case CONVERT_BAD_CHUNK:
        return SFC_INVALID_FORMAT;
    case CONVERT_WRITE_PROTECTED:
        return SFC_ACCESS_DENIED;
    case CONVERT_TARGET_EXISTS:
        return SFC_INVALID_PATH;
    case CONVERT_BAD_SAMPLE_ADDRESS:
        return SFC_INVALID_FORMAT;
    default:
        return SFC_UNDEFINED;
    }
}
