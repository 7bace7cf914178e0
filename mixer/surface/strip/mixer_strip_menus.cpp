// The channel strip's menus: the input menu of its name button (physical
// input, record this strip, remove, the MIDI channels and wave pairs of a
// user strip) and the digital source menu of a digital strip.

#include "mixer/surface/strip/mixer_strip.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/surface/main_mixer_view.h"

#include "controls/owner_draw_menu.h"
#include "controls/control_text_ids.h"
#include "controls/resource_strings.h"
#include "controls/skin_drawing.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_ids.h"

#include <vector>

namespace {

// Help context ids handed to TrackMenu for each menu; the tips file's kMenuHelp maps its help
// commands to these same numbers.
constexpr UINT kHelpMonoInput = 199;
constexpr UINT kHelpDigitalInput = 198;
constexpr UINT kHelpDigitalSource = 212;
constexpr UINT kHelpUserSource = 213;
// Channels per MIDI device, and the divisor in ChannelOfCommand, which takes ID_MIDI_A_CHANNEL_1
// through ID_MIDI_B_CHANNEL_16 to be 32 consecutive ids.
constexpr WORD kMenuMidiChannels = 16;
constexpr int kWavePairs = 6;
// Item count that marks a popup as a MIDI device menu in MarkMidiChannels; only its first
// kMenuMidiChannels positions are treated as channels.
constexpr int kMidiDeviceMenuItems = 19;
// Device number used for the wave pairs, after MIDI devices 0 (A) and 1 (B).
constexpr WORD kWaveDevice = 2;

void Disable(HMENU menu, UINT item, UINT by)
{
    // `by` is MF_BYCOMMAND or MF_BYPOSITION and says how `item` is read.
    EnableMenuItem(menu, item, by | MF_DISABLED | MF_GRAYED);
}

// The item's text with `suffix` added, disabled; by command or position.
void MarkUsed(HMENU menu, UINT item, UINT by, const std::string& suffix, UINT newId)
{
    char text[256] = {};
    // A missing item, or one with no text, is left as it is; a longer text is cut to the 256-byte
    // buffer.
    if (GetMenuString(menu, item, text, sizeof text, by) <= 0) return;
    const std::string marked = std::string(text) + suffix;
    // The item also takes `newId` as its command; the digital pair marks pass 0 here.
    ModifyMenu(menu, item, by | MF_STRING | MF_DISABLED | MF_GRAYED, newId, marked.c_str());
}

// The (device, channel) of a MIDI channel or wave pair command.
bool ChannelOfCommand(UINT id, WORD* device, WORD* channel)
{
    // Example: ID_MIDI_A_CHANNEL_1 + 20 gives device 20 / 16 = 1 (B) and channel 20 % 16 = 4, the
    // fifth channel.
    if (id >= ID_MIDI_A_CHANNEL_1 && id <= ID_MIDI_B_CHANNEL_16) {
        *device = static_cast<WORD>((id - ID_MIDI_A_CHANNEL_1) / kMenuMidiChannels);
        *channel = static_cast<WORD>((id - ID_MIDI_A_CHANNEL_1) % kMenuMidiChannels);
        return true;
    }
    // Wave pairs all share kWaveDevice; ID_WAVE_PAIR_1 + 3 gives channel 3.
    if (id >= ID_WAVE_PAIR_1 && id <= ID_WAVE_PAIR_6) {
        *device = kWaveDevice;
        *channel = static_cast<WORD>(id - ID_WAVE_PAIR_1);
        return true;
    }
    // Any other id returns false and leaves both outputs untouched.
    return false;
}

} // namespace

// Shows a popup at the bottom-left corner of `under`, with the strip window as owner, so the
// chosen command arrives as a command message to this strip. The call blocks until the menu
// closes, so a menu object owned by the caller outlives it.
void CMixerStrip::TrackMenu(HMENU popup, UINT helpContext, HWND under)
{
    // F1 on an item brings this id back in the help request (OnHelp).
    SetMenuContextHelpId(popup, helpContext);
    RECT anchor{};
    ::GetWindowRect(under, &anchor);
    ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, anchor.left, anchor.bottom, 0, GetSafeHwnd(), nullptr);
}

