#pragma once
// What the IZarnVarimix tests share: Mixcoreps and the class registered in
// the test's registry, a server thread that hosts ZarnVarimix over an engine
// table and serves its socket from its own message loop (the server's main
// thread stands in), and proxies connected to it through the socket.

#include "server/object/varimix_host.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace varimix_tests {

// Registers libmixcoreps.so (its DllRegisterServer) and both server scripts
// with LocalServer32 = <install folder>/varimix_test_server.
void RegisterVarimix();

// The server thread. Starts it and waits until its class object listens.
class ServerThread {
  public:
    explicit ServerThread(varimix::EngineTable engine);
    ~ServerThread(); // stops the loop, revokes, joins
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    HRESULT registered() const { return registered_; }
    // The server's module lock count (the object's AddRef/Release).
    LONG ServerLocks() const;
    // Runs fn on the server thread and waits for it.
    void RunOnServer(std::function<void()> fn);

  private:
    void Run(varimix::EngineTable engine);

    std::thread thread_;
    DWORD threadId_ = 0;
    HRESULT registered_ = E_FAIL;
};

// A proxy of ZarnVarimix over its own connection to the class's socket,
// made through the client half of the transport (never the in-process class
// object of the server thread).
HRESULT ConnectProxy(ComPtr<IZarnVarimix>& proxy);

// COM on the test thread, Mixcoreps and the class registered.
class VarimixTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace varimix_tests
