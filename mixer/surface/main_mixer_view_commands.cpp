// The main mixer view's message map, its commands and their update
// handlers, the record commands, the popups it prepares, Ctrl+Tab and the
// 20 ms refresh timer.

#include "mixer/surface/main_mixer_view.h"

#include "mixer/app/engine_link.h"
#include "mixer/app/mixdesk_doc.h"
#include "mixer/app/mixdesk_messages.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/owner_draw_menu.h"
#include "controls/resource_strings.h"
#include "controls/skin_drawing.h"
#include "controls/skin_layout.h"
#include "controls/source_names.h"
#include "platform/afx/cmd_ui.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/dc.h"
#include "platform/afx/win_app.h"
#include "platform/base/wide.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/input/input_types.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_ids.h"

#include <algorithm>
#include <cstdio>

namespace {

// Each range below is inclusive, because the message map sends every id from first to last to a
// single handler.
constexpr UINT kRecordSourceFirst = 32808;
constexpr UINT kRecordSourceLast = 33046;
constexpr UINT kRecordOutputFirst = 33061;
constexpr UINT kRecordOutputLast = 33066;
// OnOpenEffectEditor turns the ids of this range into effect numbers.
constexpr UINT kEditorFirst = 61440;
constexpr UINT kEditorLast = 61448;
// These help context ids are passed to WinHelp by OnHelpRecord and OnHelpViewOptions.
constexpr UINT kHelpRecordContext = 120;
constexpr UINT kHelpViewOptionsContext = 211;
// The front unit's record sources, marked when it is not connected.
constexpr UINT kFrontUnitSources[] = {33034, 33035, 33037, 33039};
// This is the position of the record output submenu within a popup the view owns;
// PrepareOwnedPopup checks the submenu's first item before touching it.
constexpr int kRecordOutputSubmenu = 8;

} // namespace

