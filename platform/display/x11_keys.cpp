#include "platform/display/x11_keys.h"

#include "platform/win/input/input_types.h"

#include <X11/keysym.h>

#include <array>
#include <utility>

namespace display_detail {

int VirtualKeyOfKeysym(unsigned long keysym)
{
    // Letters and digits: the key's virtual code is its upper-case character.
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<int>(keysym - XK_a + 'A');
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<int>(keysym);
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<int>(keysym);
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
    for (const auto& [sym, vk] : table)
        if (sym == keysym) return vk;
    return 0;
}

} // namespace display_detail
