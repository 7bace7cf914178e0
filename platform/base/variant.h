#pragma once
// VARIANT: the tagged value that COM interfaces pass for numbers and texts of
// more than one type. Only the types the system uses exist: VT_EMPTY, VT_NULL,
// VT_I4, VT_INT, VT_R8 and VT_BSTR. A VARIANT of type VT_BSTR owns its BSTR:
// VariantClear frees it and VariantCopy duplicates it.
//
// CVariant is the owning wrapper for our own code: it is a VARIANT (so &v goes
// wherever a VARIANT* goes), frees what it holds, copies deeply, and converts
// between the numeric types with the COM rules.

#include "platform/base/bstr.h"
#include "platform/base/hresult.h"

#include <optional>

using VARTYPE = USHORT;

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_INT = 22;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        INT intVal;
        double dblVal;
        BSTR bstrVal;
    };
};

using VARIANTARG = VARIANT;

// Makes v an empty VARIANT without looking at what it held.
void VariantInit(VARIANT* v);

// Frees what v holds and makes it VT_EMPTY. E_INVALIDARG for null;
// DISP_E_BADVARTYPE (v left as it was) for a type this layer does not know.
HRESULT VariantClear(VARIANT* v);

// Clears dest, then makes it a copy of src with its own BSTR. dest == src
// does nothing. DISP_E_BADVARTYPE for an unknown type of src, E_OUTOFMEMORY
// when the text cannot be copied; dest is then VT_EMPTY.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);

// Converts src to type vt into dest (dest may be src). Numbers convert among
// VT_I4, VT_INT and VT_R8: a double becomes an integer rounded half to even,
// as COM rounds; a value outside the 32-bit range, or NaN, gives
// DISP_E_OVERFLOW. VT_EMPTY converts to 0. Every other pair (VT_NULL, texts to
// or from numbers) gives DISP_E_TYPEMISMATCH. On failure dest is unchanged.
// `flags` is accepted for the COM signature and not used.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt);

class CVariant : public VARIANT {
public:
    CVariant() { VariantInit(this); }
    explicit CVariant(LONG value);  // VT_I4
    explicit CVariant(double value);  // VT_R8
    explicit CVariant(WStringView text);  // VT_BSTR; throws std::bad_alloc when memory runs out
    explicit CVariant(const WCHAR* text) : CVariant(text ? WStringView(text) : WStringView()) {}
    explicit CVariant(const VARIANT& other);  // deep copy
    CVariant(const CVariant& other);
    CVariant(CVariant&& other) noexcept;
    ~CVariant();

    CVariant& operator=(const CVariant& other);
    CVariant& operator=(CVariant&& other) noexcept;

    static CVariant Int(INT value);  // VT_INT (INT and LONG are the same C++ type)

    VARTYPE Type() const { return vt; }

    // Frees what it holds; afterwards VT_EMPTY.
    void Clear();

    // For out parameters: clears, then hands out the address to fill.
    VARIANT* Receive();

    // Takes over src's content (src becomes VT_EMPTY without being freed).
    void Attach(VARIANT* src);

    // Moves the content into dest (dest is cleared first); this becomes VT_EMPTY.
    HRESULT Detach(VARIANT* dest);

    // Converts in place; the result codes of VariantChangeType.
    HRESULT ChangeType(VARTYPE type);

    // The value as a number by the rules of VariantChangeType, or nothing.
    std::optional<double> ToDouble() const;
    std::optional<LONG> ToLong() const;

    // The text of a VT_BSTR, or nothing.
    std::optional<WString> ToText() const;
};
