// Texts of the multimedia result codes, as the MIDI functions' callers show them.

#include "platform/media/midi.h"

#include <algorithm>
#include <cstring>

namespace {

// Each known code maps to a fixed text. Any other code gives nullptr, which CopyText reports as
// MMSYSERR_BADERRNUM.
const char* ResultText(MMRESULT result)
{
    switch (result) {
    case MMSYSERR_NOERROR:
        return "The operation completed successfully.";
    case MMSYSERR_ERROR:
        return "An unspecified error occurred in the MIDI device.";
    case MMSYSERR_BADDEVICEID:
        return "There is no MIDI device with that number.";
    case MMSYSERR_ALLOCATED:
        return "The MIDI device is already in use by another handle.";
    case MMSYSERR_INVALHANDLE:
        return "The MIDI handle is not open.";
    case MMSYSERR_NODRIVER:
        return "The MIDI device is no longer present.";
    case MMSYSERR_NOMEM:
        return "There is not enough memory for the MIDI device.";
    case MMSYSERR_NOTSUPPORTED:
        return "The MIDI device does not support this operation.";
    case MMSYSERR_INVALFLAG:
        return "An invalid flag was passed to the MIDI function.";
    case MMSYSERR_INVALPARAM:
        return "An invalid parameter was passed to the MIDI function.";
    case MMSYSERR_HANDLEBUSY:
        return "The MIDI handle cannot be used from inside its own callback.";
    case MIDIERR_NODEVICE:
        return "There is no MIDI output device.";
    default:
        return nullptr;
    }
}

// The unknown-code check comes first, so an unknown code answers MMSYSERR_BADERRNUM even when the
// buffer is null or has size zero.
MMRESULT CopyText(MMRESULT result, char* text, UINT cchText)
{
    const char* found = ResultText(result);
    if (!found) return MMSYSERR_BADERRNUM;
    if (!text || cchText == 0) return MMSYSERR_INVALPARAM;
    // Leaves room for the terminator. With cchText 10, the text is cut to 9 characters plus '\0';
    // with cchText 1, the result is an empty string.
    std::size_t n = std::min<std::size_t>(std::strlen(found), cchText - 1);
    std::memcpy(text, found, n);
    text[n] = '\0';
    return MMSYSERR_NOERROR;
}

} // namespace

// Input and output share one table, so both functions give the same text and result for every
// code.
MMRESULT midiInGetErrorText(MMRESULT result, char* text, UINT cchText)
{
    return CopyText(result, text, cchText);
}

MMRESULT midiOutGetErrorText(MMRESULT result, char* text, UINT cchText)
{
    return CopyText(result, text, cchText);
}
