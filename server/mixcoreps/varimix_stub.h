#pragma once
// The stub of IZarnVarimix: one per client connection, on the server's main
// thread. It decodes a call (varimix_marshal.h), calls the server object and
// encodes the outs; a call that does not decode never reaches the object.
//
// Client ids belong to the connection that registered them: unregistering,
// enabling or disabling another connection's id answers E_ACCESSDENIED
// without calling, and when the connection goes (its client released the
// proxy or died) every id it still holds is unregistered.

#include "server/mixcoreps/varimix_marshal.h"

#include "platform/com/object.h"

#include <set>

namespace varimix {

class CVarimixStub : public IRpcStub, public ComObjectRoot {
  public:
    using Interfaces = ComInterfaces<IRpcStub>;

    HRESULT Init(IUnknown* server);

    HRESULT Invoke(std::uint32_t slot, WireReader& args, HRESULT* result, WireWriter& outs) override;
    void Disconnect() override;

    template <std::size_t Slot> HRESULT InvokeSlot(WireReader& args, HRESULT* result, WireWriter& outs);

  private:
    ComPtr<IZarnVarimix> server_;
    std::set<WORD> clientIds_;
};

} // namespace varimix
