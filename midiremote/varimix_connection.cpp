/*
 * Makes the engine object through a factory that tests can replace, and keeps the pointer. Judge
 * passes each call's answer through unchanged, but a transport failure also drops the pointer and
 * runs the lost handler.
 */
#include "midiremote/varimix_connection.h"

#include "platform/com/com.h"

#include <cstdint>
#include <utility>

namespace {

constexpr std::uint32_t kFacilityRpc = 1;

VarimixFactory& Factory()
{
    // A function-local static that stays empty until SetVarimixFactory; while it is empty, Connect
    // uses CoCreateInstance.
    static VarimixFactory factory;
    return factory;
}

HRESULT CreateLocalEngine(ComPtr<IZarnVarimix>* engine)
{
    return CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                            engine->ReceiveVoid());
}

// The failures that mean the server is out of reach, as opposed to a
// method's own answer (E_FAIL of a refused routing, S_FALSE of a question).
bool IsTransportFailure(HRESULT hr)
{
    if (!FAILED(hr)) return false;
    // The facility sits in bits 16-28 of an HRESULT. For example, 0x80010108 >> 16 & 0x1FFF gives
    // 1, the RPC facility.
    const auto facility = (static_cast<std::uint32_t>(hr) >> 16) & 0x1FFF;
    return facility == kFacilityRpc || hr == CO_E_OBJNOTCONNECTED ||
           hr == HRESULT_FROM_WIN32(RPC_S_SERVER_TOO_BUSY);
}

} // namespace

void SetVarimixFactory(VarimixFactory factory)
{
    Factory() = std::move(factory);
}

bool CVarimixConnection::InitializeCom()
{
    return SUCCEEDED(CoInitialize(nullptr));
}

bool CVarimixConnection::Connect()
{
    engine_ = nullptr;
    ComPtr<IZarnVarimix> engine;
    const HRESULT hr = Factory() ? Factory()(&engine) : CreateLocalEngine(&engine);
    // A factory that reports success but hands back no pointer also leaves nothing held.
    if (FAILED(hr) || !engine.Get()) return false;
    engine_ = std::move(engine);
    return true;
}

void CVarimixConnection::Disconnect()
{
    engine_ = nullptr;
}

HRESULT CVarimixConnection::Judge(HRESULT hr)
{
    if (!IsTransportFailure(hr)) return hr;
    // The pointer is cleared before the handler runs, so the handler already sees IsConnected as
    // false.
    engine_ = nullptr;
    if (onLost_) onLost_();
    return hr;
}
