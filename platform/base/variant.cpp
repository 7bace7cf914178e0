/*
 * Implements the VARIANT functions for the six supported types, and the CVariant wrapper on top of
 * them. A held BSTR is freed through VariantClear and duplicated by VariantCopy. VariantChangeType
 * converts among the numeric types through a double and rounds back with DoubleToLong. CVariant's
 * constructors start from VariantInit, and its destructor and Clear go through VariantClear. Its
 * moves, Attach and Detach copy the raw bytes and then reset the source to VT_EMPTY, so one object
 * owns any BSTR.
 */
#include "platform/base/variant.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

bool KnownType(VARTYPE vt)
{
    // Any type outside this set makes VariantClear, VariantCopy and VariantChangeType fail with
    // DISP_E_BADVARTYPE.
    return vt == VT_EMPTY || vt == VT_NULL || vt == VT_I4 || vt == VT_R8 || vt == VT_BSTR || vt == VT_INT;
}

bool IsInteger(VARTYPE vt) { return vt == VT_I4 || vt == VT_INT; }

// The numeric value of src as a double; false when src holds no number.
bool NumberOf(const VARIANT& src, double& out)
{
    switch (src.vt) {
    // VT_EMPTY counts as zero; VT_NULL and VT_BSTR reach the default case and are not numbers.
    case VT_EMPTY: out = 0; return true;
    case VT_I4: out = src.lVal; return true;
    case VT_INT: out = src.intVal; return true;
    case VT_R8: out = src.dblVal; return true;
    default: return false;
    }
}

// COM rounds a double to an integer half to even; the rounded value must fit.
HRESULT DoubleToLong(double d, LONG& out)
{
    if (std::isnan(d)) return DISP_E_OVERFLOW;
    double r = std::nearbyint(d);  // the default rounding mode is to nearest, ties to even
    // The range is checked after rounding: 2147483647.4 rounds to 2147483647 and fits, but
    // 2147483647.5 ties to the even 2147483648 and overflows, while -2147483648.5 ties to the even
    // -2147483648 and fits.
    if (r < -2147483648.0 || r > 2147483647.0) return DISP_E_OVERFLOW;
    out = static_cast<LONG>(r);
    return S_OK;
}

}  // namespace

void VariantInit(VARIANT* v)
{
    // Zeroing the reserved words and the whole union frees nothing, so calling this on a VARIANT
    // holding a BSTR leaks it unless it was cleared or moved first.
    std::memset(v, 0, sizeof *v);
    v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v)
{
    if (!v) return E_INVALIDARG;
    if (!KnownType(v->vt)) return DISP_E_BADVARTYPE;
    // VT_BSTR is the only type that owns memory; the other known types need no freeing.
    if (v->vt == VT_BSTR) SysFreeString(v->bstrVal);
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src)
{
    if (!dest || !src) return E_INVALIDARG;
    // Returning early matters: clearing dest would otherwise free src's BSTR before it is copied.
    if (dest == src) return S_OK;
    if (!KnownType(src->vt)) return DISP_E_BADVARTYPE;
    // dest is cleared before the allocation, so an E_OUTOFMEMORY leaves it VT_EMPTY; if dest holds
    // an unknown type, nothing changes.
    RETURN_IF_FAILED(VariantClear(dest));
    if (src->vt == VT_BSTR) {
        BSTR copy = nullptr;
        // A null BSTR stays a null BSTR of type VT_BSTR.
        if (src->bstrVal) {
            copy = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
            if (!copy) return E_OUTOFMEMORY;
        }
        dest->vt = VT_BSTR;
        dest->bstrVal = copy;
        return S_OK;
    }
    // The remaining types hold no pointers, so a byte copy is a complete copy.
    std::memcpy(static_cast<void*>(dest), src, sizeof *src);
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT /*flags*/, VARTYPE vt)
{
    if (!dest || !src) return E_INVALIDARG;
    if (!KnownType(src->vt) || !KnownType(vt)) return DISP_E_BADVARTYPE;
    // A same-type request is a plain copy, so with dest == src it returns S_OK untouched.
    if (src->vt == vt) return VariantCopy(dest, src);
    if (!IsInteger(vt) && vt != VT_R8) return DISP_E_TYPEMISMATCH;

    double number = 0;
    if (!NumberOf(*src, number)) return DISP_E_TYPEMISMATCH;
    // The result is built in a local and dest is cleared only after success, which keeps dest
    // unchanged on failure and lets dest alias src.
    VARIANT result;
    VariantInit(&result);
    result.vt = vt;
    if (vt == VT_R8) {
        result.dblVal = number;
    } else if (IsInteger(src->vt)) {
        result.lVal = src->vt == VT_I4 ? src->lVal : src->intVal;  // I4 and INT are both 32 bits
    } else {
        LONG l = 0;
        RETURN_IF_FAILED(DoubleToLong(number, l));
        result.lVal = l;
    }
    if (vt == VT_INT) result.intVal = result.lVal;
    RETURN_IF_FAILED(VariantClear(dest));
    *dest = result;
    return S_OK;
}

