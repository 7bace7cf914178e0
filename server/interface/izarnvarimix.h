#pragma once
// IZarnVarimix: the engine's interface, one method per row of
// varimix_methods.h in slot order after IUnknown's three, every one returning
// an HRESULT; and the identities of the ZarnVarimix class and its server.
//
// A client gets the interface by CoCreateInstance(CLSID_ZarnVarimix, nullptr,
// CLSCTX_LOCAL_SERVER, IID_IZarnVarimix, ...) and keeps it while it runs; the
// calls cross to the engine server through Mixcoreps. Out pointers are the
// caller's and must not be null; the engine's rules for each argument are in
// engine/mixcore.h under the same name.

#include "server/interface/varimix_methods.h"

#include "platform/base/unknown.h"

#include <cstddef>

inline constexpr IID IID_IZarnVarimix = MakeGuid("{8319D6D8-A90E-11D1-B853-0000E83B1DFD}");
inline constexpr CLSID CLSID_ZarnVarimix = MakeGuid("{8319D6D9-A90E-11D1-B853-0000E83B1DFD}");
inline constexpr GUID LIBID_ZarnVarimixServerLib = MakeGuid("{8319D6CB-A90E-11D1-B853-0000E83B1DFD}");
inline constexpr GUID APPID_ZarnVarimixServer = MakeGuid("{8319D6CC-A90E-11D1-B853-0000E83B1DFD}");

namespace varimix {

// The slot of each method: VarimixSlot::ZarnSetStripLevel and so on.
#define ZARN_VARIMIX_SLOT(Name, ...) Name,
enum VarimixSlot : std::size_t { ZARN_VARIMIX_METHODS(ZARN_VARIMIX_SLOT) kSlotCount };
#undef ZARN_VARIMIX_SLOT

// Row<slot>: the row of that slot in types (varimix_kinds.h).
template <std::size_t Slot> struct Row;
#define ZARN_VARIMIX_ROW(Name, R, W, ...)                                                                    \
    template <> struct Row<VarimixSlot::Name> : MethodRow<Rule::R, W __VA_OPT__(, ) __VA_ARGS__> {           \
        static constexpr const char* name = #Name;                                                           \
    };
ZARN_VARIMIX_METHODS(ZARN_VARIMIX_ROW)
#undef ZARN_VARIMIX_ROW

// The method names in slot order.
#define ZARN_VARIMIX_NAME(Name, ...) #Name,
inline constexpr const char* kMethodNames[] = {ZARN_VARIMIX_METHODS(ZARN_VARIMIX_NAME)};
#undef ZARN_VARIMIX_NAME

} // namespace varimix

struct IZarnVarimix : IUnknown {
    static constexpr IID iid = IID_IZarnVarimix;

#define ZARN_VARIMIX_DECLARE(Name, ...) virtual varimix::Row<varimix::VarimixSlot::Name>::Signature Name = 0;
    ZARN_VARIMIX_METHODS(ZARN_VARIMIX_DECLARE)
#undef ZARN_VARIMIX_DECLARE

  protected:
    ~IZarnVarimix() = default;
};

namespace varimix {

// Implementations of IZarnVarimix (the object, the proxy) derive from
// Forwarders<Target>, which implements every method by calling
// Target::Call<slot>(arguments...).
#define ZARN_VARIMIX_FORWARDER(Name, ...)                                                                    \
    template <class Base, class Target, class Sig = Row<VarimixSlot::Name>::Signature>                       \
    struct Forward_##Name;                                                                                   \
    template <class Base, class Target, class... P>                                                          \
    struct Forward_##Name<Base, Target, HRESULT(P...)> : Base {                                              \
        HRESULT Name(P... p) override                                                                        \
        {                                                                                                    \
            return static_cast<Target*>(this)->template Call<VarimixSlot::Name>(p...);                       \
        }                                                                                                    \
    };
ZARN_VARIMIX_METHODS(ZARN_VARIMIX_FORWARDER)
#undef ZARN_VARIMIX_FORWARDER

#define ZARN_VARIMIX_OPEN(Name, ...) Forward_##Name <
#define ZARN_VARIMIX_CLOSE(Name, ...) , Target >
template <class Target>
using Forwarders = ZARN_VARIMIX_METHODS(ZARN_VARIMIX_OPEN) IZarnVarimix
    ZARN_VARIMIX_METHODS(ZARN_VARIMIX_CLOSE);
#undef ZARN_VARIMIX_OPEN
#undef ZARN_VARIMIX_CLOSE

// Pointer to the interface's method of a slot.
template <std::size_t Slot> struct MethodOf;
#define ZARN_VARIMIX_MEMBER(Name, ...)                                                                       \
    template <> struct MethodOf<VarimixSlot::Name> {                                                         \
        static constexpr auto pointer = &IZarnVarimix::Name;                                                 \
    };
ZARN_VARIMIX_METHODS(ZARN_VARIMIX_MEMBER)
#undef ZARN_VARIMIX_MEMBER

} // namespace varimix
