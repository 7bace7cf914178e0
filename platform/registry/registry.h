#pragma once
// The registry: keys and typed values under the predefined roots
// HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER and HKEY_CLASSES_ROOT (a view of
// HKEY_LOCAL_MACHINE\Software\Classes), with the Win32 calling rules. Names are
// UTF-8 (there are no A/W variants), compared case-insensitively (ASCII) and
// stored as first written.
//
// Storage: one text file per hive in places::RegistryDir() ("machine.hive",
// "user.hive", mode 0600; the format is in hive_text.h). Every change takes an
// exclusive flock on the hive's lock file (a RegBatch groups many changes into
// one such write), reloads the file when it changed, writes the whole hive
// to a temporary file in the same folder, fsyncs it, renames it over the hive
// and counts a change counter that the user's processes share. Readers reload
// when the counter moved (no system call while it has not; see hive_store.h).
// So several processes share one registry, and a process killed at any
// moment leaves the old or the new hive, never a torn one. A hand edit of a
// hive does not count: it is seen by processes started after it and by each
// process's next write to that hive, which looks at the file under the lock
// and never writes over an edit it has not read. A hand edit that rewrites
// the file in place with the same size within one file-system timestamp tick
// can go unseen until the next change; editors that save a new file are
// always seen.
//
// A hive file that does not parse (damaged by hand, truncated by a full disk
// outside our control) makes every call on that hive fail with
// ERROR_REGISTRY_CORRUPT once it is found (by a process's first read of the
// hive, or its next write), and is never overwritten: the user's data stays for
// repair. The reason, with file and line, is printed once to stderr and
// returned by RegLastErrorText().
//
// Key handles remember their key's path; a call on a key that another thread
// or process deleted gives ERROR_KEY_DELETED. All functions are thread-safe
// (one mutex per process) and safe across fork.
//
// Differences from Win32 worth knowing:
//   - subkey paths may start or end with backslashes and empty components are
//     skipped ("\Software\Qor Systems, Inc.\" names two keys);
//   - a key name component holds at most 255 bytes, a value name 16383, a
//     value 1 MiB, and keys nest at most 512 deep: beyond, ERROR_INVALID_PARAMETER;
//   - only REG_OPTION_NON_VOLATILE keys exist; class strings and last-write
//     times are not kept (enumeration reports an empty class and leaves the
//     time untouched);
//   - a handle to a key that is deleted and created again by path names the
//     new key.

#include "platform/base/hresult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct HKEY__;
using HKEY = HKEY__*;
using REGSAM = DWORD;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u));

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM DELETE = 0x00010000;
constexpr REGSAM READ_CONTROL = 0x00020000;
constexpr REGSAM WRITE_DAC = 0x00040000;
constexpr REGSAM WRITE_OWNER = 0x00080000;
constexpr REGSAM KEY_READ = READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY; // 0x20019
constexpr REGSAM KEY_WRITE = READ_CONTROL | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;                   // 0x20006
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;

constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens subKey below key, creating every missing component. subKey null or
// empty opens key itself again. *disposition (optional) tells whether the
// last component was created. Needs KEY_CREATE_SUB_KEY on key when anything is
// created. cls, security are ignored; options must be REG_OPTION_NON_VOLATILE.
// The new handle carries `sam` as its access. Results: ERROR_SUCCESS,
// ERROR_INVALID_HANDLE, ERROR_INVALID_PARAMETER (bad name, result null,
// unsupported options), ERROR_ACCESS_DENIED, ERROR_KEY_DELETED, and the
// storage errors (ERROR_REGISTRY_CORRUPT, ERROR_CANTREAD, ERROR_CANTWRITE).
LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD reserved, char* cls, DWORD options, REGSAM sam,
                    void* security, HKEY* result, DWORD* disposition);

// Opens an existing subKey (null or empty: key itself again).
// ERROR_FILE_NOT_FOUND when it does not exist.
LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD options, REGSAM sam, HKEY* result);

// Closes a handle from RegOpenKeyEx/RegCreateKeyEx; closing a predefined root
// succeeds and does nothing. ERROR_INVALID_HANDLE for anything else.
LONG RegCloseKey(HKEY key);

// Stores `size` bytes of `data` as value `name` (null or "" is the default
// value) with `type`, exactly as given (REG_SZ callers include the NUL in size).
// Needs KEY_SET_VALUE. data may be null only when size is 0.
LONG RegSetValueEx(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);

// Reads value `name`. Win32 rules: type (optional) receives the type; with
// data null and size given, *size receives the byte count; with data given,
// *size must hold the buffer's size: when it is too small the result is
// ERROR_MORE_DATA and *size the count needed. Needs KEY_QUERY_VALUE.
// ERROR_FILE_NOT_FOUND when the value does not exist.
LONG RegQueryValueEx(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);

