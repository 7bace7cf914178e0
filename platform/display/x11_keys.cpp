/*
 * Maps X keysyms and key codes to the program's virtual keys, and brings the program's held keys
 * and buttons in line with what the X server reports. VirtualKeyOfKeysym is the base mapping.
 * VirtualKeyOfKeycode looks up a code's unshifted keysym and passes it through that mapping.
 * AltMaskOf and the two Match functions build on this: the first finds which modifier bit Alt
 * sets, and the others call win_input::MatchKey for each key or button the server reports.
 * AltMaskOf reads the modifier mapping as it is at the moment of the call.
 */
#include "platform/display/x11_keys.h"

#include "platform/win/input/input_injector.h"
#include "platform/win/input/input_types.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <array>
#include <utility>

namespace display_detail {

int VirtualKeyOfKeysym(unsigned long keysym)
{
    // Letters and digits: the key's virtual code is its upper-case character.
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<int>(keysym - XK_a + 'A');
    // Upper-case letters and digits already have the same values as their virtual codes, so they
    // pass through unchanged.
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<int>(keysym);
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<int>(keysym);
    // F1–F12 and the keypad digits are contiguous in both code sets, so XK_F5 becomes VK_F1 + 4.
    if (keysym >= XK_F1 && keysym <= XK_F12) return VK_F1 + static_cast<int>(keysym - XK_F1);
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return VK_NUMPAD0 + static_cast<int>(keysym - XK_KP_0);
    static constexpr std::array<std::pair<unsigned long, int>, 36> table{{
        {XK_BackSpace, VK_BACK},    {XK_Tab, VK_TAB},           {XK_ISO_Left_Tab, VK_TAB},
        {XK_Return, VK_RETURN},     {XK_KP_Enter, VK_RETURN},   {XK_Shift_L, VK_SHIFT},
        {XK_Shift_R, VK_SHIFT},     {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
        {XK_Alt_L, VK_MENU},        {XK_Alt_R, VK_MENU},        {XK_Pause, VK_PAUSE},
        {XK_Caps_Lock, VK_CAPITAL}, {XK_Escape, VK_ESCAPE},     {XK_space, VK_SPACE},
        {XK_Prior, VK_PRIOR},       {XK_Next, VK_NEXT},         {XK_End, VK_END},
        {XK_Home, VK_HOME},         {XK_Left, VK_LEFT},         {XK_Up, VK_UP},
        {XK_Right, VK_RIGHT},       {XK_Down, VK_DOWN},         {XK_Insert, VK_INSERT},
        {XK_Delete, VK_DELETE},     {XK_KP_Add, VK_ADD},        {XK_KP_Subtract, VK_SUBTRACT},
        {XK_semicolon, VK_OEM_1},   {XK_equal, VK_OEM_PLUS},    {XK_comma, VK_OEM_COMMA},
        {XK_minus, VK_OEM_MINUS},   {XK_period, VK_OEM_PERIOD}, {XK_slash, VK_OEM_2},
        {XK_grave, VK_OEM_3},       {XK_bracketleft, VK_OEM_4}, {XK_apostrophe, VK_OEM_7},
    }};
    // A linear search; any keysym not listed, such as keypad multiply, gives 0.
    for (const auto& [sym, vk] : table)
        if (sym == keysym) return vk;
    return 0;
}

int VirtualKeyOfKeycode(::Display* display, unsigned int keycode)
{
    // A KeyCode holds one byte, so a larger code gets no virtual key instead of being truncated.
    if (keycode > 255) return 0;
    // Group 0, level 0 is the unshifted symbol, so Shift+1 still maps to '1'.
    return VirtualKeyOfKeysym(XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, 0));
}

unsigned int AltMaskOf(::Display* display)
{
    unsigned int mask = Mod1Mask; // the usual place, where the mapping names none
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map) return mask;
    // The first of Mod1..Mod5 that lists a key mapping to VK_MENU wins; its map index is the bit,
    // so Mod4MapIndex (6) gives 0x40.
    for (int modifier = Mod1MapIndex; modifier <= Mod5MapIndex; ++modifier)
        for (int i = 0; i < map->max_keypermod; ++i) {
            // The map holds max_keypermod codes per modifier, one row after another; a zero entry
            // is an unused slot.
            const KeyCode code = map->modifiermap[modifier * map->max_keypermod + i];
            if (code && VirtualKeyOfKeycode(display, code) == VK_MENU) {
                XFreeModifiermap(map);
                return 1u << modifier;
            }
        }
    XFreeModifiermap(map);
    return mask;
}

void MatchEventState(unsigned int state, unsigned int altMask, int ownVirtualKey)
{
    const std::pair<int, unsigned int> held[] = {{VK_SHIFT, ShiftMask},     {VK_CONTROL, ControlMask},
                                                 {VK_MENU, altMask},        {VK_LBUTTON, Button1Mask},
                                                 {VK_MBUTTON, Button2Mask}, {VK_RBUTTON, Button3Mask}};
    for (const auto& [vk, mask] : held)
        if (vk != ownVirtualKey) win_input::MatchKey(vk, (state & mask) != 0);
}

void MatchKeymap(::Display* display, const char (&keys)[32])
{
    int first = 0, last = 0;
    XDisplayKeycodes(display, &first, &last);
    // A virtual key is down while any of its keys is (the left or the right Shift).
    std::array<bool, 256> known{}, down{};
    for (int code = first; code <= last && code < 256; ++code) {
        const int vk = VirtualKeyOfKeycode(display, static_cast<unsigned int>(code));
        if (!vk) continue;
        known[static_cast<std::size_t>(vk)] = true;
        // Key code 38 is bit 6 of byte 4.
        if (keys[code / 8] & (1 << (code % 8))) down[static_cast<std::size_t>(vk)] = true;
    }
    // Only virtual keys that some code maps to are matched; the others keep the program's own
    // state.
    for (int vk = 1; vk < 256; ++vk)
        if (known[static_cast<std::size_t>(vk)]) win_input::MatchKey(vk, down[static_cast<std::size_t>(vk)]);
}

} // namespace display_detail
