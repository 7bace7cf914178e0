// What counts as a short MIDI message, shared by every device kind.

#include "platform/media/midi_device.h"

namespace media_detail {

int ShortMessageLength(BYTE status)
{
    if (status < 0x80) return 0;
    if (status < 0xF0) {
        BYTE kind = status & 0xF0;
        return kind == 0xC0 || kind == 0xD0 ? 2 : 3;
    }
    switch (status) {
    case 0xF1: // time code quarter frame
    case 0xF3: // song select
        return 2;
    case 0xF2: // song position
        return 3;
    case 0xF6: // tune request
    case 0xF8:
    case 0xFA:
    case 0xFB:
    case 0xFC:
    case 0xFE:
    case 0xFF:
        return 1;
    default: // system exclusive and the undefined 0xF4, 0xF5, 0xF9, 0xFD
        return 0;
    }
}

DWORD CheckedShortMessage(DWORD message)
{
    int length = ShortMessageLength(static_cast<BYTE>(message & 0xFF));
    if (length == 0) return 0;
    DWORD mask = length == 1 ? 0xFFu : length == 2 ? 0xFFFFu : 0xFFFFFFu;
    DWORD checked = message & mask;
    for (int i = 1; i < length; ++i)
        if ((checked >> (8 * i)) & 0x80) return 0; // a data byte must stay below 0x80
    return checked;
}

} // namespace media_detail

#include <atomic>

namespace media_detail {

UINT_PTR NextMidiHandleValue()
{
    static std::atomic<UINT_PTR> next{0x4D490001};
    return next.fetch_add(1);
}

} // namespace media_detail
