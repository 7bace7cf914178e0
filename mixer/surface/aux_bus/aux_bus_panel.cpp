/*
 * Builds and runs the aux bus panel: for each bus, a send button, a return button and a return
 * level bar, whose texts and highlights are read back from the document's send and return routing.
 * Menus opened from the buttons set a bus's send to nowhere, a stereo effect, a physical output
 * pair or the recorder, and its return to a physical input pair or nowhere; an effect dropped on a
 * send button takes the same path. currentBus_ carries the bus from the button that opened a menu
 * to the menu command that follows. Sending a recorded bus elsewhere first clears the record
 * selection, and restores it when the document refuses the new send; the main view is told of
 * record source and strip button changes.
 */
#include "mixer/surface/aux_bus/aux_bus_panel.h"

#include "mixer/surface/aux_bus/aux_bus_button.h"
#include "mixer/surface/aux_bus/aux_routing_menus.h"
#include "mixer/surface/aux_bus/aux_routing_texts.h"

#include "mixer/app/engine_link.h"
#include "mixer/app/mixdesk_doc.h"
#include "mixer/app/mixdesk_messages.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/mixtext/surface_layout.h"
#include "mixer/surface/inserts/insert_chain_edits.h"
#include "mixer/surface/main_mixer_view.h"

#include "controls/control_text_ids.h"
#include "controls/control_window_class.h"
#include "controls/gdi_tables.h"
#include "controls/owner_draw_menu.h"
#include "controls/resource_strings.h"
#include "controls/skin_drawing.h"
#include "controls/skin_layout.h"
#include "controls/source_names.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/win_app.h"
#include "platform/gdi/gdi.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/paint.h"
#include "platform/win/shell/shell.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>

namespace {

using namespace aux_layout;

// Runs RegisterCreatableClass for the panel during static initialisation, before main.
const bool kAuxBusPanelRegistered = RegisterCreatableClass<CAuxBusPanel>();

// Send buttons take ids from 1, return buttons from 5 and level bars from 9; OnBusButton's modulo
// gives a send id and a return id the same bus only while these two blocks start kAuxBuses apart.
constexpr UINT kFirstSendButton = 1;
constexpr UINT kFirstReturnButton = 5;
constexpr UINT kFirstLevelBar = 9;
// Help contexts of the send and return menus, attached to the popups in ShowRoutingMenu and shown
// by OnHelpSend and OnHelpReturn.
constexpr int kHelpSend = 116;
constexpr int kHelpReturn = 117;
// The buses' record source indices (GetRecordSourceIndex): 2-5.
constexpr int kFirstBusSource = 2;

// Example: index 3 is bus 1; -1, 0, 1 and anything from 2 + kAuxBuses up name no bus.
bool IsBusSource(int index)
{
    return index >= kFirstBusSource && index < kFirstBusSource + kAuxBuses;
}

// Converts a layout box to a RECT, with Right() and Bottom() as the far edges.
RECT RectOf(const PanelBox& box)
{
    return RECT{box.x, box.y, box.Right(), box.Bottom()};
}

// Uses the effect's own name string when GetEffectNameStringId gives one; a negative id falls back
// to IDS_EFFECT_DISPLAY_NAME_0 plus the effect number.
std::string EffectName(WORD effect)
{
    const int id = GetEffectNameStringId(effect);
    return LoadResString(id >= 0 ? static_cast<UINT>(id)
                                 : static_cast<UINT>(IDS_EFFECT_DISPLAY_NAME_0 + effect));
}

} // namespace

// Built once on first call, with CWnd as the base class and a creator that makes a CAuxBusPanel.
const CRuntimeClass* CAuxBusPanel::Class()
{
    static const CRuntimeClass cls(kAuxBusPanelClassName, &CWnd::Class, &CreatorOf<CAuxBusPanel>);
    return &cls;
}

