/*
 * Sets up the shared plumbing for the cross-process tests. RegisterVarimix registers the proxy and
 * stub library and then the server's registry entry. ServerThread hosts the class object on its
 * own thread, whose message loop runs tasks posted by RunOnServer and stops on kStop. ConnectProxy
 * reaches that class object and makes a proxy. VarimixTest initialises COM and registers before
 * each test and uninitialises after it.
 */
#include "server/tests/varimix_test_support.h"

#include "server/object/varimix_registration.h"

#include "platform/com/com.h"
#include "platform/com/rpc/local_client.h"
#include "platform/os/module.h"
#include "platform/os/places.h"
#include "platform/os/thread.h"
#include "platform/win/core/message_queue.h"

#include <future>

namespace varimix_tests {

namespace {

constexpr UINT kRunTask = WM_APP + 1;
constexpr UINT kStop = WM_APP + 2;

} // namespace

void RegisterVarimix()
{
    HMODULE ps = LoadLibrary("Mixcoreps.dll");
    ASSERT_NE(ps, nullptr) << LastLoadErrorText();
    auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(ps, "DllRegisterServer"));
    ASSERT_NE(registerServer, nullptr);
    ASSERT_EQ(registerServer(), S_OK);
    FreeLibrary(ps);
    ASSERT_EQ(varimix::UpdateServerRegistry(true, (places::InstallDir() / "varimix_test_server").string()),
              S_OK);
}

// The constructor waits on ready until the thread has registered the class object and created its
// queue. A thread message posted before the queue exists is lost. The wait also keeps ready alive
// while the thread uses it.
ServerThread::ServerThread(varimix::EngineTable engine)
{
    std::promise<void> ready;
    std::future<void> started = ready.get_future();
    thread_ = std::thread([this, engine, &ready] {
        CoInitialize(nullptr);
        threadId_ = GetCurrentThreadId();
        {
            varimix::VarimixHost host(engine);
            registered_ = host.RegisterClassObject();
            MSG warm;
            PeekMessage(&warm, nullptr, 0, 0, PM_NOREMOVE); // the thread's queue exists from here
            ready.set_value();
            MSG msg;
            while (GetMessage(&msg, nullptr, 0, 0) > 0) {
                if (msg.message == kStop) break;
                if (msg.message == kRunTask)
                    (*reinterpret_cast<std::function<void()>*>(msg.lParam))();
                else
                    DispatchMessage(&msg); // the transport's own timers
            }
        }
        CoUninitialize();
    });
    started.wait();
}

// kStop ends the loop, so the host is destroyed and COM uninitialised on the server thread before
// join returns.
ServerThread::~ServerThread()
{
    PostThreadMessage(threadId_, kStop, 0, 0);
    thread_.join();
}

// The task lives on this stack, so waiting for done keeps it valid until the server thread has run
// it.
void ServerThread::RunOnServer(std::function<void()> fn)
{
    std::promise<void> done;
    std::function<void()> task = [&] {
        fn();
        done.set_value();
    };
    PostThreadMessage(threadId_, kRunTask, 0, reinterpret_cast<LPARAM>(&task));
    done.get_future().wait();
}

LONG ServerThread::ServerLocks() const
{
    return ThisModule().LockCount();
}

HRESULT ConnectProxy(ComPtr<IZarnVarimix>& proxy)
{
    ComPtr<IClassFactory> factory;
    RETURN_IF_FAILED(
        local_client::GetClassObject(CLSID_ZarnVarimix, IID_IClassFactory, factory.ReceiveVoid()));
    return factory->CreateInstance(nullptr, IID_IZarnVarimix, proxy.ReceiveVoid());
}

// Registration runs before every test, so the registry entries are in place whichever test runs
// first.
void VarimixTest::SetUp()
{
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    RegisterVarimix();
}

void VarimixTest::TearDown()
{
    CoUninitialize();
}

} // namespace varimix_tests

// The test program's module: the object's AddRef and Release lock it.
ComModule& ThisModule()
{
    static ComModule module;
    return module;
}
