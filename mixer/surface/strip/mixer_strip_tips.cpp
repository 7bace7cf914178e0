// The channel strip's tool tips, context help and owner-drawn menu items.

#include "mixer/surface/strip/mixer_strip.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/owner_draw_menu.h"
#include "controls/control_text_ids.h"
#include "controls/resource_strings.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/dc.h"
#include "platform/afx/win_app.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/shell/shell.h"
#include "varimix/varimix_ids.h"

#include <cstdio>
#include <cstring>

namespace {

namespace ids = strip_ids;

// The program's one tip buffer; a longer text is cut.
char g_tipText[260];

// The same values as in the menus file; UserSourcesTip walks the same channels that
// MarkMidiChannels marks.
constexpr WORD kMenuMidiChannels = 16;
constexpr WORD kWaveDevice = 2;
constexpr int kWavePairs = 6;

// Maps a control id to its help context for OnHelp; both digital source buttons share one context.
struct HelpOfControl {
    UINT control;
    DWORD context;
};
constexpr HelpOfControl kControlHelp[] = {
    {ids::kNameButton, 115},  {ids::kInsertButton, 114},   {ids::kSendSlider0, 102},     {ids::kSendSlider1, 104},
    {ids::kPanKnob, 106},     {ids::kFader, 107},          {ids::kSoloButton, 111},      {ids::kMuteButton, 110},
    {ids::kGainKnob, 200},    {ids::kLinkButton, 108},     {ids::kDigitalSource0, 212}, {ids::kDigitalSource1, 212},
};

struct HelpOfCommand {
    UINT command;
    DWORD context;
};
// Maps a help command to a context for OnMenuHelp; these are the same numbers that TrackMenu sets
// on the menus.
constexpr HelpOfCommand kMenuHelp[] = {
    {ID_HELP_MONO_INPUT, 199},
    {ID_HELP_DIGITAL_INPUT, 198},
    {ID_HELP_DIGITAL_SOURCE, 212},
    {ID_HELP_USER_SOURCE, 213},
};

// The resource string is the format and must take a string and then an int; the result is cut at
// 127 characters.
std::string Format(UINT id, const char* letter, int number)
{
    char text[128];
    std::snprintf(text, sizeof text, LoadResString(id).c_str(), letter, number);
    return text;
}

// The same as above, with a format that takes two ints.
std::string Format(UINT id, int first, int second)
{
    char text[128];
    std::snprintf(text, sizeof text, LoadResString(id).c_str(), first, second);
    return text;
}

void DropLast(std::string& text)
{
    // An empty text stays empty.
    if (!text.empty()) text.pop_back();
}

} // namespace

BOOL CMixerStrip::OnNeedText(UINT, NMHDR* header, LRESULT* result)
{
    auto* tip = reinterpret_cast<TOOLTIPTEXT*>(header);
    *result = 0;
    // Only tools named by window handle are answered; for them idFrom holds the control's window.
    if (!(tip->uFlags & TTF_IDISHWND)) return FALSE;
    const int control = ::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom));
    const std::string text = TipText(static_cast<UINT>(control));
    const std::size_t length = std::min(text.size(), sizeof g_tipText - 1);
    // The text is copied into the static buffer because the tool tip reads lpszText after this
    // returns; beyond 259 characters it is cut.
    std::memcpy(g_tipText, text.data(), length);
    g_tipText[length] = '\0';
    tip->lpszText = g_tipText;
    *result = 1;
    return TRUE;
}

std::string CMixerStrip::TipText(UINT id) const
{
    CMixdeskDoc* doc = GetDocument();
    switch (id) {
    // A user strip lists its sources. Other strips show the popup title, followed by the user of
    // their input in brackets when InputUsage finds one.
    case ids::kNameButton: {
        if (Type() == StripUser) return UserSourcesTip();
        std::string text = GetPopupTitle();
        const std::string usage = InputUsage();
        if (!usage.empty()) text += "[" + usage + "]";
        return text;
    }
    case ids::kInsertButton: {
        // Effects at or past GetEffectCount are skipped, so if every insert is skipped the tip is
        // empty.
        const WORD count = doc->GetStripInsertCount(Type(), Index(), 0);
        if (count == 0) return LoadResString(IDS_TIP_NO_INSERTS);
        std::string names;
        for (WORD position = 0; position < count; ++position) {
            const WORD effect = doc->GetStripInsertedEffectAt(Type(), Index(), 0, position);
            if (effect >= doc->GetEffectCount()) continue;
            if (!names.empty()) names += ", ";
            names += LoadResString(IDS_EFFECT_DISPLAY_NAME_0 + effect);
        }
        return names;
    }
    case ids::kSendSlider0: return LoadResString(IDS_TIP_SEND_A);
    case ids::kSendSlider1: return LoadResString(IDS_TIP_SEND_B);
    case ids::kPanKnob: return LoadResString(Type() == StripMonoAnalog ? IDS_TIP_PAN : IDS_TIP_BALANCE);
    case ids::kPanDisplay: return LoadResString(IDS_TIP_PAN_DISPLAY);
    case ids::kFader: return LoadResString(IDS_TIP_FADER);
    case ids::kLevelDisplay: return LoadResString(IDS_TIP_LEVEL_DISPLAY);
    // The tip names the action a click would take, so a soloed strip offers to unsolo.
    case ids::kSoloButton: return LoadResString(IsSoloed() ? IDS_TIP_UNSOLO : IDS_TIP_SOLO);
    case ids::kMuteButton: return LoadResString(IsMuted() ? IDS_TIP_UNMUTE : IDS_TIP_MUTE);
    case ids::kGainKnob: return LoadResString(IDS_TIP_GAIN);
    case ids::kLinkButton: return LoadResString(IDS_TIP_LINK);
    case ids::kDigitalSource0:
    case ids::kDigitalSource1: {
        const WORD source = DigitalSource();
        // A source of 3 or more gives no tip.
        return source < 3 ? LoadResString(IDS_TIP_DIGITAL_SOURCE_0 + source) : std::string();
    }
    case ids::kAuxBusButton0: return LoadResString(IDS_TIP_SEND_A_BUS);
    case ids::kAuxBusButton1: return LoadResString(IDS_TIP_SEND_B_BUS);
    default: return {};
    }
}

