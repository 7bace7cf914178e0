/*
 * Implements the CString members on top of std::string. Int positions and counts are clamped to
 * the text, and null texts count as empty. Case folding touches ASCII letters only, and LoadString
 * turns the resource chain's wide string into UTF-8.
 */
#include "platform/afx/afx_string.h"

#include "platform/base/wide.h"
#include "platform/resources/resource_chain.h"

#include <algorithm>
#include <cstring>

namespace {

// The blanks that TrimLeft, TrimRight and Trim remove when no set is given.
constexpr const char* kBlanks = " \t\r\n\v\f";

// Bytes outside 'a'..'z', including every byte of a multibyte UTF-8 sequence, pass through
// unchanged.
char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Reduces the comparisons to -1, 0 or 1.
int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

// Takes at most `length` bytes, stopping earlier at a NUL: ("ab\0cd", 5) gives "ab".
CString::CString(const char* text, int length)
{
    if (text && length > 0) assign(text, strnlen(text, static_cast<std::size_t>(length)));
}

CString& CString::operator=(const char* text)
{
    assign(text ? text : "");
    return *this;
}

CString& CString::operator=(const std::string& text)
{
    std::string::operator=(text);
    return *this;
}

CString& CString::operator=(std::string&& text)
{
    std::string::operator=(std::move(text));
    return *this;
}

CString& CString::operator=(char c)
{
    assign(1, c);
    return *this;
}

CString& CString::operator+=(const std::string& text)
{
    append(text);
    return *this;
}

CString& CString::operator+=(const char* text)
{
    if (text) append(text);
    return *this;
}

CString& CString::operator+=(char c)
{
    push_back(c);
    return *this;
}

char CString::GetAt(int index) const
{
    return index >= 0 && index < GetLength() ? (*this)[static_cast<std::size_t>(index)] : '\0';
}

void CString::SetAt(int index, char c)
{
    if (index >= 0 && index < GetLength()) (*this)[static_cast<std::size_t>(index)] = c;
}

// On failure the text is cleared, so callers never keep a stale value.
BOOL CString::LoadString(UINT id)
{
    WString text;
    if (!AfxLoadString(id, text)) {
        clear();
        return FALSE;
    }
    assign(WideToUtf8(text));
    return TRUE;
}

// A negative start searches from 0; a start past the end finds nothing and gives -1.
int CString::Find(char c, int start) const
{
    if (start < 0) start = 0;
    std::size_t at = find(c, static_cast<std::size_t>(start));
    return at == npos ? -1 : static_cast<int>(at);
}

// A start past the length gives -1 before searching.
int CString::Find(const char* text, int start) const
{
    if (!text || start > GetLength()) return -1;
    if (start < 0) start = 0;
    std::size_t at = find(text, static_cast<std::size_t>(start));
    return at == npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char c) const
{
    std::size_t at = rfind(c);
    return at == npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* set) const
{
    if (!set) return -1;
    std::size_t at = find_first_of(set);
    return at == npos ? -1 : static_cast<int>(at);
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

// Clamps the start first, then the count to what remains: "hello".Mid(3, 10) gives "lo", and
// Mid(-2, 2) gives "he".
CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

// Right(10) of "abc" clamps to 3 and gives "abc".
CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString& CString::MakeUpper()
{
    std::transform(begin(), end(), begin(), UpperAscii);
    return *this;
}

CString& CString::MakeLower()
{
    std::transform(begin(), end(), begin(), LowerAscii);
    return *this;
}

int CString::Compare(const char* other) const
{
    return Sign(std::strcmp(c_str(), other ? other : ""));
}

// Walks both texts until the folded bytes differ or both end. Bytes compare unsigned: "ABC"
// against "abd" stops at 'c' (99) and 'd' (100) and gives -1.
int CString::CompareNoCase(const char* other) const
{
    const char* a = c_str();
    const char* b = other ? other : "";
    for (;; ++a, ++b) {
        auto ca = static_cast<unsigned char>(LowerAscii(*a));
        auto cb = static_cast<unsigned char>(LowerAscii(*b));
        if (ca != cb || ca == 0) return Sign(static_cast<int>(ca) - static_cast<int>(cb));
    }
}

CString& CString::TrimLeft()
{
    return TrimLeft(kBlanks);
}

CString& CString::TrimRight()
{
    return TrimRight(kBlanks);
}

CString& CString::Trim()
{
    TrimRight();
    return TrimLeft();
}

// When every character is in the set, the whole text is erased; a null set trims nothing.
CString& CString::TrimLeft(const char* characters)
{
    std::size_t first = find_first_not_of(characters ? characters : "");
    erase(0, first == npos ? size() : first);
    return *this;
}

// "ab  " has its last kept character at 1, so erasing from 2 leaves "ab"; an all-blank text
// becomes empty.
CString& CString::TrimRight(const char* characters)
{
    std::size_t last = find_last_not_of(characters ? characters : "");
    erase(last == npos ? 0 : last + 1);
    return *this;
}

int CString::Replace(char from, char to)
{
    int count = 0;
    for (char& c : *this) {
        if (c == from) {
            c = to;
            ++count;
        }
    }
    return count;
}

// An empty `from` returns 0 at once. Each search resumes after the inserted replacement, so it is
// never rescanned: "aa" with "a" to "aa" becomes "aaaa" with a count of 2.
int CString::Replace(const char* from, const char* to)
{
    if (!from || !*from) return 0;
    const std::size_t fromLength = std::strlen(from);
    const std::string replacement = to ? to : "";
    int count = 0;
    for (std::size_t at = find(from); at != npos; at = find(from, at + replacement.size())) {
        replace(at, fromLength, replacement);
        ++count;
    }
    return count;
}

// The count is the drop in length.
int CString::Remove(char c)
{
    const std::size_t before = size();
    erase(std::remove(begin(), end(), c), end());
    return static_cast<int>(before - size());
}

// A negative index inserts at the front.
int CString::Insert(int index, char c)
{
    insert(static_cast<std::size_t>(std::clamp(index, 0, GetLength())), 1, c);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    if (text) insert(static_cast<std::size_t>(std::clamp(index, 0, GetLength())), text);
    return GetLength();
}

// An index outside the text or a count below 1 leaves it unchanged; a count past the end erases to
// the end.
int CString::Delete(int index, int count)
{
    if (index >= 0 && index < GetLength() && count > 0)
        erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    return GetLength();
}

// Only grows the text. std::string keeps a NUL after its size, so the buffer holds minLength + 1
// bytes.
char* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength()) resize(static_cast<std::size_t>(minLength));
    return data();
}

// A negative length gives an empty buffer.
char* CString::GetBufferSetLength(int length)
{
    resize(static_cast<std::size_t>(std::max(0, length)));
    return data();
}

// With -1 the text is cut at the first NUL written into the buffer; otherwise newLength can
// shorten the text but never lengthen it.
void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        resize(strnlen(c_str(), size()));
    else
        resize(std::min(static_cast<std::size_t>(newLength), size()));
}
