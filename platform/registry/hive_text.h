#pragma once
// The text form of a hive file. Readable, line-based, every name quoted:
//
//   zarn-registry-hive 2
//   generation 42
//   # comments and blank lines are ignored
//   []                                           <- the hive's root key
//   ["Software"]
//   ["Software" "Qor Systems, Inc." "Qor Zarn"]  <- a key: its full path
//   "Zarn Mixer Path" = sz "/opt/zarn/bin/mixdesk"
//   "Count" = dword 0x00000005
//   "" = sz "the key's default value"
//   "Blob" = binary hex:00ff10
//   "Odd" = 11 hex:0100000000000000              <- a type without a name
//   end                                          <- the last line
//
// A value line belongs to the key line above it. Types: none, sz, expand-sz,
// binary, dword, multi-sz, qword or a decimal number. Data: "text" (the bytes
// of the text followed by one NUL), 0xXXXXXXXX (four bytes, little-endian) or
// hex:... (the bytes exactly). Inside quotes \\ \" \n \r \t and \xHH escape
// bytes; the writer escapes every control byte and every byte that is not
// part of valid UTF-8, so the file stays one line per entry and valid UTF-8.
// The generation counts the writes, for the reader of the file. The "end"
// line tells a whole file from one cut short at a line boundary (version 1
// files, written before it, have none and are read as they are).
//
// The parser is strict: anything it cannot read exactly (bad quoting, a
// duplicate key or value, a name or value beyond the limits) is an error with
// its line number, never a guess.

#include "platform/registry/hive.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace registry_detail {

struct HiveParseResult {
    bool ok = false;
    HiveKey root;
    std::uint64_t generation = 0;
    std::size_t errorLine = 0; // 1-based; 0 when the error is not tied to a line
    std::string error;
};

HiveParseResult ParseHive(std::string_view text);

// `title` goes into the leading comment (e.g. "HKEY_LOCAL_MACHINE").
std::string SerializeHive(const HiveKey& root, std::uint64_t generation, std::string_view title);

// Quoting of one name or text as the hive file writes it (shared with tests).
std::string QuoteText(std::string_view bytes);

} // namespace registry_detail
