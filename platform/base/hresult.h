/*
 * HRESULT codes keep the sign as the failure mark: every failure code here is written as an
 * unsigned hex value whose top bit is set, and MakeHResult turns it into a negative int32.
 * SUCCEEDED and FAILED test only that sign. The Win32 codes are small positive LONGs and need
 * HRESULT_FROM_WIN32 before they can travel where an HRESULT is expected.
 */
#pragma once
// HRESULT and the result codes the system and its platform use, with the
// Win32 error codes that registry and file functions return.

#include "platform/base/types.h"

using HRESULT = std::int32_t;

// Any non-negative value counts as success, so S_FALSE (1) passes this test as well as S_OK.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// The cast maps values above 0x7FFFFFFF onto negative int32 values, so 0x80004005 becomes a
// negative HRESULT and FAILED(E_FAIL) holds.
constexpr HRESULT MakeHResult(std::uint32_t v) { return static_cast<HRESULT>(v); }

constexpr HRESULT S_OK = 0;
// S_FALSE is a success that tells the caller "no" or "nothing done"; code that needs S_OK exactly
// must compare for equality, not use SUCCEEDED.
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003);
constexpr HRESULT E_ABORT = MakeHResult(0x80004004);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005);
constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFF);
constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005);
constexpr HRESULT E_HANDLE = MakeHResult(0x80070006);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000E);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057);

constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResult(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHResult(0x80040111);
constexpr HRESULT REGDB_E_READREGDB = MakeHResult(0x80040150);
constexpr HRESULT REGDB_E_WRITEREGDB = MakeHResult(0x80040151);
constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154);
constexpr HRESULT REGDB_E_IIDNOTREG = MakeHResult(0x80040155);
constexpr HRESULT SELFREG_E_TYPELIB = MakeHResult(0x80040200);
constexpr HRESULT SELFREG_E_CLASS = MakeHResult(0x80040201);
// These three share their values with SELFREG_E_TYPELIB, SELFREG_E_CLASS and the next code up, so
// a comparison cannot tell a self-registration failure from a connection failure.
constexpr HRESULT CONNECT_E_NOCONNECTION = MakeHResult(0x80040200);
constexpr HRESULT CONNECT_E_ADVISELIMIT = MakeHResult(0x80040201);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = MakeHResult(0x80040202);
constexpr HRESULT CO_E_NOTINITIALIZED = MakeHResult(0x800401F0);
constexpr HRESULT CO_E_CLASSSTRING = MakeHResult(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = MakeHResult(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = MakeHResult(0x800401F9);
constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = MakeHResult(0x80080005);
constexpr HRESULT RPC_E_DISCONNECTED = MakeHResult(0x80010108);
constexpr HRESULT RPC_E_SERVERFAULT = MakeHResult(0x80010105);
constexpr HRESULT RPC_E_INVALID_DATA = MakeHResult(0x8001010F);
constexpr HRESULT TYPE_E_LIBNOTREGISTERED = MakeHResult(0x8002801D);
constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = MakeHResult(0x8002802B);
constexpr HRESULT DISP_E_BADVARTYPE = MakeHResult(0x80020008);
constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResult(0x80020005);
constexpr HRESULT DISP_E_OVERFLOW = MakeHResult(0x8002000A);

// Win32 error codes (the registry and file functions return these as LONG).
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_PATH_NOT_FOUND = 3;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr LONG ERROR_BAD_FORMAT = 11;
constexpr LONG ERROR_INVALID_DATA = 13;
constexpr LONG ERROR_OUTOFMEMORY = 14;
constexpr LONG ERROR_WRITE_FAULT = 29;
constexpr LONG ERROR_READ_FAULT = 30;
constexpr LONG ERROR_SHARING_VIOLATION = 32;
constexpr LONG ERROR_ALREADY_EXISTS = 183;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
constexpr LONG ERROR_MOD_NOT_FOUND = 126;
constexpr LONG ERROR_PROC_NOT_FOUND = 127;
constexpr LONG ERROR_BAD_PATHNAME = 161;
constexpr LONG ERROR_BUSY = 170;
constexpr LONG ERROR_FILENAME_EXCED_RANGE = 206;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;
constexpr LONG ERROR_TIMEOUT = 1460;
constexpr LONG ERROR_KEY_DELETED = 1018;
constexpr LONG ERROR_BADDB = 1009;
constexpr LONG ERROR_BADKEY = 1010;
constexpr LONG ERROR_CANTREAD = 1012;
constexpr LONG ERROR_CANTWRITE = 1013;
constexpr LONG ERROR_REGISTRY_CORRUPT = 1015;

// A zero or negative err passes through unchanged, so ERROR_SUCCESS becomes S_OK. A positive err
// keeps its low 16 bits under 0x8007: ERROR_ACCESS_DENIED (5) gives 0x80070005, which is
// E_ACCESSDENIED, and ERROR_INVALID_PARAMETER (87, 0x57) gives E_INVALIDARG.
constexpr HRESULT HRESULT_FROM_WIN32(LONG err)
{
    return err <= 0 ? static_cast<HRESULT>(err)
                    : MakeHResult((static_cast<std::uint32_t>(err) & 0xFFFF) | 0x80070000u);
}

// Returns from the enclosing function when an HRESULT expression failed.
#define RETURN_IF_FAILED(expr)                 \
    do {                                       \
        HRESULT hr_returned_ = (expr);         \
        if (FAILED(hr_returned_))              \
            return hr_returned_;               \
    } while (0)
