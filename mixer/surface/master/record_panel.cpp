/*
 * Paints the record section as a child window: the skin's face, a title, a level label and a lamp
 * lit while recording, plus a level knob and a source button. CreatePanel binds the knob to the
 * document's record-level parameter before the window exists, and OnCreate then creates the knob
 * with that style. The source button opens a menu whose commands go to the view;
 * TranslateRecordCommand turns such a command into a mode and pair and shows it.
 * ShowRecordSelection and OnRecordSourceChanged change the button's pictures, and tips and help
 * are answered per control.
 */
#include "mixer/surface/master/record_panel.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/mixtext/surface_layout.h"
#include "mixer/surface/master/panel_tips.h"

#include "controls/gdi_tables.h"
#include "controls/owner_draw_menu.h"
#include "controls/resource_strings.h"
#include "controls/skin_drawing.h"
#include "controls/skin_layout.h"
#include "controls/skin_styles.h"
#include "controls/taper.h"
#include "platform/afx/command_ids.h"
#include "platform/gdi/gdi.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/paint.h"

#include <cstdio>

namespace {

// Registers the class for creation by name during static initialisation.
const bool kRecordPanelRegistered = RegisterCreatableClass<CRecordPanel>();

constexpr int kPanelWidth = panel_layout::kRecordPanel.width;
constexpr int kPanelHeight = panel_layout::kRecordPanel.height;
// Title and label are always drawn in kLit; the lamp switches between kLit and kDark.
constexpr COLORREF kLit = RGB(0, 255, 0);
constexpr COLORREF kDark = RGB(128, 0, 0);

CUnitTaper unitTaper;

// The rectangle runs from the box's left edge to the panel's right edge, not the box's own width,
// so text is centred over that whole span.
RECT RectOf(const PanelBox& box)
{
    return RECT{box.x, box.y, kPanelWidth, box.Bottom()};
}

void DrawLine(HDC dc, const std::string& text, RECT area, COLORREF colour)
{
    SetTextColor(dc, colour);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace

const CRuntimeClass* CRecordPanel::Class()
{
    static const CRuntimeClass cls(kRecordPanelClassName, &CWnd::Class, &CreatorOf<CRecordPanel>);
    return &cls;
}

const MessageMap& CRecordPanel::ThisMessageMap()
{
    // Tool-tip requests from any id 0 to 0xFFFF go to OnNeedText.
    static const MessageMap map(&CWnd::ThisMessageMap,
                                {
                                    on::Create(&CRecordPanel::OnCreate),
                                    on::Paint(&CRecordPanel::OnPaint),
                                    on::SetFocus(&CRecordPanel::OnSetFocus),
                                    on::KillFocus(&CRecordPanel::OnKillFocus),
                                    on::LButtonDown(&CRecordPanel::OnLButtonDown),
                                    on::Message(WM_HELP, &CRecordPanel::OnHelp),
                                    on::Command(kSourceButtonId, &CRecordPanel::OnSourceButton),
                                    on::Message(WM_COMMANDHELP, &CRecordPanel::OnCommandHelp),
                                    on::NotifyExRange(TTN_NEEDTEXT, 0, 0xFFFF, &CRecordPanel::OnNeedText),
                                });
    return map;
}

CRecordPanel::CRecordPanel() = default;

CRecordPanel::~CRecordPanel()
{
    if (GetSafeHwnd()) DestroyWindow();
}

// The style is a member, so the pointer handed to the knob stays valid for the panel's life; it is
// set before binding.
void CRecordPanel::BindLevel(CWordParameter* recordLevel)
{
    knobStyle_ = SkinKnobStyle(SkinAltKnobFrames, IDB_SMALL_KNOB_MASK,
                               {.orientation = 0, .side = 0, .trackBitmapId = IDB_POPUP_TRACK_VERTICAL,
                                .thumbBitmapId = IDB_POPUP_THUMB_VERTICAL});
    knob_.SetStyle(&knobStyle_);
    knob_.Bind(recordLevel, FALSE);
}

BOOL CRecordPanel::CreatePanel(CWnd* view, CMixdeskDoc* doc, const RECT& rect, UINT id)
{
    // A null document fails before anything is bound; Create alone binds no level.
    if (!doc) return FALSE;
    BindLevel(doc->GetRecordLevelParam());
    return Create(view, doc, rect, id);
}

BOOL CRecordPanel::Create(CWnd* view, CMixdeskDoc* doc, const RECT& rect, UINT id)
{
    view_ = view;
    doc_ = doc;
    return CreateEx(0, AfxWndClassName(), "", WS_CHILD | WS_TABSTOP, rect, view, id);
}

BOOL CRecordPanel::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.dwExStyle |= WS_EX_TRANSPARENT;
    return CWnd::PreCreateWindow(cs);
}

int CRecordPanel::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    EnableToolTips(TRUE);
    knob_.SetTaper(&unitTaper);
    knob_.Create(this, record_layout::kKnob.x, record_layout::kKnob.y, SkinRecordKnobBackground.x,
                 SkinRecordKnobBackground.y, kKnobId);
    CDib* skin = GetSkinDib();
    sourceButton_.SetBitmaps(IDB_RECORD_AUX_1, IDB_RECORD_AUX_1_PRESSED, IDB_RECORD_AUX_1_DISABLED);
    // shownPictures_ mirrors the pictures set on the button, starting with the first aux source's
    // set.
    shownPictures_ = {IDB_RECORD_AUX_1, IDB_RECORD_AUX_1_PRESSED, IDB_RECORD_AUX_1_DISABLED};
    sourceButton_.SetPalette(skin ? skin->GetPalette() : nullptr);
    sourceButton_.Create(this, kSourceButtonId, record_layout::kSourceButton.x, record_layout::kSourceButton.y,
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    return 0;
}

void CRecordPanel::ShowPictures(int index)
{
    // An index with no pictures leaves the button as it was; the repaint is skipped while the
    // button has no window.
    const std::optional<RecordSourcePictures> pictures = RecordSourcePicturesOf(index);
    if (!pictures) return;
    shownPictures_ = *pictures;
    sourceButton_.SetBitmaps(pictures->normal, pictures->pressed, pictures->disabled);
    if (sourceButton_.GetSafeHwnd()) {
        sourceButton_.Invalidate(TRUE);
        sourceButton_.UpdateWindow();
    }
}

void CRecordPanel::ShowRecordSelection(WORD mode, WORD a, WORD b, int variant)
{
    // Variant 1 selects the host title. A selection mapping to kNoRecordSource keeps the previous
    // index and pictures, but the panel still repaints for title and lamp.
    hostRecordVariant_ = variant == 1;
    const int index = RecordSourceOfSelection(mode, a, b);
    if (index != kNoRecordSource) {
        sourceIndex_ = index;
        ShowPictures(index);
    }
    if (GetSafeHwnd()) Invalidate(TRUE);
}

BOOL CRecordPanel::TranslateRecordCommand(UINT command, WORD* mode, WORD* a, WORD* b, int* sourceIndex)
{
    const std::optional<RecordSelection> selection = RecordSelectionOfCommand(command);
    // An unknown command or any null out pointer returns FALSE with nothing written. The source
    // index returned is sourceIndex_ after showing, so it is the previous one when the selection
    // maps to no source.
    if (!selection || !mode || !a || !b || !sourceIndex) return FALSE;
    *mode = selection->mode;
    *a = selection->a;
    *b = selection->b;
    ShowRecordSelection(*mode, *a, *b, hostRecordVariant_ ? 1 : 0);
    *sourceIndex = sourceIndex_;
    return TRUE;
}

void CRecordPanel::OnRecordSourceChanged(int previous, int current)
{
    // Indices outside 0 to kRecordSourceCount-1 are ignored. Previous 2 and current 2 show source
    // 0's pictures; previous 1 and current 2 show source 2's.
    if (current < 0 || current >= kRecordSourceCount) return;
    // The same source chosen again switched recording off.
    ShowPictures(previous == current ? 0 : current);
}

void CRecordPanel::ShowRecordOutput(BOOL hostRecordVariant)
{
    // The flag is kept even without a window, so the next paint uses it; only the title band is
    // redrawn.
    hostRecordVariant_ = hostRecordVariant;
    if (!GetSafeHwnd()) return;
    const RECT title = RectOf(record_layout::kTitle);
    InvalidateRect(GetSafeHwnd(), &title, TRUE);
}

void CRecordPanel::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(GetSafeHwnd(), &ps);
    if (!dc) return;
    // The panel's face behind the panel, as the view has it.
    DrawSkinPart(dc, SkinPanelBackground.left + panel_layout::kRecordPanel.x,
                 SkinPanelBackground.top + panel_layout::kRecordPanel.y, kPanelWidth, kPanelHeight, 0, 0);
    SetBkMode(dc, TRANSPARENT);
    // The small face throughout: the title and label bands are 8 and 7
    // rows high, too low for the 12-point face without the two touching.
    HGDIOBJ oldFont = SelectObject(dc, GetTableFont(FontSmall10));
    const RECT title = RectOf(record_layout::kTitle);
    FillRect(dc, &title, GetTableBrush(ColorBlack));
    DrawLine(dc, LoadResString(hostRecordVariant_ ? IDS_RECORD_TITLE_HOST : IDS_RECORD_TITLE), title, kLit);
    DrawLine(dc, LoadResString(IDS_RECORD_LEVEL_LABEL), RectOf(record_layout::kLevelLabel), kLit);
    WORD a = 10, b = 0;
    int variant = 0;
    // The lamp is lit when the mode is not a multiple of 10: mode 10 or 20 leaves it dark, mode 11
    // lights it; without a document it stays dark.
    const bool recording = doc_ && doc_->GetRecordSelectMode(&a, &b, &variant) % 10 != 0;
    DrawLine(dc, LoadResString(IDS_RECORD_LAMP), RectOf(record_layout::kLamp), recording ? kLit : kDark);
    SelectObject(dc, oldFont);
    EndPaint(GetSafeHwnd(), &ps);
}

