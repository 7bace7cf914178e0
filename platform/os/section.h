#pragma once
// Shared memory sections. A NAMED section is a file "section-<name>" in the
// runtime folder (names as in sync.h), mapped by every process that opens the
// name; it exists while some process holds a handle to it, and starts zeroed
// when created afresh. An unnamed section is anonymous memory (memfd) that
// belongs to the process; every view of it shows the same bytes.
// Only memory sections exist: the file argument must be INVALID_HANDLE_VALUE.
// Thread-safe.

#include "platform/base/types.h"
#include "platform/os/handle.h"

#include <cstddef>
#include <cstdint>

// The last error of UnmapViewOfFile for an address that is not a view.
constexpr LONG ERROR_INVALID_ADDRESS = 487;

constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;

constexpr DWORD FILE_MAP_COPY = 0x0001;
constexpr DWORD FILE_MAP_WRITE = 0x0002;
constexpr DWORD FILE_MAP_READ = 0x0004;
constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

// Creates a section of sizeHigh:sizeLow bytes (more than 0), or opens the
// named one that exists (last error ERROR_ALREADY_EXISTS, its size stays as
// created; otherwise the last error is set to 0). protect: PAGE_READWRITE or
// PAGE_READONLY (views of a read-only section cannot write). nullptr on
// failure: ERROR_INVALID_PARAMETER (file handle, size or protection),
// ERROR_ACCESS_DENIED (no usable runtime folder), or the file error.
HANDLE CreateFileMapping(HANDLE file, void* security, DWORD protect, DWORD sizeHigh, DWORD sizeLow, const char* name);
// Opens an existing named section; nullptr with ERROR_FILE_NOT_FOUND when no
// process holds it.
HANDLE OpenFileMapping(DWORD access, BOOL inherit, const char* name);

// Maps bytes bytes of the section from the given offset (a multiple of the
// page size; bytes 0 = to the end). access: FILE_MAP_READ, FILE_MAP_WRITE /
// FILE_MAP_ALL_ACCESS (read and write), or FILE_MAP_COPY (private copy-on-write
// view: writes stay in this view). nullptr with ERROR_INVALID_PARAMETER
// (offset, range or access beyond the section) or ERROR_INVALID_HANDLE.
// A view stays valid after its section handle is closed.
void* MapViewOfFile(HANDLE section, DWORD access, DWORD offsetHigh, DWORD offsetLow, std::size_t bytes);
// Unmaps a view by its base address. FALSE with ERROR_INVALID_ADDRESS for an
// address that is not the base of a view.
BOOL UnmapViewOfFile(const void* base);
// The size of a section in bytes, 0 with ERROR_INVALID_HANDLE for other handles.
std::uint64_t GetSectionSize(HANDLE section);
