/*
 * Implements the panel window. OnCreate makes one owner-drawn button per table row and keeps them
 * in buttons_, and every later lookup finds a button by its window's control id. Clicks arrive as
 * commands in the 31-39 range and are routed by the row's action to the parent view, the
 * application or the view options menu. Tool tips and F1 help are answered from the same table,
 * with the panel's own shown flags or the buttons' pressed states picking the tip. The view drives
 * state back in through the disable, toggle and mute calls and the WM_MIXDESK_SET_MUTE message.
 */
#include "mixer/frame/command_button_panel.h"

#include "mixer/app/mixdesk_app.h"
#include "mixer/app/mixdesk_messages.h"
#include "mixer/frame/command_buttons.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/surface/main_mixer_view.h"

#include "controls/owner_draw_menu.h"
#include "controls/registry_settings.h"
#include "controls/resource_strings.h"
#include "controls/skin_drawing.h"
#include "platform/afx/message_entries.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/core/window.h"
#include "platform/win/menus/menu.h"
#include "platform/win/shell/shell.h"
#include "platform/win/windows/window_geometry.h"

namespace {

// Registration runs during static initialisation, before any window is made by class name.
const bool kCommandButtonPanelRegistered = RegisterCreatableClass<CCommandButtonPanel>();

// This style is shared by the panel and its buttons; CreatePanel removes WS_VISIBLE, so the panel
// itself starts hidden.
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP;

} // namespace

const CRuntimeClass* CCommandButtonPanel::Class()
{
    static const CRuntimeClass cls(kCommandButtonPanelClassName, &CWnd::Class, &CreatorOf<CCommandButtonPanel>);
    return &cls;
}

const MessageMap& CCommandButtonPanel::ThisMessageMap()
{
    static const MessageMap map(
        &CWnd::ThisMessageMap,
        {
            on::Create(&CCommandButtonPanel::OnCreate),
            on::Paint(&CCommandButtonPanel::OnPaint),
            on::SetFocus(&CCommandButtonPanel::OnSetFocus),
            on::KillFocus(&CCommandButtonPanel::OnKillFocus),
            on::LButtonDown(&CCommandButtonPanel::OnLButtonDown),
            on::Message(WM_HELP, &CCommandButtonPanel::OnHelp),
            on::Message(WM_COMMANDHELP, &CCommandButtonPanel::OnCommandHelp),
            on::Message(WM_HELPHITTEST, &CCommandButtonPanel::OnHelpHitTest),
            on::EraseBkgnd(&CCommandButtonPanel::OnEraseBkgnd),
            on::CommandRange(command_buttons::kFirst, command_buttons::kLast, &CCommandButtonPanel::OnButton),
            on::NotifyExRange(TTN_NEEDTEXT, 0, 0xFFFF, &CCommandButtonPanel::OnToolTipText),
            on::Message(WM_MIXDESK_SET_MUTE, &CCommandButtonPanel::OnSetMuteMessage),
        });
    return map;
}

CCommandButtonPanel::CCommandButtonPanel() = default;

CCommandButtonPanel::~CCommandButtonPanel()
{
    // The buttons' windows go with the panel's; the objects go here.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CCommandButtonPanel::CreatePanel(CWnd* view, CMixdeskDoc*, const RECT& rect, UINT id)
{
    // The panel is created without WS_VISIBLE, so it stays hidden until it is shown.
    return CreateEx(0, nullptr, nullptr, kChildStyle & ~WS_VISIBLE, rect, view, id);
}

int CCommandButtonPanel::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    EnableToolTips(TRUE);
    RECT client{};
    GetClientRect(&client);
    CDib* skin = GetSkinDib();
    // Each button is placed at its row's offset from the client area's top-left corner. A button
    // whose window fails to create is not kept, so GetButton returns nullptr for that id.
    for (const command_buttons::Button& row : command_buttons::Table()) {
        auto button = std::make_unique<COwnerDrawButton>();
        button->SetBitmaps(row.normal, row.pressed, row.disabled);
        // When a skin is loaded, each button is given the skin's palette.
        if (skin) button->SetPalette(skin->GetPalette());
        if (!button->Create(this, row.id, client.left + row.x, client.top + row.y, kChildStyle)) continue;
        if (row.toggle) button->SetToggleMode();
        buttons_.push_back(std::move(button));
    }
    return 0;
}