// The first command range covers both the send button ids and the return button ids; the level bar
// ids lie past it.
const MessageMap& CAuxBusPanel::ThisMessageMap()
{
    static const MessageMap map(
        &CWnd::ThisMessageMap,
        {
            on::Create(&CAuxBusPanel::OnCreate),
            on::Paint(&CAuxBusPanel::OnPaint),
            on::EraseBkgnd(&CAuxBusPanel::OnEraseBkgnd),
            on::SetFocus(&CAuxBusPanel::OnSetFocus),
            on::KillFocus(&CAuxBusPanel::OnKillFocus),
            on::DrawItem(&CAuxBusPanel::OnDrawItem),
            on::MeasureItem(&CAuxBusPanel::OnMeasureItem),
            on::InitMenuPopup(&CAuxBusPanel::OnInitMenuPopup),
            on::MenuChar(&CAuxBusPanel::OnMenuChar),
            on::Message(WM_MIXDESK_AUX_BUS_ROUTING, &CAuxBusPanel::OnRoutingMessage),
            on::Message(WM_HELP, &CAuxBusPanel::OnHelpInfo),
            on::Message(WM_COMMANDHELP, &CAuxBusPanel::OnCommandHelp),
            on::CommandRange(kFirstSendButton, kFirstReturnButton + kAuxBuses - 1,
                             &CAuxBusPanel::OnBusButton),
            on::Command(ID_SEND_NOWHERE, &CAuxBusPanel::OnSendNowhere),
            on::CommandRange(ID_SEND_ANALOG_12, ID_SEND_DIGITAL_34, &CAuxBusPanel::OnSendOutput),
            on::CommandRange(ID_SEND_MULTI_DIGITAL_34, ID_SEND_ANALOG_56, &CAuxBusPanel::OnSendOutput),
            on::Command(ID_SEND_EDIT_EFFECT, &CAuxBusPanel::OnEditEffect),
            on::Command(ID_SEND_RECORD_SOURCE, &CAuxBusPanel::OnRecordSource),
            on::CommandRange(ID_RETURN_ANALOG_12, ID_RETURN_NOWHERE, &CAuxBusPanel::OnReturn),
            on::Command(ID_HELP_AUX_SEND, &CAuxBusPanel::OnHelpSend),
            on::Command(ID_HELP_AUX_RETURN, &CAuxBusPanel::OnHelpReturn),
            // The effect commands lie between the others: the range comes last.
            on::CommandRange(ID_EFFECT_REVERB, ID_EFFECT_PARAMETRIC_EQ_4, &CAuxBusPanel::OnSendEffect),
        });
    return map;
}

CAuxBusPanel::CAuxBusPanel() = default;

// The window is destroyed here, while the child button objects still exist, because the member
// unique_ptrs are destroyed only after this body.
CAuxBusPanel::~CAuxBusPanel()
{
    if (GetSafeHwnd()) DestroyWindow();
}

// doc_ is stored before CreateEx because OnCreate gives doc_ to the send buttons' drop targets and
// reads every text from it; with no document, no window is made.
BOOL CAuxBusPanel::CreatePanel(CWnd* view, CMixdeskDoc* doc, const RECT& rect, UINT id)
{
    doc_ = doc;
    if (!doc_) return FALSE;
    std::array<CWordParameter*, kAuxBuses> levels{};
    for (int bus = 0; bus < kAuxBuses; ++bus)
        levels[static_cast<std::size_t>(bus)] = doc_->GetAuxReturnLevelParam(static_cast<WORD>(bus));
    BindReturnLevels(levels);
    return CreateEx(WS_EX_TRANSPARENT, RegisterControlWindowClasses(), "", WS_CHILD | WS_VISIBLE, rect, view,
                    id);
}

// A null parameter leaves its bar unbound.
void CAuxBusPanel::BindReturnLevels(const std::array<CWordParameter*, kAuxBuses>& levels)
{
    for (std::size_t bus = 0; bus < levels.size(); ++bus)
        if (levels[bus]) levelBars_[bus].Bind(levels[bus], FALSE);
}

