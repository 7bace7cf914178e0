// varimix_test_server: a small engine server for the cross-process tests. It
// hosts ZarnVarimix over the engine's real client registry and notifications
// (the model built, no card), with one test row: ZarnInitialiseToDefaultMixer
// prints "in-call" and takes a minute, so a test can kill the server in the
// middle of a call.
// Every start appends the pid to <runtime>/varimix_test_server.starts.
//
// With -Embedding (started by COM activation) it says "started (pid <pid>)"
// and "ended" on standard error and runs until a client has called
// ZarnVarimixInitialisedOk and every client has gone; otherwise it prints
// "ready" and runs until its input closes.

#include "server/object/varimix_host.h"

#include "engine/mixcore.h"
#include "engine/model/engine_model.h"
#include "engine/model/engine_state.h"

#include "platform/com/com.h"
#include "platform/com/rpc/local_server.h"
#include "platform/os/places.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/testing/peer_loop.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

ComModule& ThisModule()
{
    static ComModule module;
    return module;
}

namespace {

int LongCall()
{
    std::printf("in-call\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::minutes(1));
    return 1;
}

// The server's own locks (its class object), held while no client is there.
LONG g_ownLocks = 0;
// Whether a client has been served: one seen by the timer below, or one that
// called ZarnVarimixInitialisedOk (clients may come and go between two looks
// of the timer, so a test that wants the server to end makes that call).
bool g_served = false;

int ServedInitialisedOk()
{
    g_served = true;
    return ZarnVarimixInitialisedOk();
}

// Ends the loop once a client has been served and all have gone (looked at
// every 50 ms: the server learns of a closed connection only in its loop).
void EndWhenClientsAreGone(HWND, UINT, UINT_PTR, DWORD)
{
    const bool idle = local_server::ConnectionCount() == 0 && ThisModule().LockCount() == g_ownLocks;
    if (!idle) g_served = true; // a client seen here has been served too
    if (g_served && idle) PostQuitMessage(0);
}

} // namespace

int main(int argc, char** argv)
{
    const bool embedding = argc > 1 && std::string(argv[1]) == "-Embedding";
    if (std::optional<std::filesystem::path> runtime = places::Runtime())
        std::ofstream(*runtime / "varimix_test_server.starts", std::ios::app) << ::getpid() << "\n";
    if (!BuildEngineModel()) return 3;
    Engine().initialised = TRUE;

    varimix::EngineTable engine = varimix::RealEngine();
    base::Get<varimix::VarimixSlot::ZarnInitialiseToDefaultMixer>(engine) = &LongCall;
    base::Get<varimix::VarimixSlot::ZarnVarimixInitialisedOk>(engine) = &ServedInitialisedOk;

    CoInitialize(nullptr);
    int code = 0;
    {
        varimix::VarimixHost host(engine);
        if (FAILED(host.RegisterClassObject())) return 4;
        g_ownLocks = ThisModule().LockCount();
        if (embedding) {
            std::fprintf(stderr, "varimix_test_server: started (pid %d)\n", static_cast<int>(::getpid()));
            SetTimer(nullptr, 0, 50, &EndWhenClientsAreGone);
            MSG msg;
            while (GetMessage(&msg, nullptr, 0, 0) > 0)
                DispatchMessage(&msg);
            std::fprintf(stderr, "varimix_test_server: ended\n");
        } else {
            std::printf("ready\n");
            std::fflush(stdout);
            code = win_testing::RunUntilInputCloses();
        }
    }
    CoUninitialize();
    return code;
}
