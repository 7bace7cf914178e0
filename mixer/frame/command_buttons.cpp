/*
 * Holds the fixed table of the panel's nine buttons and the lookups over it. Table returns every
 * row in making order, Find maps a control id to its row by its offset from the first id, and
 * CutToTipText trims tip strings to fit the tool tip's text field.
 */
#include "mixer/frame/command_buttons.h"

#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"

namespace command_buttons {

namespace {

// clang-format off
constexpr std::array<Button, 9> kButtons = {{
    {kEffectsList,      0,  2, IDB_PANEL_EFFECTS,     IDB_PANEL_EFFECTS_PRESSED,     0,                              false, Action::ViewCommand,   ID_SHOW_EFFECTS_LIST,     IDS_TIP_SHOW_EFFECTS_LIST,     IDS_TIP_HIDE_EFFECTS_LIST,     124},
    {kBankManager,     18,  2, IDB_PANEL_BANKS,       IDB_PANEL_BANKS_PRESSED,       0,                              false, Action::BankManager,   0,                        IDS_TIP_BANK_MANAGER,          IDS_TIP_BANK_MANAGER,          125},
    {kInternalSources, 36,  2, IDB_PANEL_SOURCES,     IDB_PANEL_SOURCES_PRESSED,     0,                              false, Action::ViewCommand,   ID_SHOW_INTERNAL_SOURCES, IDS_TIP_SHOW_INTERNAL_SOURCES, IDS_TIP_HIDE_INTERNAL_SOURCES, 126},
    {kAddMono,          0, 20, IDB_PANEL_ADD_MONO,    IDB_PANEL_ADD_MONO_PRESSED,    IDB_PANEL_ADD_MONO_DISABLED,    false, Action::ViewCommand,   ID_ADD_MONO_STRIP,        IDS_TIP_ADD_MONO_STRIP,        IDS_TIP_ADD_MONO_STRIP,        206},
    {kAddDigital,      18, 20, IDB_PANEL_ADD_DIGITAL, IDB_PANEL_ADD_DIGITAL_PRESSED, IDB_PANEL_ADD_DIGITAL_DISABLED, false, Action::ViewCommand,   ID_ADD_DIGITAL_STRIP,     IDS_TIP_ADD_DIGITAL_STRIP,     IDS_TIP_ADD_DIGITAL_STRIP,     207},
    {kAddUser,         36, 20, IDB_PANEL_ADD_USER,    IDB_PANEL_ADD_USER_PRESSED,    IDB_PANEL_ADD_USER_DISABLED,    false, Action::ViewCommand,   ID_ADD_USER_STRIP,        IDS_TIP_ADD_USER_STRIP,        IDS_TIP_ADD_USER_STRIP,        208},
    {kStereoMixMute,    0, 45, IDB_PANEL_MUTE,        IDB_PANEL_MUTE_PRESSED,        0,                              true,  Action::StereoMixMute, 0,                        IDS_TIP_STEREO_MIX_MUTE,       IDS_TIP_STEREO_MIX_UNMUTE,     210},
    {kStereoMixLink,   18, 45, IDB_PANEL_LINK,        IDB_PANEL_LINK_PRESSED,        0,                              true,  Action::StereoMixLink, 0,                        IDS_TIP_STEREO_MIX_LINK,       IDS_TIP_STEREO_MIX_UNLINK,     209},
    {kViewOptions,     36, 45, IDB_PANEL_VIEW,        IDB_PANEL_VIEW_PRESSED,        0,                              false, Action::ViewOptions,   0,                        IDS_TIP_VIEW_OPTIONS,          IDS_TIP_VIEW_OPTIONS,          211},
}};
// clang-format on

} // namespace

std::span<const Button> Table()
{
    return kButtons;
}

// Rows must stay in id order from kFirst to kLast with no gaps, because the row is found by index
// id - kFirst. For example, id 37 gives index 6, the stereo mix mute row.
const Button* Find(UINT id)
{
    // Ids outside 31-39 are rejected before the subtraction, which would otherwise index past the
    // array or wrap below zero.
    if (id < kFirst || id > kLast) return nullptr;
    return &kButtons[id - kFirst];
}

std::string CutToTipText(std::string text)
{
    // This leaves one byte of the 80-byte field for the terminator.
    constexpr std::size_t kRoom = 79;
    if (text.size() <= kRoom) return text;
    // The end steps back over UTF-8 continuation bytes (top bits 10) until it reaches the first
    // byte of a character. For example, if a 3-byte character starts at byte 78, the end moves
    // from 79 to 78.
    std::size_t end = kRoom;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

} // namespace command_buttons