// Makes the three controls of each bus, in bus order, then fills them. Any child that fails
// returns -1, and that fails the panel's own creation.
int CAuxBusPanel::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    CDib* skin = GetSkinDib();
    for (int bus = 0; bus < kAuxBuses; ++bus) {
        const auto at = static_cast<std::size_t>(bus);
        auto send = std::make_unique<CAuxBusButton>(this, static_cast<WORD>(bus));
        // The names' eight rows of glass take the 8-pixel font whole, its
        // descenders too; the 12-pixel face would lose them.
        const ButtonTextStyle sendStyle{"",         FontSmall8, ColorGreen,   ColorBlack, ColorDarkRed,
                                        ColorBlack, ColorGreen, ColorDarkRed, 0,          0};
        send->SetTextStyle(TRUE, &sendStyle);
        if (!send->CreateAt(RectOf(Row(kSendButton, bus)), kFirstSendButton + bus, doc_)) return -1;
        sendButtons_[at] = std::move(send);

        auto back = std::make_unique<COwnerDrawButton>();
        const SkinRect face = SkinAuxReturnButton(bus);
        const RECT faceRect{face.left, face.top, face.right, face.bottom};
        back->SetSkin(skin, &faceRect, nullptr, nullptr, skin, &faceRect, nullptr, 0, SkinKeyIndex, 0, 0,
                      FALSE);
        const ButtonTextStyle returnStyle{"", FontSmall10, ColorBlack, ColorBlack, ColorGrey,
                                          5,  ColorGreen,  5,          0,          DT_CENTER};
        back->SetTextOverlay(TRUE, &returnStyle);
        const PanelBox returnBox = Row(kReturnButton, bus);
        if (!back->Create(this, kFirstReturnButton + bus, returnBox.x, returnBox.y,
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP))
            return -1;
        returnButtons_[at] = std::move(back);

        const SkinRect bar = SkinAuxReturnBar(bus);
        // SetStyle is given this style's address, so the style is kept in barStyles_ for the
        // panel's lifetime, not in a local.
        barStyles_[at] = BarSliderStyle{bar.Width(), bar.Height(), 2,      1, ColorRed, ColorDarkRed, 0, 0,
                                        1,           bar.left,     bar.top};
        levelBars_[at].SetStyle(&barStyles_[at]);
        const PanelBox barBox = Row(kReturnBar, bus);
        if (!levelBars_[at].Create(this, barBox.x, barBox.y, kFirstLevelBar + bus)) return -1;
    }
    // Runs only once every child exists, because it writes to all of them.
    RefreshAllBuses();
    return 0;
}

void CAuxBusPanel::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(GetSafeHwnd(), &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(&client);
    // The view's skin behind the panel: the panel face, then its edge.
    const int face = std::min(SkinPanelBackground.Width(), static_cast<int>(client.right));
    DrawSkinPart(dc, SkinPanelBackground.left, SkinPanelBackground.top, face, client.bottom, 0, 0);
    if (face < client.right)
        DrawSkinPart(dc, SkinPanelEdge.left, SkinPanelEdge.top, client.right - face, client.bottom, face, 0);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, GetTableColor(ColorGreen));
    HGDIOBJ oldFont = SelectObject(dc, GetTableFont(FontArial12));
    // One label per row: bus 2's label is drawn at kLabel.y + 2 * kRowPitch.
    for (int bus = 0; bus < kAuxBuses; ++bus) {
        const std::string label = LoadResString(static_cast<UINT>(IDS_AUX_BUS_LABEL_1 + bus));
        TextOut(dc, kLabel.x, kLabel.y + kRowPitch * bus, label.c_str(), static_cast<int>(label.size()));
    }
    // Restores the font, text colour and background mode before EndPaint.
    SelectObject(dc, oldFont);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    EndPaint(GetSafeHwnd(), &ps);
}

// Repaints only the focus band, inset by one pixel, without erasing.
void CAuxBusPanel::OnSetFocus(HWND)
{
    hasFocus_ = TRUE;
    RECT band{1, 1, panel_layout::kAuxBusPanel.width - 1, kFocusBandHeight - 1};
    InvalidateRect(GetSafeHwnd(), &band, FALSE);
}

void CAuxBusPanel::OnKillFocus(HWND)
{
    hasFocus_ = FALSE;
    RECT band{1, 1, panel_layout::kAuxBusPanel.width - 1, kFocusBandHeight - 1};
    InvalidateRect(GetSafeHwnd(), &band, FALSE);
}

// Id 0 marks a menu item; the owner-drawn menu helper draws those, and whatever it declines goes
// to CWnd.
void CAuxBusPanel::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    if (id == 0 && item && DrawOwnerDrawMenuItem(item)) return;
    CWnd::OnDrawItem(id, item);
}

void CAuxBusPanel::OnMeasureItem(int id, MEASUREITEMSTRUCT* item)
{
    if (id == 0 && item) {
        CClientDC dc(this);
        if (MeasureOwnerDrawMenuItem(item, &dc)) return;
    }
    CWnd::OnMeasureItem(id, item);
}

