/*
 * Builds an effect editor's panel from its record and keeps the panel's controls in step with the
 * engine. On creation, BindControls makes knobs and displays bound to the effect's parameter
 * objects. PositionControls then creates their windows and the toggles and reads the toggles from
 * the engine; if either step fails, window creation fails. Engine changes come in through
 * OnEffectParamChanged and the bulk hints of OnUpdate, while toggles and presets write straight to
 * the document. Labels, menus and help are handled by the view's own message map, which sits over
 * CEffectsView's.
 */
#include "mixer/editors/effect_panel_view.h"

#include "mixer/app/effect_param_sets.h"
#include "mixer/app/mixdesk_doc.h"
#include "mixer/editors/effects_frame_wnd.h"
#include "mixer/mixtext/mixtext_resource_ids.h"

#include "controls/control_bitmap_ids.h"
#include "controls/control_dc.h"
#include "controls/gdi_tables.h"
#include "controls/owner_draw_menu.h"
#include "controls/resource_strings.h"
#include "controls/skin_drawing.h"
#include "controls/skin_styles.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/dc.h"
#include "platform/afx/message_entries.h"
#include "platform/afx/win_app.h"
#include "platform/gdi/fitting_font.h"
#include "platform/gdi/gdi.h"
#include "platform/win/shell/shell.h"

#include <algorithm>

namespace {

constexpr DWORD kToggleStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// The least space between two labels of one row.
constexpr int kLabelGap = 2;

KnobStyle EditorKnobStyle(UINT maskId, const SkinRect& frames)
{
    return SkinKnobStyle(frames, static_cast<int>(maskId), {1, 1, IDB_POPUP_TRACK, IDB_POPUP_THUMB});
}

// The text of a preset menu item: its owner-drawn record's, or the menu's
// own while the item is not owner-drawn yet.
CString PresetItemText(HMENU submenu, int position)
{
    // The menu is attached only for the reading and detached before return, so the handle stays
    // with its owner.
    CQorOwnerDrawMenu reader;
    reader.Attach(submenu);
    CString text = reader.GetItemText(position);
    // An empty owner-drawn text means the item has not been converted yet. The plain menu string
    // is then cut at the tab and its ampersands are removed, so "&Hall\tCtrl+H" gives "Hall".
    if (text.empty()) {
        reader.GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
        const std::size_t tab = text.find('\t');
        if (tab != std::string::npos) text.resize(tab);
        CQorOwnerDrawMenu::StripAmpersands(text);
    }
    reader.Detach();
    return text;
}

} // namespace

const CRuntimeClass* CEffectPanelView::Class()
{
    static const CRuntimeClass cls("CEffectPanelView", &CEffectsView::Class, nullptr);
    return &cls;
}

const MessageMap& CEffectPanelView::ThisMessageMap()
{
    static const MessageMap map(&CEffectsView::ThisMessageMap,
                                {
                                    on::Create(&CEffectPanelView::OnCreate),
                                    on::EraseBkgnd(&CEffectPanelView::OnEraseBkgnd),
                                    on::Message(WM_HELP, &CEffectPanelView::OnHelp),
                                    on::Message(WM_COMMANDHELP, &CEffectPanelView::OnCommandHelp),
                                    on::InitMenuPopup(&CEffectPanelView::OnInitMenuPopup),
                                    on::MeasureItem(&CEffectPanelView::OnMeasureItem),
                                    on::DrawItem(&CEffectPanelView::OnDrawItem),
                                    on::MenuChar(&CEffectPanelView::OnMenuChar),
                                    on::LButtonDown(&CEffectPanelView::OnLButtonDown),
                                });
    return map;
}

CEffectPanelView::CEffectPanelView(const EffectEditorRecord& record) : CEffectsView(record.effect), record_(record)
{
}

CEffectPanelView::~CEffectPanelView()
{
    // The controls leave their parameters while the view is still whole.
    toggles_.clear();
    displays_.clear();
    knobs_.clear();
}

CEffectParamSet* CEffectPanelView::ParamSet() const
{
    CMixdeskDoc* document = GetMixdeskDoc();
    // Null when the view has no document or the document has no set for this effect; BindControls
    // then fails the creation.
    return document ? document->GetEffectParamSet(record_.effect) : nullptr;
}

POINT CEffectPanelView::PanelBackground(int x, int y) const
{
    // Control points are view coordinates, which include the header band, so the band's height is
    // taken off: a control at (10, 90) over a panel starting at (200, 500) maps to (210, 590 -
    // kEditorPanelTop).
    return POINT{record_.panelOrigin.x + x, record_.panelOrigin.y + y - kEditorPanelTop};
}