const MessageMap& CMainMixerView::ThisMessageMap()
{
    // Anything not listed falls through to CScrollView's map. Each section toggle is routed from
    // both its ID_VIEW_ and its ID_OPTION_ id to one handler, through one-id ranges that pass the
    // id. Only the ID_VIEW_ ids have update handlers, because ID_OPTION_ items are marked in
    // PrepareOwnedPopup.
    static const MessageMap map(
        &CScrollView::ThisMessageMap,
        {
            on::Create(&CMainMixerView::OnCreate),
            on::EraseBkgnd(&CMainMixerView::OnEraseBkgnd),
            on::Command(ID_ADD_MONO_STRIP, &CMainMixerView::OnAddMonoStrip),
            on::UpdateCommandUI(ID_ADD_MONO_STRIP, &CMainMixerView::OnUpdateAddMonoStrip),
            on::Command(ID_ADD_DIGITAL_STRIP, &CMainMixerView::OnAddDigitalStrip),
            on::UpdateCommandUI(ID_ADD_DIGITAL_STRIP, &CMainMixerView::OnUpdateAddDigitalStrip),
            on::Command(ID_ADD_USER_STRIP, &CMainMixerView::OnAddUserStrip),
            on::UpdateCommandUI(ID_ADD_USER_STRIP, &CMainMixerView::OnUpdateAddUserStrip),
            on::CommandRange(ID_VIEW_INPUTS, ID_VIEW_INPUTS, &CMainMixerView::OnToggleInputs),
            on::CommandRange(ID_OPTION_INPUTS, ID_OPTION_INPUTS, &CMainMixerView::OnToggleInputs),
            on::UpdateCommandUI(ID_VIEW_INPUTS, &CMainMixerView::OnUpdateToggleInputs),
            on::CommandRange(ID_VIEW_USER, ID_VIEW_USER, &CMainMixerView::OnToggleUser),
            on::CommandRange(ID_OPTION_USER, ID_OPTION_USER, &CMainMixerView::OnToggleUser),
            on::UpdateCommandUI(ID_VIEW_USER, &CMainMixerView::OnUpdateToggleUser),
            on::CommandRange(ID_VIEW_COLLAPSE, ID_VIEW_COLLAPSE, &CMainMixerView::OnToggleCollapsed),
            on::CommandRange(ID_OPTION_COLLAPSE, ID_OPTION_COLLAPSE, &CMainMixerView::OnToggleCollapsed),
            on::UpdateCommandUI(ID_VIEW_COLLAPSE, &CMainMixerView::OnUpdateToggleCollapsed),
            on::CommandRange(ID_VIEW_WAVE, ID_VIEW_WAVE, &CMainMixerView::OnToggleWave),
            on::CommandRange(ID_OPTION_WAVE, ID_OPTION_WAVE, &CMainMixerView::OnToggleWave),
            on::UpdateCommandUI(ID_VIEW_WAVE, &CMainMixerView::OnUpdateToggleWave),
            on::CommandRange(ID_VIEW_MIDI, ID_VIEW_MIDI, &CMainMixerView::OnToggleMidi),
            on::CommandRange(ID_OPTION_MIDI, ID_OPTION_MIDI, &CMainMixerView::OnToggleMidi),
            on::UpdateCommandUI(ID_VIEW_MIDI, &CMainMixerView::OnUpdateToggleMidi),
            on::Command(ID_SHOW_EFFECTS_LIST, &CMainMixerView::OnShowEffectsList),
            on::UpdateCommandUI(ID_SHOW_EFFECTS_LIST, &CMainMixerView::OnUpdateShowEffectsList),
            on::Command(ID_SHOW_INTERNAL_SOURCES, &CMainMixerView::OnShowInternalSources),
            on::UpdateCommandUI(ID_SHOW_INTERNAL_SOURCES, &CMainMixerView::OnUpdateShowInternalSources),
            on::Timer(&CMainMixerView::OnTimer),
            on::Destroy(&CMainMixerView::OnDestroy),
            on::InitMenuPopup(&CMainMixerView::OnInitMenuPopup),
            on::DrawItem(&CMainMixerView::OnDrawItem),
            on::MeasureItem(&CMainMixerView::OnMeasureItem),
            on::MenuChar(&CMainMixerView::OnMenuChar),
            on::Message(WM_UNINITMENUPOPUP, &CMainMixerView::OnUninitMenuPopup),
            on::Message(WM_HELP, &CMainMixerView::OnHelp),
            on::Command(ID_HELP_RECORD, &CMainMixerView::OnHelpRecord),
            on::Command(ID_HELP_VIEW_OPTIONS, &CMainMixerView::OnHelpViewOptions),
            on::Paint(&CMainMixerView::OnPaint),
            on::Message(WM_MIXDESK_SOLO_CHANGED, &CMainMixerView::OnSoloChanged),
            on::Message(WM_MIXDESK_STRIP_FOCUSED, &CMainMixerView::OnStripFocused),
            on::Message(WM_MIXDESK_REOPEN_EDITORS, &CMainMixerView::OnReopenEditors),
            on::CommandRange(ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, &CView::OnFilePrint),
            on::Command(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview),
            on::CommandRange(kEditorFirst, kEditorLast, &CMainMixerView::OnOpenEffectEditor),
            on::CommandRange(kRecordSourceFirst, kRecordSourceLast, &CMainMixerView::OnRecordSource),
            on::CommandRange(kRecordOutputFirst, kRecordOutputLast, &CMainMixerView::OnRecordOutput),
        });
    return map;
}

void CMainMixerView::OnPaint()
{
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint only validate the update region, so WM_PAINT stops arriving; nothing
    // is drawn here.
    BeginPaint(GetSafeHwnd(), &ps);
    EndPaint(GetSafeHwnd(), &ps);
}

void CMainMixerView::ReportAddFailed(WORD created, UINT textId)
{
    // Only 0xFFFF counts as a failure; any other value returns without a message.
    if (created != 0xFFFF) return;
    MessageBox(LoadResString(textId).c_str(), LoadResString(AFX_IDS_APP_TITLE).c_str(), MB_ICONERROR);
}

void CMainMixerView::OnAddMonoStrip()
{
    // The document's return value goes straight to ReportAddFailed, which shows
    // IDS_NO_FREE_MONO_INPUT only on 0xFFFF.
    ReportAddFailed(GetDocument()->CreateMonoAnalogInputStrip(-1), IDS_NO_FREE_MONO_INPUT);
}