BOOL CRecordPanel::PreTranslateMessage(MSG* msg)
{
    // Tab without Ctrl moves focus to the next tab stop within this panel, or the previous one
    // with Shift, and is consumed even when there is none.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && !(GetKeyState(VK_CONTROL) & 0x8000)) {
        const BOOL previous = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        if (HWND next = GetNextDlgTabItem(GetSafeHwnd(), GetFocus(), previous)) ::SetFocus(next);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

void CRecordPanel::OnSetFocus(HWND)
{
    focused_ = TRUE;
}

void CRecordPanel::OnKillFocus(HWND)
{
    focused_ = FALSE;
}

void CRecordPanel::OnLButtonDown(UINT flags, POINT point)
{
    SetFocus();
    CWnd::OnLButtonDown(flags, point);
}

void CRecordPanel::OnSourceButton()
{
    CQorOwnerDrawMenu menu;
    if (!menu.LoadMenu(IDR_RECORD_SOURCE_MENU)) return;
    CMenu* sources = menu.GetSubMenu(0);
    if (!sources) return;
    SetMenuContextHelpId(sources->GetSafeHmenu(), kSourceHelpContext);
    RECT button;
    // The menu opens at the button's bottom-left corner in screen coordinates; without a view,
    // this panel gets its commands.
    sourceButton_.GetWindowRect(&button);
    // The view prepares the menu and receives its commands.
    sources->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, button.left, button.bottom, view_ ? view_ : this);
}

