#pragma once
// COM objects: reference counting, a static interface map, aggregation, a
// recursive lock per object and the lock every live object holds on its module.
//
// A class with two interfaces:
//
//     class CWidget : public IWidget, public IGadget, public ComObjectRoot {
//     public:
//         using Interfaces = ComInterfaces<IWidget, IGadget>; // IUnknown is implied
//
//         HRESULT FinalConstruct();   // optional: runs once after construction;
//                                     // a failure destroys the object
//         void FinalRelease();        // optional: runs first in destruction
//
//         // IWidget and IGadget methods only: QueryInterface, AddRef and
//         // Release come from ComObject<CWidget>, the class actually created.
//     };
//
//     ComPtr<IWidget> widget;
//     HRESULT hr = CreateComObject<CWidget>(nullptr, IWidget::iid, widget.ReceiveVoid());
//
// CreateComObject<T> is also the create function of an object-map entry
// (module.h): given an outer object it builds the aggregated form, whose
// non-delegating IUnknown (answered to the outer for IUnknown) owns the count
// and the interface map, while IWidget and IGadget delegate all three IUnknown
// methods to the outer. An outer asking for anything but IUnknown gets
// CLASS_E_NOAGGREGATION.
//
// Framework code that needs the concrete object (an applet creating its ports)
// uses CreateComInstance<T>(&raw): one reference, never aggregated; drop it
// through an interface or with raw->InternalRelease().
//
// Inside a method, `auto hold = LockObject();` holds the object's recursive
// lock until the end of the scope.
//
// Every binary that creates objects defines ThisModule() (module.h), and an
// object counts in the binary whose code created it: code that creates
// objects for several servers (a framework) is compiled into each of them (a
// static library), not shared from a library of its own.

#include "platform/base/unknown.h"
#include "platform/com/module.h"

#include <atomic>
#include <mutex>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

// The interface map of a class: the interfaces QueryInterface answers, in
// order; the first one is also the object's IUnknown identity. List each
// interface the class derives from, and a base interface (IDispatch of a dual
// interface) when it should be answered too. Never list IUnknown.
template <class... I>
struct ComInterfaces {
    static_assert(sizeof...(I) > 0, "a COM class answers at least one interface");
    static_assert((!std::is_same_v<I, IUnknown> && ...),
                  "IUnknown is answered by every object; do not list it");

    using First = std::tuple_element_t<0, std::tuple<I...>>;

    // The interface of `object` that riid names, or nullptr.
    template <class T>
    static IUnknown* Find(T* object, REFIID riid)
    {
        IUnknown* found = nullptr;
        (void)((riid == I::iid && (found = static_cast<I*>(object), true)) || ...);
        return found;
    }

    template <class T>
    static IUnknown* Identity(T* object)
    {
        return static_cast<First*>(object);
    }
};

// State shared by every COM object; derive from it next to the interfaces.
class ComObjectRoot {
public:
    ComObjectRoot(const ComObjectRoot&) = delete;
    ComObjectRoot& operator=(const ComObjectRoot&) = delete;

    // The object's own count, whatever its aggregation (clients use the
    // interfaces). InternalRelease destroys the object at 0.
    ULONG InternalAddRef();
    ULONG InternalRelease();

    // The outer object when aggregated, else this object's IUnknown identity.
    // No reference is added.
    IUnknown* ControllingUnknown() { return outer_ ? outer_ : IdentityUnknown(); }
    bool IsAggregated() const { return outer_ != nullptr; }

    // The object's recursive lock, held until the returned guard goes.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> LockObject() const
    {
        return std::unique_lock<std::recursive_mutex>(lock_);
    }

    // Default hooks; a class hides them with its own.
    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease() {}
    // Asked for an IID the interface map does not list (for example to pass
    // it on to an aggregated inner object). Must AddRef what it returns.
    HRESULT QueryInterfaceFallback(REFIID, void** ppv)
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }

    // FRAMEWORK ONLY. Destroys the object now, whatever references others
    // still hold: FinalRelease and the destructors run at once and the memory
    // is freed. Every pointer to the object that anybody else keeps dangles
    // from then on; a later Release or call through it is a use after free
    // that corrupts the heap far from its cause. Only an owner that knows by
    // contract that no client may still use the object (the applet framework
    // tearing down its ports and parameters after the applet's last release)
    // may call it. Refused with E_UNEXPECTED for an aggregated object (the
    // outer owns its lifetime); E_POINTER for null.
    friend HRESULT ForceFinalRelease(ComObjectRoot* object);

protected:
    ComObjectRoot() = default;
    virtual ~ComObjectRoot() = default;