BOOL CEffectPanelView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CEffectsView::PreCreateWindow(cs)) return FALSE;
    // The record's style is OR-ed in after the base view's choices, so it can only add bits.
    cs.dwExStyle |= record_.extraExStyle;
    return TRUE;
}

int CEffectPanelView::OnCreate(CREATESTRUCT* cs)
{
    if (CEffectsView::OnCreate(cs) == -1) return -1;
    // Returning -1 aborts window creation. Binding must come first, because PositionControls
    // creates the windows of the controls BindControls made, matched to the record by index.
    if (!BindControls() || !PositionControls()) return -1;
    return 0;
}

void CEffectPanelView::FillKnobStyles()
{
    // The styles are members, so the pointers StyleFor hands out stay valid for the view's
    // lifetime.
    largeKnob_ = EditorKnobStyle(IDB_LARGE_KNOB_MASK, SkinLargeKnobFrames);
    smallKnob_ = EditorKnobStyle(IDB_SMALL_KNOB_MASK, SkinSmallKnobFrames);
    // Medium knobs reuse the small knob's mask with the alternative frame set.
    mediumKnob_ = EditorKnobStyle(IDB_SMALL_KNOB_MASK, SkinAltKnobFrames);
}

KnobStyle* CEffectPanelView::StyleFor(EditorKnobSize size)
{
    switch (size) {
    case EditorKnobSize::Large:
        return &largeKnob_;
    case EditorKnobSize::Medium:
        return &mediumKnob_;
    case EditorKnobSize::Small:
    // Any size not named above falls back to the small style.
    default:
        return &smallKnob_;
    }
}

NumericControlStyle CEffectPanelView::DisplayStyle(const EditorDisplay& display) const
{
    NumericControlStyle style = GreenReadoutStyle(display.width, display.height, record_.displayFont);
    style.interactive = 1;
    style.spinButtons = display.spinButtons ? 1 : 0;
    style.decimals = display.decimals;
    style.digits = display.digits;
    style.keepTrailingZeros = 1;
    CMixdeskDoc* document = GetMixdeskDoc();
    // The display's step is the document's increment for that parameter, or 1 without a document;
    // the other two step slots are zeroed.
    const double step =
        document ? document->GetEffectParamIncDecAmount(record_.effect, static_cast<WORD>(display.parameter)) : 1.0;
    style.steps[0] = step;
    style.steps[1] = 0.0;
    style.steps[2] = 0.0;
    // A unitTextId of 0 means no unit text.
    style.unit = display.unitTextId ? LoadResString(static_cast<UINT>(display.unitTextId)) : std::string();
    style.backgroundThroughDib = 0;
    style.showPlus = display.sign ? 1 : 0;
    style.skin = display.skinBackground ? 1 : 0;
    // A display drawn over the skin is given the panel point under it, computed as for a knob's
    // background.
    if (display.skinBackground) {
        const POINT at = PanelBackground(display.x, display.y);
        style.skinDib = GetSkinDib();
        style.skinX = at.x;
        style.skinY = at.y;
    }
    return style;
}

BOOL CEffectPanelView::BindControls()
{
    CEffectParamSet* set = ParamSet();
    // Without the effect's set, no control is made and creation fails.
    if (!set) return FALSE;
    FillKnobStyles();
    for (const EditorKnob& knob : record_.knobs) {
        auto control = std::make_unique<CKnob>();
        // Each knob gets its own taper, kept alive in tapers_ because the knob receives a raw
        // pointer. A knob whose parameter is missing is still made, unbound, and its taper's range
        // is never set.
        auto taper = std::make_unique<CLinearTaper>();
        control->SetStyle(StyleFor(knob.size));
        if (CDoubleParameter* parameter = set->GetParam(static_cast<WORD>(knob.parameter))) {
            control->Bind(parameter, TRUE);
            // The knob spans the range the engine reported for the parameter.
            taper->SetRange(parameter->GetMin(), parameter->GetMax());
        }
        control->SetTaper(taper.get());
        // Moving the unique_ptr into the vector does not move the taper itself, so the pointer
        // given to SetTaper stays valid.
        tapers_.push_back(std::move(taper));
        knobs_.push_back(std::move(control));
    }
    for (const EditorDisplay& display : record_.displays) {
        auto control = std::make_unique<CNumericControl>();
        const NumericControlStyle style = DisplayStyle(display);
        control->SetStyle(&style);
        if (CDoubleParameter* parameter = set->GetParam(static_cast<WORD>(display.parameter)))
            control->Bind(parameter, TRUE);
        // Displays are kept in record order, so displays_[i] belongs to record_.displays[i].
        displays_.push_back(std::move(control));
    }
    return TRUE;
}

