/*
 * Implements the header band shared by every effect editor view, and the wiring around it. The
 * frame calls OnInitialUpdate after SetFrame; it creates the Save, Load and Presets buttons,
 * records the client rectangle and registers a drop target, and the button and drop-target steps
 * are guarded against a second call. The routing labels are cached in routingLabels_.
 * UpdateRoutingLabels recomputes them through DescribeEffectRouting and invalidates only changed
 * rows, and OnDraw paints from the cache. Saving or loading a settings file goes through the
 * document and keeps the path in settingsPath_, which RefreshTitle adds to the frame's caption.
 * OnDestroy revokes the drop target, then tells the document the editor is gone.
 */
#include "mixer/editors/effects_view.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/app/mixer_update_hints.h"
#include "mixer/editors/effects_frame_wnd.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/control_text_ids.h"
#include "controls/gdi_tables.h"
#include "controls/resource_strings.h"
#include "controls/skin_drawing.h"
#include "controls/skin_styles.h"
#include "controls/skin_layout.h"
#include "controls/source_names.h"
#include "platform/afx/message_entries.h"
#include "platform/gdi/gdi.h"
#include "platform/win/painting/paint.h"
#include "varimix/varimix_events.h"
#include "varimix/varimix_ids.h"

namespace {

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// The routing labels' rectangles, where they are invalidated.
constexpr RECT kLabelRects[2] = {{83, 6, 140, 20}, {83, 18, 140, 30}};
// Each origin lies inside the matching kLabelRects row, so invalidating that rectangle covers the
// label drawn there.
constexpr POINT kLabelOrigins[2] = {{83, 8}, {83, 19}};


// One skin DIB supplies both states; only the rectangles cut from it differ, and the other slots
// are left empty.
void Skin(COwnerDrawButton& button, const SkinRect& normal, const SkinRect& pressed)
{
    const RECT normalRect = ToRect(normal), pressedRect = ToRect(pressed);
    CDib* skin = GetSkinDib();
    button.SetSkin(skin, &normalRect, skin, &pressedRect, nullptr, nullptr, nullptr, 0, SkinKeyIndex, 0, 0, FALSE);
}

// The first character of a text (a whole UTF-8 sequence).
std::string FirstCharacter(const std::string& text)
{
    if (text.empty()) return {};
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) ++length;
    return text.substr(0, length);
}

void Print(HDC dc, int x, int y, const std::string& text)
{
    TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

// The index FormatStripSourceName takes for what uses an effect's input: the
// usage index itself for an aux bus and a stereo digital strip (as the
// effects list names them; the physical input of a digital strip on inputs
// 2/3 names no digital source, and an aux bus has none), the physical input
// for the others.
int SourceIndex(CMixdeskDoc& document, WORD usageType, WORD usageIndex, WORD channel)
{
    if (usageType == kSourceAuxBus || usageType == 1) return usageIndex;
    return document.GetPhysicalInputToStrip(usageType, usageIndex, channel);
}

std::string DescribeInput(CMixdeskDoc& document, WORD effect, WORD input, WORD* usageType)
{
    WORD index = 0, channel = 0;
    *usageType = document.GetEffectInputUsage(effect, input, TRUE, &index, &channel);
    std::string name;
    // SourceIndex receives the effect input number as its channel, while FormatStripSourceName
    // receives the document's channel.
    FormatStripSourceName(name, *usageType, SourceIndex(document, *usageType, index, input), channel, TRUE);
    return name;
}

} // namespace

std::array<std::string, 2> DescribeEffectRouting(CMixdeskDoc& document, WORD effect)
{
    const std::string nothing = LoadResString(IDS_NOTHING_CONNECTED);
    // Both labels start as the nothing-connected text, which stays for any input found free.
    std::array<std::string, 2> labels{nothing, nothing};
    WORD firstUser = 0xFFFF;
    if (document.EffectInputInUse(effect, 0)) labels[0] = DescribeInput(document, effect, 0, &firstUser);
    // Example: a bus on input 0 gives both labels the bus's name without asking about input 1.
    // Otherwise label 1 is filled only when the document reports output 1 in use.
    if (firstUser == kSourceAuxBus) {
        labels[1] = labels[0]; // a bus feeds both inputs
    } else if (document.EffectOutputInUse(effect, 1)) {
        WORD secondUser = 0;
        labels[1] = DescribeInput(document, effect, 1, &secondUser);
    }
    return labels;
}