void CMainMixerView::OnAddDigitalStrip()
{
    ReportAddFailed(GetDocument()->CreateStereoDigitalInputStrip(), IDS_NO_FREE_DIGITAL_PAIR);
}

void CMainMixerView::OnAddUserStrip()
{
    ReportAddFailed(GetDocument()->CreateUserInputStrip(), IDS_NO_MORE_USER_STRIPS);
}

void CMainMixerView::OnUpdateAddMonoStrip(CCmdUI* ui)
{
    CMixdeskDoc* doc = GetDocument();
    // The enabled state comes from the document's counts, not the view's arrays, and the command
    // panel's button is kept in step with the menu item on every update pass.
    const BOOL enabled = doc->GetMonoAnalogStripCount() < doc->GetMaxMonoAnalogStripCount();
    ui->Enable(enabled);
    if (commandPanel_) commandPanel_.as->SetAddMonoDisabled(!enabled);
}

void CMainMixerView::OnUpdateAddDigitalStrip(CCmdUI* ui)
{
    CMixdeskDoc* doc = GetDocument();
    const BOOL enabled = doc->GetStereoDigitalStripCount() < doc->GetMaxStereoDigitalStripCount();
    ui->Enable(enabled);
    if (commandPanel_) commandPanel_.as->SetAddDigitalDisabled(!enabled);
}

void CMainMixerView::OnUpdateAddUserStrip(CCmdUI* ui)
{
    CMixdeskDoc* doc = GetDocument();
    const BOOL enabled = doc->GetUserStripCount() < doc->GetMaxUserStripCount();
    ui->Enable(enabled);
    if (commandPanel_) commandPanel_.as->SetAddUserDisabled(!enabled);
}

// A section command: the state changes, the windows follow, the frame fits.
#define SECTION_TOGGLE(Handler, Toggle)                                                                       \
    void CMainMixerView::Handler(UINT)                                                                        \
    {                                                                                                         \
        state_.Toggle();                                                                                      \
        ApplyLayout();                                                                                        \
        FitFrame(FrameRect().left);                                                                           \
    }
// Each expansion defines one handler and ignores the UINT the range map passes. OnToggleWave, for
// instance, calls state_.ToggleWave(), moves every window to its new place and refits the frame at
// its current left edge.
SECTION_TOGGLE(OnToggleInputs, ToggleInputs)
SECTION_TOGGLE(OnToggleUser, ToggleUser)
SECTION_TOGGLE(OnToggleCollapsed, ToggleCollapsed)
SECTION_TOGGLE(OnToggleWave, ToggleWave)
SECTION_TOGGLE(OnToggleMidi, ToggleMidi)
#undef SECTION_TOGGLE

void CMainMixerView::OnUpdateToggleInputs(CCmdUI* ui)
{
    // Inputs and user can be switched only when the state allows it, while collapse below is
    // always enabled.
    ui->Enable(state_.CanToggleInputs());
    ui->SetCheck(state_.Flags().showInputs);
}

void CMainMixerView::OnUpdateToggleUser(CCmdUI* ui)
{
    ui->Enable(state_.CanToggleUser());
    ui->SetCheck(state_.Flags().showUser);
}

void CMainMixerView::OnUpdateToggleCollapsed(CCmdUI* ui)
{
    ui->Enable(TRUE);
    ui->SetCheck(state_.Flags().collapsed);
}

void CMainMixerView::OnUpdateToggleWave(CCmdUI* ui)
{
    // No Enable call is made, so the Wave and MIDI items keep whatever enabled state the framework
    // gives them.
    ui->SetCheck(state_.Flags().showWave);
}

void CMainMixerView::OnUpdateToggleMidi(CCmdUI* ui)
{
    ui->SetCheck(state_.Flags().showMidi);
}

void CMainMixerView::ToggleEffectsListFlag()
{
    // When the command panel exists, its button's new state becomes the flag, so the button and
    // the menu check agree; without the panel, the flag just flips.
    if (commandPanel_)
        effectsListShown_ = commandPanel_.as->ToggleEffectsListState();
    else
        effectsListShown_ = !effectsListShown_;
}

