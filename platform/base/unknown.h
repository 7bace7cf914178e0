#pragma once
// IUnknown, the root of every COM interface, and ComPtr, the owning smart
// pointer for interface references.

#include "platform/base/guid.h"
#include "platform/base/hresult.h"

#include <utility>

// Every COM interface declares its IID as a static member `iid` so that
// templates (ComPtr::As, QueryInterface tables) find it without a registry.
struct IUnknown {
    static constexpr IID iid = MakeGuid("{00000000-0000-0000-C000-000000000046}");
    virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

inline constexpr IID IID_IUnknown = IUnknown::iid;

// Holds one reference to an interface. Two plain ways in:
//   ComPtr<T>::Adopt(p)  takes over a reference the caller already owns;
//   ComPtr<T>::Share(p)  adds a reference of its own (AddRef).
// Out-parameters of COM calls are written through Receive(), which releases
// any previous reference first.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    ComPtr(const ComPtr& other) : p_(other.p_) { if (p_) p_->AddRef(); }
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ~ComPtr() { Reset(); }

    ComPtr& operator=(const ComPtr& other)
    {
        if (other.p_) other.p_->AddRef();
        Reset();
        p_ = other.p_;
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        if (this != &other) {
            Reset();
            p_ = std::exchange(other.p_, nullptr);
        }
        return *this;
    }
    ComPtr& operator=(std::nullptr_t) { Reset(); return *this; }

    static ComPtr Adopt(T* p) { ComPtr c; c.p_ = p; return c; }
    static ComPtr Share(T* p) { ComPtr c; c.p_ = p; if (p) p->AddRef(); return c; }

    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // Releases the held reference (if any) and returns a slot for an out-parameter.
    T** Receive() { Reset(); return &p_; }
    void** ReceiveVoid() { Reset(); return reinterpret_cast<void**>(&p_); }

    // Gives up ownership without releasing.
    T* Detach() { return std::exchange(p_, nullptr); }

    void Reset()
    {
        if (T* p = std::exchange(p_, nullptr)) p->Release();
    }

    // QueryInterface for U into out; out is released first.
    template <class U>
    HRESULT As(ComPtr<U>& out) const
    {
        if (!p_) return E_POINTER;
        return p_->QueryInterface(U::iid, out.ReceiveVoid());
    }

    // Copies this reference out to a caller's T** (adds a reference).
    HRESULT CopyTo(T** out) const
    {
        if (!out) return E_POINTER;
        *out = p_;
        if (p_) p_->AddRef();
        return S_OK;
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.p_ == b.p_; }
    friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};
