#pragma once
// The framework's texts and collections, and how the programs' types map:
//
//   CString       this class: a std::string of UTF-8 bytes with the members
//                 the programs call (Format, Find, Mid, LoadString...). It is
//                 a std::string, so it goes wherever one is taken, and turns
//                 into a const char* wherever the window layer wants one
//                 (std::filesystem::path takes it through c_str()).
//                 Positions and lengths are ints as the programs use them;
//                 out-of-range positions are clamped, never undefined.
//   CStringArray  std::vector<CString>
//   CWordArray    std::vector<WORD>
//   CDWordArray   std::vector<DWORD>
//   CPtrArray     no type of its own: a std::vector of the element's real
//                 type, std::vector<T*> for objects owned elsewhere (windows
//                 a view keeps), std::vector<T> or std::vector<std::unique_ptr<T>>
//                 for records the array owns.
// The array calls read as: Add -> push_back, GetSize -> size, GetAt/[] -> [],
// RemoveAll -> clear, RemoveAt(i) -> erase, InsertAt(i, x) -> InsertAtGrow,
// SetAtGrow(i, x) -> SetAtGrow (both grow the array when i lies past its end,
// as the programs expect, instead of writing beyond it).

#include "platform/base/format.h"
#include "platform/base/types.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CString : public std::string {
  public:
    CString() = default;
    // A null text is the empty text.
    CString(const char* text) : std::string(text ? text : "") {}
    CString(const char* text, int length);
    explicit CString(char c, int count = 1) : std::string(count > 0 ? static_cast<std::size_t>(count) : 0, c)
    {
    }
    CString(const std::string& text) : std::string(text) {}
    CString(std::string&& text) : std::string(std::move(text)) {}
    explicit CString(std::string_view text) : std::string(text) {}

    CString& operator=(const char* text);
    CString& operator=(const std::string& text);
    CString& operator=(std::string&& text);
    CString& operator=(char c);
    CString& operator+=(const std::string& text);
    CString& operator+=(const char* text);
    CString& operator+=(char c);

    operator const char*() const { return c_str(); }

    int GetLength() const { return static_cast<int>(size()); }
    BOOL IsEmpty() const { return empty(); }
    void Empty() { clear(); }
    // The character at `index`; '\0' outside the text.
    char GetAt(int index) const;
    // Does nothing outside the text.
    void SetAt(int index, char c);

    // printf-style formatting with the platform's type-safe formatter
    // (platform/base/format.h): a conversion whose argument is missing or of
    // another kind stays literal in the text instead of reading garbage.
    template <class... Args> void Format(const char* format, const Args&... args)
    {
        assign(::Format(format, args...));
    }
    // The same with string `formatId` of the resource chain as the format;
    // FALSE (and the text emptied) when the string is missing.
    template <class... Args> BOOL Format(UINT formatId, const Args&... args)
    {
        CString format;
        if (!format.LoadString(formatId)) {
            clear();
            return FALSE;
        }
        assign(::Format(format.c_str(), args...));
        return TRUE;
    }
    // String `id` of the resource chain (UTF-8); FALSE and empty when missing.
    BOOL LoadString(UINT id);

    // The first position of `c` or `text` at or after `start`; -1 when none.
    int Find(char c, int start = 0) const;
    int Find(const char* text, int start = 0) const;
    int ReverseFind(char c) const;
    // The first position of any character of `set`; -1 when none.
    int FindOneOf(const char* set) const;

    // Parts of the text; counts and positions are clamped to the text.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    // ASCII case folding, as the programs compare file extensions and ids.
    CString& MakeUpper();
    CString& MakeLower();
    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;

    // Blanks (space, tab, CR, LF, VT, FF), or the given characters.
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim();
    CString& TrimLeft(const char* characters);
    CString& TrimRight(const char* characters);

    // The number of replacements or removals made.
    int Replace(char from, char to);
    int Replace(const char* from, const char* to);
    int Remove(char c);
    // The new length; an index past the end inserts at the end.
    int Insert(int index, char c);
    int Insert(int index, const char* text);
    // Removes up to `count` characters at `index`; the new length.
    int Delete(int index, int count = 1);

    // A buffer of at least minLength + 1 bytes holding the text, for calls
    // that write a text in place; ReleaseBuffer then takes the text up to its
    // terminator (newLength -1) or newLength bytes.
    char* GetBuffer(int minLength);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
};

// A sum with + is the standard library's (a std::string, which becomes a
// CString where one is wanted): CString(a + b).Mid(1).

using CStringArray = std::vector<CString>;
using CWordArray = std::vector<WORD>;
using CDWordArray = std::vector<DWORD>;

// Puts `value` at `index`, growing the array with default values first when
// the index lies past its end.
template <class T, class U> void SetAtGrow(std::vector<T>& array, std::size_t index, U&& value)
{
    if (index >= array.size()) array.resize(index + 1);
    array[index] = std::forward<U>(value);
}

// Inserts `value` before `index`; past the end the array first grows with
// default values up to it.
template <class T, class U> void InsertAtGrow(std::vector<T>& array, std::size_t index, U&& value)
{
    if (index > array.size()) array.resize(index);
    array.insert(array.begin() + static_cast<std::ptrdiff_t>(index), std::forward<U>(value));
}