void CMainMixerView::OnShowEffectsList()
{
    ToggleEffectsListFlag();
    // The document is told the state the flag now holds.
    GetDocument()->ShowEffectsList(effectsListShown_);
}

void CMainMixerView::OnUpdateShowEffectsList(CCmdUI* ui)
{
    ui->SetCheck(effectsListShown_);
}

void CMainMixerView::ToggleInternalSourcesWindow()
{
    // The flag flips first, even if the window cannot then be made.
    if (commandPanel_)
        internalSourcesShown_ = commandPanel_.as->ToggleInternalSourcesState();
    else
        internalSourcesShown_ = !internalSourcesShown_;
    // The window is made on the first toggle, by class name and then CreateForView; a failure in
    // either step leaves the slot empty, and the next toggle tries again.
    if (!internalSources_) {
        internalSources_.window = CreateObjectAs<CWnd>(CRuntimeClass::FromName(kInternalSourcesClassName));
        internalSources_.as = dynamic_cast<IInternalSourcesWindow*>(internalSources_.window.get());
        if (!internalSources_ || !internalSources_.as->CreateForView(this)) internalSources_ = {};
    }
    // The window is shown or hidden to match the flag.
    if (internalSources_) internalSources_.window->ShowWindow(internalSourcesShown_ ? SW_SHOW : SW_HIDE);
}

void CMainMixerView::OnShowInternalSources()
{
    ToggleInternalSourcesWindow();
}

void CMainMixerView::OnUpdateShowInternalSources(CCmdUI* ui)
{
    ui->Enable(TRUE);
    ui->SetCheck(internalSourcesShown_);
}

LRESULT CMainMixerView::OnHelp(WPARAM, LPARAM helpInfo)
{
    // The view owns menus that other windows open (the record panel's source
    // menu); their help would reach no window that knows the menu, so the
    // view opens the menu's context itself.
    const auto* info = reinterpret_cast<const HELPINFO*>(helpInfo);
    // ownedMenu is true only for a menu item whose popup is recorded in ownedPopups_, that is,
    // open between WM_INITMENUPOPUP and WM_UNINITMENUPOPUP.
    const bool ownedMenu = info && info->iContextType == HELPINFO_MENUITEM &&
                           std::find(ownedPopups_.begin(), ownedPopups_.end(),
                                     reinterpret_cast<HMENU>(info->hItemHandle)) != ownedPopups_.end();
    // An owned item with a zero context id falls through to the framework's handling.
    if (ownedMenu && info->dwContextId != 0) {
        if (CWinApp* app = AfxGetApp()) app->WinHelp(info->dwContextId, HELP_CONTEXT);
        return TRUE;
    }
    return OnHelpInfo(helpInfo);
}

void CMainMixerView::OnHelpRecord()
{
    if (CWinApp* app = AfxGetApp()) app->WinHelp(kHelpRecordContext, HELP_CONTEXT);
}

void CMainMixerView::OnHelpViewOptions()
{
    if (CWinApp* app = AfxGetApp()) app->WinHelp(kHelpViewOptionsContext, HELP_CONTEXT);
}

// Ids below ID_EDIT_STEREO_ECHO - 1 count from kEditorFirst, so 61440 gives 0. That id itself is
// passed unchanged, and later ids subtract one more, so the id just above it gets the number after
// the id just below it.
void CMainMixerView::OnOpenEffectEditor(UINT id)
{
    // 61443 is no editor: the document ignores the effect it names.
    const WORD effect = id < ID_EDIT_STEREO_ECHO - 1 ? static_cast<WORD>(id - kEditorFirst)
                        : id == ID_EDIT_STEREO_ECHO - 1 ? static_cast<WORD>(id)
                                                        : static_cast<WORD>(id - kEditorFirst - 1);
    // The editor opens at the view's top-left corner, in screen coordinates.
    RECT place;
    GetWindowRect(&place);
    GetDocument()->OpenEffectEditor(effect, place.left, place.top, "", this);
}

