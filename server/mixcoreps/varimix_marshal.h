#pragma once
// The wire form of IZarnVarimix's arguments, kind by kind (varimix_kinds.h),
// in parameter order:
//
//     kind      request                              reply
//     In<T>     T                                    -
//     Out<T>    -                                    T
//     InOut<T>  T                                    T
//     Text      u32 length (0xFFFFFFFF: null), bytes -
//     SizeIn    i32 count, 0..kMaxWireArray          -
//     InChars   `count` bytes                        -
//     SizeOut   i32 count, 0..kMaxWireArray          -
//     OutChars  -                                    `count` bytes
//
// WORD is u16, int i32, DWORD u32, double an 8-byte IEEE value. A size out of
// range is a marshalling error on both ends, never an allocation.

#include "varimix/izarnvarimix.h"

#include "platform/com/rpc/rpc.h"

#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace varimix {

constexpr bool IsValidWireSize(int size)
{
    return size >= 0 && static_cast<std::uint32_t>(size) <= kMaxWireArray;
}

// Client side: the arguments of a call into `args`. E_POINTER for a null out
// or buffer, E_INVALIDARG for a size or text over the caps.
template <class RowT, class... P> HRESULT MarshalArguments(const std::tuple<P...>& params, WireWriter& args)
{
    HRESULT hr = S_OK;
    auto one = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
        if (FAILED(hr)) return;
        using Kind = std::tuple_element_t<I, typename RowT::KindList>;
        auto value = std::get<I>(params);
        if constexpr (std::is_same_v<Kind, Text>) {
            if (!value) {
                args.Put(kWireNullText);
                return;
            }
            std::size_t length = std::strlen(value);
            if (length > kMaxWireArray) {
                hr = E_INVALIDARG;
                return;
            }
            args.PutBytes(value, static_cast<std::uint32_t>(length));
        } else if constexpr (std::is_same_v<Kind, SizeIn> || std::is_same_v<Kind, SizeOut>) {
            if (!IsValidWireSize(value)) {
                hr = E_INVALIDARG;
                return;
            }
            args.Put<std::int32_t>(value);
        } else if constexpr (std::is_same_v<Kind, InChars> || std::is_same_v<Kind, OutChars>) {
            int size = std::get<I - 1>(params);
            if (size > 0 && !value) {
                hr = E_POINTER;
                return;
            }
            if constexpr (std::is_same_v<Kind, InChars>) args.Append(value, static_cast<std::size_t>(size));
        } else if constexpr (kIsOut<Kind>) {
            if (!value) {
                hr = E_POINTER;
                return;
            }
            if constexpr (!std::is_same_v<Kind, Out<std::remove_pointer_t<decltype(value)>>>)
                args.Put(*value);
        } else {
            args.Put(value);
        }
    };
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (one(std::integral_constant<std::size_t, I>{}), ...);
    }
    (std::index_sequence_for<P...>{});
    return hr;
}

// Client side: the outs of a reply into the caller's variables, all or none.
// RPC_E_INVALID_DATA when the reply does not hold exactly the outs.
template <class RowT, class... P>
HRESULT UnmarshalOuts(const std::tuple<P...>& params, const std::vector<unsigned char>& outs)
{
    WireReader reader(outs.data(), outs.size());
    // A first pass checks the whole reply, the second writes.
    for (bool write : {false, true}) {
        reader = WireReader(outs.data(), outs.size());
        auto one = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
            using Kind = std::tuple_element_t<I, typename RowT::KindList>;
            auto value = std::get<I>(params);
            if constexpr (kIsOut<Kind>) {
                auto got = reader.Get<std::remove_pointer_t<decltype(value)>>();
                if (write) *value = got;
            } else if constexpr (std::is_same_v<Kind, OutChars>) {
                int size = std::get<I - 1>(params);
                std::string_view got = reader.GetRaw(static_cast<std::uint32_t>(size));
                if (write && size > 0) std::memcpy(value, got.data(), got.size());
            }
        };
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            (one(std::integral_constant<std::size_t, I>{}), ...);
        }
        (std::index_sequence_for<P...>{});
        if (!reader.finished()) return RPC_E_INVALID_DATA;
    }
    return S_OK;
}