void CCommandButtonPanel::OnPaint()
{
    // The view paints the panel's background behind it.
    PAINTSTRUCT ps;
    BeginPaint(GetSafeHwnd(), &ps);
    EndPaint(GetSafeHwnd(), &ps);
}

void CCommandButtonPanel::OnSetFocus(HWND)
{
    // Default runs before the flag is set, so the window procedure handles the focus change first.
    Default();
    hasFocus_ = TRUE;
}

void CCommandButtonPanel::OnKillFocus(HWND)
{
    Default();
    hasFocus_ = FALSE;
}

void CCommandButtonPanel::OnLButtonDown(UINT, POINT)
{
    // A click on the panel's background takes the keyboard focus before the default handling.
    SetFocus();
    Default();
}

COwnerDrawButton* CCommandButtonPanel::GetButton(UINT id) const
{
    // This is a linear search by each button window's control id; buttons without a window are
    // skipped.
    for (const auto& button : buttons_)
        if (button->GetSafeHwnd() && static_cast<UINT>(::GetDlgCtrlID(button->GetSafeHwnd())) == id)
            return button.get();
    return nullptr;
}

CMainMixerView* CCommandButtonPanel::View() const
{
    // Returns the parent window's permanent object when it is a mixer view, and nullptr otherwise;
    // every caller checks for nullptr.
    return dynamic_cast<CMainMixerView*>(FromHandlePermanent(::GetParent(GetSafeHwnd())));
}

void CCommandButtonPanel::SetDisabled(UINT id, BOOL disabled)
{
    if (COwnerDrawButton* button = GetButton(id)) {
        button->SetDisabled(disabled);
        // The button is invalidated without erasing, so it repaints in its new look.
        button->Invalidate(FALSE);
    }
}

BOOL CCommandButtonPanel::ToggleEffectsListState()
{
    // Only the panel's own flag flips. TipText reads it to choose between the show and hide tips;
    // no window is shown or hidden here.
    effectsListShown_ = !effectsListShown_;
    return effectsListShown_;
}

BOOL CCommandButtonPanel::ToggleInternalSourcesState()
{
    internalSourcesShown_ = !internalSourcesShown_;
    return internalSourcesShown_;
}

void CCommandButtonPanel::SetMuteButton(BOOL pressed)
{
    if (COwnerDrawButton* button = GetButton(command_buttons::kStereoMixMute)) button->SetPressed(pressed);
}

LRESULT CCommandButtonPanel::OnSetMuteMessage(WPARAM mute, LPARAM)
{
    // A nonzero wParam means pressed.
    SetMuteButton(mute != 0);
    return 0;
}

void CCommandButtonPanel::RestoreStereoMixLink()
{
    CRegistrySettings settings;
    // The value's name is the stereo mix prefix resource string followed by the link suffix
    // string.
    const std::string name = LoadResString(IDS_STEREO_MIX_VALUE_PREFIX) + LoadResString(IDS_LINK_VALUE_SUFFIX);
    DWORD linked = CRegistrySettings::kMissingDword;
    settings.GetDword(LoadResString(IDS_SETTINGS_SECTION).c_str(), name.c_str(), &linked);
    // Only a stored 1 or a missing value counts as linked. Any other value, such as 0, leaves the
    // view and the button as they are.
    if (linked != 1 && linked != CRegistrySettings::kMissingDword) return;
    // The view's link is toggled, not set, so a second call would undo the first.
    if (CMainMixerView* view = View()) view->ToggleStereoMixLink();
    if (COwnerDrawButton* button = GetButton(command_buttons::kStereoMixLink)) button->SetPressed(TRUE);
}

void CCommandButtonPanel::OnButton(UINT id)
{
    // The view is looked up before the row is checked, and each case that uses it tests it for
    // nullptr.
    const command_buttons::Button* row = command_buttons::Find(id);
    CMainMixerView* view = View();
    if (!row) return;
    switch (row->action) {
    case command_buttons::Action::ViewCommand:
        // The row's command id is sent to the view as a WM_COMMAND with lParam 0 and handled
        // before SendMessage returns.
        if (view) view->SendMessage(WM_COMMAND, row->command, 0);
        break;
    case command_buttons::Action::BankManager:
        if (CMixdeskApp* app = CMixdeskApp::Current()) app->LaunchBankManager();
        break;
    case command_buttons::Action::StereoMixMute:
        // The button's pressed state, as it stands when the command arrives, is passed to the view
        // as the mute setting.
        if (COwnerDrawButton* button = GetButton(id); button && view) view->SetStereoMixMute(button->IsPressed());
        break;
    case command_buttons::Action::StereoMixLink:
        if (view) view->ToggleStereoMixLink();
        break;
    case command_buttons::Action::ViewOptions: ShowViewOptions(); break;
    }
}

