/*
 * Implements the property-notify connection point and its single-point container. Advise and
 * Unadvise manage a vector of raw sink pointers, each owning one reference, under the point's
 * recursive mutex. The fire methods walk that vector through SlotCount and SinkAt, taking a fresh
 * reference on each sink for its call. The container hands out its embedded point, whose reference
 * count is the container's own.
 */
#include "platform/com/connection.h"

// Any sink still advised when the point is destroyed loses the reference taken in Advise.
CPropertyNotifyPoint::~CPropertyNotifyPoint()
{
    for (IPropertyNotifySink*& sink : slots_) {
        if (sink) std::exchange(sink, nullptr)->Release();
    }
}

HRESULT CPropertyNotifyPoint::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
        *ppv = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT CPropertyNotifyPoint::GetConnectionInterface(IID* iid)
{
    if (!iid) return E_POINTER;
    *iid = IID_IPropertyNotifySink;
    return S_OK;
}

HRESULT CPropertyNotifyPoint::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (!container) return E_POINTER;
    container_.AddRef();
    *container = &container_;
    return S_OK;
}

HRESULT CPropertyNotifyPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (cookie) *cookie = 0;
    if (!sink || !cookie) return E_POINTER;
    ComPtr<IPropertyNotifySink> typed;
    // A query that reports success but yields null is also treated as a refusal.
    if (FAILED(sink->QueryInterface(IID_IPropertyNotifySink, typed.ReceiveVoid())) || !typed)
        return CONNECT_E_CANNOTCONNECT;

    std::lock_guard hold(lock_);
    std::size_t slot = 0;
    while (slot < slots_.size() && slots_[slot]) ++slot;
    if (slot == slots_.size()) {
        // The limit applies only when the vector must grow; reusing a free slot never fails for
        // size.
        if (slots_.size() >= kMaxConnections) return CONNECT_E_ADVISELIMIT;
        try {
            slots_.push_back(nullptr);
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }
    // Detach hands the query's reference to the slot, which owns it until Unadvise or destruction.
    slots_[slot] = typed.Detach();
    *cookie = static_cast<DWORD>(slot + 1);
    return S_OK;
}

HRESULT CPropertyNotifyPoint::Unadvise(DWORD cookie)
{
    IPropertyNotifySink* sink = nullptr;
    {
        std::lock_guard hold(lock_);
        // Cookie 0 and cookies past the end are rejected before indexing. With [A, free, C],
        // cookie 3 frees C and the trim below leaves [A].
        if (cookie == 0 || cookie > slots_.size() || !slots_[cookie - 1]) return CONNECT_E_NOCONNECTION;
        sink = std::exchange(slots_[cookie - 1], nullptr);
        // Trailing free slots go, so the list does not keep the size of its busiest moment.
        while (!slots_.empty() && !slots_.back()) slots_.pop_back();
    }
    // Released outside the lock: the sink's destructor may call back into this point.
    sink->Release();
    return S_OK;
}

HRESULT CPropertyNotifyPoint::EnumConnections(IEnumConnections** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    // The pointers are collected without references while the lock is held, and the snapshot is
    // created before the lock is released.
    std::vector<CONNECTDATA> connections;
    std::lock_guard hold(lock_);
    try {
        for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
            if (slots_[slot]) connections.push_back({slots_[slot], static_cast<DWORD>(slot + 1)});
        }
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    const CONNECTDATA* first = connections.data();
    return CreateEnumSnapshot<IEnumConnections, CONNECTDATA>(first, first + connections.size(),
                                                            static_cast<IConnectionPoint*>(this), out);
}

std::size_t CPropertyNotifyPoint::SlotCount() const
{
    std::lock_guard hold(lock_);
    return slots_.size();
}

ComPtr<IPropertyNotifySink> CPropertyNotifyPoint::SinkAt(std::size_t slot) const
{
    std::lock_guard hold(lock_);
    if (slot >= slots_.size()) return nullptr;
    return ComPtr<IPropertyNotifySink>::Share(slots_[slot]);
}

std::size_t CPropertyNotifyPoint::ConnectionCount() const
{
    std::lock_guard hold(lock_);
    std::size_t count = 0;
    for (IPropertyNotifySink* sink : slots_) count += sink != nullptr;
    return count;
}

void CPropertyNotifyPoint::FireOnChanged(DISPID member)
{
    // The lock is held across the calls so that every sink sees the events in
    // one order; it is recursive, so a sink may call back on this thread. Slots
    // are read one at a time because a callback may change them.
    std::lock_guard hold(lock_);
    // SlotCount is read on every pass. A sink advised into a new slot during a callback is also
    // called, and slots trimmed away by an Unadvise end the loop early.
    for (std::size_t slot = 0; slot < SlotCount(); ++slot) {
        if (ComPtr<IPropertyNotifySink> sink = SinkAt(slot)) sink->OnChanged(member);
    }
}

HRESULT CPropertyNotifyPoint::FireOnRequestEdit(DISPID member)
{
    std::lock_guard hold(lock_);
    for (std::size_t slot = 0; slot < SlotCount(); ++slot) {
        if (ComPtr<IPropertyNotifySink> sink = SinkAt(slot)) {
            HRESULT hr = sink->OnRequestEdit(member);
            // Any answer other than S_OK stops the walk, including an error from a sink, so later
            // sinks are not asked.
            if (hr != S_OK) return hr;
        }
    }
    return S_OK;
}

HRESULT CPropertyNotifyContainer::EnumConnectionPoints(IEnumConnectionPoints** out)
{
    if (!out) return E_POINTER;
    IConnectionPoint* points[] = {&point_};
    return CreateEnumSnapshot<IEnumConnectionPoints, IConnectionPoint*>(
        points, points + 1, static_cast<IConnectionPointContainer*>(this), out);
}

HRESULT CPropertyNotifyContainer::FindConnectionPoint(REFIID riid, IConnectionPoint** point)
{
    if (!point) return E_POINTER;
    *point = nullptr;
    // The container has no point for any other sink interface.
    if (riid != IID_IPropertyNotifySink) return CONNECT_E_NOCONNECTION;
    point_.AddRef();
    *point = &point_;
    return S_OK;
}
