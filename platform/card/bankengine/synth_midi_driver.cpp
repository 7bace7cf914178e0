// The synthesizer's MIDI driver (libsynthmidi.so, "Synthmidi.drv"): the
// card's two synthesizer inputs as MIDI output ports of every process that
// lists the media layer's devices once the driver is installed
// (platform/media/midi_driver.h). What a port receives is recorded as the
// synthesizer's input (synth_midi.h), the one synthesizer of the card
// whichever process plays it. It loads none of the bank engine.

#include "platform/card/bankengine/bank_engine_protocol.h"
#include "platform/card/bankengine/synth_midi.h"
#include "platform/card/card_store.h"
#include "platform/media/midi_driver.h"

#include <cstring>

namespace {

// The card must be plugged in and its driver enabled for a port to open.
MMRESULT OpenPort()
{
    const auto card = CardReadState(nullptr);
    return card && card->present && card->enabled ? MMSYSERR_NOERROR : MMSYSERR_NODRIVER;
}

MMRESULT PortName(char* name, DWORD_PTR size, UINT port)
{
    if (!name || size == 0) return MMSYSERR_INVALPARAM;
    std::strncpy(name, kZarnDeviceNames[port], size - 1);
    name[size - 1] = '\0';
    return MMSYSERR_NOERROR;
}

} // namespace

extern "C" __attribute__((visibility("default"))) DWORD modMessage(UINT port, UINT message, DWORD_PTR param1,
                                                                    DWORD_PTR param2)
{
    if (message == MODM_GETNUMDEVS) return kZarnEngineDevices;
    if (port >= kZarnEngineDevices) return MMSYSERR_BADDEVICEID;
    switch (message) {
    case MODM_GETDEVCAPS:
        return PortName(reinterpret_cast<char*>(param1), param2, port);
    case MODM_OPEN:
        return OpenPort();
    case MODM_CLOSE:
        return MMSYSERR_NOERROR;
    case MODM_DATA:
        return SynthRecordMidi(port, static_cast<DWORD>(param1), nullptr) ? MMSYSERR_NOERROR : MMSYSERR_ERROR;
    default:
        return MMSYSERR_NOTSUPPORTED;
    }
}
