// A MIDI output driver for the media layer's tests ("Testmididriver.drv"):
// two ports, "Test Driver Port 0" and "Test Driver Port 1", that log every
// call of the entry point; port 1 refuses to open, and the message 0xFF is
// refused as an error of the sender.

#include "platform/media/midi_driver.h"

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex g_mutex;
std::vector<std::string> g_calls;

void Log(std::string call)
{
    std::lock_guard lock(g_mutex);
    g_calls.push_back(std::move(call));
}

} // namespace

// The calls so far but MODM_GETNUMDEVS and MODM_GETDEVCAPS, one a line
// ("open 0", "data 0 0x7F3C90", "close 0"), into text (cut to size), and
// forgets them.
extern "C" __attribute__((visibility("default"))) void TakeTestMidiDriverCalls(char* text, std::size_t size)
{
    std::lock_guard lock(g_mutex);
    std::string lines;
    for (const std::string& call : g_calls)
        lines += call + "\n";
    g_calls.clear();
    std::snprintf(text, size, "%s", lines.c_str());
}

extern "C" __attribute__((visibility("default"))) DWORD modMessage(UINT port, UINT message, DWORD_PTR param1,
                                                                    DWORD_PTR param2)
{
    switch (message) {
    case MODM_GETNUMDEVS:
        return 2;
    case MODM_GETDEVCAPS:
        std::snprintf(reinterpret_cast<char*>(param1), param2, "Test Driver Port %u", port);
        return MMSYSERR_NOERROR;
    case MODM_OPEN:
        Log("open " + std::to_string(port));
        return port == 1 ? MMSYSERR_ALLOCATED : MMSYSERR_NOERROR;
    case MODM_CLOSE:
        Log("close " + std::to_string(port));
        return MMSYSERR_NOERROR;
    case MODM_DATA: {
        char text[32];
        std::snprintf(text, sizeof text, "data %u 0x%lX", port, static_cast<unsigned long>(param1));
        Log(text);
        return param1 == 0xFF ? MMSYSERR_ERROR : MMSYSERR_NOERROR;
    }
    default:
        return MMSYSERR_NOTSUPPORTED;
    }
}