void CMainMixerView::OnRecordSource(UINT id)
{
    CMixdeskDoc* doc = GetDocument();
    if (!recordPanel_) return;
    // The previous index is read before the translation; current starts equal to it, so a
    // translation that leaves it alone counts as no change.
    const int previous = GetRecordSourceIndex(*doc);
    WORD a = 10, b = 0;
    int variant = 0;
    WORD mode = doc->GetRecordSelectMode(&a, &b, &variant);
    int current = previous;
    // The record panel turns the menu id into a new mode, a, b and source index; a false return
    // leaves the document untouched.
    if (!recordPanel_.as->TranslateRecordCommand(id, &mode, &a, &b, &current)) return;
    // An aux bus taken as the record source stops feeding its send.
    if (current >= 2 && current <= 5) {
        // Sources 2 to 5 map to buses 0 to 3, so source 4 is bus 2. The routing is read before
        // AssignAuxBusSideToNothing changes it, and a routing of 1 refreshes the effects list for
        // the effect it reported.
        const WORD bus = static_cast<WORD>(current - 2);
        int digital = 0;
        WORD effect = 0;
        const int routing = doc->GetAuxBusSendRouting(bus, &digital, &effect);
        doc->AssignAuxBusSideToNothing(TRUE, bus);
        if (routing == 1) doc->RefreshEffectsList(effect);
    }
    // The mode is set and the source noted even when the index did not change.
    doc->SetRecordSelectMode(mode, a, b);
    NoteRecordSource();
    if (current == previous) return;
    // The strips are told first, then the aux panel and the stereo-mix strip; the record panel,
    // which translated the command, is not told here.
    BroadcastRecordSourceChange(previous, current);
    if (auxPanel_) auxPanel_.as->OnRecordSourceChanged(previous, current);
    if (stereoMix_) stereoMix_.as->OnRecordSourceChanged(previous, current);
}

void CMainMixerView::OnRecordOutput(UINT id)
{
    CMixdeskDoc* doc = GetDocument();
    WORD a = 10, b = 0;
    int variant = 0;
    WORD mode = doc->GetRecordSelectMode(&a, &b, &variant);
    // Dropping the tens turns 23 into 3. The host record output then adds 10 (13), the card keeps
    // 3, and a host pair adds 20.
    mode = static_cast<WORD>(mode % 10);
    if (id == ID_RECORD_TO_HOST_RECORD) {
        doc->SetRecordSelectMode(static_cast<WORD>(mode + 10), a, b);
    } else if (id == ID_RECORD_TO_CARD) {
        doc->SetRecordSelectMode(mode, a, b);
    } else {
        // Pair ids count from ID_RECORD_TO_HOST_12 in steps of two channels: offset 2 gives a = 4
        // and b = 5, with mode 23 from base 3.
        const WORD first = static_cast<WORD>(2 * (id - ID_RECORD_TO_HOST_12));
        doc->SetRecordSelectMode(static_cast<WORD>(mode + 20), first, static_cast<WORD>(first + 1));
    }
    if (recordPanel_) {
        // The seeds are reset before the read-back, so the panel shows what the document now holds
        // rather than what was asked for.
        a = 10;
        variant = 0;
        mode = doc->GetRecordSelectMode(&a, &b, &variant);
        recordPanel_.as->ShowRecordSelection(mode, a, b, variant);
    }
}

void CMainMixerView::OnRecordSourceChanged(int previous, int current)
{
    // Unlike OnRecordSource, all three panels are told first and the strips last, and the record
    // panel is included.
    NoteRecordSource();
    if (auxPanel_) auxPanel_.as->OnRecordSourceChanged(previous, current);
    if (recordPanel_) recordPanel_.as->OnRecordSourceChanged(previous, current);
    if (stereoMix_) stereoMix_.as->OnRecordSourceChanged(previous, current);
    BroadcastRecordSourceChange(previous, current);
}

void CMainMixerView::BroadcastRecordSourceChange(int previous, int current)
{
    // The indices are captured by value, and every non-empty strip is reached, Wave and MIDI
    // included.
    ForEachStrip([=](IMixerStripWindow* strip) { strip->OnRecordSourceChanged(previous, current); });
}

void CMainMixerView::RefreshStripAuxBusButtons()
{
    ForEachStrip([](IMixerStripWindow* strip) { strip->RefreshAuxBusButtons(); });
}

