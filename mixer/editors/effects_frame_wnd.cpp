/*
 * Builds and runs the tool-window frame that hosts one effect editor. CreateEditor records the
 * effect id and sizes the window from the per-effect height table. PreCreateWindow then moves the
 * window to the corner stored in the registry and keeps it whole on the work area. OnCreate builds
 * the matching CEffectsView by its class name. When the window goes, OnDestroy writes its four
 * edges back under value names made of the effect's title and a suffix, and may set the reopen
 * flag. The effect id is the state every step shares: steps that index the tables check it against
 * kEditorEffectCount, so a frame with an unknown id gets a window but no view and stores nothing
 * on destroy.
 */
#include "mixer/editors/effects_frame_wnd.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/editors/effects_view.h"
#include "mixer/editors/window_rules.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/control_text_ids.h"

#include "controls/registry_settings.h"
#include "controls/resource_strings.h"
#include "controls/skin_layout.h"
#include "controls/source_names.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/message_entries.h"
#include "platform/afx/win_app.h"
#include "platform/win/windows/system_metrics.h"

namespace {

// Evaluated during static initialisation, which registers the frame class as creatable before any
// frame is made.
const bool kEffectsFrameWndRegistered = RegisterCreatableClass<CEffectsFrameWnd>();

// Indexed by effect id, in the same order as kEditorViewClassNames; callers check the id against
// kEditorEffectCount before indexing.
constexpr UINT kTitleIds[kEditorEffectCount] = {
    IDS_EFFECT_REVERB,      IDS_EFFECT_CHORUS,           IDS_EFFECT_FLANGER,    IDS_EFFECT_STEREO_ECHO,
    IDS_AUTO_WAH_TITLE,     IDS_PITCH_SHIFTER_LONG_NAME, IDS_EFFECT_DISTORTION, IDS_COMPRESSOR_TITLE,
};

// No WS_CHILD, so the frame is a popup owned by the parent given to CreateEditor. It has a dialog
// frame and no sizing border, so its size changes only through the maximise box, which
// OnGetMinMaxInfo pins.
constexpr DWORD kFrameStyle = WS_POPUPWINDOW | WS_VISIBLE | WS_DLGFRAME | WS_MAXIMIZEBOX;

// Loaded on each call; the read in PreCreateWindow and the writes in OnDestroy use the same
// section.
std::string SettingsSection()
{
    return LoadResString(IDS_SETTINGS_SECTION);
}

} // namespace

// Example: given (100, 50), storedX 400, storedY the missing marker, a 1920x1080 screen and a
// work-area top of 30 give (400, 50). A stored y of 0xFFFFFFF6 (a saved -10) fails the unsigned
// test against 1080 and leaves y at 50. A given y of 10 would be raised to 30.
POINT EditorStartPosition(POINT given, DWORD storedX, DWORD storedY, SIZE screen, const RECT& workArea)
{
    POINT at = given;
    // x and y are tested independently, so one stored coordinate can apply while the other falls
    // back to the caller's.
    if (storedX != CRegistrySettings::kMissingDword && storedX < static_cast<DWORD>(screen.cx))
        at.x = static_cast<int>(storedX);
    if (storedY != CRegistrySettings::kMissingDword && storedY < static_cast<DWORD>(screen.cy))
        at.y = static_cast<int>(storedY);
    if (at.y < workArea.top) at.y = workArea.top;
    return at;
}

const CRuntimeClass* CEffectsFrameWnd::Class()
{
    static const CRuntimeClass cls(kEffectEditorFrameClassName, &CFrameWnd::Class, &CreatorOf<CEffectsFrameWnd>);
    return &cls;
}

const MessageMap& CEffectsFrameWnd::ThisMessageMap()
{
    static const MessageMap map(&CFrameWnd::ThisMessageMap, {
                                                                on::Create(&CEffectsFrameWnd::OnCreate),
                                                                on::Destroy(&CEffectsFrameWnd::OnDestroy),
                                                                on::Moving(&CEffectsFrameWnd::OnMoving),
                                                                on::SettingChange(&CEffectsFrameWnd::OnSettingChange),
                                                                on::Message(WM_GETMINMAXINFO,
                                                                            &CEffectsFrameWnd::OnGetMinMaxInfo),
                                                            });
    return map;
}

int CEffectsFrameWnd::EditorHeight(WORD effect)
{
    // Out-of-range ids give 0 instead of reading past the table; this includes the 0xFFFF a frame
    // holds before CreateEditor.
    return effect < kEditorEffectCount ? kEditorHeight[effect] : 0;
}

CString& CEffectsFrameWnd::GetEffectTitle(CString& out, WORD effect)
{
    out = effect < kEditorEffectCount ? CString(LoadResString(kTitleIds[effect])) : CString();
    return out;
}

CEffectsView* CEffectsFrameWnd::GetEditorView() const
{
    // Null while no view is active, for example when CreateEditorView failed.
    return dynamic_cast<CEffectsView*>(GetActiveView());
}

BOOL CEffectsFrameWnd::CreateEditor(CWnd* parent, int x, int y, WORD effect, const std::string& title)
{
    // Must be set before Create, because PreCreateWindow (for the registry value names) and
    // OnCreate (to choose the view) both read effect_ during that call.
    effect_ = effect;
    // Example: x 100 and y 50 give a rect from (100, 50) to (100 + kEditorWidth, 50 + the effect's
    // height); PreCreateWindow may still move its corner.
    const RECT rect{x, y, x + kEditorWidth, y + GetEditorHeight()};
    CString caption(title);
    // Only an empty title is replaced; for an unknown effect the caption then stays empty.
    if (caption.empty()) GetEffectTitle(caption, effect);
    return Create(nullptr, caption.c_str(), kFrameStyle, rect, parent, nullptr, WS_EX_TOOLWINDOW);
}

