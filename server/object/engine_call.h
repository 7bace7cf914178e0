#pragma once
// How a method of IZarnVarimix calls its engine function: the row's parameter
// kinds turn the method's arguments into the engine's (a Getter's last out
// receives the result instead, a SizeIn is dropped, a SizeOut moves behind
// its buffer, Fixed values are appended), and the row's rule turns the
// engine's result into the HRESULT. A Text that is not an absolute path is
// refused with E_INVALIDARG before the engine is called.

#include "varimix/izarnvarimix.h"

#include <tuple>
#include <type_traits>
#include <utility>

namespace varimix {

namespace engine_call_detail {

template <class RowT, std::size_t I, class Params> auto EngineArgAt(const Params& params)
{
    using Kind = std::tuple_element_t<I, typename RowT::KindList>;
    if constexpr (std::is_same_v<Kind, SizeIn> || std::is_same_v<Kind, SizeOut>) {
        return std::tuple<>{};
    } else if constexpr (std::is_same_v<Kind, OutChars>) {
        static_assert(I > 0 && std::is_same_v<std::tuple_element_t<I - 1, typename RowT::KindList>, SizeOut>);
        return std::tuple{std::get<I>(params), std::get<I - 1>(params)};
    } else {
        return std::tuple{std::get<I>(params)};
    }
}

template <class RowT, class Params, std::size_t... I>
auto EngineArgs(const Params& params, std::index_sequence<I...>)
{
    return std::tuple_cat(EngineArgAt<RowT, I>(params)..., FixedOf<typename RowT::Facts>::values);
}

template <class Kind, class T> const char* RelativeIfText(T value)
{
    if constexpr (std::is_same_v<Kind, Text>)
        return value && value[0] != '/' ? value : nullptr;
    else
        return nullptr;
}

// The first Text argument that is not an absolute path; null when none is.
template <class RowT, class Params, std::size_t... I>
const char* RelativeText(const Params& params, std::index_sequence<I...>)
{
    const char* relative = nullptr;
    ((relative = relative
                     ? relative
                     : RelativeIfText<std::tuple_element_t<I, typename RowT::KindList>>(std::get<I>(params))),
     ...);
    return relative;
}

} // namespace engine_call_detail

// Says on standard error that the path was refused; E_INVALIDARG.
HRESULT RefuseRelativePath(const char* path);

// Calls `engine` for the method of RowT with the method's arguments.
template <class RowT, class Function, class... P> HRESULT CallEngine(Function* engine, P... p)
{
    using namespace engine_call_detail;
    const std::tuple<P...> params{p...};
    // A path is the engine server's file: a relative one would count from
    // the server's working folder, which is no client's, so it never reaches
    // the engine (a null one does, and gets the engine's own answer).
    if (const char* relative = RelativeText<RowT>(params, std::index_sequence_for<P...>{}))
        return RefuseRelativePath(relative);
    constexpr std::size_t passed = RowT::rule == Rule::Getter ? sizeof...(P) - 1 : sizeof...(P);
    auto args = EngineArgs<RowT>(params, std::make_index_sequence<passed>{});
    using Result = decltype(std::apply(engine, args));
    constexpr Rule rule = RowT::rule;
    if constexpr (rule == Rule::Getter) {
        auto* out = std::get<sizeof...(P) - 1>(params);
        static_assert(!std::is_void_v<Result>, "a getter's engine function answers a value");
        *out = static_cast<std::remove_pointer_t<decltype(out)>>(std::apply(engine, args));
        return S_OK;
    } else if constexpr (rule == Rule::Void || std::is_void_v<Result>) {
        // A Status row whose engine function reports nothing has nothing to judge.
        static_assert(rule == Rule::Void || rule == Rule::Status, "a predicate or action answers a value");
        std::apply(engine, args);
        return S_OK;
    } else {
        auto result = std::apply(engine, args);
        if constexpr (rule == Rule::Predicate) return result ? S_OK : S_FALSE;
        if constexpr (rule == Rule::Action) return result ? S_OK : E_FAIL;
        if constexpr (rule == Rule::Status) return result == 0 ? S_OK : E_FAIL;
    }
}

} // namespace varimix