void CMainMixerView::SetStereoMixMute(BOOL mute)
{
    GetDocument()->SetStereoMixMute(mute);
}

void CMainMixerView::ToggleStereoMixLink()
{
    if (stereoMix_) stereoMix_.as->ToggleLink();
}

void CMainMixerView::OnSkinPaletteChanged()
{
    Invalidate(TRUE);
    // Besides repainting the view, every strip drops its insert popup, so the popup is drawn again
    // with the new palette.
    ForEachStrip([](IMixerStripWindow* strip) { strip->InvalidateInsertPopup(); });
}

void CMainMixerView::OnInitMenuPopup(HMENU popup, UINT index, BOOL systemMenu)
{
    CScrollView::OnInitMenuPopup(popup, index, systemMenu);
    // The system menu is neither tracked nor skinned.
    if (systemMenu) return;
    // Each popup opened with the view as owner stays recorded until WM_UNINITMENUPOPUP, so OnHelp
    // can recognize its items.
    ownedPopups_.push_back(popup);
    PrepareOwnedPopup(popup);
    // Drawn with the main frame's skin behind it, this popup only (its
    // submenus are made so as they open).
    CQorOwnerDrawMenu::MakeOwnerDrawn(popup, GetSkinDib(), MenuSkinOffset.x, MenuSkinOffset.y, FALSE);
}

LRESULT CMainMixerView::OnUninitMenuPopup(WPARAM popup, LPARAM)
{
    // std::erase removes every copy of the handle, so a popup recorded twice is still fully
    // forgotten.
    std::erase(ownedPopups_, reinterpret_cast<HMENU>(popup));
    return 0;
}

void CMainMixerView::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    // In WM_DRAWITEM, control id 0 means a menu item; anything the owner-draw helper does not draw
    // goes to the base class.
    if (id == 0 && DrawOwnerDrawMenuItem(item)) return;
    CScrollView::OnDrawItem(id, item);
}

void CMainMixerView::OnMeasureItem(int id, MEASUREITEMSTRUCT* item)
{
    if (id == 0) {
        // Menu items are measured with a client DC of the view.
        CClientDC dc(this);
        if (MeasureOwnerDrawMenuItem(item, &dc)) return;
    }
    CScrollView::OnMeasureItem(id, item);
}

LRESULT CMainMixerView::OnMenuChar(UINT character, UINT flags, HMENU menu)
{
    return OnOwnerDrawMenuChar(character, flags, menu);
}

