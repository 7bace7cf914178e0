#pragma once
// A tuple for long lists of values fixed at compile time (the engine's 122
// exports, a table of its functions). It has one base per element and one
// constructor that takes every element, so the compiler instantiates one
// small class per element and no constructor overloads: std::tuple's
// constraint checks grow with the square of its length and cost seconds per
// source file at this size. (The constructor gives each base its own braces:
// an aggregate built with its inner braces left out is what clang's
// -Wmissing-braces reports.)
//
//     constexpr auto rows = base::FlatTuple{1, 'x', 2.0};
//     base::Get<1>(rows)                       // 'x'
//     base::Apply([](auto... v) { ... }, rows)
//     std::tuple_size_v<decltype(rows)>, std::tuple_element_t<0, ...>

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace base {

namespace flat_tuple_detail {

template <std::size_t I, class T> struct Leaf {
    T value;
};

template <class Indices, class... T> struct Leaves;
template <std::size_t... I, class... T> struct Leaves<std::index_sequence<I...>, T...> : Leaf<I, T>... {
    constexpr explicit Leaves(T... values) : Leaf<I, T>{std::move(values)}... {}
};

// The element type of index I, found by deducing the one base Leaf<I, T>.
template <std::size_t I, class T> T ElementOf(const Leaf<I, T>&);

} // namespace flat_tuple_detail

template <class... T> struct FlatTuple : flat_tuple_detail::Leaves<std::index_sequence_for<T...>, T...> {
    constexpr FlatTuple(T... values)
        : flat_tuple_detail::Leaves<std::index_sequence_for<T...>, T...>(std::move(values)...)
    {
    }
};
template <class... T> FlatTuple(T...) -> FlatTuple<T...>;

template <std::size_t I, class T> constexpr T& Get(flat_tuple_detail::Leaf<I, T>& leaf)
{
    return leaf.value;
}
template <std::size_t I, class T> constexpr const T& Get(const flat_tuple_detail::Leaf<I, T>& leaf)
{
    return leaf.value;
}

// f(elements...), as std::apply.
template <class F, class... T> constexpr decltype(auto) Apply(F&& f, const FlatTuple<T...>& tuple)
{
    return [&]<std::size_t... I>(std::index_sequence<I...>)->decltype(auto)
    {
        return std::forward<F>(f)(Get<I>(tuple)...);
    }
    (std::index_sequence_for<T...>{});
}

} // namespace base

template <class... T> struct std::tuple_size<base::FlatTuple<T...>> : std::integral_constant<std::size_t, sizeof...(T)> {
};
template <std::size_t I, class... T> struct std::tuple_element<I, base::FlatTuple<T...>> {
    using type = decltype(base::flat_tuple_detail::ElementOf<I>(std::declval<const base::FlatTuple<T...>&>()));
};