std::string CRecordPanel::OutputText() const
{
    WORD a = 0, b = 0;
    int variant = 0;
    if (doc_) doc_->GetRecordSelectMode(&a, &b, &variant);
    // Otherwise a and b are shown 1-based, so 0 and 1 print as 1 and 2, with the result cut to 63
    // characters.
    if (variant == 1) return LoadResString(IDS_HOST_RECORD_OUTPUT);
    char pair[64] = {};
    std::snprintf(pair, sizeof pair, LoadResString(IDS_HOST_PAIR_OUTPUT).c_str(), a + 1, b + 1);
    return pair;
}

BOOL CRecordPanel::OnNeedText(UINT, NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int id = TipControlId(header);
    // A request naming its tool otherwise is left to other handlers; an unknown control id still
    // gets empty text and TRUE.
    if (id < 0) return FALSE;
    std::string text;
    if (id == static_cast<int>(kSourceButtonId))
        text = LoadResString(IDS_TIP_RECORD_SOURCE) + LoadResString(IDS_TIP_RECORD_OUTPUT) + OutputText();
    else if (id == static_cast<int>(kKnobId))
        text = LoadResString(IDS_TIP_RECORD_LEVEL);
    PutTipText(header, text);
    return TRUE;
}

LRESULT CRecordPanel::OnHelp(WPARAM, LPARAM helpInfo)
{
    auto* info = reinterpret_cast<HELPINFO*>(helpInfo);
    // The context is reset on each help request and set only for the two known controls; it is
    // kept for OnCommandHelp, where -1 opens nothing.
    helpContext_ = static_cast<DWORD>(-1);
    if (info) {
        if (info->iCtrlId == static_cast<int>(kSourceButtonId)) helpContext_ = kSourceHelpContext;
        if (info->iCtrlId == static_cast<int>(kKnobId)) helpContext_ = kKnobHelpContext;
        info->dwContextId = helpContext_;
    }
    OnHelpInfo(helpInfo);
    return 1;
}

LRESULT CRecordPanel::OnCommandHelp(WPARAM, LPARAM)
{
    return ShowHelpContext(helpContext_);
}
