#pragma once
// The names every resource script may use without including a header: the
// integer constants of the platform's window, dialog, control, menu, key and
// version headers (styles, control ids, messages, virtual keys). The table is
// generated at build time from those headers (rc_builtin_symbols.cmake), with
// the values the C++ compiler gives the names, so code and scripts agree.

#include <cstddef>
#include <cstdint>

struct RcBuiltinSymbol {
    const char* name;
    std::int64_t value;
};

extern const RcBuiltinSymbol kRcBuiltinSymbols[];
extern const std::size_t kRcBuiltinSymbolCount;