CString CEffectsFrameWnd::PositionValueName(UINT suffixId) const
{
    CString name;
    GetEffectTitle(name, effect_);
    // Example: title T and the left suffix give T followed by that suffix's text, so each effect
    // and edge has its own value.
    name += LoadResString(suffixId);
    return name;
}

BOOL CEffectsFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    const CRegistrySettings settings;
    const std::string section = SettingsSection();
    DWORD storedX = CRegistrySettings::kMissingDword, storedY = CRegistrySettings::kMissingDword;
    // Both start as the missing marker, which EditorStartPosition treats as no stored place.
    settings.GetDword(section.c_str(), PositionValueName(IDS_LEFT_VALUE_SUFFIX).c_str(), &storedX);
    settings.GetDword(section.c_str(), PositionValueName(IDS_TOP_VALUE_SUFFIX).c_str(), &storedY);
    // The primary screen's size is the bound that stored coordinates are tested against.
    const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const RECT workArea = CurrentWorkArea();
    const POINT at = EditorStartPosition(POINT{cs.x, cs.y}, storedX, storedY, screen, workArea);
    // Whole on the work area, wherever it was stored.
    const RECT place = KeepWholeOnWorkArea(RECT{at.x, at.y, at.x + cs.cx, at.y + cs.cy}, workArea);
    // Only the corner comes from the placement; cs.cx and cs.cy keep the size that CreateEditor
    // asked for.
    cs.x = place.left;
    cs.y = place.top;
    return CFrameWnd::PreCreateWindow(cs);
}

int CEffectsFrameWnd::OnCreate(CREATESTRUCT* cs)
{
    // Returning -1 aborts the window's creation.
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    // The view is built only for a known effect. Its failure is ignored: creation still succeeds
    // and the frame has no active view.
    if (effect_ < kEditorEffectCount) CreateEditorView();
    return 0;
}

BOOL CEffectsFrameWnd::CreateEditorView()
{
    CMixdeskDoc* document = CMixdeskDoc::Current();
    // effect_ has already been checked by OnCreate, so this index stays inside the table.
    const CRuntimeClass* viewClass = CRuntimeClass::FromName(kEditorViewClassNames[effect_]);
    // The IsDerivedFrom test ensures that a class registered under that name is a CEffectsView
    // before it is created as this frame's view.
    if (!document || !viewClass || !viewClass->IsDerivedFrom(CEffectsView::Class())) return FALSE;
    CCreateContext context;
    context.m_pNewViewClass = viewClass;
    context.m_pCurrentDoc = document;
    context.m_pCurrentFrame = this;
    auto* view = dynamic_cast<CEffectsView*>(CreateView(&context, AFX_IDW_PANE_FIRST));
    if (!view) return FALSE;
    // The order matters. The view is made active first so GetEditorView finds it. SetFrame comes
    // before OnInitialUpdate so the view knows its frame. RecalcLayout sizes the pane before
    // OnInitialUpdate reads the view's client rectangle.
    SetActiveView(view);
    view->SetFrame(this);
    RecalcLayout();
    view->OnInitialUpdate();
    return TRUE;
}

void CEffectsFrameWnd::OnDestroy()
{
    // The handle still exists during WM_DESTROY, so GetWindowRect below still gives the final
    // screen rectangle.
    CFrameWnd::OnDestroy();
    if (effect_ >= kEditorEffectCount) return;
    RECT rect{};
    GetWindowRect(&rect);
    const CRegistrySettings settings;
    const std::string section = SettingsSection();
    // Each edge is written as a DWORD, so a negative coordinate is stored in two's-complement
    // form. EditorStartPosition's unsigned screen test then rejects it.
    const auto store = [&](UINT suffixId, LONG value) {
        settings.SetDword(section.c_str(), PositionValueName(suffixId).c_str(), static_cast<DWORD>(value));
    };
    store(IDS_LEFT_VALUE_SUFFIX, rect.left);
    store(IDS_TOP_VALUE_SUFFIX, rect.top);
    store(IDS_RIGHT_VALUE_SUFFIX, rect.right);
    store(IDS_BOTTOM_VALUE_SUFFIX, rect.bottom);
    // The mixer hides its main window before it closes its windows: an
    // editor going then was open when the user left, so it comes back.
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->IsWindowVisible()) {
        // The flag is written only for a positive name id: value 1 under the effect's name string.
        const int nameId = GetEffectNameStringId(effect_);
        if (nameId > 0) settings.SetDword(section.c_str(), LoadResString(static_cast<UINT>(nameId)).c_str(), 1);
    }
}

LRESULT CEffectsFrameWnd::OnGetMinMaxInfo(WPARAM, LPARAM lParam)
{
    // The editor's layout has one size: maximised, it keeps it.
    if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam); info && effect_ < kEditorEffectCount)
        info->ptMaxSize = POINT{kEditorWidth, GetEditorHeight()};
    return Default();
}

void CEffectsFrameWnd::OnMoving(UINT, RECT* rect)
{
    OnMovingKeepTopInWorkArea(rect);
}

void CEffectsFrameWnd::OnSettingChange(UINT flag, const char*)
{
    // The section name is not used; the flag alone decides, in the shared rule, whether the frame
    // is pulled back.
    OnSettingChangeKeepInWorkArea(*this, flag);
}
