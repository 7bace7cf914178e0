#pragma once
// Connection points: the interfaces, and a ready container with one point for
// IPropertyNotifySink, which objects with observable properties (the effect
// parameters) derive from:
//
//     class CFxParam : public DispatchStub<IFxParam>, public CPropertyNotifyContainer,
//                      public ComObjectRoot {
//     public:
//         using Interfaces = ComInterfaces<IFxParam, IDispatch, IConnectionPointContainer>;
//         ... FireOnChanged(DISPID_UNKNOWN); ...
//     };
//
// The point is part of its container: its AddRef and Release go to the
// container's object, so it lives exactly as long as the object. Advised sinks
// sit in slots; a cookie is the slot index plus one (0 is never a cookie), a
// freed slot is taken again by the next Advise, and events reach the sinks in
// slot order. The point has its own recursive lock; a sink may Advise,
// Unadvise or fire again from inside a callback on the same thread.

#include "platform/com/dispatch.h"
#include "platform/com/enumerator.h"

#include <mutex>
#include <vector>

struct IConnectionPoint;
struct IConnectionPointContainer;

// One connection as IEnumConnections hands it out: the sink with a reference
// for the caller, and its cookie.
struct CONNECTDATA {
    IUnknown* pUnk;
    DWORD dwCookie;
};

template <>
struct ComEnumItem<CONNECTDATA> {
    static void Copy(CONNECTDATA& to, const CONNECTDATA& from)
    {
        to = from;
        if (to.pUnk) to.pUnk->AddRef();
    }
    static void Destroy(CONNECTDATA& item)
    {
        if (item.pUnk) item.pUnk->Release();
        item.pUnk = nullptr;
    }
};

struct IEnumConnections : IUnknown {
    static constexpr IID iid = MakeGuid("{B196B287-BAB4-101A-B69C-00AA00341D07}");
    virtual HRESULT Next(ULONG count, CONNECTDATA* connections, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnections** out) = 0;

protected:
    ~IEnumConnections() = default;
};

struct IEnumConnectionPoints : IUnknown {
    static constexpr IID iid = MakeGuid("{B196B285-BAB4-101A-B69C-00AA00341D07}");
    virtual HRESULT Next(ULONG count, IConnectionPoint** points, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnectionPoints** out) = 0;

protected:
    ~IEnumConnectionPoints() = default;
};

struct IConnectionPoint : IUnknown {
    static constexpr IID iid = MakeGuid("{B196B286-BAB4-101A-B69C-00AA00341D07}");
    // The sink interface this point calls. E_POINTER for null.
    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    // The container, with a reference for the caller. E_POINTER for null.
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
    // Queries sink for the point's interface and keeps it with one reference.
    // E_POINTER for null arguments; CONNECT_E_CANNOTCONNECT when the sink lacks
    // the interface; CONNECT_E_ADVISELIMIT when the point is full.
    virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
    // Releases the sink of a cookie. CONNECT_E_NOCONNECTION for a cookie that
    // names no advised sink.
    virtual HRESULT Unadvise(DWORD cookie) = 0;
    // A snapshot of the advised sinks in slot order. E_POINTER for null.
    virtual HRESULT EnumConnections(IEnumConnections** out) = 0;

protected:
    ~IConnectionPoint() = default;
};

struct IConnectionPointContainer : IUnknown {
    static constexpr IID iid = MakeGuid("{B196B284-BAB4-101A-B69C-00AA00341D07}");
    // A snapshot of the container's points. E_POINTER for null.
    virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** out) = 0;
    // The point for a sink interface, with a reference. E_POINTER for null;
    // CONNECT_E_NOCONNECTION for an interface the container has no point for.
    virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

// The sink of property change notifications.
struct IPropertyNotifySink : IUnknown {
    static constexpr IID iid = MakeGuid("{9BFBBC02-EFF1-101A-84ED-00AA00341D07}");
    // A property changed (DISPID_UNKNOWN: any property may have).
    virtual HRESULT OnChanged(DISPID member) = 0;
    // A property is about to change: S_OK allows it, S_FALSE refuses it.
    virtual HRESULT OnRequestEdit(DISPID member) = 0;

protected:
    ~IPropertyNotifySink() = default;
};

inline constexpr IID IID_IConnectionPointContainer = IConnectionPointContainer::iid;
inline constexpr IID IID_IConnectionPoint = IConnectionPoint::iid;
inline constexpr IID IID_IPropertyNotifySink = IPropertyNotifySink::iid;

// The most sinks one point keeps.
constexpr std::size_t kMaxConnections = 4096;

// The IPropertyNotifySink point of a CPropertyNotifyContainer.
class CPropertyNotifyPoint final : public IConnectionPoint {
public:
    explicit CPropertyNotifyPoint(IConnectionPointContainer& container) : container_(container) {}
    ~CPropertyNotifyPoint();
    CPropertyNotifyPoint(const CPropertyNotifyPoint&) = delete;
    CPropertyNotifyPoint& operator=(const CPropertyNotifyPoint&) = delete;

    // IUnknown: answers IUnknown and IConnectionPoint itself; the count is the container's.
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return container_.AddRef(); }
    ULONG Release() override { return container_.Release(); }

    HRESULT GetConnectionInterface(IID* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT Unadvise(DWORD cookie) override;
    HRESULT EnumConnections(IEnumConnections** out) override;

    // OnChanged on every advised sink in slot order. Sink results are not
    // examined. Each sink is held for the length of its call.
    void FireOnChanged(DISPID member);
    // OnRequestEdit in slot order until a sink answers anything but S_OK;
    // returns that answer, or S_OK when every sink allowed the edit.
    HRESULT FireOnRequestEdit(DISPID member);

    std::size_t ConnectionCount() const;

private:
    // A reference on the sink in a slot, or null for a free or missing slot.
    ComPtr<IPropertyNotifySink> SinkAt(std::size_t slot) const;
    std::size_t SlotCount() const;

    IConnectionPointContainer& container_;
    mutable std::recursive_mutex lock_;
    std::vector<IPropertyNotifySink*> slots_; // one reference each; null = free
};

// IConnectionPointContainer with exactly one point, for IPropertyNotifySink.
// Derive from it next to the object's interfaces and list
// IConnectionPointContainer in the interface map.
class CPropertyNotifyContainer : public IConnectionPointContainer {
public:
    HRESULT EnumConnectionPoints(IEnumConnectionPoints** out) override;
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

    void FireOnChanged(DISPID member) { point_.FireOnChanged(member); }
    HRESULT FireOnRequestEdit(DISPID member) { return point_.FireOnRequestEdit(member); }
    CPropertyNotifyPoint& NotifyPoint() { return point_; }

protected:
    CPropertyNotifyContainer() : point_(*this) {}
    ~CPropertyNotifyContainer() = default;

private:
    CPropertyNotifyPoint point_;
};