const CRuntimeClass* CEffectsView::Class()
{
    // No creator function: this base is never made by name. CreateEditorView uses it only for its
    // IsDerivedFrom test.
    static const CRuntimeClass cls("CEffectsView", &CView::Class, nullptr);
    return &cls;
}

const MessageMap& CEffectsView::ThisMessageMap()
{
    static const MessageMap map(&CView::ThisMessageMap, {
                                                            on::Create(&CEffectsView::OnCreate),
                                                            on::EraseBkgnd(&CEffectsView::OnEraseBkgnd),
                                                            on::Destroy(&CEffectsView::OnDestroy),
                                                            on::Command(ID_EFFECT_SAVE_SETTINGS, &CEffectsView::OnSaveSettings),
                                                            on::Command(ID_EFFECT_LOAD_SETTINGS, &CEffectsView::OnLoadSettings),
                                                            on::Command(ID_EFFECT_PRESETS, &CEffectsView::OnPresets),
                                                        });
    return map;
}

// The labels start as the nothing-connected text, so the first UpdateRoutingLabels repaints only
// the rows that differ from it.
CEffectsView::CEffectsView(WORD effect) : effect_(effect)
{
    const std::string nothing = LoadResString(IDS_NOTHING_CONNECTED);
    routingLabels_ = {nothing, nothing};
}

CEffectsView::~CEffectsView() = default;

CMixdeskDoc* CEffectsView::GetMixdeskDoc() const
{
    // Null when the view has no document, or a document of another type.
    return dynamic_cast<CMixdeskDoc*>(GetDocument());
}

int CEffectsView::OnCreate(CREATESTRUCT* cs)
{
    return CView::OnCreate(cs);
}

void CEffectsView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // The buttons come first, then the client rectangle. The frame has already laid out the pane,
    // so the rectangle that ClientRect hands to derived views is the final one.
    CreateHeaderButtons();
    GetClientRect(&client_);
    CreateDropTarget();
}

void CEffectsView::CreateDropTarget()
{
    if (dropTarget_) return;
    dropTarget_ = std::make_unique<CSettingsFileDropTarget>();
    dropTarget_->Register(this);
    dropTarget_->SetView(this);
}

void CEffectsView::CreateHeaderButtons()
{
    // The Save button's window stands for all three: once it exists, the buttons are not skinned
    // or created again.
    if (save_.GetSafeHwnd()) return;
    Skin(save_, SkinSaveButton, SkinSaveButtonPressed);
    Skin(load_, SkinLoadButton, SkinLoadButtonPressed);
    Skin(presets_, SkinPresetsButton, SkinPresetsButtonPressed);
    // Fixed x positions in the header band, all at y 9: Presets at 188, Save at 208, Load at 230.
    save_.Create(this, ID_EFFECT_SAVE_SETTINGS, 208, 9, kButtonStyle);
    load_.Create(this, ID_EFFECT_LOAD_SETTINGS, 230, 9, kButtonStyle);
    presets_.Create(this, ID_EFFECT_PRESETS, 188, 9, kButtonStyle);
}

void CEffectsView::OnDestroy()
{
    dropTarget_.reset(); // revoked before the view's window goes
    CView::OnDestroy();
    // This runs after the base, so the document hears that this effect's editor is gone only once
    // the view's window is destroyed.
    if (CMixdeskDoc* document = GetMixdeskDoc()) document->ForgetEffectEditor(effect_);
}

BOOL CEffectsView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CView::PreCreateWindow(cs)) return FALSE;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    cs.style &= ~WS_BORDER;
    return TRUE;
}

BOOL CEffectsView::PreTranslateMessage(MSG* msg)
{
    // CWnd's version is called directly, not CView's.
    return CWnd::PreTranslateMessage(msg);
}

void CEffectsView::UpdateRoutingLabels()
{
    CMixdeskDoc* document = GetMixdeskDoc();
    if (!document) return;
    const std::array<std::string, 2> labels = DescribeEffectRouting(*document, effect_);
    for (int i = 0; i < 2; ++i) {
        // Unchanged rows are skipped, so repeated updates with the same routing repaint nothing.
        if (labels[i] == routingLabels_[i]) continue;
        routingLabels_[i] = labels[i];
        // With no window yet, the new text is only cached and OnDraw shows it on the first paint.
        // TRUE erases the background, so the header under the old text is redrawn.
        if (GetSafeHwnd()) InvalidateRect(GetSafeHwnd(), &kLabelRects[i], TRUE);
    }
}