void CMainMixerView::PrepareOwnedPopup(HMENU popup)
{
    const SurfaceFlags& flags = state_.Flags();
    // Each item is enabled or grayed and checked or unchecked by command id, to match the view
    // state.
    auto mark = [popup](UINT id, bool enabled, bool checked) {
        EnableMenuItem(popup, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
        CheckMenuItem(popup, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    };
    const int count = GetMenuItemCount(popup);
    for (int position = 0; position < count; ++position) {
        // Submenu positions give an id that matches no case, so they are left alone.
        const UINT id = GetMenuItemID(popup, position);
        switch (id) {
        case ID_OPTION_INPUTS: mark(id, state_.CanToggleInputs(), flags.showInputs); break;
        case ID_OPTION_USER: mark(id, state_.CanToggleUser(), flags.showUser); break;
        case ID_OPTION_COLLAPSE: mark(id, true, flags.collapsed); break;
        case ID_OPTION_WAVE: mark(id, true, flags.showWave); break;
        case ID_OPTION_MIDI: mark(id, true, flags.showMidi); break;
        default: break;
        }
    }
    // The front unit's sources say that it is missing.
    if (!MixdeskEngine().FrontUnitConnected())
        for (UINT id : kFrontUnitSources) {
            char text[256] = {};
            // Ids that are absent from this popup make GetMenuString return 0 and are skipped.
            if (GetMenuString(popup, id, text, sizeof text, MF_BYCOMMAND) <= 0) continue;
            const std::string marked = std::string(text) + " [" + LoadResString(IDS_NOT_CONNECTED) + "]";
            // The item's text gets " [", the not-connected text and "]" appended, and the item is
            // grayed; its id stays the same, so command routing does not change.
            ModifyMenu(popup, id, MF_BYCOMMAND | MF_STRING | MF_DISABLED | MF_GRAYED, id, marked.c_str());
        }
    // The record output submenu names the output in force.
    HMENU output = count > kRecordOutputSubmenu ? GetSubMenu(popup, kRecordOutputSubmenu) : nullptr;
    // The submenu is marked only when position 8 holds a submenu whose first item is
    // ID_RECORD_TO_HOST_RECORD, so other popups with nine or more items stay as they are.
    if (!output || GetMenuItemID(output, 0) != ID_RECORD_TO_HOST_RECORD) return;
    WORD a = 0, b = 0;
    int variant = 0;
    GetDocument()->GetRecordSelectMode(&a, &b, &variant);
    std::string now;
    // Variant 1 names the host record output. Otherwise the pair is printed 1-based, so a = 4 and
    // b = 5 print 5 and 6, and item a / 2 = 2 of the second submenu is checked.
    if (variant == 1) {
        now = LoadResString(IDS_HOST_RECORD_OUTPUT);
    } else {
        char pair[64];
        std::snprintf(pair, sizeof pair, LoadResString(IDS_HOST_PAIR_OUTPUT).c_str(), a + 1, b + 1);
        now = pair;
        if (HMENU pairs = GetSubMenu(output, 1))
            CheckMenuItem(pairs, static_cast<UINT>(a / 2), MF_BYPOSITION | MF_CHECKED);
    }
    char text[256] = {};
    // The submenu's title is rebuilt from its current text, and MF_POPUP with the same handle
    // keeps the submenu attached.
    GetMenuString(popup, kRecordOutputSubmenu, text, sizeof text, MF_BYPOSITION);
    const std::string title = std::string(text) + " [" + LoadResString(IDS_RECORD_OUTPUT_NOW) + now + "]";
    ModifyMenu(popup, kRecordOutputSubmenu, MF_BYPOSITION | MF_STRING | MF_POPUP,
               reinterpret_cast<UINT_PTR>(output), title.c_str());
}

BOOL CMainMixerView::PreTranslateMessage(MSG* msg)
{
    // The high bit of GetKeyState means Ctrl is held right now; only Ctrl+Tab is handled, and
    // Shift moves backward through the tab order.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000)) {
        const BOOL previous = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        // The next item comes from the tab order of the view's children; a null result leaves the
        // focus where it is.
        HWND next = GetNextDlgTabItem(GetSafeHwnd(), GetFocus(), previous);
        if (next) ::SetFocus(next);
        // The focused strip is the one the focus reached, if any.
        state_.ClearFocused();
        WORD type = 0, index = 0;
        // When the focus lands on a window that is not a strip, no strip stays focused.
        if (FindStrip(GetFocus(), &type, &index)) state_.SetFocused(type, index);
        // Returning TRUE keeps the key from being dispatched to the focused window.
        return TRUE;
    }
    return CScrollView::PreTranslateMessage(msg);
}

void CMainMixerView::OnTimer(UINT_PTR id)
{
    if (id != kRefreshTimerId) return;
    // The timer is killed here and set again at the end, so the next tick is timed from the end of
    // this pass.
    KillTimer(kRefreshTimerId);
    CWnd* main = AfxGetMainWnd();
    // Document work and front-unit looks are skipped while the main window is minimized, and a
    // missing main window counts as not minimized; the meters decay in either case.
    if (!main || !IsIconic(main->GetSafeHwnd())) {
        if (CMixdeskDoc* doc = GetDocument()) doc->OnTimer(static_cast<int>(kRefreshTimerId));
        const BOOL frontUnit = MixdeskEngine().FrontUnitConnected();
        // Only the mono and digital sections get the front-unit look.
        for (const StripArray* strips : {&mono_, &digital_})
            for (const StripSlot& slot : *strips)
                if (slot) slot.as->UpdateFrontUnitLook(frontUnit);
    }
    if (stereoMix_) stereoMix_.as->DecayMeters();
    SetTimer(kRefreshTimerId, kRefreshPeriodMs);
}
