/*
 * Decodes each incoming call by slot, checks that a client id belongs to this connection, calls
 * the server object and encodes its outs. A compile-time table of per-slot invokers routes Invoke
 * to InvokeSlot<Slot>. Until Init succeeds, and again after Disconnect, Invoke refuses every call.
 * The set of registered ids ties each id to this connection until it is unregistered or Disconnect
 * unregisters it.
 */
#include "server/mixcoreps/varimix_stub.h"

#include <array>

namespace varimix {

namespace {

// When a registering call leaves this value in its id, nothing is recorded.
constexpr WORD kNoClient = 0xFFFF;

using Invoker = HRESULT (CVarimixStub::*)(WireReader&, HRESULT*, WireWriter&);

// This builds one member pointer per slot from 0 to kSlotCount-1, so a slot number indexes
// straight into its own InvokeSlot instantiation.
constexpr auto kInvokers = []<std::size_t... Slot>(std::index_sequence<Slot...>)
{
    return std::array<Invoker, sizeof...(Slot)>{&CVarimixStub::InvokeSlot<Slot>...};
}
(std::make_index_sequence<kSlotCount>{});

} // namespace

HRESULT CVarimixStub::Init(IUnknown* server)
{
    if (!server) return E_POINTER;
    return server->QueryInterface(IID_IZarnVarimix, reinterpret_cast<void**>(server_.Receive()));
}

template <std::size_t Slot>
HRESULT CVarimixStub::InvokeSlot(WireReader& args, HRESULT* result, WireWriter& outs)
{
    using RowT = Row<Slot>;
    using Facts = typename RowT::Facts;
    typename StorageTuple<typename RowT::KindList>::type stored;
    // A call that fails to decode leaves *result untouched and never reaches the object.
    if (!UnmarshalArguments<RowT>(args, stored)) return RPC_E_INVALID_DATA;
    if constexpr (kHas<OwnClientId, Facts>) {
        // The first argument is the client id. An id this connection did not register makes the
        // call's result E_ACCESSDENIED, while the transport still reports S_OK.
        if (!clientIds_.contains(std::get<0>(stored).value)) {
            *result = E_ACCESSDENIED;
            return S_OK;
        }
    }
    *result = std::apply(
        [&](auto&... slot) { return (server_.Get()->*MethodOf<Slot>::pointer)(slot.Arg()...); }, stored);
    if constexpr (kHas<RegistersClient, Facts>) {
        // The id is read from the last argument after the call, so it is the value the server
        // wrote back, and it counts only when the call succeeded.
        WORD id = std::get<RowT::arity - 1>(stored).value;
        if (SUCCEEDED(*result) && id != kNoClient) clientIds_.insert(id);
    }
    // The id is forgotten whatever the call's result was.
    if constexpr (kHas<ReleasesClientId, Facts>) clientIds_.erase(std::get<0>(stored).value);
    MarshalOuts<RowT>(stored, outs);
    return S_OK;
}

HRESULT CVarimixStub::Invoke(std::uint32_t slot, WireReader& args, HRESULT* result, WireWriter& outs)
{
    if (slot >= kInvokers.size() || !server_) return RPC_E_INVALID_DATA;
    return (this->*kInvokers[slot])(args, result, outs);
}

void CVarimixStub::Disconnect()
{
    // The client is gone: its registrations go as if it had unregistered.
    std::set<WORD> held = std::move(clientIds_);
    clientIds_.clear();
    if (server_)
        for (WORD id : held)
            server_->ZarnUnRegisterVarimixClient(id);
    // With server_ null, any later Invoke answers RPC_E_INVALID_DATA.
    server_ = nullptr;
}

} // namespace varimix
