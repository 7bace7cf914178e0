#pragma once
// IDispatch and the dispatch half of dual interfaces.
//
// A dual interface derives from IDispatch; its objects answer IDispatch
// through the type information of a type library. This platform has no type
// libraries, and nobody in the system calls through IDispatch, so the dispatch
// half says so honestly: one type information exists by declaration
// (GetTypeInfoCount answers 1), and every call that would need it reports the
// library as not registered.
//
//     struct IFxParam : IDispatch { ... };
//     class CFxParam : public DispatchStub<IFxParam>, ..., public ComObjectRoot {
//         using Interfaces = ComInterfaces<IFxParam, IDispatch, ...>;
//     };

#include "platform/base/unknown.h"
#include "platform/base/variant.h"
#include "platform/base/wide.h"

struct EXCEPINFO;
struct ITypeInfo;

using DISPID = LONG;
using LCID = DWORD;
using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;

// The "whole object" / "unknown member" dispatch id (for example in
// IPropertyNotifySink::OnChanged when any property may have changed).
constexpr DISPID DISPID_UNKNOWN = -1;

// Arguments of IDispatch::Invoke.
struct DISPPARAMS {
    VARIANT* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

struct IDispatch : IUnknown {
    static constexpr IID iid = MakeGuid("{00020400-0000-0000-C000-000000000046}");
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT nameCount, LCID locale, DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID member, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* exception, UINT* argumentError) = 0;

protected:
    ~IDispatch() = default;
};

inline constexpr IID IID_IDispatch = IDispatch::iid;

// The IDispatch half of a dual interface I (I derives from IDispatch).
template <class I>
class DispatchStub : public I {
public:
    // E_POINTER for null, else 1.
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (!count) return E_POINTER;
        *count = 1;
        return S_OK;
    }
    // TYPE_E_LIBNOTREGISTERED (no type library on this platform).
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (!info) return E_POINTER;
        *info = nullptr;
        return TYPE_E_LIBNOTREGISTERED;
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return TYPE_E_LIBNOTREGISTERED; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return TYPE_E_LIBNOTREGISTERED;
    }

protected:
    ~DispatchStub() = default;
};
