#pragma once
// The private-profile (INI file) functions with their Win32 rules. Text is
// UTF-8; section and key names are case-insensitive (ASCII). The reading rules
// are in ini_text.h.
//
// File names: a name without '/' is a file in places::WindowsDir(), matched
// case-insensitively against the files there (an existing "midiremote.ini"
// answers "Midiremote.INI"); a name with '/' is used as it is; null means
// "win.ini". Writes take an exclusive flock on ".<name>.lock" beside the file,
// re-read it, and replace it atomically (temporary file, fsync, rename), so
// writers in several processes never lose each other's keys and a crash
// never leaves half a file. A file beyond 16 MiB is not read (readers get
// the default) and not written.
//
// Failures that the result cannot explain (unreadable file, refused name)
// leave their reason in RegLastErrorText() (registry.h).

#include "platform/base/types.h"

// Copies the value of section/key into out (outSize bytes), or the default
// (null: "") with its trailing blanks removed when the key is missing. The
// result is the number of bytes copied without the NUL; a value that does not
// fit is cut to outSize-1 bytes and the result is outSize-1.
// key null: out receives every key name of the section, each NUL-terminated,
// with one more NUL at the end; section null: every section name likewise.
// When such a list does not fit, the last name is cut, two NULs end the
// buffer and the result is outSize-2. out null or outSize 0: result 0.
DWORD GetPrivateProfileString(const char* section, const char* key, const char* dflt, char* out,
                              DWORD outSize, const char* file);

// The value read as a decimal integer like atoi (leading blanks, optional
// sign, digits up to the first non-digit; no digits give 0; saturated to the
// 32-bit range), returned as UINT so that -1 reads as 0xFFFFFFFF. A missing
// key or an empty value gives dflt.
UINT GetPrivateProfileInt(const char* section, const char* key, INT dflt, const char* file);

// Sets section/key to value (creating the section and key as needed);
// value null deletes the key; key null deletes the whole section. A name or
// value that would change the file's structure (a line break, ']' in a
// section, '=' in a key, ...) is refused. All three null: nothing to do, TRUE.
// FALSE on any failure, with the reason in RegLastErrorText().
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);
