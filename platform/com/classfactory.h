#pragma once
// IClassFactory and the standard class factory of an object-map entry.

#include "platform/com/object.h"

struct IClassFactory : IUnknown {
    static constexpr IID iid = MakeGuid("{00000001-0000-0000-C000-000000000046}");
    // A new object. E_POINTER for a null ppv; CLASS_E_NOAGGREGATION when an
    // outer asks for anything but IUnknown (or the class refuses aggregation).
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) = 0;
    // Keeps the server loaded (TRUE) or lets it go (FALSE).
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    ~IClassFactory() = default;
};

inline constexpr IID IID_IClassFactory = IClassFactory::iid;

// Creates instances through a create function (CreateComObject<T> of an
// object-map entry) and counts LockServer on the module that serves the class.
// While it lives it also holds one lock on that module.
class CComClassFactory : public IClassFactory, public ComObjectRoot {
public:
    using Interfaces = ComInterfaces<IClassFactory>;

    CComClassFactory(ComCreateFunction create, ComModule& module);
    ~CComClassFactory() override;

    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    HRESULT LockServer(BOOL lock) override;

private:
    ComCreateFunction create_;
    ComModule& module_;
};
