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

#include "varimix/varimix_methods.h"

#include "platform/base/unknown.h"

#include <cstddef>

inline constexpr IID IID_IZarnVarimix = MakeGuid("{8319D6D8-A90E-11D1-B853-0000E83B1DFD}");
inline constexpr CLSID CLSID_ZarnVarimix = MakeGuid("{8319D6D9-A90E-11D1-B853-0000E83B1DFD}");
inline constexpr GUID LIBID_ZarnVarimixServerLib = MakeGuid("{8319D6CB-A90E-11D1-B853-0000E83B1DFD}");
inline constexpr GUID APPID_ZarnVarimixServer = MakeGuid("{8319D6CC-A90E-11D1-B853-0000E83B1DFD}");
// The engine server's single-instance mutex, which the running server owns
// from its start to its end (GetNamedMutexOwnerProcessId names it).
inline constexpr char kZarnVarimixServerMutex[] = "Qor Zarn Varimix";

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
// Target::Call<slot>(arguments...). The forwarders form a chain of classes,
// one per method, each named by its slot alone (Chain<slot + 1> holds the
// method of that slot and derives from Chain<slot>), so that a class's name
// does not grow with the classes below it.
template <std::size_t Slot, class Target, class Sig = typename Row<(Slot > 0 ? Slot - 1 : 0)>::Signature>
struct Chain;
template <class Target, class Sig> struct Chain<0, Target, Sig> : IZarnVarimix {
};
#define ZARN_VARIMIX_FORWARDER(Name, ...)                                                                    \
    template <class Target, class... P>                                                                      \
    struct Chain<VarimixSlot::Name + 1, Target, HRESULT(P...)> : Chain<VarimixSlot::Name, Target> {          \
        HRESULT Name(P... p) override                                                                        \
        {                                                                                                    \
            return static_cast<Target*>(this)->template Call<VarimixSlot::Name>(p...);                       \
        }                                                                                                    \
    };
ZARN_VARIMIX_METHODS(ZARN_VARIMIX_FORWARDER)
#undef ZARN_VARIMIX_FORWARDER

template <class Target> using Forwarders = Chain<kSlotCount, Target>;

// Pointer to the interface's method of a slot.
template <std::size_t Slot> struct MethodOf;
#define ZARN_VARIMIX_MEMBER(Name, ...)                                                                       \
    template <> struct MethodOf<VarimixSlot::Name> {                                                         \
        static constexpr auto pointer = &IZarnVarimix::Name;                                                 \
    };
ZARN_VARIMIX_METHODS(ZARN_VARIMIX_MEMBER)
#undef ZARN_VARIMIX_MEMBER

} // namespace varimix