// Returns the name of the user whose source or aux return already uses this strip's physical
// input. It returns empty for strips other than mono analog or stereo digital, for an input used
// nowhere, and for a user index of 4 or more.
std::string CMixerStrip::InputUsage() const
{
    const WORD type = Type();
    if (type != StripMonoAnalog && type != StripStereoDigital) return {};
    int usedAsAux = 0;
    WORD user = 0;
    // The first argument is true for the digital lookup and false for the analog one.
    if (!GetDocument()->FindWherePhysicalInputUsed(type == StripStereoDigital, PhysicalInput(), &usedAsAux, &user))
        return {};
    // The string ids are read as consecutive; with a user index of 1 the string is
    // IDS_AUX_RETURN_USER_1 + 1.
    if (usedAsAux) return user < 4 ? LoadResString(IDS_AUX_RETURN_USER_1 + user) : std::string();
    return user < 4 ? LoadResString(IDS_SOURCE_ANALOG_1 + user) : std::string();
}

// Picks the resource, the submenu index and the help context for the name button. Mono analog and
// stereo digital strips use submenu 0 and user strips use submenu 1. Any other strip type gets the
// record menu with help context 0. OnDigitalSourceButton uses submenu 2 of the same source menu.
UINT CMixerStrip::NameMenuOf(int* submenu, UINT* help) const
{
    *submenu = 0;
    *help = 0;
    switch (Type()) {
    case StripMonoAnalog: *help = kHelpMonoInput; return IDR_MONO_INPUT_MENU;
    case StripStereoDigital: *help = kHelpDigitalInput; return IDR_STRIP_SOURCE_MENU;
    case StripUser: *submenu = 1, *help = kHelpUserSource; return IDR_STRIP_SOURCE_MENU;
    default: return IDR_STRIP_RECORD_MENU;
    }
}

void CMixerStrip::PrepareNameMenu(HMENU popup) const
{
    CMixdeskDoc* doc = GetDocument();
    // Each used analog input 0 to 3 is disabled at menu position `input` and given its user's name
    // in brackets; its command stays ID_STRIP_INPUT_1 + input. The positions are taken to follow
    // the input order.
    if (Type() == StripMonoAnalog) {
        std::vector<WORD> used;
        doc->GetUsedPhysicalAnalogInputs(used);
        for (WORD input : used) {
            if (input > 3) continue;
            int usedAsAux = 0;
            WORD user = 0;
            std::string usage;
            if (doc->FindWherePhysicalInputUsed(0, input, &usedAsAux, &user) && user < 4)
                usage = LoadResString((usedAsAux ? IDS_AUX_RETURN_USER_1 : IDS_SOURCE_ANALOG_1) + user);
            MarkUsed(popup, input, MF_BYPOSITION, "[" + usage + "]", ID_STRIP_INPUT_1 + input);
        }
        // With no front unit, inputs 3 and 4 are disabled as not connected; they keep their own
        // command ids.
        if (!frontUnitState_)
            for (UINT id : {ID_STRIP_INPUT_3, ID_STRIP_INPUT_4})
                MarkUsed(popup, id, MF_BYCOMMAND, " [" + LoadResString(IDS_NOT_CONNECTED) + "]", id);
    } else if (Type() == StripStereoDigital) {
        std::vector<WORD> used;
        doc->GetUsedPhysicalDigitalInputPairs(used);
        // Only the pairs starting at channel 0 or 2 are marked, at positions 0 and 1 (first / 2),
        // and the item's command becomes 0.
        for (WORD first : used)
            if (first == 0 || first == 2)
                MarkUsed(popup, first / 2, MF_BYPOSITION, "[" + LoadResString(IDS_INPUT_IN_USE) + "]", 0);
    }
    // Runs for every strip type, so the record item is checked wherever the loaded menu has one.
    CheckMenuItem(popup, ID_RECORD_THIS_STRIP, MF_BYCOMMAND | (IsRecordSource() ? MF_CHECKED : MF_UNCHECKED));
}

void CMixerStrip::OnNameButton()
{
    int submenu = 0;
    UINT help = 0;
    CQorOwnerDrawMenu menu;
    // A resource that fails to load, or a missing submenu, shows nothing.
    if (!menu.LoadMenu(NameMenuOf(&submenu, &help))) return;
    HMENU popup = GetSubMenu(menu.GetSafeHmenu(), submenu);
    if (!popup) return;
    PrepareNameMenu(popup);
    TrackMenu(popup, help, nameButton_.GetSafeHwnd());
}

