// mixcore_start_client: the client of the engine server's start benchmark.
// Creates ZarnVarimix through COM (which starts the server when it is not
// running), makes one call, and writes the microseconds from before the
// creation to the call's answer into the file named by its argument; exit
// code 1 when either fails.

#include "server/interface/izarnvarimix.h"

#include "platform/com/com.h"

#include <chrono>
#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mixcore_start_client <result file>\n");
        return 2;
    }
    CoInitialize(nullptr);
    const auto start = std::chrono::steady_clock::now();
    ComPtr<IZarnVarimix> varimix;
    HRESULT hr = CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                                  varimix.ReceiveVoid());
    WORD level = 0;
    if (SUCCEEDED(hr)) hr = varimix->ZarnGetStripLevel(2, 0, &level);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    varimix = nullptr;
    CoUninitialize();
    if (FAILED(hr)) {
        std::fprintf(stderr, "mixcore_start_client: 0x%08X\n", static_cast<unsigned>(hr));
        return 1;
    }
    std::ofstream(argv[1]) << std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() << '\n';
    return 0;
}