// The system menu keeps its normal look; every other popup is switched to owner drawing with the
// skin before it shows.
void CAuxBusPanel::OnInitMenuPopup(HMENU popup, UINT index, BOOL systemMenu)
{
    CWnd::OnInitMenuPopup(popup, index, systemMenu);
    if (!systemMenu)
        CQorOwnerDrawMenu::MakeOwnerDrawn(popup, GetSkinDib(), MenuSkinOffset.x, MenuSkinOffset.y, FALSE);
}

LRESULT CAuxBusPanel::OnMenuChar(UINT character, UINT flags, HMENU menu)
{
    return OnOwnerDrawMenuChar(character, flags, menu);
}

// An out-of-range bus gives null, which every setter below checks.
COwnerDrawButton* CAuxBusPanel::GetSendButton(int bus) const
{
    return bus >= 0 && bus < kAuxBuses ? sendButtons_[static_cast<std::size_t>(bus)].get() : nullptr;
}

COwnerDrawButton* CAuxBusPanel::GetReturnButton(int bus) const
{
    return bus >= 0 && bus < kAuxBuses ? returnButtons_[static_cast<std::size_t>(bus)].get() : nullptr;
}

// Null when the parent is not the main mixer view; callers then skip their view updates.
CMainMixerView* CAuxBusPanel::View() const
{
    return dynamic_cast<CMainMixerView*>(GetParent());
}

void CAuxBusPanel::SetSendText(int bus, const std::string& text)
{
    if (COwnerDrawButton* button = GetSendButton(bus)) {
        button->SetText(text);
        button->Invalidate(FALSE);
    }
}

void CAuxBusPanel::SetReturnText(int bus, const std::string& text)
{
    if (COwnerDrawButton* button = GetReturnButton(bus)) {
        button->SetText(text);
        button->Invalidate(FALSE);
    }
}

// When fromEffect is set, the return button is disabled and says it returns from the effect; when
// it is clear, the button is only enabled again and keeps its text.
void CAuxBusPanel::SetReturnFromEffect(int bus, BOOL fromEffect)
{
    COwnerDrawButton* button = GetReturnButton(bus);
    if (!button) return;
    button->EnableWindow(!fromEffect);
    button->SetDisabled(fromEffect);
    if (fromEffect) SetReturnText(bus, LoadResString(IDS_RETURN_FROM_EFFECT));
    button->Invalidate(FALSE);
}

// A text id of 0 shows nothing. The return side sets only the return text. The send side also
// enables the return button again, without changing its text.
void CAuxBusPanel::ShowPhysicalRouting(int bus, BOOL digital, WORD first, BOOL send)
{
    const UINT text = PhysicalRoutingTextId(send, digital, first, MixdeskEngine().MultiOutCard() != 0);
    if (!text) return;
    if (!send) return SetReturnText(bus, LoadResString(text));
    SetSendText(bus, LoadResString(text));
    SetReturnFromEffect(bus, FALSE);
}

// True only when the record select mode is the aux bus mode and its first value is this bus; doc_
// must be set.
BOOL CAuxBusPanel::IsRecordSource(WORD bus)
{
    WORD a = 10, b = 0;
    int variant = 0;
    return doc_->GetRecordSelectMode(&a, &b, &variant) == kRecordSelectAuxBus && a == bus;
}

// The effect number the bus sends to, or -1 when its send kind is not 1 (an effect).
int CAuxBusPanel::SentEffect(WORD bus)
{
    int digital = 0;
    WORD value = 0;
    return doc_->GetAuxBusSendRouting(bus, &digital, &value) == 1 ? value : -1;
}

