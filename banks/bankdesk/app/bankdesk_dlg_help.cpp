// The main dialog's tooltips and context help: which text a control's tip
// shows and which topic of the help file F1 opens for it.

#include "banks/bankdesk/app/bankdesk_dlg.h"

#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/win_app.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/shell/shell.h"

namespace {

// The controls whose tip is a fixed text of Banktext other than their own id's.
struct TipText {
    UINT control;
    UINT text;
};
constexpr TipText kTipTexts[] = {
    {IDC_POWER, IDS_TIP_POWER},
    {IDC_GM_CONTROLLERS, IDS_TIP_GM_CONTROLLERS},
    {IDC_QOR_CONTROLLERS, IDS_TIP_QOR_CONTROLLERS},
    {IDC_USER_CONTROLLERS, IDS_TIP_USER_CONTROLLERS},
    {IDC_MIDI_RESET, IDS_TIP_MIDI_RESET},
    {IDC_LOCK, IDS_TIP_LOCK},
    {IDC_FACTORY_USER, IDS_TIP_FACTORY_USER},
};

struct HelpRange {
    UINT first;
    UINT last;
    int context;
};
constexpr HelpRange kHelpContexts[] = {
    {IDC_VARIATION_BROWSE, IDC_USER_PRESET_BROWSE, 178},
    {IDC_VARIATION_RESTORE, IDC_VARIATION_RESTORE, 179},
    {IDC_USER_PRESET_RESTORE, IDC_USER_PRESET_RESTORE, 179},
    {IDC_SYNTH_MODES, IDC_SYNTH_MODES, 181},
    {IDC_VARIATION_BANKS, IDC_VARIATION_BANKS, 182},
    {IDC_USER_PRESETS, IDC_USER_PRESETS, 183},
    {IDC_AUDITION_BANK, IDC_AUDITION_BANK, 184},
    {IDC_AUDITION_PRESET, IDC_AUDITION_PRESET, 185},
    {IDC_MIDI_IN, IDC_MIDI_IN, 187},
    {IDC_OCTAVE_SLIDER, IDC_OCTAVE_SLIDER, 188},
    {IDC_CONTROLLER_SLIDER_1, IDC_CONTROLLER_SLIDER_4, 189},
    {IDC_CONTROLLER_CHOICE_1, IDC_CONTROLLER_CHOICE_4, 190},
    {IDC_GM_CONTROLLERS, IDC_GM_CONTROLLERS, 192},
    {IDC_QOR_CONTROLLERS, IDC_QOR_CONTROLLERS, 193},
    {IDC_USER_CONTROLLERS, IDC_USER_CONTROLLERS, 194},
    {IDC_MIDI_RESET, IDC_MIDI_RESET, 195},
    {IDC_SUSTAIN, IDC_SUSTAIN, 202},
    {IDC_DRUM_CHANNEL, IDC_DRUM_CHANNEL, 229},
    {IDC_LOCK, IDC_LOCK, 232},
    {IDC_FACTORY_USER, IDC_FACTORY_USER, 233},
};

// Slot i of the controllers for slider 2000 + i or choice 2005 + i; -1 for others.
int ControllerSlotOf(UINT id)
{
    if (id >= IDC_CONTROLLER_SLIDER_1 && id <= IDC_CONTROLLER_SLIDER_4)
        return static_cast<int>(id - IDC_CONTROLLER_SLIDER_1);
    if (id >= IDC_CONTROLLER_CHOICE_1 && id <= IDC_CONTROLLER_CHOICE_4)
        return static_cast<int>(id - IDC_CONTROLLER_CHOICE_1);
    return -1;
}

} // namespace

std::string CBankdeskDlg::GetControlToolTip(UINT id)
{
    for (const TipText& tip : kTipTexts)
        if (tip.control == id) return LoadResString(tip.text);
    if (const int slot = ControllerSlotOf(id); slot >= 0) return ControllerSlot(slot).GetHintText();
    switch (id) {
    case IDC_VARIATION_BANKS:
        return variationSlot_.GetToolTip();
    case IDC_SYNTH_MODES:
        return synthSlot_.GetToolTipText();
    case IDC_USER_PRESETS:
        return userPresetSlot_.GetDescription();
    case IDC_SUSTAIN:
        return sustain_.GetHintText();
    case IDC_OCTAVE_SLIDER:
        return octave_.GetHintText();
    default:
        return {};
    }
}

std::string CBankdeskDlg::GetMidiInToolTip()
{
    return midiIn_.GetOpenDeviceNames();
}

// Only tools named by their window are answered: the control's own tip,
// the open MIDI inputs for the MIDI In button, else Banktext's text with
// the control's id (empty when there is none).
BOOL CBankdeskDlg::OnToolTipNeedText(UINT, NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMTTDISPINFO*>(header);
    if (!info || !(info->uFlags & TTF_IDISHWND)) return FALSE;
    const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom));
    if (id == 0) return FALSE;
    const auto control = static_cast<UINT>(id);
    std::string text = GetControlToolTip(control);
    if (text.empty() && control == IDC_MIDI_IN) text = GetMidiInToolTip();
    if (text.empty()) text = LoadResString(control);
    toolTipText_ = std::move(text);
    info->lpszText = toolTipText_.data();
    if (result) *result = 0;
    return TRUE;
}

int CBankdeskDlg::HelpContextOf(UINT id)
{
    for (const HelpRange& range : kHelpContexts)
        if (id >= range.first && id <= range.last) return range.context;
    return -1;
}

// F1: the control's topic, then the framework's help, which comes back to
// the dialog as WM_COMMANDHELP.
LRESULT CBankdeskDlg::OnHelpInfo(WPARAM, LPARAM helpInfo)
{
    const auto* info = reinterpret_cast<const HELPINFO*>(helpInfo);
    helpContext_ = -1;
    if (info && info->iCtrlId > 0) helpContext_ = HelpContextOf(static_cast<UINT>(info->iCtrlId));
    return CWnd::OnHelpInfo(helpInfo);
}

LRESULT CBankdeskDlg::OnCommandHelp(WPARAM, LPARAM)
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(static_cast<ULONG_PTR>(static_cast<DWORD>(helpContext_)), HELP_CONTEXT);
    return 1;
}