void CEffectsView::RefreshTitle()
{
    // Nothing to set before SetFrame, or after the frame's window is gone.
    if (!frame_ || !frame_->GetSafeHwnd()) return;
    CString title;
    CEffectsFrameWnd::GetEffectTitle(title, effect_);
    if (!settingsPath_.empty()) {
        // Both slash kinds count as separators. Example: for title T, the path C:\fx\hall.fxs
        // gives "T - hall.fxs"; a path with no separator is used whole.
        const std::size_t slash = settingsPath_.find_last_of("\\/");
        title += " - " + settingsPath_.substr(slash == std::string::npos ? 0 : slash + 1);
    }
    frame_->SetWindowText(title.c_str());
}

void CEffectsView::OnUpdate(CView*, LPARAM hint, void* hintObject)
{
    // Only these hints are handled; every other hint, routing changes included, is ignored here.
    switch (hint) {
    case HintDefaultMixerSet:
    case HintMixerSnapshotLoaded:
    case HintEffectSnapshotLoaded:
        RefreshTitle();
        break;
    case HintEffectParamChanged: {
        // The hint object carries the effect id in its low part and the parameter in its high
        // part.
        const VarimixEventParam param = HintParam(hintObject);
        const WORD effect = VarimixParamLow(param);
        // The echo's changes are the echo editor's alone.
        if (effect != EffectStereoEcho) OnEffectParamChanged(effect, VarimixParamHigh(param));
        break;
    }
    default:
        break;
    }
}

BOOL CEffectsView::LoadSettings(const std::string& path)
{
    CMixdeskDoc* document = GetMixdeskDoc();
    std::string chosen = path;
    // chosen is passed by reference, so the path the document settles on (after asking, when it is
    // empty) comes back. A missing document counts as a failed load.
    const BOOL loaded = document && document->LoadEffectSettings(effect_, chosen);
    if (loaded) {
        // OnSettingsLoaded runs before the path is kept. A failed load forgets the earlier path,
        // so GetSettingsPath never names a file that was not loaded.
        OnSettingsLoaded();
        settingsPath_ = chosen;
    } else {
        settingsPath_.clear();
    }
    return loaded;
}

BOOL CEffectsView::LoadDroppedFile(const char* path)
{
    // A null path becomes empty, which makes the document ask for a file.
    return LoadSettings(path ? path : "");
}

void CEffectsView::OnSaveSettings()
{
    CMixdeskDoc* document = GetMixdeskDoc();
    std::string path;
    // After a failed save, both the kept path and the title stay as they were.
    if (!document || !document->SaveEffectSettings(effect_, path)) return;
    settingsPath_ = path;
    RefreshTitle();
}

void CEffectsView::OnLoadSettings()
{
    LoadSettings("");
}

void CEffectsView::OnPresets()
{
    RECT window{};
    GetWindowRect(&window);
    // The menu opens at the view's bottom-left corner in screen coordinates; the base does
    // nothing, and derived editors show their own menu.
    ShowPresetMenu(POINT{window.left, window.bottom});
}

BOOL CEffectsView::OnEraseBkgnd(HDC dc)
{
    RECT client{};
    GetClientRect(&client);
    // Draws the skin's editor-header part across the client width, kHeaderHeight rows high;
    // nothing below the header is drawn here.
    DrawSkinPart(dc, SkinEditorHeader.left, SkinEditorHeader.top, client.right, kHeaderHeight, 0, 0);
    return 1;
}

void CEffectsView::OnDraw(CDC* cdc)
{
    const HDC dc = cdc->GetSafeHdc();
    SetBkMode(dc, TRANSPARENT);
    // The previous font is kept and selected back at the end.
    HGDIOBJ previous = SelectObject(dc, GetTableFont(FontArial14));
    SetTextColor(dc, GetTableColor(ColorSilver));
    Print(dc, 15, 5, LoadResString(IDS_EDITOR_INPUTS_CAPTION));
    // Only the first character of each channel name is drawn, level with the two label rows.
    Print(dc, 144, 7, FirstCharacter(LoadResString(IDS_CHANNEL_LEFT)));
    Print(dc, 144, 18, FirstCharacter(LoadResString(IDS_CHANNEL_RIGHT)));
    SelectObject(dc, GetTableFont(FontArial12));
    SetTextColor(dc, GetTableColor(ColorGreen));
    // The labels come from the cache; the document is never asked during a paint.
    for (int i = 0; i < 2; ++i) Print(dc, kLabelOrigins[i].x, kLabelOrigins[i].y, routingLabels_[i]);
    SelectObject(dc, previous);
}
