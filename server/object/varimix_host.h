#pragma once
// Hosting ZarnVarimix in a server program: the one object over an engine
// table, its singleton class object, and their registration with COM as a
// local server (multiple use) on the calling thread, whose message loop then
// serves the clients. Main thread only.

#include "server/object/zarn_varimix.h"

namespace varimix {

class VarimixHost {
  public:
    explicit VarimixHost(EngineTable engine = RealEngine());
    ~VarimixHost();
    VarimixHost(const VarimixHost&) = delete;
    VarimixHost& operator=(const VarimixHost&) = delete;

    // CoRegisterClassObject of the class object; COM must be initialised.
    HRESULT RegisterClassObject();
    // CoRevokeClassObject; nothing when not registered.
    void RevokeClassObject();

    CZarnVarimix& object() { return object_; }
    IClassFactory* factory() { return factory_.Get(); }

  private:
    CZarnVarimix object_;
    ComPtr<IClassFactory> factory_;
    DWORD cookie_ = 0;
};

} // namespace varimix