// Each submenu is marked as it opens. Only user strips get the channel marks, and system menus are
// left to the base class.
void CMixerStrip::OnInitMenuPopup(HMENU popup, UINT index, BOOL systemMenu)
{
    CWnd::OnInitMenuPopup(popup, index, systemMenu);
    if (systemMenu) return;
    if (Type() == StripUser) MarkMidiChannels(popup);
    // Menus other than the system menu, including the channel menus marked just above, are drawn
    // over the strip's skin at MenuSkinOffset.
    CQorOwnerDrawMenu::MakeOwnerDrawn(popup, GetSkinDib(), MenuSkinOffset.x, MenuSkinOffset.y, FALSE);
}

// Only popups with kMidiDeviceMenuItems or kWavePairs items are scanned, and items whose id is not
// a channel command are skipped. A channel still in the MIDI submix is enabled and unchecked,
// because it is free to take. A channel routed to this strip is enabled and checked. A channel
// held by another user strip is disabled.
void CMixerStrip::MarkMidiChannels(HMENU popup)
{
    const int count = GetMenuItemCount(popup);
    if (count != kMidiDeviceMenuItems && count != kWavePairs) return;
    CMixdeskDoc* doc = GetDocument();
    const int channels = count == kWavePairs ? kWavePairs : kMenuMidiChannels;
    for (int position = 0; position < channels; ++position) {
        const UINT id = GetMenuItemID(popup, position);
        WORD device = 0, channel = 0;
        if (!ChannelOfCommand(id, &device, &channel)) continue;
        if (doc->IsMidiChannelRoutedToMidiSubmix(device, channel)) {
            EnableMenuItem(popup, id, MF_BYCOMMAND | MF_ENABLED);
            CheckMenuItem(popup, id, MF_BYCOMMAND | MF_UNCHECKED);
        } else if (doc->GetMidiChannelUserSource(device, channel) == Index()) {
            EnableMenuItem(popup, id, MF_BYCOMMAND | MF_ENABLED);
            CheckMenuItem(popup, id, MF_BYCOMMAND | MF_CHECKED);
        } else {
            Disable(popup, id, MF_BYCOMMAND);
        }
    }
}

// Toggles one channel: a free channel moves to this strip, and this strip's channel goes back to
// the submix. A channel held by another strip is left alone, matching the disabled item
// MarkMidiChannels shows for it.
void CMixerStrip::OnMidiChannel(UINT id)
{
    WORD device = 0, channel = 0;
    if (Type() != StripUser || !ChannelOfCommand(id, &device, &channel)) return;
    CMixdeskDoc* doc = GetDocument();
    if (doc->IsMidiChannelRoutedToMidiSubmix(device, channel))
        doc->RouteMidiChannelToUserSource(device, channel, Index());
    else if (doc->GetMidiChannelUserSource(device, channel) == Index())
        doc->RouteMidiChannelToMidiSubmix(device, channel);
}

void CMixerStrip::OnMidiDevice(UINT id)
{
    if (Type() != StripUser) return;
    // Only the two device A commands give device 0; any other id is taken as device B.
    const WORD device = id == ID_MIDI_A_ALL_TO_STRIP || id == ID_MIDI_A_ALL_TO_SUBMIX ? 0 : 1;
    const bool toStrip = id == ID_MIDI_A_ALL_TO_STRIP || id == ID_MIDI_B_ALL_TO_STRIP;
    CMixdeskDoc* doc = GetDocument();
    // Taking all channels moves only the free ones, and releasing all returns only this strip's
    // own channels. Channels held by other strips are never touched.
    for (WORD channel = 0; channel < kMenuMidiChannels; ++channel) {
        if (toStrip && doc->IsMidiChannelRoutedToMidiSubmix(device, channel))
            doc->RouteMidiChannelToUserSource(device, channel, Index());
        else if (!toStrip && !doc->IsMidiChannelRoutedToMidiSubmix(device, channel) &&
                 doc->GetMidiChannelUserSource(device, channel) == Index())
            doc->RouteMidiChannelToMidiSubmix(device, channel);
    }
}

