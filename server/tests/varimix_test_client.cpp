// varimix_test_client: a client process of ZarnVarimix for the rundown test.
// `varimix_test_client register <window>` creates the class through COM (the
// server must already run), registers the window value as an ordinary
// client, prints "id <client id>" and waits until its input closes or it is
// killed.

#include "varimix/izarnvarimix.h"

#include "platform/com/com.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3 || std::string(argv[1]) != "register") {
        std::fprintf(stderr, "usage: varimix_test_client register <window>\n");
        return 64;
    }
    CoInitialize(nullptr);
    ComPtr<IZarnVarimix> varimix;
    HRESULT hr = CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                                  varimix.ReceiveVoid());
    WORD id = 0xFFFF;
    if (SUCCEEDED(hr))
        hr =
            varimix->ZarnRegisterVarimixClient(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 0)), 0, &id);
    std::printf("id %d %08X\n", SUCCEEDED(hr) ? id : -1, static_cast<unsigned>(hr));
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
}
