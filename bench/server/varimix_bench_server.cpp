// varimix_bench_server: the server process of varimix_bench. Hosts
// ZarnVarimix over the engine table with one trivial engine function
// (ZarnGetStripLevel answers 1234 without touching a model), so that a call
// measures the transport alone: proxy, socket, this process's message loop,
// stub, object and back. Prints "ready" once its class object listens and
// serves until its input closes.

#include "server/object/varimix_host.h"

#include "platform/com/com.h"
#include "platform/win/testing/peer_loop.h"

#include <cstdio>

ComModule& ThisModule()
{
    static ComModule module;
    return module;
}

namespace {

WORD BenchLevel(WORD, WORD)
{
    return 1234;
}

} // namespace

int main()
{
    CoInitialize(nullptr);
    int code = 0;
    {
        varimix::EngineTable engine = varimix::RealEngine();
        base::Get<varimix::VarimixSlot::ZarnGetStripLevel>(engine) = &BenchLevel;
        varimix::VarimixHost host(engine);
        const HRESULT registered = host.RegisterClassObject();
        if (FAILED(registered)) {
            std::fprintf(stderr, "varimix_bench_server: cannot register the class object (0x%08X)\n",
                         static_cast<unsigned>(registered));
            code = 1;
        } else {
            std::printf("ready\n");
            std::fflush(stdout);
            code = win_testing::RunUntilInputCloses();
        }
    }
    CoUninitialize();
    return code;
}
