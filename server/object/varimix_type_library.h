#pragma once
// The type library of the engine server (resource TYPELIB 1 of the program):
// the library ZARNVARIMIXSERVERLib with its identity, the custom interface
// IZarnVarimix with its 122 methods in slot order and the ZarnVarimix class,
// written from the method table (varimix_methods.h) so it cannot drift from
// the interface. No client needs it to call the server (Mixcoreps marshals
// the calls); it describes the interface to tools that look it up through
// the registration of -RegServer.
//
// The text, one item a line:
//
//     typelib 1
//     library ZARNVARIMIXSERVERLib {LIBID} 1.0 lcid 1033 help "..."
//     interface IZarnVarimix {IID} custom IUnknown help "..."
//     method <slot> <name> <rule> <parameter>...
//     coclass ZarnVarimix {CLSID} help "..." default IZarnVarimix
//     end
//
// A parameter is direction:type ("in:u16", "out:i32", "inout:u16"), a path
// "in:path" (an 8-bit NUL-terminated text), a count "in:size" followed by
// "in:chars[size]" or "out:chars[size]"; types are u16, i32, u32 and f64.
// The rule is the method's result rule (predicate, action, status, getter,
// void).

#include <string>

namespace varimix {

constexpr const char* kTypeLibraryName = "ZARNVARIMIXSERVERLib";
constexpr const char* kTypeLibraryHelp = "ZarnVarimixServer 1.0 Type Library";
constexpr const char* kTypeLibraryVersion = "1.0";
constexpr unsigned kTypeLibraryLocale = 1033;

std::string VarimixTypeLibrary();

} // namespace varimix