BOOL CEffectPanelView::PositionControls()
{
    // Knob i is record_.knobs[i], so the ids run kFirstKnobId upward; the third knob gets 1002.
    for (std::size_t i = 0; i < knobs_.size(); ++i) {
        const EditorKnob& knob = record_.knobs[i];
        const POINT background = PanelBackground(knob.x, knob.y);
        if (!knobs_[i]->Create(this, knob.x, knob.y, background.x, background.y,
                               kFirstKnobId + static_cast<UINT>(i)))
            return FALSE;
    }
    for (std::size_t i = 0; i < displays_.size(); ++i) {
        const EditorDisplay& display = record_.displays[i];
        if (!displays_[i]->Create(this, display.x, display.y, kFirstDisplayId + static_cast<UINT>(i)))
            return FALSE;
    }
    // Every toggle shares the skin's normal and pressed toggle pictures.
    const RECT normal = ToRect(SkinToggle), pressed = ToRect(SkinTogglePressed);
    for (const EditorToggle& toggle : record_.toggles) {
        auto control = std::make_unique<COwnerDrawButton>();
        CDib* skin = GetSkinDib();
        control->SetSkin(skin, &normal, skin, &pressed, nullptr, nullptr, nullptr, 0, SkinKeyIndex, 0, 0,
                         FALSE);
        // A failure stops at this control and fails the view's creation through OnCreate; toggles
        // made before it stay in toggles_.
        if (!control->Create(this, toggle.command, toggle.x, toggle.y, kToggleStyle)) return FALSE;
        control->SetToggleMode();
        toggles_.push_back(std::move(control));
    }
    // The toggles are read only after all of them exist, so they first show the engine's values.
    RefreshToggles();
    return TRUE;
}

void CEffectPanelView::RefreshToggles()
{
    CMixdeskDoc* document = GetMixdeskDoc();
    if (!document) return;
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        // The engine value is a double cast to int, which truncates toward zero: 0.7 shows
        // released, while 1.0 and -1.0 show pressed.
        const double value = document->GetEffectParam(GetEffectId(), record_.toggles[i].parameter);
        toggles_[i]->SetPressed(static_cast<int>(value) != 0);
    }
}

BOOL CEffectPanelView::OnCmdMsg(UINT id, int code, void* extra, CommandProbe* probe)
{
    // Toggle commands are caught here before the base routing. When a probe is given, the view
    // only names itself as the target and does not act.
    if (code == CN_COMMAND) {
        for (std::size_t i = 0; i < record_.toggles.size(); ++i) {
            // The size check skips a record toggle whose button was never made because creation
            // stopped early.
            if (record_.toggles[i].command != id || i >= toggles_.size()) continue;
            if (probe) {
                probe->target = this;
                return TRUE;
            }
            OnToggle(i);
            return TRUE;
        }
    }
    return CEffectsView::OnCmdMsg(id, code, extra, probe);
}

void CEffectPanelView::OnToggle(std::size_t index)
{
    CMixdeskDoc* document = GetMixdeskDoc();
    if (!document) return;
    // The button's current pressed state is written as 1.0 or 0.0.
    document->SetEffectParam(GetEffectId(), record_.toggles[index].parameter,
                             toggles_[index]->IsPressed() ? 1.0 : 0.0);
}

void CEffectPanelView::OnInitialUpdate()
{
    CEffectsView::OnInitialUpdate();
    UpdateRoutingLabels();
}

void CEffectPanelView::OnUpdate(CView* sender, LPARAM hint, void* hintObject)
{
    CEffectsView::OnUpdate(sender, hint, hintObject);
    // A new mixer or effect settings from anywhere: the toggles, which no
    // parameter object carries, are read again.
    if (hint == HintDefaultMixerSet || hint == HintMixerSnapshotLoaded || hint == HintEffectSnapshotLoaded)
        RefreshToggles();
}

void CEffectPanelView::OnSettingsLoaded()
{
    // A settings load changes values that no parameter object carries for the toggles, so they are
    // re-read here.
    RefreshToggles();
}

void CEffectPanelView::OnEffectParamChanged(WORD effect, WORD parameter)
{
    CMixdeskDoc* document = GetMixdeskDoc();
    if (!document) return;
    CEffectParamSet* set = document->GetEffectParamSet(effect);
    // Every effect's report updates its parameter object, even one for another editor's effect,
    // because the objects belong to the document; only the toggles check that the effect is this
    // editor's.
    if (CDoubleParameter* modelled = set ? set->GetParam(parameter) : nullptr)
        modelled->AssignFromEngine(document->GetEffectParam(effect, parameter));
    if (effect != GetEffectId()) return;
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        // Each toggle on the reported parameter is re-read, so two toggles sharing a parameter
        // both follow it.
        if (record_.toggles[i].parameter != parameter) continue;
        toggles_[i]->SetPressed(static_cast<int>(document->GetEffectParam(effect, parameter)) != 0);
    }
}

