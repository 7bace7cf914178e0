#pragma once
// The vocabulary of the IZarnVarimix method table (varimix_methods.h): how a
// parameter travels, how an engine result becomes the method's HRESULT, and
// the extra facts a row may carry.

#include "platform/base/hresult.h"

#include <cstdint>
#include <tuple>
#include <type_traits>

namespace varimix {

// Parameter kinds. `Param` is the C++ parameter type of the method.
template <class T> struct In { // a plain value
    using Param = T;
};
template <class T> struct Out { // written by the call (a reference pointer)
    using Param = T*;
};
template <class T> struct InOut { // read and written by the call
    using Param = T*;
};
struct Text { // NUL-terminated 8-bit text (a snapshot's absolute path); may be null
    using Param = const char*;
};
struct SizeIn { // the character count of the InChars that follows it
    using Param = int;
};
struct InChars { // sized by the SizeIn before it
    using Param = const char*;
};
struct SizeOut { // the capacity of the OutChars that follows it
    using Param = int;
};
struct OutChars { // sized by the SizeOut before it
    using Param = char*;
};

template <class K> inline constexpr bool kIsOut = false;
template <class T> inline constexpr bool kIsOut<Out<T>> = true;
template <class T> inline constexpr bool kIsOut<InOut<T>> = true;

// How the engine's result becomes the method's HRESULT.
enum class Rule {
    Predicate, // non-zero S_OK, zero S_FALSE
    Action,    // non-zero S_OK, zero E_FAIL
    Status,    // a VarimixStatus: 0 S_OK, any other E_FAIL
    Getter,    // the result goes into the last parameter (an out); S_OK
    Void,      // S_OK
};

// The extra facts of a row, listed in its With<...> column.
template <auto... Values> struct Fixed {
};                          // appended to the engine call
struct RegistersClient {};  // answers a client id the caller now owns
struct OwnClientId {};      // the first argument must be a client id the caller owns
struct ReleasesClientId {}; // the caller no longer owns that id afterwards
template <class... Facts> struct With {
};

template <class Fact, class W> inline constexpr bool kHas = false;
template <class Fact, class... Facts>
inline constexpr bool kHas<Fact, With<Facts...>> = (std::is_same_v<Fact, Facts> || ...);

// The Fixed<...> of a row as a tuple of values (empty without one).
template <class F> struct FixedValuesOf {
    static constexpr auto values = std::tuple<>{};
};
template <auto... V> struct FixedValuesOf<Fixed<V...>> {
    static constexpr auto values = std::tuple{V...};
};
template <class W> struct FixedOf;
template <class... Facts> struct FixedOf<With<Facts...>> {
    static constexpr auto values = std::tuple_cat(FixedValuesOf<Facts>::values...);
};

// One row of the table in types: the rule, the facts, the parameter kinds.
template <Rule R, class W, class... Kinds> struct MethodRow {
    static constexpr Rule rule = R;
    using Facts = W;
    using KindList = std::tuple<Kinds...>;
    using Signature = HRESULT(typename Kinds::Param...);
    static constexpr std::size_t arity = sizeof...(Kinds);
};

} // namespace varimix
