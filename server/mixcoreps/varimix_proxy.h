#pragma once
// The proxy of IZarnVarimix: each method marshals its arguments
// (varimix_marshal.h), sends them over the channel to the server and writes
// the outs back. A method answers the server's HRESULT, or the transport's
// failure (RPC_E_DISCONNECTED once the server is gone) or a marshalling error
// (E_POINTER, E_INVALIDARG) without sending anything.

#include "server/mixcoreps/varimix_marshal.h"

#include "platform/com/object.h"

namespace varimix {

class CVarimixProxy : public Forwarders<CVarimixProxy>, public ComObjectRoot {
  public:
    using Interfaces = ComInterfaces<IZarnVarimix>;

    void Init(IRpcChannel* channel) { channel_ = ComPtr<IRpcChannel>::Share(channel); }

    template <std::size_t Slot, class... P> HRESULT Call(P... p)
    {
        using RowT = Row<Slot>;
        const std::tuple<P...> params{p...};
        WireWriter args;
        RETURN_IF_FAILED(MarshalArguments<RowT>(params, args));
        HRESULT result = E_FAIL;
        std::vector<unsigned char> outs;
        RETURN_IF_FAILED(channel_->Call(static_cast<std::uint32_t>(Slot), args, &result, &outs));
        // A call the server refused comes back without outs.
        if (FAILED(result) && outs.empty()) return result;
        RETURN_IF_FAILED(UnmarshalOuts<RowT>(params, outs));
        return result;
    }

  private:
    ComPtr<IRpcChannel> channel_;
};

} // namespace varimix