void CEffectPanelView::ShowPresetMenu(POINT screenPoint)
{
    CQorOwnerDrawMenu menu;
    // A menu that fails to load, a missing submenu, a cancelled menu (0) or a command outside this
    // editor's range leaves everything as it was.
    if (!menu.LoadMenu(IDR_PRESETS_MENU)) return;
    CMenu* submenu = menu.GetSubMenu(record_.presets.submenu);
    if (!submenu) return;
    const UINT command = static_cast<UINT>(
        submenu->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, screenPoint.x, screenPoint.y, this));
    if (!command || !record_.presets.Holds(command)) return;
    ApplyPreset(command);
    CString title;
    CEffectsFrameWnd::GetEffectTitle(title, GetEffectId());
    title += " : ";
    // The item's position is the command's offset: with firstCommand 5000, command 5003 names item
    // 3, and the title becomes the effect title, " : ", then that item's text.
    title += PresetItemText(submenu->GetSafeHmenu(), static_cast<int>(command - record_.presets.firstCommand));
    // The frame may be absent or its window not yet made; the title is then left unchanged.
    if (CEffectsFrameWnd* frame = GetFrame(); frame && frame->GetSafeHwnd()) frame->SetWindowText(title.c_str());
}

void CEffectPanelView::ApplyPreset(UINT command)
{
    const EditorPresets& presets = record_.presets;
    CMixdeskDoc* document = GetMixdeskDoc();
    if (!document || !presets.Holds(command)) return;
    // The row is the command's offset from firstCommand. With four parameters in the order,
    // command firstCommand + 2 reads values[8] to values[11].
    const int row = static_cast<int>(command - presets.firstCommand);
    for (std::size_t column = 0; column < presets.order.size(); ++column)
        document->SetEffectParam(record_.effect, presets.order[column], presets.Value(row, static_cast<int>(column)));
    // The toggles show the preset's setting at once; the knobs follow the
    // engine's change notifications.
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        // A toggle's column is found by its parameter in the order; a toggle whose parameter the
        // preset does not write keeps its state.
        const auto at = std::find(presets.order.begin(), presets.order.end(), record_.toggles[i].parameter);
        if (at == presets.order.end()) continue;
        const double value = presets.Value(row, static_cast<int>(at - presets.order.begin()));
        toggles_[i]->SetPressed(static_cast<int>(value) != 0);
    }
    OnPresetApplied(row);
}

BOOL CEffectPanelView::OnEraseBkgnd(HDC dc)
{
    // The base draws the header band, then the panel is copied from the skin at panelOrigin into
    // the client area below the band. Returning 1 tells Windows the background is done.
    CEffectsView::OnEraseBkgnd(dc);
    RECT client{};
    GetClientRect(&client);
    DrawSkinPart(dc, record_.panelOrigin.x, record_.panelOrigin.y, client.right, client.bottom - kEditorPanelTop, 0,
                 kEditorPanelTop);
    return 1;
}

std::string CEffectPanelView::LabelText(const EditorLabel& label)
{
    // A literal text takes precedence over textId.
    return label.text ? std::string(label.text) : LoadResString(static_cast<UINT>(label.textId));
}

HFONT CEffectPanelView::LabelFont(HDC dc, std::size_t index) const
{
    const HFONT font = GetTableFont(FontArial12);
    const EditorLabel& label = record_.labels[index];
    // Wrapped labels keep the base font; their box bounds them instead.
    if (label.Wraps()) return font;
    // A label on one line reaches at most the next label of its row (the
    // compressor's scale figures stand close together) and the view's edge;
    // a row draws in one size.
    RECT client{};
    GetClientRect(&client);
    std::vector<RowText> row;
    for (const EditorLabel& other : record_.labels)
        if (!other.Wraps() && other.y == label.y) row.push_back(RowText{other.x, LabelText(other)});
    return FittingRowFont(dc, font, row, static_cast<int>(client.right), kLabelGap);
}