// Deletes subKey with its whole subtree. subKey "" deletes the key of the
// handle itself; null is ERROR_INVALID_PARAMETER. A predefined root and the
// keys that hold one (HKLM\Software\Classes, HKLM\Software, HKCU\Software)
// cannot be deleted: ERROR_ACCESS_DENIED. ERROR_FILE_NOT_FOUND when subKey
// does not exist.
LONG RegDeleteKey(HKEY key, const char* subKey);

// Deletes one value (null or "": the default value). Needs KEY_SET_VALUE.
LONG RegDeleteValue(HKEY key, const char* name);

// The name of subkey number `index` (subkeys in case-insensitive name order).
// *nameLen: in, the buffer's size in bytes; out, the name's length without
// the NUL. When the buffer is too small: ERROR_MORE_DATA and *nameLen the
// size needed including the NUL. ERROR_NO_MORE_ITEMS past the end. cls
// receives "" when given; lastWriteTime is not written. Needs
// KEY_ENUMERATE_SUB_KEYS.
LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* nameLen, DWORD* reserved, char* cls,
                  DWORD* clsLen, void* lastWriteTime);

// Value number `index` (values in creation order): name and *nameLen as in
// RegEnumKeyEx, type, data and *dataLen as in RegQueryValueEx. When the name
// does not fit nothing else is written. Needs KEY_QUERY_VALUE.
LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* nameLen, DWORD* reserved, DWORD* type, BYTE* data,
                  DWORD* dataLen);

// Counts and longest lengths (names without their NUL, data in bytes); every
// out argument is optional. Needs KEY_QUERY_VALUE.
LONG RegQueryInfoKey(HKEY key, DWORD* subKeys, DWORD* maxSubKeyLen, DWORD* values, DWORD* maxValueNameLen,
                     DWORD* maxValueLen);

// Why the last registry or INI call on this thread failed, when the result code
// alone does not say it (a damaged or unreadable file: path, line, reason);
// "" otherwise. Every call except RegCloseKey resets it.
const char* RegLastErrorText();

// Groups the registry changes this thread makes while it lives into one write
// per hive. Each change is applied to the process's copy at once (reads see
// it); from a hive's first change on its file lock is held, and Commit() writes
// every changed hive with one atomic replace. Destroyed without Commit(), the
// changes are dropped and the hives are read again from disk. A process killed
// during a batch leaves each hive as it was before the batch. Other threads of
// this process wait in their registry calls while a batch is open, so a batch
// must not wait for another thread or process that uses the registry. Batches
// nest: an inner one joins the outer, its Commit() does nothing, and when it
// ends without Commit() the outer Commit() drops everything and fails.
class RegBatch {
  public:
    RegBatch();
    ~RegBatch();
    RegBatch(const RegBatch&) = delete;
    RegBatch& operator=(const RegBatch&) = delete;

    // ERROR_SUCCESS, or the first storage error (the hive is then unchanged,
    // RegLastErrorText() says why); ERROR_CANTWRITE when an inner batch was
    // dropped. Once committed, the destructor does nothing more.
    LONG Commit();

  private:
    bool open_ = true;
};

// Makes a group of reads by this thread look at each hive file once: while
// the scope lives, a hive is checked for changes of other processes at its
// first read only, and the later reads use the copy as it was then (with this
// process's own changes). Other threads of this process wait in their
// registry calls while a scope is open, so keep it to the reads themselves.
// Scopes nest and may be opened inside a batch.
class RegReadScope {
  public:
    RegReadScope();
    ~RegReadScope();
    RegReadScope(const RegReadScope&) = delete;
    RegReadScope& operator=(const RegReadScope&) = delete;
};

// Conveniences. Each opens root\subKey (subKey null or "": root itself) for
// one call and closes it again.

// The text of a REG_SZ or REG_EXPAND_SZ value, without its terminating NUL
// (a text stored without one comes back whole); nothing when the key or value
// is missing, or the value has another type.
std::optional<std::string> RegGetString(HKEY root, const char* subKey, const char* name);

// A REG_DWORD value of exactly four bytes; nothing otherwise.
std::optional<DWORD> RegGetDword(HKEY root, const char* subKey, const char* name);

// Create the key path as needed and write a REG_SZ (with its NUL) or a REG_DWORD.
LONG RegSetString(HKEY root, const char* subKey, const char* name, std::string_view value);
LONG RegSetDword(HKEY root, const char* subKey, const char* name, DWORD value);