// The input is the command's offset, so ID_STRIP_INPUT_3 selects input 2.
void CMixerStrip::OnAnalogInput(UINT id)
{
    if (Type() != StripMonoAnalog) return;
    const WORD input = static_cast<WORD>(id - ID_STRIP_INPUT_1);
    const WORD before = PhysicalInput();
    // A refused input leaves the strip, its gain knob included, as it was.
    if (!GetDocument()->AssignPhysicalInputToStrip(Type(), Index(), input, 0)) return;
    // Inputs 0 and 1 have a gain knob bound to them. The old binding is dropped before a new one
    // is made, and inputs 2 and 3 hide the knob instead.
    if (before < 2) UnbindGainKnob();
    if (input >= 2) {
        if (gainKnob_) gainKnob_->ShowWindow(SW_HIDE);
    } else {
        BindGainKnob(input);
        JoinGainGroupIfLinked();
        UpdateFrontUnitLook(TRUE);
    }
    InvalidateGainBackdrop();
    RefreshRegistryPrefix();
    SetNameText();
    if (insertPopup_) insertPopup_->UpdateTitle(GetPopupTitle());
    RefreshRecordIndicator();
}

// Pair 1-2 gives first channel 0 and pair 3-4 gives first channel 2; both channels of the pair are
// assigned together.
void CMixerStrip::OnDigitalPair(UINT id)
{
    if (Type() != StripStereoDigital || (id != ID_STRIP_DIGITAL_12 && id != ID_STRIP_DIGITAL_34)) return;
    const WORD first = id == ID_STRIP_DIGITAL_12 ? 0 : 2;
    if (!GetDocument()->AssignPhysicalInputToStrip(Type(), Index(), first, static_cast<WORD>(first + 1))) return;
    // Only the first pair changes the front-unit look.
    if (first == 0) UpdateFrontUnitLook(TRUE);
    InvalidateGainBackdrop();
    RefreshRegistryPrefix();
    SetNameText();
    if (insertPopup_) insertPopup_->UpdateTitle(GetPopupTitle());
    ShowDigitalSourceButtons();
    RefreshRecordIndicator();
}

void CMixerStrip::ShowDigitalSourceButtons()
{
    // The two buttons are taken to exist together, so only the first one is checked.
    if (!digitalSourceButtons_[0]) return;
    const WORD source = DigitalSource();
    // Sources 1 and 2 show the first button; any other source, 0 for example, shows the second.
    const bool external = source == 1 || source == 2;
    digitalSourceButtons_[0]->ShowWindow(external ? SW_SHOW : SW_HIDE);
    digitalSourceButtons_[1]->ShowWindow(external ? SW_HIDE : SW_SHOW);
}

void CMixerStrip::PrepareDigitalSourceMenu(HMENU popup) const
{
    // The internal source feeds only the second pair.
    if (PhysicalInput() < 2) RemoveMenu(popup, ID_STRIP_DIGITAL_SOURCE_0, MF_BYCOMMAND);
    const WORD source = DigitalSource();
    const UINT checked[] = {ID_STRIP_DIGITAL_SOURCE_0, ID_STRIP_DIGITAL_SOURCE_1, ID_STRIP_DIGITAL_SOURCE_2};
    // A source of 3 or more leaves every item unchecked.
    if (source < 3) CheckMenuItem(popup, checked[source], MF_BYCOMMAND | MF_CHECKED);
}

void CMixerStrip::OnDigitalSourceButton(UINT)
{
    if (Type() != StripStereoDigital) return;
    CQorOwnerDrawMenu menu;
    if (!menu.LoadMenu(IDR_STRIP_SOURCE_MENU)) return;
    HMENU popup = GetSubMenu(menu.GetSafeHmenu(), 2);
    if (!popup) return;
    PrepareDigitalSourceMenu(popup);
    // The menu hangs under the first source button whichever of the two was clicked.
    TrackMenu(popup, kHelpDigitalSource, digitalSourceButtons_[0]->GetSafeHwnd());
}

void CMixerStrip::OnDigitalSource(UINT id)
{
    const WORD input = PhysicalInput();
    // A strip whose input is 0xFFFF gets no source.
    if (Type() != StripStereoDigital || input == 0xFFFF) return;
    // Any id other than sources 1 and 2 selects source 0.
    const WORD source = id == ID_STRIP_DIGITAL_SOURCE_1 ? 1 : id == ID_STRIP_DIGITAL_SOURCE_2 ? 2 : 0;
    // Sources are set per pair, so input 2 sets pair 1.
    GetDocument()->AssignDigitalSource(input / 2, source);
    ShowDigitalSourceButtons();
    UpdateFrontUnitLook(TRUE);
}

void CMixerStrip::OnRemoveStrip(UINT)
{
    // The window goes when the engine's StripRemoved comes back.
    if (view_) view_->RemoveEngineStrip(Type(), Index());
}
