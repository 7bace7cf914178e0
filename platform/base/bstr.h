#pragma once
// BSTR: the wide, length-prefixed, NUL-terminated text of COM interfaces.
// The 32-bit byte length sits just before the first character, as in COM, so
// a BSTR can be handed to code that reads it as a plain NUL-terminated text
// and still carry embedded NULs for code that asks SysStringLen.
//
// Ownership: whoever receives a BSTR from SysAlloc* (or from a COM out
// parameter) frees it with SysFreeString. Safe on any thread.

#include "platform/base/wide.h"

using BSTR = WCHAR*;

// The longest text a BSTR may hold, in WCHARs; longer requests fail (null).
constexpr UINT kMaxBstrLength = 0x3FFFFFF0u;

// A new BSTR holding a copy of `text` up to its NUL; null for null text or
// when memory runs out.
BSTR SysAllocString(const WCHAR* text);

// A new BSTR of `length` WCHARs copied from `text` (which may contain NULs);
// with null `text` the characters are zero. A NUL follows them. Null when
// `length` exceeds kMaxBstrLength or memory runs out.
BSTR SysAllocStringLen(const WCHAR* text, UINT length);

// Convenience for our own code: a BSTR of a whole wide text or of UTF-8 text.
BSTR SysAllocStringFrom(WStringView text);
BSTR SysAllocStringFromUtf8(std::string_view utf8);

// Frees a BSTR; null is accepted and does nothing.
void SysFreeString(BSTR text);

// Length in WCHARs (not counting the final NUL); 0 for null.
UINT SysStringLen(BSTR text);

// Length in bytes, as stored in the prefix; 0 for null.
UINT SysStringByteLen(BSTR text);

// The whole text (embedded NULs included); empty for null.
inline WStringView BstrView(BSTR text) { return WStringView(text, SysStringLen(text)); }
