#include "platform/display/x11_typing.h"

#include "platform/base/wide.h"
#include "platform/display/x11_keys.h"
#include "platform/win/input/input_injector.h"

#include <X11/Xutil.h>

#include <clocale>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace display_detail {
namespace {

// What a key press types: its keysym (0: none) and its characters.
struct Typed {
    KeySym keysym = 0;
    std::u32string text;
};

std::u32string FromUtf8(std::string_view utf8)
{
    std::u32string text;
    for (std::size_t i = 0; i < utf8.size();)
        if (auto c = DecodeUtf8(utf8, i)) text.push_back(*c);
    return text;
}

Typed LookUpPress(XKeyEvent& key, XIC context)
{
    Typed typed;
    if (!context) {
        char text[8] = {};
        const int length = XLookupString(&key, text, sizeof text, &typed.keysym, nullptr);
        for (int i = 0; i < length; ++i)
            typed.text.push_back(static_cast<unsigned char>(text[i])); // Latin-1
        return typed;
    }
    std::vector<char> text(32);
    Status status = XLookupNone;
    int length =
        Xutf8LookupString(context, &key, text.data(), static_cast<int>(text.size()), &typed.keysym, &status);
    if (status == XBufferOverflow) {
        text.resize(static_cast<std::size_t>(length));
        length = Xutf8LookupString(context, &key, text.data(), length, &typed.keysym, &status);
    }
    if (status != XLookupKeySym && status != XLookupBoth) typed.keysym = 0;
    if (status == XLookupChars || status == XLookupBoth)
        typed.text = FromUtf8(std::string_view(text.data(), static_cast<std::size_t>(length)));
    return typed;
}

bool NamesNoLanguage(const char* locale)
{
    return !locale || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0;
}

} // namespace

XIM OpenInputMethod(::Display* display)
{
    // Xlib takes the method's locale (its compose sequences, its text's
    // encoding) from LC_CTYPE as it opens it: the program's own locale is
    // set back at once.
    const std::string kept = std::setlocale(LC_CTYPE, nullptr);
    if (NamesNoLanguage(std::setlocale(LC_CTYPE, "")) || !XSupportsLocale())
        std::setlocale(LC_CTYPE, "C.UTF-8");
    XIM method = nullptr;
    if (XSupportsLocale()) {
        if (XSetLocaleModifiers("")) method = XOpenIM(display, nullptr, nullptr, nullptr);
        if (!method && XSetLocaleModifiers("@im=none")) method = XOpenIM(display, nullptr, nullptr, nullptr);
    }
    std::setlocale(LC_CTYPE, kept.c_str());
    return method;
}

XIC MakeInputContext(XIM method, ::Display* display, Window window, long eventMask)
{
    if (!method) return nullptr;
    // The method shows what is being composed where it shows it, if at all:
    // the program's windows have no place for it.
    XIMStyles* styles = nullptr;
    if (XGetIMValues(method, XNQueryInputStyle, &styles, nullptr) || !styles) return nullptr;
    XIMStyle style = 0;
    for (unsigned short i = 0; i < styles->count_styles; ++i) {
        const XIMStyle offered = styles->supported_styles[i];
        if (offered == (XIMPreeditNothing | XIMStatusNothing) ||
            (!style && offered == (XIMPreeditNone | XIMStatusNone)))
            style = offered;
    }
    XFree(styles);
    if (!style) return nullptr;
    XIC context =
        XCreateIC(method, XNInputStyle, style, XNClientWindow, window, XNFocusWindow, window, nullptr);
    long wanted = 0;
    if (context && !XGetICValues(context, XNFilterEvents, &wanted, nullptr) && (wanted & ~eventMask))
        XSelectInput(display, window, eventMask | wanted);
    return context;
}

void TakeKey(XKeyEvent key, XIC context, unsigned int altMask)
{
    const bool press = key.type == KeyPress;
    Typed typed;
    if (press) {
        typed = LookUpPress(key, context);
    } else {
        char text[8];
        XLookupString(&key, text, sizeof text, &typed.keysym, nullptr);
    }
    const int vk = VirtualKeyOfKeysym(typed.keysym);
    // Shift, Control, Alt and the buttons as the server says they were down.
    MatchEventState(key.state, altMask, vk);
    if (!press) {
        if (vk) win_input::ReleaseKey(vk);
        return;
    }
    if (!vk) {
        // Characters without a key of their own (the umlauts, AltGr's, what
        // a dead key or a compose sequence made): typed as they are.
        for (char32_t c : typed.text)
            win_input::TypeCharacter(c);
        return;
    }
    // The key's character as the layout has it; with Control held the
    // window layer's own (control characters for letters, none for other
    // keys), as shortcuts expect, and none for Delete, which types none.
    const bool layouts = typed.text.size() == 1 && !(key.state & ControlMask) && typed.text[0] != 0x7F;
    win_input::PressKey(vk, layouts ? typed.text[0] : 0);
}

} // namespace display_detail
