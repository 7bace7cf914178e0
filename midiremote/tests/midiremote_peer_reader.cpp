// midiremote_peer_reader: a second client of the engine server for the
// remote control's end-to-end test. It creates ZarnVarimix through COM (the
// server must already run), reads the level of the strip given by its
// arguments and prints it, or "failed <hr>".
//   midiremote_peer_reader <type> <index>

#include "varimix/izarnvarimix.h"

#include "platform/com/com.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: midiremote_peer_reader <type> <index>\n");
        return 2;
    }
    CoInitialize(nullptr);
    ComPtr<IZarnVarimix> varimix;
    WORD level = 0;
    HRESULT hr = CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                                  varimix.ReceiveVoid());
    if (SUCCEEDED(hr))
        hr = varimix->ZarnGetStripLevel(static_cast<WORD>(std::atoi(argv[1])), static_cast<WORD>(std::atoi(argv[2])),
                                        &level);
    if (SUCCEEDED(hr))
        std::printf("%u\n", unsigned(level));
    else
        std::printf("failed %08X\n", static_cast<unsigned>(hr));
    std::fflush(stdout);
    varimix = nullptr;
    CoUninitialize();
    return SUCCEEDED(hr) ? 0 : 1;
}