private:
    template <class T>
    friend class ComObject;

    // Counts at or above this mark mean "being destroyed": AddRef/Release
    // pairs made by destructors then never reach 0 a second time.
    static constexpr LONG kDestroying = 0x3FFFFFFF;

    virtual IUnknown* IdentityUnknown() = 0;

    std::atomic<LONG> refCount_{0};
    IUnknown* outer_ = nullptr;
    mutable std::recursive_mutex lock_;
};

HRESULT ForceFinalRelease(ComObjectRoot* object);

// The class that is actually created for a COM class T: implements IUnknown
// for every interface of T, delegating to the outer object when aggregated.
// Holds one lock on its binary's module from allocation to deallocation.
template <class T>
class ZARN_MODULE_LOCAL ComObject final : public T {
public:
    template <class... Args>
    explicit ComObject(IUnknown* outer, Args&&... args) : T(std::forward<Args>(args)...), inner_(*this)
    {
        this->outer_ = outer;
    }
    ~ComObject() override { T::FinalRelease(); }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (IUnknown* outer = this->outer_) return outer->QueryInterface(riid, ppv);
        return InternalQueryInterface(riid, ppv);
    }
    ULONG AddRef() override
    {
        if (IUnknown* outer = this->outer_) return outer->AddRef();
        return this->InternalAddRef();
    }
    ULONG Release() override
    {
        if (IUnknown* outer = this->outer_) return outer->Release();
        return this->InternalRelease();
    }

    // The non-delegating QueryInterface: IUnknown gives the identity (the
    // inner IUnknown when aggregated), the other IIDs the interface map.
    HRESULT InternalQueryInterface(REFIID riid, void** ppv)
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        IUnknown* found = nullptr;
        if (riid == IID_IUnknown)
            found = this->outer_ ? &inner_ : T::Interfaces::Identity(static_cast<T*>(this));
        else
            found = T::Interfaces::Find(static_cast<T*>(this), riid);
        if (!found) return T::QueryInterfaceFallback(riid, ppv);
        found->AddRef();
        *ppv = found;
        return S_OK;
    }

    IUnknown* InnerUnknown() { return &inner_; }

    // The module lock is taken with the memory and given back with it, so it
    // also balances when a constructor throws. Kept out of line: g++ inlining
    // one of the pair but not the other takes them for a mismatched pair.
    [[gnu::noinline]] static void* operator new(std::size_t size)
    {
        void* p = ::operator new(size);
        ThisModule().Lock();
        return p;
    }
    [[gnu::noinline]] static void operator delete(void* p)
    {
        ThisModule().Unlock();
        ::operator delete(p);
    }

private:
    // The non-delegating IUnknown of an aggregated object.
    struct Inner final : IUnknown {
        explicit Inner(ComObject& object) : object_(object) {}
        HRESULT QueryInterface(REFIID riid, void** ppv) override
        {
            return object_.InternalQueryInterface(riid, ppv);
        }
        ULONG AddRef() override { return object_.InternalAddRef(); }
        ULONG Release() override { return object_.InternalRelease(); }
        ComObject& object_;
    };

    IUnknown* IdentityUnknown() override { return T::Interfaces::Identity(static_cast<T*>(this)); }

    Inner inner_;
};

// Creates a T (aggregated when outer is set) and answers riid. E_POINTER for
// a null ppv; CLASS_E_NOAGGREGATION when an outer asks for anything but
// IUnknown; E_OUTOFMEMORY; a failing FinalConstruct's HRESULT (the object is
// destroyed again); E_NOINTERFACE.
template <class T>
ZARN_MODULE_LOCAL HRESULT CreateComObject(IUnknown* outer, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    ComObject<T>* object = nullptr;
    try {
        object = new ComObject<T>(outer);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    // A guard reference keeps AddRef/Release pairs inside FinalConstruct
    // (an outer aggregating an inner object) from destroying the object.
    object->InternalAddRef();
    HRESULT hr = object->FinalConstruct();
    if (SUCCEEDED(hr)) hr = object->InternalQueryInterface(riid, ppv);
    object->InternalRelease();
    return hr;
}

// Creates a T (never aggregated) for framework code that needs the concrete
// class: *out gets the object with one reference. Arguments go to T's
// constructor. E_POINTER, E_OUTOFMEMORY or FinalConstruct's failure.
template <class T, class... Args>
ZARN_MODULE_LOCAL HRESULT CreateComInstance(T** out, Args&&... args)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    ComObject<T>* object = nullptr;
    try {
        object = new ComObject<T>(nullptr, std::forward<Args>(args)...);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    object->InternalAddRef();
    HRESULT hr = object->FinalConstruct();
    if (FAILED(hr)) {
        object->InternalRelease();
        return hr;
    }
    *out = object;
    return S_OK;
}
