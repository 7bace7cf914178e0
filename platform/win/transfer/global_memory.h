#pragma once
// Global memory blocks: the handles the clipboard, drag and drop and dropped
// file lists carry data in. A handle names a block; GlobalLock answers its
// bytes. Handles are checked: an unknown handle fails (nullptr, 0) and never
// crashes. Thread-safe.

#include "platform/base/types.h"

#include <cstddef>

// The same alias as the resource layer's, so that both can be included together.
using HGLOBAL = const void*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// nullptr when the memory cannot be had. The bytes start zeroed whatever the flags.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block); // FALSE once the lock count is back at 0
std::size_t GlobalSize(HGLOBAL block);
// nullptr on success, the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL block);

// A new block holding a copy of another's bytes (nullptr for an unknown one).
HGLOBAL GlobalCopy(HGLOBAL block);