RECT CEffectPanelView::LabelRect(HDC dc, std::size_t index) const
{
    const EditorLabel& label = record_.labels[index];
    const std::string text = LabelText(label);
    // The label's own font is selected so that the measurement matches the drawing; the previous
    // font is restored before return.
    const HGDIOBJ previous = SelectObject(dc, LabelFont(dc, index));
    RECT place{};
    if (!label.Wraps()) {
        SIZE size{0, 0};
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        place = RECT{label.x, label.y, label.x + size.cx, label.y + size.cy};
    } else {
        // Word-wrapped, the block centred in the box's height.
        const RECT box{label.wrap.left, label.wrap.top, label.wrap.right, label.wrap.bottom};
        RECT measured = box;
        // With DT_CALCRECT nothing is drawn; the rectangle keeps the box's width, and its bottom
        // is set to the height the wrapped text needs.
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &measured,
                 DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
        const int height = measured.bottom - measured.top;
        place = box;
        // A box 60 high with text 24 high moves the top down by 18. Text taller than the box
        // starts at the box's top and runs past its bottom.
        if (height < box.bottom - box.top) place.top += (box.bottom - box.top - height) / 2;
        place.bottom = place.top + height;
    }
    SelectObject(dc, previous);
    return place;
}

RECT CEffectPanelView::LabelRect(std::size_t index) const
{
    // An index out of range, or a view with no device context, gives an empty rectangle.
    if (index >= record_.labels.size()) return RECT{};
    ControlDc dc(GetSafeHwnd());
    return dc ? LabelRect(dc.Get(), index) : RECT{};
}

void CEffectPanelView::DrawLabel(HDC dc, std::size_t index) const
{
    const EditorLabel& label = record_.labels[index];
    const std::string text = LabelText(label);
    SetTextColor(dc, GetTableColor(label.color));
    const HGDIOBJ previous = SelectObject(dc, LabelFont(dc, index));
    if (!label.Wraps()) {
        TextOut(dc, label.x, label.y, text.c_str(), static_cast<int>(text.size()));
    } else {
        // The top comes from the centred measurement; the left, right and bottom are taken from
        // the box again so the text wraps at the width it was measured in.
        RECT box = LabelRect(dc, index);
        box.left = label.wrap.left;
        box.right = label.wrap.right;
        box.bottom = label.wrap.bottom;
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box,
                 DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
    SelectObject(dc, previous);
}

void CEffectPanelView::OnDraw(CDC* cdc)
{
    CEffectsView::OnDraw(cdc);
    const HDC dc = cdc->GetSafeHdc();
    // The transparent mode lets labels show over the skin. The selected Arial 12 is only a base
    // font, which each DrawLabel replaces and restores.
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ previous = SelectObject(dc, GetTableFont(FontArial12));
    for (std::size_t index = 0; index < record_.labels.size(); ++index)
        DrawLabel(dc, index);
    SelectObject(dc, previous);
}

LRESULT CEffectPanelView::OnHelp(WPARAM, LPARAM)
{
    // F1 sets the topic and then goes through WM_COMMANDHELP, so both paths open the record's
    // topic.
    helpContext_ = record_.helpContext;
    SendMessage(WM_COMMANDHELP, 0, 0);
    return TRUE;
}

LRESULT CEffectPanelView::OnCommandHelp(WPARAM, LPARAM)
{
    helpContext_ = record_.helpContext;
    // Without an application object no help is shown.
    if (CWinApp* app = AfxGetApp()) app->WinHelp(helpContext_, HELP_CONTEXT);
    return TRUE;
}

void CEffectPanelView::OnInitMenuPopup(HMENU popup, UINT index, BOOL systemMenu)
{
    CWnd::OnInitMenuPopup(popup, index, systemMenu);
    // System menus are left alone. Other popups, the presets menu among them, are made owner-drawn
    // over the skin before they show.
    if (!systemMenu) CQorOwnerDrawMenu::MakeOwnerDrawn(popup, GetSkinDib(), MenuSkinOffset.x, MenuSkinOffset.y, FALSE);
}

void CEffectPanelView::OnMeasureItem(int id, MEASUREITEMSTRUCT* item)
{
    // An id of 0 marks a menu item; items of controls go to the default handling.
    if (id == 0 && item) {
        CClientDC dc(this);
        if (MeasureOwnerDrawMenuItem(item, &dc)) return;
    }
    CWnd::OnMeasureItem(id, item);
}

void CEffectPanelView::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    if (id == 0 && item && DrawOwnerDrawMenuItem(item)) return;
    CWnd::OnDrawItem(id, item);
}

LRESULT CEffectPanelView::OnMenuChar(UINT character, UINT flags, HMENU menu)
{
    return OnOwnerDrawMenuChar(character, flags, menu);
}

void CEffectPanelView::OnLButtonDown(UINT, POINT)
{
    // A click on the panel moves the focus to the view, then default processing continues.
    SetFocus();
    Default();
}