CVariant::CVariant(LONG value)
{
    VariantInit(this);
    vt = VT_I4;
    lVal = value;
}

CVariant::CVariant(double value)
{
    VariantInit(this);
    vt = VT_R8;
    dblVal = value;
}

CVariant::CVariant(WStringView text)
{
    VariantInit(this);
    BSTR b = SysAllocStringFrom(text);
    // An allocation failure throws; the object is already VT_EMPTY.
    if (!b) throw std::bad_alloc();
    vt = VT_BSTR;
    bstrVal = b;
}

CVariant::CVariant(const VARIANT& other)
{
    VariantInit(this);
    HRESULT hr = VariantCopy(this, &other);
    // Other failures, such as DISP_E_BADVARTYPE, do not throw and leave this VT_EMPTY.
    if (hr == E_OUTOFMEMORY) throw std::bad_alloc();
}

CVariant::CVariant(const CVariant& other) : CVariant(static_cast<const VARIANT&>(other)) {}

CVariant::CVariant(CVariant&& other) noexcept
{
    // The bytes move as they are, and the source is reset without freeing, so the BSTR has one
    // owner.
    std::memcpy(static_cast<VARIANT*>(this), static_cast<const VARIANT*>(&other), sizeof(VARIANT));
    VariantInit(&other);
}

CVariant::~CVariant() { VariantClear(this); }

CVariant& CVariant::operator=(const CVariant& other)
{
    if (this != &other) {
        // Copying first means a throwing copy leaves *this as it was.
        CVariant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CVariant& CVariant::operator=(CVariant&& other) noexcept
{
    if (this != &other) {
        Clear();
        std::memcpy(static_cast<VARIANT*>(this), static_cast<const VARIANT*>(&other), sizeof(VARIANT));
        VariantInit(&other);
    }
    return *this;
}

CVariant CVariant::Int(INT value)
{
    CVariant v;
    v.vt = VT_INT;
    v.intVal = value;
    return v;
}

void CVariant::Clear()
{
    if (VariantClear(this) == DISP_E_BADVARTYPE) VariantInit(this);  // a foreign type owns nothing we know of
}

VARIANT* CVariant::Receive()
{
    Clear();
    return this;
}

void CVariant::Attach(VARIANT* src)
{
    Clear();
    // src is reset without being freed, because this now owns what it held.
    std::memcpy(static_cast<VARIANT*>(this), src, sizeof(VARIANT));
    VariantInit(src);
}

HRESULT CVariant::Detach(VARIANT* dest)
{
    if (!dest) return E_POINTER;
    // If dest holds an unknown type, the error returns before anything moves and this keeps its
    // content.
    RETURN_IF_FAILED(VariantClear(dest));
    std::memcpy(dest, static_cast<VARIANT*>(this), sizeof(VARIANT));
    VariantInit(this);
    return S_OK;
}

HRESULT CVariant::ChangeType(VARTYPE type) { return VariantChangeType(this, this, 0, type); }

std::optional<double> CVariant::ToDouble() const
{
    CVariant r;
    // For example, VT_EMPTY gives 0.0, VT_I4 7 gives 7.0, and VT_NULL or a text gives nothing.
    if (FAILED(VariantChangeType(&r, this, 0, VT_R8))) return std::nullopt;
    return r.dblVal;
}

std::optional<LONG> CVariant::ToLong() const
{
    CVariant r;
    // A VT_R8 of 2.5 gives 2 and 3.5 gives 4; NaN or an out-of-range double gives nothing.
    if (FAILED(VariantChangeType(&r, this, 0, VT_I4))) return std::nullopt;
    return r.lVal;
}

std::optional<WString> CVariant::ToText() const
{
    if (vt != VT_BSTR) return std::nullopt;
    return WString(BstrView(bstrVal));
}
