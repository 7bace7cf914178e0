#pragma once
// The card driver's port service: single reads and writes of the card's I/O
// registers, one 22-byte CardPortRequest per DeviceIoControl call with
// control code CardDriverIoctl::PORT_ACCESS. Shared by the simulated driver
// (card_device.h) and the programs that send the packets.

#include "platform/base/types.h"

#include <cstddef>

// The control codes of the card driver device.
enum class CardDriverIoctl : DWORD {
    PORT_ACCESS = 19, // CardPortRequest packets
    ASIO = 0xFFFF,    // AsioDriverRequest records (card_asio_protocol.h)
};

constexpr WORD CARD_PORT_SERVICE = 0x00A4;
constexpr WORD CARD_PORT_READ = 5;
constexpr WORD CARD_PORT_WRITE = 6;
// The fixed word every port packet carries, which the port service checks.
constexpr WORD CARD_PORT_SELECTOR = 0x5A50;

// Access widths.
constexpr WORD CARD_PORT_BYTE = 0;
constexpr WORD CARD_PORT_WORD = 1;
constexpr WORD CARD_PORT_DWORD = 2;

// The three ports of the card's I/O space the driver serves, each with one width.
constexpr WORD CARD_PORT_CONFIG = 0x14;        // double word: card configuration
constexpr WORD CARD_PORT_CODEC_DATA = 0x1C;    // word: the codec register the address port selects
constexpr WORD CARD_PORT_CODEC_ADDRESS = 0x1E; // byte: write the register number; read bit 7 = ready
constexpr BYTE CARD_CODEC_READY = 0x80;

// A read carries all ones as its value.
constexpr DWORD CARD_PORT_READ_VALUE = 0xFFFFFFFF;

#pragma pack(push, 2)
struct CardPortRequest {
    WORD service = CARD_PORT_SERVICE;
    WORD operation = 0; // CARD_PORT_READ or CARD_PORT_WRITE
    DWORD reserved0 = 0;
    WORD reserved1 = 0;
    WORD selector = CARD_PORT_SELECTOR;
    WORD reserved2 = 0;
    WORD width = 0; // CARD_PORT_BYTE, _WORD or _DWORD
    WORD port = 0;
    DWORD value = 0; // written value; CARD_PORT_READ_VALUE in a read
};
#pragma pack(pop)

static_assert(sizeof(CardPortRequest) == 22);
static_assert(offsetof(CardPortRequest, selector) == 10);
static_assert(offsetof(CardPortRequest, width) == 14);
static_assert(offsetof(CardPortRequest, port) == 16);
static_assert(offsetof(CardPortRequest, value) == 18);

// Bytes a read of that width answers: 1, 2 or 4; 0 for a width that is none.
constexpr DWORD CardPortWidthBytes(WORD width)
{
    return width == CARD_PORT_BYTE ? 1 : width == CARD_PORT_WORD ? 2 : width == CARD_PORT_DWORD ? 4 : 0;
}