// Server side: where a decoded argument lives while the call runs.
template <class Kind> struct Storage;
template <class T> struct Storage<In<T>> {
    T value{};
    T Arg() { return value; }
};
template <class T> struct Storage<Out<T>> {
    T value{};
    T* Arg() { return &value; }
};
template <class T> struct Storage<InOut<T>> {
    T value{};
    T* Arg() { return &value; }
};
template <> struct Storage<Text> {
    std::optional<std::string> value;
    const char* Arg() { return value ? value->c_str() : nullptr; }
};
template <> struct Storage<SizeIn> {
    int value = 0;
    int Arg() { return value; }
};
template <> struct Storage<SizeOut> {
    int value = 0;
    int Arg() { return value; }
};
template <> struct Storage<InChars> {
    std::string value; // the characters, terminated at the marshalled size
    const char* Arg() { return value.c_str(); }
};
template <> struct Storage<OutChars> {
    std::string value; // zero-filled before the call
    char* Arg() { return value.data(); }
};

template <class KindList> struct StorageTuple;
template <class... Kinds> struct StorageTuple<std::tuple<Kinds...>> {
    using type = std::tuple<Storage<Kinds>...>;
};

// Server side: decodes the arguments of a call into `stored`. False when they
// do not decode exactly (short, long, a size over its cap).
template <class RowT>
bool UnmarshalArguments(WireReader& args, typename StorageTuple<typename RowT::KindList>::type& stored)
{
    auto one = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
        using Kind = std::tuple_element_t<I, typename RowT::KindList>;
        auto& slot = std::get<I>(stored);
        if constexpr (std::is_same_v<Kind, Text>) {
            std::uint32_t length = args.Get<std::uint32_t>();
            if (length == kWireNullText) return;
            if (length > kMaxWireArray) args.Fail();
            std::string_view bytes = args.GetRaw(length);
            if (args.ok()) slot.value.emplace(bytes);
        } else if constexpr (std::is_same_v<Kind, SizeIn> || std::is_same_v<Kind, SizeOut>) {
            slot.value = args.Get<std::int32_t>();
            if (!IsValidWireSize(slot.value)) args.Fail();
        } else if constexpr (std::is_same_v<Kind, InChars>) {
            int size = std::get<I - 1>(stored).value;
            if (args.ok()) slot.value.assign(args.GetRaw(static_cast<std::uint32_t>(size)));
        } else if constexpr (std::is_same_v<Kind, OutChars>) {
            int size = std::get<I - 1>(stored).value;
            if (args.ok()) slot.value.assign(static_cast<std::size_t>(size), '\0');
        } else if constexpr (!std::is_same_v<Kind, Out<decltype(slot.value)>>) {
            slot.value = args.Get<decltype(slot.value)>(); // In and InOut
        }
    };
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (one(std::integral_constant<std::size_t, I>{}), ...);
    }
    (std::make_index_sequence<RowT::arity>{});
    return args.finished();
}

// Server side: the outs after the call.
template <class RowT>
void MarshalOuts(typename StorageTuple<typename RowT::KindList>::type& stored, WireWriter& outs)
{
    auto one = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
        using Kind = std::tuple_element_t<I, typename RowT::KindList>;
        auto& slot = std::get<I>(stored);
        if constexpr (kIsOut<Kind>)
            outs.Put(slot.value);
        else if constexpr (std::is_same_v<Kind, OutChars>)
            outs.Append(slot.value.data(), slot.value.size());
    };
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (one(std::integral_constant<std::size_t, I>{}), ...);
    }
    (std::make_index_sequence<RowT::arity>{});
}

} // namespace varimix
