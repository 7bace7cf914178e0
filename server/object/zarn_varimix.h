#pragma once
// ZarnVarimix: the engine server's one object of class ZarnVarimix, which
// implements IZarnVarimix by calling the engine (engine_call.h), and its
// class object, a singleton factory.
//
// The server keeps the object for its whole life. Its AddRef and Release do
// not count the object: they lock and unlock the server module (ThisModule()
// of the program), so clients can never destroy it and the server knows
// while anybody holds it. Every call runs on the server's main thread.

#include "server/object/engine_call.h"
#include "server/object/varimix_engine.h"

#include "platform/com/classfactory.h"

namespace varimix {

class CZarnVarimix final : public Forwarders<CZarnVarimix> {
  public:
    explicit CZarnVarimix(EngineTable engine) : engine_(engine) {}
    CZarnVarimix(const CZarnVarimix&) = delete;
    CZarnVarimix& operator=(const CZarnVarimix&) = delete;
    ~CZarnVarimix() = default;

    // IUnknown and IZarnVarimix only.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    template <std::size_t Slot, class... P> HRESULT Call(P... p)
    {
        return CallEngine<Row<Slot>>(base::Get<Slot>(engine_), p...);
    }

  private:
    EngineTable engine_;
};

// The class object of ZarnVarimix: every CreateInstance answers the one
// object. E_POINTER for a null ppv; CLASS_E_NOAGGREGATION for an outer object
// that asks for anything but IUnknown (the object is never aggregated: such
// a request also gets the one object). LockServer locks the server module.
class CZarnVarimixFactory : public IClassFactory, public ComObjectRoot {
  public:
    using Interfaces = ComInterfaces<IClassFactory>;

    void Init(CZarnVarimix* object) { object_ = object; }

    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    HRESULT LockServer(BOOL lock) override;

  private:
    CZarnVarimix* object_ = nullptr;
};

} // namespace varimix
