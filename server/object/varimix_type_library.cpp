/*
 * Writes the type library as text by walking the method table at compile time. Each slot's row
 * gives one method line with its name, rule and parameter kinds, placed between the library and
 * interface lines and the coclass line. Parameter types other than double, int, DWORD and WORD
 * fail to compile, so every type in the text is one of the four names.
 */
#include "server/object/varimix_type_library.h"

#include "varimix/izarnvarimix.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace varimix {

namespace {

template <class T> constexpr const char* TypeName()
{
    // A type that is none of the first three must be WORD, or the static_assert stops the build.
    if constexpr (std::is_same_v<T, double>)
        return "f64";
    else if constexpr (std::is_same_v<T, int>)
        return "i32";
    else if constexpr (std::is_same_v<T, DWORD>)
        return "u32";
    else {
        static_assert(std::is_same_v<T, WORD>, "a parameter type the type library does not name");
        return "u16";
    }
}

template <class Kind> struct KindText;
template <class T> struct KindText<In<T>> {
    static std::string Text() { return std::string("in:") + TypeName<T>(); }
};
template <class T> struct KindText<Out<T>> {
    static std::string Text() { return std::string("out:") + TypeName<T>(); }
};
template <class T> struct KindText<InOut<T>> {
    static std::string Text() { return std::string("inout:") + TypeName<T>(); }
};
template <> struct KindText<Text> {
    static std::string Text() { return "in:path"; }
};
template <> struct KindText<SizeIn> {
    static std::string Text() { return "in:size"; }
};
// A SizeOut count is written as "in:size", like SizeIn, because the count goes in and only the
// chars that follow come out.
template <> struct KindText<SizeOut> {
    static std::string Text() { return "in:size"; }
};
template <> struct KindText<InChars> {
    static std::string Text() { return "in:chars[size]"; }
};
template <> struct KindText<OutChars> {
    static std::string Text() { return "out:chars[size]"; }
};

const char* RuleText(Rule rule)
{
    switch (rule) {
    case Rule::Predicate:
        return "predicate";
    case Rule::Action:
        return "action";
    case Rule::Status:
        return "status";
    case Rule::Getter:
        return "getter";
    // Void falls through to the final return, and so would any value outside the enum.
    case Rule::Void:
        break;
    }
    return "void";
}

template <class KindList> struct Parameters;
template <class... Kinds> struct Parameters<std::tuple<Kinds...>> {
    // Each kind carries its leading space, so a method without parameters ends at its rule.
    static std::string Text() { return ((" " + KindText<Kinds>::Text()) + ... + std::string()); }
};

template <std::size_t Slot> std::string MethodLine()
{
    using R = Row<Slot>;
    // For example, slot 3 with rule Predicate and one In<WORD> gives "method 3 <name> predicate
    // in:u16".
    return "method " + std::to_string(Slot) + " " + R::name + " " + RuleText(R::rule) +
           Parameters<typename R::KindList>::Text() + "\n";
}

std::string Quoted(const char* text)
{
    return std::string("\"") + text + "\"";
}

} // namespace

std::string VarimixTypeLibrary()
{
    std::string text = "typelib 1\n";
    // The locale is written here in decimal (1033), unlike the hex name of its registry key.
    text += std::string("library ") + kTypeLibraryName + " " + GuidToString(LIBID_ZarnVarimixServerLib) +
            " " + kTypeLibraryVersion + " lcid " + std::to_string(kTypeLibraryLocale) + " help " +
            Quoted(kTypeLibraryHelp) + "\n";
    text += "interface IZarnVarimix " + GuidToString(IID_IZarnVarimix) + " custom IUnknown help " +
            Quoted("IZarnVarimix Interface") + "\n";
    // The fold runs over every slot in ascending order, so the method lines come out in slot
    // order.
    text += [&]<std::size_t... Slot>(std::index_sequence<Slot...>)
    {
        return (MethodLine<Slot>() + ... + std::string());
    }
    (std::make_index_sequence<kSlotCount>{});
    text += "coclass ZarnVarimix " + GuidToString(CLSID_ZarnVarimix) + " help " +
            Quoted("ZarnVarimix Class") + " default IZarnVarimix\n";
    text += "end\n";
    return text;
}

} // namespace varimix