// Send routing kinds are 0 nowhere, 1 an effect and 2 a physical pair; any other kind leaves that
// bus's texts as they were. The send pass comes first because an effect send also sets the return
// button.
void CAuxBusPanel::RefreshAllBuses()
{
    if (!doc_) return;
    for (int bus = 0; bus < kAuxBuses; ++bus) {
        int digital = 0;
        WORD value = 0;
        switch (doc_->GetAuxBusSendRouting(static_cast<WORD>(bus), &digital, &value)) {
        case 0:
            SetSendText(bus, LoadResString(IDS_ROUTED_NOWHERE));
            SetReturnFromEffect(bus, FALSE);
            SetReturnText(bus, LoadResString(IDS_ROUTED_NOWHERE));
            break;
        case 1:
            SetSendText(bus, EffectName(value));
            SetReturnFromEffect(bus, TRUE);
            break;
        case 2:
            ShowPhysicalRouting(bus, digital, value, TRUE);
            break;
        default:
            break;
        }
        UpdateBusHighlight(bus);
    }
    // Return pass: kind 0 or 2 overwrites the return text; a return of kind 1 keeps what the send
    // pass wrote.
    for (int bus = 0; bus < kAuxBuses; ++bus) {
        int digital = 0;
        WORD first = 0;
        const int kind = doc_->GetAuxBusReturnRouting(static_cast<WORD>(bus), &digital, &first);
        if (kind == 0) SetReturnText(bus, LoadResString(IDS_ROUTED_NOWHERE));
        if (kind == 2) ShowPhysicalRouting(bus, digital, first, FALSE);
    }
    WORD a = 10, b = 0;
    int variant = 0;
    // -1 as the previous source names no bus, so only the recorded bus is marked, and any effect
    // or output send it still has is cleared.
    if (doc_->GetRecordSelectMode(&a, &b, &variant) == kRecordSelectAuxBus && a < kAuxBuses)
        OnRecordSourceChanged(-1, a + kFirstBusSource);
}

// Kind -1 changes nothing. A send to nowhere on the recorded bus reads as sent to the recorder,
// and the return button is disabled only when the send is an effect.
void CAuxBusPanel::RefreshBusSide(int bus, BOOL send)
{
    int digital = 0;
    WORD value = 0;
    const WORD which = static_cast<WORD>(bus);
    const int kind = send ? doc_->GetAuxBusSendRouting(which, &digital, &value)
                          : doc_->GetAuxBusReturnRouting(which, &digital, &value);
    if (kind == -1) return;
    if (kind == 2) return ShowPhysicalRouting(bus, digital, value, send);
    std::string text;
    if (kind == 1)
        text = EffectName(value);
    else
        text = LoadResString(send && IsRecordSource(which) ? IDS_SEND_TO_RECORDER : IDS_ROUTED_NOWHERE);
    if (!send) return SetReturnText(bus, text);
    SetSendText(bus, text);
    SetReturnFromEffect(bus, kind == 1);
}

// A bus counts as active when it sends to an effect or an output pair, or returns from a physical
// pair. The recorded bus is always active and shows red send text.
void CAuxBusPanel::UpdateBusHighlight(int bus)
{
    const WORD which = static_cast<WORD>(bus);
    int digital = 0;
    WORD value = 0;
    // digital and value are shared by both calls, and only the two kinds are read.
    const int send = doc_->GetAuxBusSendRouting(which, &digital, &value);
    const int back = doc_->GetAuxBusReturnRouting(which, &digital, &value);
    const BOOL active = send == 1 || send == 2 || back == 2;
    CBarSlider& bar = levelBars_[static_cast<std::size_t>(bus)];
    COwnerDrawButton* button = GetSendButton(bus);
    if (IsRecordSource(which)) {
        bar.SetActive(TRUE);
        if (button) button->SetTextColors(ColorRed, ColorBlack, ColorDarkRed);
    } else {
        bar.SetActive(active);
        if (button) button->SetTextColors(active ? ColorGreen : ColorDarkGreen, ColorBlack, ColorDarkRed);
    }
    if (button) button->Invalidate(FALSE);
}

// The bus comes in wParam and the side in lParam, with 1 meaning the return.
LRESULT CAuxBusPanel::OnRoutingMessage(WPARAM bus, LPARAM side)
{
    OnAuxBusRouting(static_cast<WORD>(bus), static_cast<int>(side));
    return 0;
}

// Side 1 refreshes only the return text. Any other side is the send, and after it the effect
// editor's routing and the strips' aux bus buttons follow.
void CAuxBusPanel::OnAuxBusRouting(WORD bus, int side)
{
    if (bus >= kAuxBuses || !doc_) return;
    currentBus_ = bus;
    UpdateBusHighlight(bus);
    RefreshBusSide(bus, side != 1);
    if (side == 1) return;
    doc_->UpdateEffectEditorRouting();
    if (CMainMixerView* view = View()) view->RefreshStripAuxBusButtons();
}