void CCommandButtonPanel::ShowViewOptions()
{
    COwnerDrawButton* button = GetButton(command_buttons::kViewOptions);
    CMainMixerView* view = View();
    if (!button || !view) return;
    CQorOwnerDrawMenu menu;
    // A menu that fails to load, or has no first popup, leaves without showing anything.
    if (!menu.LoadMenu(IDR_VIEW_OPTIONS_MENU)) return;
    HMENU options = ::GetSubMenu(menu.GetSafeHmenu(), 0);
    if (!options) return;
    RECT place{};
    // The popup opens at the button's bottom-left corner in screen coordinates, and its commands
    // go to the view's window, not to the panel.
    button->GetWindowRect(&place);
    ::TrackPopupMenu(options, TPM_LEFTALIGN | TPM_LEFTBUTTON, place.left, place.bottom, 0, view->GetSafeHwnd(),
                     nullptr);
}

std::string CCommandButtonPanel::TipText(UINT id) const
{
    const command_buttons::Button* row = command_buttons::Find(id);
    if (!row) return {};
    bool on = false;
    // Only ids 31, 33, 37 and 38 have an on state; for every other row, tipOn and tipOff name the
    // same string.
    switch (id) {
    case command_buttons::kEffectsList: on = effectsListShown_; break;
    case command_buttons::kInternalSources: on = internalSourcesShown_; break;
    case command_buttons::kStereoMixMute:
    case command_buttons::kStereoMixLink:
        if (COwnerDrawButton* button = GetButton(id)) on = button->IsPressed();
        break;
    default: break;
    }
    // For example, with effectsListShown_ set, id 31 uses tipOn, which is
    // IDS_TIP_HIDE_EFFECTS_LIST.
    return command_buttons::CutToTipText(LoadResString(on ? row->tipOn : row->tipOff));
}

BOOL CCommandButtonPanel::OnToolTipText(UINT, NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMTTDISPINFO*>(header);
    // Only tips keyed by the button's window handle are answered; any other request returns FALSE
    // unanswered.
    if (!(info->uFlags & TTF_IDISHWND)) return FALSE;
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
    const std::string tip = TipText(id);
    // The tip is copied into the notification's own buffer. CutToTipText keeps it to at most 79
    // bytes, so the terminator written next stays inside the 80-byte field.
    tip.copy(info->szText, tip.size());
    info->szText[tip.size()] = '\0';
    info->lpszText = info->szText;
    *result = 0;
    return TRUE;
}

LRESULT CCommandButtonPanel::OnHelp(WPARAM, LPARAM helpInfo)
{
    auto* info = reinterpret_cast<HELPINFO*>(helpInfo);
    if (!info) return FALSE;
    const command_buttons::Button* row =
        info->iCtrlId >= 0 ? command_buttons::Find(static_cast<UINT>(info->iCtrlId)) : nullptr;
    // The context is kept in helpContext_ for the later WM_COMMANDHELP. A negative control id or
    // one outside the table gives -1.
    helpContext_ = row ? static_cast<int>(row->helpContext) : -1;
    // Casting through DWORD turns -1 into 0xFFFFFFFF before the widening to DWORD_PTR, which then
    // zero-extends.
    info->dwContextId = static_cast<DWORD_PTR>(static_cast<DWORD>(helpContext_));
    return OnHelpInfo(helpInfo);
}

LRESULT CCommandButtonPanel::OnCommandHelp(WPARAM, LPARAM)
{
    // Help opens only for a context stored by OnHelp, but the message is reported as handled
    // either way.
    if (helpContext_ != -1)
        if (CWinApp* app = AfxGetApp()) app->WinHelp(static_cast<ULONG_PTR>(helpContext_), HELP_CONTEXT);
    return TRUE;
}