// Lists the MIDI channels and wave pairs routed to this strip, each item with a leading space.
// Example: channels A3 and B10 make two items behind the plural MIDI heading. Wave pair 1 is shown
// as channels 3 and 4. When both lists are present they are joined with ": ", and with neither the
// tip says there are no sources.
std::string CMixerStrip::UserSourcesTip() const
{
    CMixdeskDoc* doc = GetDocument();
    auto routedHere = [&](WORD device, WORD channel) {
        return !doc->IsMidiChannelRoutedToMidiSubmix(device, channel) &&
               doc->GetMidiChannelUserSource(device, channel) == Index();
    };
    std::string midi;
    int midiCount = 0;
    for (WORD device = 0; device < 2; ++device)
        for (WORD channel = 0; channel < kMenuMidiChannels; ++channel)
            if (routedHere(device, channel)) {
                midi += " " + Format(IDS_TIP_MIDI_CHANNEL_ITEM, device == 0 ? "A" : "B", channel + 1);
                ++midiCount;
            }
    if (midiCount > 0) {
        // Removes the last character of the final item's text.
        DropLast(midi);
        midi = LoadResString(midiCount == 1 ? IDS_TIP_MIDI_CHANNEL : IDS_TIP_MIDI_CHANNELS) + midi;
    }
    std::string wave;
    for (WORD pair = 0; pair < kWavePairs; ++pair)
        if (routedHere(kWaveDevice, pair)) wave += " " + Format(IDS_TIP_WAVE_PAIR_ITEM, 2 * pair + 1, 2 * pair + 2);
    if (!wave.empty()) {
        DropLast(wave);
        wave = LoadResString(IDS_TIP_WAVE_CHANNELS) + wave;
    }
    if (midi.empty() && wave.empty()) return LoadResString(IDS_TIP_NO_SOURCES);
    if (!midi.empty() && !wave.empty()) return midi + ": " + wave;
    return midi + wave;
}

LRESULT CMixerStrip::OnHelp(WPARAM, LPARAM helpInfo)
{
    const auto* info = reinterpret_cast<const HELPINFO*>(helpInfo);
    if (info) {
        // For a menu item the context comes from the id that TrackMenu set on the menu; for a
        // control it comes from kControlHelp. An unmatched control keeps the previous
        // helpContext_, which OnCommandHelp hands to WinHelp.
        if (info->iContextType == HELPINFO_MENUITEM) helpContext_ = static_cast<DWORD>(info->dwContextId);
        for (const HelpOfControl& help : kControlHelp)
            if (info->iContextType != HELPINFO_MENUITEM && static_cast<UINT>(info->iCtrlId) == help.control)
                helpContext_ = help.context;
    }
    return OnHelpInfo(helpInfo);
}

LRESULT CMixerStrip::OnCommandHelp(WPARAM, LPARAM)
{
    // Reports the command as handled even when there is no application object.
    if (CWinApp* app = AfxGetApp()) app->WinHelp(helpContext_, HELP_CONTEXT);
    return 1;
}

void CMixerStrip::OnMenuHelp(UINT id)
{
    for (const HelpOfCommand& help : kMenuHelp)
        if (help.command == id)
            if (CWinApp* app = AfxGetApp()) app->WinHelp(help.context, HELP_CONTEXT);
}

void CMixerStrip::OnMeasureItem(int id, MEASUREITEMSTRUCT* item)
{
    // A control id of 0 means the item belongs to a menu; anything the owner-drawn menu code does
    // not measure or draw goes to the base class.
    if (id == 0) {
        CClientDC dc(this);
        if (MeasureOwnerDrawMenuItem(item, &dc)) return;
    }
    CWnd::OnMeasureItem(id, item);
}

void CMixerStrip::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    if (id == 0 && DrawOwnerDrawMenuItem(item)) return;
    CWnd::OnDrawItem(id, item);
}

LRESULT CMixerStrip::OnMenuChar(WPARAM wParam, LPARAM lParam)
{
    // The typed character is in the low word, the menu flags in the high word, and the menu handle
    // in lParam.
    return OnOwnerDrawMenuChar(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
}
