// mixcore_start_client: the client of the engine server's start benchmark,
// a program as small as a client of the engine can be. Creates ZarnVarimix
// through COM (which starts the server when it is not running), makes one
// call, and writes "answered <us>" on its standard output as soon as the
// answer is in, <us> being the microseconds from before the creation to the
// answer as this program itself sees them; then it ends. Exit code 1 when
// the creation or the call fails.

#include "varimix/izarnvarimix.h"

#include "platform/com/com.h"

#include <chrono>
#include <cstdio>

int main()
{
    CoInitialize(nullptr);
    const auto start = std::chrono::steady_clock::now();
    ComPtr<IZarnVarimix> varimix;
    HRESULT hr = CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                                  varimix.ReceiveVoid());
    WORD level = 0;
    if (SUCCEEDED(hr)) hr = varimix->ZarnGetStripLevel(2, 0, &level);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    if (SUCCEEDED(hr)) {
        std::printf(
            "answered %lld\n",
            static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()));
        std::fflush(stdout);
    }
    varimix = nullptr;
    CoUninitialize();
    if (FAILED(hr)) {
        std::fprintf(stderr, "mixcore_start_client: 0x%08X\n", static_cast<unsigned>(hr));
        return 1;
    }
    return 0;
}
