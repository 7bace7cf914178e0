#pragma once
// The engine's one object, reached from a test as a client program reaches
// it: COM initialised for the object's life, the object created on first use
// (its activation starts the engine server when none runs).

#include "varimix/izarnvarimix.h"

#include "platform/com/com.h"

namespace mixcore_tests {

class VarimixClient {
  public:
    VarimixClient() { CoInitialize(nullptr); }
    ~VarimixClient()
    {
        varimix_ = nullptr;
        CoUninitialize();
    }
    VarimixClient(const VarimixClient&) = delete;
    VarimixClient& operator=(const VarimixClient&) = delete;

    // The object, nullptr when it cannot be created.
    IZarnVarimix* Get()
    {
        if (!varimix_ && FAILED(CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER,
                                                 IID_IZarnVarimix, varimix_.ReceiveVoid())))
            return nullptr;
        return varimix_.Get();
    }

  private:
    ComPtr<IZarnVarimix> varimix_;
};

} // namespace mixcore_tests