// A bus leaving the record selection goes back to sending nowhere. The bus that gains it has any
// other send cleared and is drawn active, with red recorder text.
void CAuxBusPanel::OnRecordSourceChanged(int previous, int current)
{
    if (previous == current || !doc_) return;
    if (IsBusSource(previous)) {
        const int bus = previous - kFirstBusSource;
        SetSendText(bus, LoadResString(IDS_ROUTED_NOWHERE));
        if (CMainMixerView* view = View()) view->RefreshStripAuxBusButtons();
        UpdateBusHighlight(bus);
    }
    if (IsBusSource(current)) {
        const int bus = current - kFirstBusSource;
        const WORD which = static_cast<WORD>(bus);
        int digital = 0;
        WORD value = 0;
        const int kind = doc_->GetAuxBusSendRouting(which, &digital, &value);
        // A recorded bus sends nowhere else.
        if (kind == 1 || kind == 2) doc_->AssignAuxBusSideToNothing(TRUE, which);
        // The effect just freed gets its effects-list row redrawn.
        if (kind == 1) RedrawEffectRow(value);
        levelBars_[static_cast<std::size_t>(bus)].SetActive(TRUE);
        SetSendText(bus, LoadResString(IDS_SEND_TO_RECORDER));
        if (COwnerDrawButton* button = GetSendButton(bus))
            button->SetTextColors(ColorRed, ColorBlack, ColorDarkRed);
    }
}

void CAuxBusPanel::RedrawEffectRow(int effect)
{
    // A negative effect, such as SentEffect's -1, redraws nothing.
    if (doc_ && effect >= 0) doc_->RefreshEffectsList(effect);
}

// Only the bus that is currently recorded is released; the TRUE result lets SendReleasingRecord
// know to restore it if the send then fails.
BOOL CAuxBusPanel::ReleaseRecordSource(WORD bus)
{
    const int index = GetRecordSourceIndex(*doc_);
    if (index != bus + kFirstBusSource) return FALSE;
    doc_->SetRecordSelectMode(kRecordSelectNone, bus, 0);
    if (CMainMixerView* view = View()) view->OnRecordSourceChanged(index, 0);
    return TRUE;
}

// The reverse of ReleaseRecordSource: it tells the view that the record source went from 0 back to
// the bus.
void CAuxBusPanel::RestoreRecordSource(WORD bus)
{
    doc_->SetRecordSelectMode(kRecordSelectAuxBus, bus, 0);
    if (CMainMixerView* view = View()) view->OnRecordSourceChanged(0, bus + kFirstBusSource);
}

// The release must come before the send, because a recorded bus sends nowhere else. The record
// selection is restored only when this bus had it and the send failed.
template <class Send> BOOL CAuxBusPanel::SendReleasingRecord(WORD bus, Send send)
{
    const BOOL wasRecorded = ReleaseRecordSource(bus);
    const BOOL sent = send();
    if (!sent && wasRecorded) RestoreRecordSource(bus);
    return sent;
}

// A dragged insert is removed first and re-inserted at its strip, slot and effect if the bus then
// refuses the effect.
void CAuxBusPanel::OnEffectDropped(WORD bus, const EffectDragRecord& record)
{
    // Only the stereo effects can be a bus's send; the equalisers cannot.
    if (record.effect > EffectCompressor || bus >= kAuxBuses || !doc_) return;
    const bool fromInsert = record.origin == EffectDragFromExistingInsert;
    WORD monoInput = 0;
    if (fromInsert) {
        // A mono strip's insert is taken out only when it holds one input of
        // the effect, so that both are free for the bus afterwards.
        WORD freeInputs = 0;
        // Only the free-input count written here is used, not the call's result.
        doc_->IsEffectAvailableForMonoInsertion(record.effect, &freeInputs);
        if (record.stripType == StripMonoAnalog && freeInputs != 1 && freeInputs != 2) return;
        if (record.stripType == StripMonoAnalog)
            monoInput =
                doc_->GetStripInsertedEffectInput(StripMonoAnalog, record.stripIndex, 0, record.detail);
        // A failed removal leaves the bus untouched.
        if (!RemoveDraggedInsert(*doc_, record)) return;
    }
    // As from the send menu: a recorded bus stops being recorded first (and
    // is recorded again when the engine does not take the effect).
    if (SendReleasingRecord(bus, [&] { return doc_->AssignAuxBusToStereoEffect(bus, record.effect); })) {
        RedrawEffectRow(record.effect);
        return;
    }
    if (!fromInsert) return;
    // The bus did not take the effect: the insert goes back where it was.
    if (record.stripType == StripMonoAnalog)
        doc_->AddInsertEffect(StripMonoAnalog, record.stripIndex, 0, record.detail, record.effect, monoInput,
                              monoInput);
    else
        doc_->InsertStereoEffect(record.stripType, record.stripIndex, record.detail, record.effect);
}

// The send ids give the bus directly; a return id wraps by the modulo, and the id's block decides
// between the send menu and the return menu.
void CAuxBusPanel::OnBusButton(UINT id)
{
    currentBus_ = static_cast<int>((id - kFirstSendButton) % kAuxBuses);
    ShowRoutingMenu(currentBus_, id < kFirstReturnButton);
}

void CAuxBusPanel::ShowRoutingMenu(int bus, BOOL send)
{
    COwnerDrawButton* button = send ? GetSendButton(bus) : GetReturnButton(bus);
    if (!button || !doc_) return;
    CQorOwnerDrawMenu menu;
    if (!menu.LoadMenu(send ? IDR_AUX_SEND_MENU : IDR_AUX_RETURN_MENU)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    SetMenuContextHelpId(popup->GetSafeHmenu(), static_cast<DWORD>(send ? kHelpSend : kHelpReturn));
    // The menu's items are adjusted for this bus, whether the front unit is connected and whether
    // the card is multi-out, and the menu then drops from the button's bottom-left corner.
    const AuxMenuFacts facts{static_cast<WORD>(bus), MixdeskEngine().FrontUnitConnected(),
                             MixdeskEngine().MultiOutCard() != 0};
    if (send)
        PrepareSendMenu(*popup, *doc_, facts);
    else
        PrepareReturnMenu(*popup, *doc_, facts);
    RECT place{};
    button->GetWindowRect(&place);
    popup->TrackPopupMenu(TPM_LEFTBUTTON, place.left, place.bottom, this);
}

// The effect sent to is read before the send is cleared, so that its effects-list row can be
// redrawn once it is free.
void CAuxBusPanel::OnSendNowhere()
{
    if (currentBus_ < 0 || currentBus_ >= kAuxBuses || !doc_) return;
    const WORD bus = static_cast<WORD>(currentBus_);
    const int effect = SentEffect(bus);
    if (ReleaseRecordSource(bus))
        if (CMainMixerView* view = View()) view->RefreshStripAuxBusButtons();
    doc_->AssignAuxBusSideToNothing(TRUE, bus);
    RedrawEffectRow(effect);
}

void CAuxBusPanel::OnSendEffect(UINT id)
{
    const std::optional<WORD> effect = EffectOfMenuCommand(id);
    if (!effect || currentBus_ < 0 || currentBus_ >= kAuxBuses || !doc_) return;
    const WORD bus = static_cast<WORD>(currentBus_);
    if (SendReleasingRecord(bus, [&] { return doc_->AssignAuxBusToStereoEffect(bus, *effect); }))
        RedrawEffectRow(*effect);
}

void CAuxBusPanel::OnSendOutput(UINT id)
{
    if (currentBus_ < 0 || currentBus_ >= kAuxBuses || !doc_) return;
    BOOL digital = FALSE;
    WORD first = 0;
    // Example: ID_SEND_ANALOG_56 gives the analog pair 4 and 5, and both DIGITAL_34 ids give the
    // digital pair 2 and 3.
    switch (id) {
    case ID_SEND_ANALOG_12:
        break;
    case ID_SEND_DIGITAL_12:
        digital = TRUE;
        break;
    case ID_SEND_DIGITAL_34:
    case ID_SEND_MULTI_DIGITAL_34:
        digital = TRUE;
        first = 2;
        break;
    case ID_SEND_ANALOG_34:
        first = 2;
        break;
    case ID_SEND_ANALOG_56:
        first = 4;
        break;
    default:
        return; // 32796 names no output
    }
    const WORD bus = static_cast<WORD>(currentBus_);
    // The effect the bus sent to before, whose effects-list row is redrawn once the new send is
    // taken.
    const int before = SentEffect(bus);
    if (SendReleasingRecord(bus, [&] {
            return doc_->AssignAuxBusToPhysicalOutputPair(bus, digital, first, static_cast<WORD>(first + 1));
        }))
        RedrawEffectRow(before);
}

void CAuxBusPanel::OnEditEffect()
{
    if (currentBus_ < 0 || currentBus_ >= kAuxBuses || !doc_) return;
    const int effect = SentEffect(static_cast<WORD>(currentBus_));
    // Only a bus that sends to an effect opens an editor, placed at 100,100 for the main window.
    if (effect >= 0) doc_->OpenEffectEditor(static_cast<WORD>(effect), 100, 100, "", AfxGetMainWnd());
}

void CAuxBusPanel::OnRecordSource()
{
    // The record source and send kind are read before OnSendNowhere changes them. If this bus was
    // already recorded, OnSendNowhere has released it and told the view, so here the mode is only
    // set to none.
    if (currentBus_ < 0 || currentBus_ >= kAuxBuses || !doc_) return;
    const WORD bus = static_cast<WORD>(currentBus_);
    const int previous = GetRecordSourceIndex(*doc_);
    int digital = 0;
    WORD value = 0;
    const int kind = doc_->GetAuxBusSendRouting(bus, &digital, &value);
    OnSendNowhere();
    // A second choice of the recorded bus clears the record selection.
    const bool wasThisBus = previous == bus + kFirstBusSource;
    doc_->SetRecordSelectMode(wasThisBus ? kRecordSelectNone : kRecordSelectAuxBus, bus, 0);
    CMainMixerView* view = View();
    // A bus that sent nowhere leaves OnSendNowhere without a strip refresh, so the strips' aux bus
    // buttons are refreshed here.
    if (kind == 0 && view) view->RefreshStripAuxBusButtons();
    if (view && !wasThisBus) view->OnRecordSourceChanged(previous, bus + kFirstBusSource);
}

void CAuxBusPanel::OnReturn(UINT id)
{
    if (currentBus_ < 0 || currentBus_ >= kAuxBuses || !doc_) return;
    const WORD bus = static_cast<WORD>(currentBus_);
    // Maps each return command to the input pair 0-1 or 2-3, analog or digital, or to nothing.
    switch (id) {
    case ID_RETURN_ANALOG_12:
        doc_->AssignAuxBusReturnToPhysicalInputPair(bus, FALSE, 0, 1);
        break;
    case ID_RETURN_ANALOG_34:
        doc_->AssignAuxBusReturnToPhysicalInputPair(bus, FALSE, 2, 3);
        break;
    case ID_RETURN_DIGITAL_12:
        doc_->AssignAuxBusReturnToPhysicalInputPair(bus, TRUE, 0, 1);
        break;
    case ID_RETURN_DIGITAL_34:
        doc_->AssignAuxBusReturnToPhysicalInputPair(bus, TRUE, 2, 3);
        break;
    case ID_RETURN_NOWHERE:
        doc_->AssignAuxBusSideToNothing(FALSE, bus);
        break;
    default:
        break; // 32802, 32804, 32806 name no return
    }
}

void CAuxBusPanel::Help(int context) const
{
    // -1, the value helpId_ holds when nothing was recognised, opens no help.
    if (CWinApp* app = AfxGetApp(); app && context != -1)
        app->WinHelp(static_cast<ULONG_PTR>(context), HELP_CONTEXT);
}

void CAuxBusPanel::OnHelpSend()
{
    Help(kHelpSend);
}

void CAuxBusPanel::OnHelpReturn()
{
    Help(kHelpReturn);
}

LRESULT CAuxBusPanel::OnHelpInfo(WPARAM, LPARAM helpInfo)
{
    // Stores the context for the WM_COMMANDHELP that follows: a menu item's own context id,
    // kHelpReturn for control ids 1 to kAuxBuses, and otherwise -1.
    const auto* info = reinterpret_cast<const HELPINFO*>(helpInfo);
    helpId_ = -1;
    if (info && info->iContextType == HELPINFO_MENUITEM) helpId_ = static_cast<int>(info->dwContextId);
    if (info && info->iContextType == HELPINFO_WINDOW && info->iCtrlId >= 1 && info->iCtrlId <= kAuxBuses)
        helpId_ = kHelpReturn;
    return CWnd::OnHelpInfo(helpInfo);
}

LRESULT CAuxBusPanel::OnCommandHelp(WPARAM, LPARAM)
{
    // Shows the context OnHelpInfo stored and reports the request as handled.
    Help(helpId_);
    return TRUE;
}
