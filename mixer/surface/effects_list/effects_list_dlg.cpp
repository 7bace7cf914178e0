/*
 * Shows the engine's effects as a black, green-text list whose rows draw their text and icon on
 * demand, greying those that cannot go on a mono strip. A row dragged out starts an effect drag.
 * Double-click or Enter opens an effect's editor, or reveals where an equaliser is inserted. The
 * window's place is read from the registry when the dialog opens and written back when it is
 * destroyed. Resizing is held to limits set at init, and F1 asks for the help page of the selected
 * effect.
 */
#include "mixer/surface/effects_list/effects_list_dlg.h"

#include "mixer/surface/effects_list/effects_list_sizing.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/editors/window_rules.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/surface/inserts/effect_drag_source.h"
#include "mixer/surface/inserts/inserted_effect_help.h"
#include "mixer/surface/main_mixer_view.h"

#include "controls/gdi_tables.h"
#include "controls/registry_settings.h"
#include "controls/resource_strings.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/win_app.h"
#include "platform/resources/resource_chain.h"
#include "platform/win/controls/list_view_types.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/shell/shell.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_ids.h"

#include <algorithm>
#include <cstring>

namespace {

// Registers the class during static initialisation, so it can be created through its runtime
// class.
const bool kEffectsListDlgRegistered = RegisterCreatableClass<CEffectsListDlg>();

constexpr UINT kAppTitleText = 57344;
constexpr int kNoSelectionHelp = 124;
constexpr int kEffectEditors = 8;

// The list's icons in image order: effects 0-7 each its own, the shelving
// and the parametric equalisers one each; then the same greyed.
UINT IconOfImage(int image)
{
    // Images 0 to kListedEffectIcons-1 are normal and the next as many are greyed, so image and
    // image+kListedEffectIcons share an effect. Editor effects have normal/grey icon pairs: greyed
    // effect 3 is IDI_EFFECT_FIRST+7.
    const bool grey = image >= kListedEffectIcons;
    const int effect = image % kListedEffectIcons;
    if (effect < kEffectEditors) return static_cast<UINT>(IDI_EFFECT_FIRST + 2 * effect + (grey ? 1 : 0));
    // Effects from kEffectEditors up to 11 share the shelving icon, and the rest the parametric
    // one.
    const UINT base = effect < 12 ? IDI_EFFECT_SHELVING_EQ : IDI_EFFECT_PARAMETRIC_EQ;
    return base + (grey ? 1 : 0);
}

// The insert panels' table (inserted_effect_help.h), so a row and a panel open the same page.
int HelpIdForListedEffect(int effect)
{
    // No effect (negative) gives -1, which OnCommandHelp treats as no help.
    return effect < 0 ? -1 : HelpIdForEffect(static_cast<WORD>(effect), -1);
}

std::string SettingsSection()
{
    return LoadResString(IDS_SETTINGS_SECTION);
}

} // namespace

const CRuntimeClass* CEffectsListDlg::Class()
{
    static const CRuntimeClass cls(kEffectsListClassName, &CDialog::Class, &CreatorOf<CEffectsListDlg>);
    return &cls;
}

// Every list notification is bound to IDC_EFFECTS_LIST alone.
const MessageMap& CEffectsListDlg::ThisMessageMap()
{
    static const MessageMap map(
        &CDialog::ThisMessageMap,
        {
            on::NotifyRange(LVN_GETDISPINFO, IDC_EFFECTS_LIST, IDC_EFFECTS_LIST,
                            &CEffectsListDlg::OnGetDispInfo),
            on::NotifyRange(LVN_BEGINDRAG, IDC_EFFECTS_LIST, IDC_EFFECTS_LIST, &CEffectsListDlg::OnBeginDrag),
            on::NotifyRange(NM_DBLCLK, IDC_EFFECTS_LIST, IDC_EFFECTS_LIST, &CEffectsListDlg::OnDoubleClick),
            on::NotifyRange(NM_RCLICK, IDC_EFFECTS_LIST, IDC_EFFECTS_LIST, &CEffectsListDlg::OnRightClick),
            on::Destroy(&CEffectsListDlg::OnDestroy),
            on::Message(WM_SIZING, &CEffectsListDlg::OnSizing),
            on::Size(&CEffectsListDlg::OnSize),
            on::Moving(&CEffectsListDlg::OnMoving),
            on::SettingChange(&CEffectsListDlg::OnSettingChange),
            on::Message(WM_HELP, &CEffectsListDlg::OnHelpInfo),
            on::Message(WM_COMMANDHELP, &CEffectsListDlg::OnCommandHelp),
        });
    return map;
}

CEffectsListDlg::CEffectsListDlg() : CDialog(IDD_EFFECTS_LIST) {}

CEffectsListDlg::~CEffectsListDlg()
{
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CEffectsListDlg::CreateForDocument(CMixdeskDoc* document)
{
    SetDocument(document);
    // The document is set before Create because OnInitDialog reads it. With no document, no window
    // is made and FALSE is returned.
    return document && Create(IDD_EFFECTS_LIST, nullptr);
}

void CEffectsListDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_EFFECTS_LIST, list_);
}

BOOL CEffectsListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    RECT listRect{};
    list_.GetClientRect(&listRect);
    // The one column is 4 pixels narrower than the list's client area.
    list_.InsertColumn(0, "", LVCFMT_LEFT, listRect.right - 4);
    list_.SetBkColor(RGB(0, 0, 0));
    list_.SetTextBkColor(RGB(0, 0, 0));
    list_.SetTextColor(GetTableColor(ColorGreen));

    // The dialog keeps its icons; the list only borrows them.
    list_.ModifyStyle(0, LVS_SHAREIMAGELISTS);
    icons_ = std::make_unique<CImageList>();
    // Without an image list the dialog ends at once and does not stay open.
    if (!icons_->Create(16, 16, ILC_COLOR4, 2, 1)) {
        icons_.reset();
        EndDialog(IDCANCEL);
        return FALSE;
    }
    list_.SetImageList(icons_.get(), LVSIL_SMALL);

    // The count is capped at 0xFFFF because rows carry the effect index, which is later read back
    // as a WORD.
    effectCount_ = document_ ? static_cast<int>(std::min<DWORD>(document_->GetEffectCount(), 0xFFFF)) : 0;
    for (int row = 0; row < effectCount_; ++row) {
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = row;
        // Text and image come by callback through OnGetDispInfo. lParam holds the effect index,
        // which equals the row.
        item.pszText = LPSTR_TEXTCALLBACK;
        item.iImage = I_IMAGECALLBACK;
        item.lParam = row;
        list_.InsertItem(&item);
    }
    LoadEffectIcons();

    const std::string hide = LoadResString(IDS_HIDE_MENU_ITEM);
    if (HMENU system = GetSystemMenu(FALSE); system && !hide.empty())
        ModifyMenu(system, 2, MF_BYPOSITION | MF_STRING, GetMenuItemID(system, 2), hide.c_str());

    RECT rowRect{};
    list_.GetItemRect(0, &rowRect, LVIR_BOUNDS);
    // The row height is taken from row 0. For example, 16-pixel rows times 12 effects, plus a
    // 19-pixel caption, plus 20 gives 231. With no rows the height is 0.
    maxHeight_ = (rowRect.bottom - rowRect.top) * effectCount_ + GetSystemMetrics(SM_CYCAPTION) + 20;
    RECT window{};
    GetWindowRect(&window);
    // The width at init is what GetMaxWidth builds on.
    maxWidthBase_ = window.right - window.left;
    PlaceFromRegistry();
    return TRUE;
}

BOOL CEffectsListDlg::LoadEffectIcons()
{
    const HINSTANCE module = AfxGetResourceHandle();
    // A failing icon is replaced by IDI_EFFECT_FIRST, so later images keep their index. The result
    // tells whether all 2*kListedEffectIcons images are present.
    for (int image = 0; image < 2 * kListedEffectIcons; ++image) {
        HICON icon = LoadIcon(module, IconOfImage(image));
        // A missing icon keeps its place, so the images stay in their order.
        if (!icon || icons_->Add(icon) == -1) icons_->Add(LoadIcon(module, IDI_EFFECT_FIRST));
    }
    return icons_->GetImageCount() == 2 * kListedEffectIcons;
}

void CEffectsListDlg::PlaceFromRegistry()
{
    const CRegistrySettings settings;
    const std::string section = SettingsSection();
    DWORD stored[4] = {CRegistrySettings::kMissingDword, CRegistrySettings::kMissingDword,
                       CRegistrySettings::kMissingDword, CRegistrySettings::kMissingDword};
    const UINT names[4] = {IDS_EFFECTS_LIST_LEFT_VALUE, IDS_EFFECTS_LIST_TOP_VALUE,
                           IDS_EFFECTS_LIST_RIGHT_VALUE, IDS_EFFECTS_LIST_BOTTOM_VALUE};
    // Each edge left unstored stays kMissingDword and is ignored below.
    for (int edge = 0; edge < 4; ++edge)
        settings.GetDword(section.c_str(), LoadResString(names[edge]).c_str(), &stored[edge]);
    const DWORD missing = CRegistrySettings::kMissingDword;
    RECT place{};
    GetWindowRect(&place);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // A stored corner off the screen is not used; a top above the work area is raised.
    // The window keeps its size where no right or bottom edge is stored.
    if (stored[0] != missing && static_cast<int>(stored[0]) < GetSystemMetrics(SM_CXSCREEN))
        OffsetRect(&place, static_cast<int>(stored[0]) - place.left, 0);
    if (stored[1] != missing && static_cast<int>(stored[1]) < GetSystemMetrics(SM_CYSCREEN))
        OffsetRect(&place, 0, std::max(static_cast<int>(stored[1]), static_cast<int>(work.top)) - place.top);
    if (stored[2] != missing) place.right = static_cast<int>(stored[2]);
    if (stored[3] != missing) place.bottom = static_cast<int>(stored[3]);
    // Whole on the work area, wherever it was stored.
    place = KeepWholeOnWorkArea(place, work);
    // Moves to the corner first without resizing. MoveWindow then applies the full rectangle.
    SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RedrawItems(-1);
    MoveWindow(place);
}

void CEffectsListDlg::SavePlace() const
{
    RECT place{};
    GetWindowRect(&place);
    const CRegistrySettings settings;
    const std::string section = SettingsSection();
    // Screen coordinates are stored as DWORD. A negative edge is kept in its bits and read back as
    // int by PlaceFromRegistry.
    const std::pair<UINT, LONG> edges[] = {{IDS_EFFECTS_LIST_LEFT_VALUE, place.left},
                                           {IDS_EFFECTS_LIST_TOP_VALUE, place.top},
                                           {IDS_EFFECTS_LIST_RIGHT_VALUE, place.right},
                                           {IDS_EFFECTS_LIST_BOTTOM_VALUE, place.bottom}};
    for (const auto& [name, value] : edges)
        settings.SetDword(section.c_str(), LoadResString(name).c_str(), static_cast<DWORD>(value));
}

void CEffectsListDlg::OnDestroy()
{
    CDialog::OnDestroy();
    // Saves while the window is still there to be measured.
    SavePlace();
}

void CEffectsListDlg::RedrawItems(int row)
{
    if (!list_.GetSafeHwnd()) return;
    // -1 redraws every row, 0 to effectCount_. Any other value redraws that row alone.
    if (row == -1)
        list_.RedrawItems(0, effectCount_);
    else
        list_.RedrawItems(row, row);
    list_.UpdateWindow();
}

std::string CEffectsListDlg::RowText(int row) const
{
    // Display names are consecutive string ids, one per row.
    return LoadResString(static_cast<UINT>(IDS_EFFECT_DISPLAY_NAME_0 + row));
}

int CEffectsListDlg::RowImage(WORD effect)
{
    if (effect >= kListedEffectIcons || !document_) return -1;
    WORD inputs = 0;
    // The normal image when the engine can insert the effect on a mono strip, and the greyed one
    // otherwise. There is no image (-1) without a document or beyond the icon range.
    return document_->IsEffectAvailableForMonoInsertion(effect, &inputs) ? effect
                                                                         : effect + kListedEffectIcons;
}

void CEffectsListDlg::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(header)->item;
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const std::string text = RowText(item.iItem);
        // The text is cut to the buffer. With cchTextMax 8, "Reverb Hall" gives 7 characters and
        // the terminator.
        const std::size_t length = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
        std::memcpy(item.pszText, text.data(), length);
        item.pszText[length] = '\0';
        // The colours are put back only when something changed them: setting
        // them repaints the list, which would ask for the texts again.
        if (list_.GetTextBkColor() != RGB(0, 0, 0)) list_.SetTextBkColor(RGB(0, 0, 0));
        if (list_.GetTextColor() != GetTableColor(ColorGreen)) list_.SetTextColor(GetTableColor(ColorGreen));
    }
    // The image follows the item's stored effect index.
    if (item.mask & LVIF_IMAGE) item.iImage = RowImage(static_cast<WORD>(list_.GetItemData(item.iItem)));
    *result = 0;
}

void CEffectsListDlg::OnBeginDrag(NMHDR* header, LRESULT* result)
{
    const int row = reinterpret_cast<NMLISTVIEW*>(header)->iItem;
    const WORD effect = static_cast<WORD>(list_.GetItemData(row));
    WORD inputs = 0;
    // An effect that cannot be inserted, or a drag without a document, is refused with -1.
    if (row < 0 || !document_ || !document_->IsEffectAvailableForMonoInsertion(effect, &inputs)) {
        *result = -1;
        return;
    }
    BeginEffectDrag(row, effect, inputs);
    *result = 1;
}

void CEffectsListDlg::BeginEffectDrag(int row, WORD effect, WORD whichInputs)
{
    if (row == -1 || effect >= effectCount_) return;
    const EffectDragRecord record = MakeEffectsListDragRecord(effect, whichInputs, RowText(row));
    // The row's own picture follows the pointer while it is dragged.
    POINT corner{};
    // The row's drag picture is shown only for the span of DragEffectRecord.
    std::unique_ptr<CImageList> image = list_.CreateDragImage(row, &corner);
    if (image) image->BeginDrag(0, POINT{0, 0});
    DragEffectRecord(record);
    if (image) CImageList::EndDrag();
    RedrawItems(row);
}

void CEffectsListDlg::OnDoubleClick(NMHDR*, LRESULT* result)
{
    POINT point{};
    GetCursorPos(&point);
    // The notification is not read for the point. The cursor position, converted to list
    // coordinates, decides, and only a hit on an item opens.
    ScreenToClient(list_.GetSafeHwnd(), &point);
    UINT flags = 0;
    const int row = list_.HitTest(point, &flags);
    if (row != -1 && (flags & LVHT_ONITEM)) OpenItem(row);
    *result = 1;
}

void CEffectsListDlg::OnRightClick(NMHDR*, LRESULT* result)
{
    *result = -1;
}

BOOL CEffectsListDlg::PreTranslateMessage(MSG* msg)
{
    // Enter is always swallowed, even with no selection, so the dialog's default command never
    // runs on it.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        if (const int row = GetSelectedItem(); row != -1) OpenItem(row);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

int CEffectsListDlg::GetSelectedItem()
{
    return list_.GetSafeHwnd() ? list_.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CEffectsListDlg::OpenItem(int row)
{
    if (!document_ || row < 0 || row >= list_.GetItemCount()) return;
    const WORD effect = static_cast<WORD>(list_.GetItemData(row));
    // Effects below kEffectEditors open their own editor. The rest are equalisers, shown where
    // they are inserted.
    if (effect < kEffectEditors) {
        document_->OpenEffectEditor(effect, 0, 0, "", nullptr);
        return;
    }
    const BOOL input0 = document_->EffectInputInUse(effect, 0);
    const BOOL input1 = document_->EffectInputInUse(effect, 1);
    // An equaliser inserted nowhere gets a warning owned by the main window when there is one.
    if (!input0 && !input1) {
        CWnd* main = AfxGetMainWnd();
        ::MessageBox(main ? main->GetSafeHwnd() : GetSafeHwnd(), LoadResString(IDS_EQ_NOT_INSERTED).c_str(),
                     LoadResString(kAppTitleText).c_str(), MB_ICONEXCLAMATION);
        return;
    }
    // An equaliser on input 1 alone has no user to show.
    if (!input0) return;
    WORD index = 0, channel = 0;
    // Reveals input 0's user. The second input's user is revealed too only when the first is a
    // mono analog strip.
    const WORD type = document_->GetEffectInputUsage(effect, 0, TRUE, &index, &channel);
    document_->RevealInsertedEffect(type, effect, index, channel);
    if (input1 && type == StripMonoAnalog) {
        const WORD secondType = document_->GetEffectInputUsage(effect, 1, TRUE, &index, &channel);
        document_->RevealInsertedEffect(secondType, effect, index, channel);
    }
}

void CEffectsListDlg::OnCancel()
{
    // Closing goes through the document, after flipping the effects-list flag of the first main
    // mixer view. Without a document, the window only hides.
    if (document_) {
        for (CView* view : document_->Views())
            if (auto* mixer = dynamic_cast<CMainMixerView*>(view)) {
                mixer->ToggleEffectsListFlag();
                break;
            }
        document_->ShowEffectsList(FALSE);
    } else {
        ShowWindow(SW_HIDE);
    }
}

LRESULT CEffectsListDlg::OnSizing(WPARAM edge, LPARAM rect)
{
    RECT current{};
    GetWindowRect(&current);
    // When LimitEffectsListSizing leaves the rectangle alone, default sizing applies.
    if (!LimitEffectsListSizing(edge, reinterpret_cast<RECT*>(rect), current, GetMaxWidth(), maxHeight_))
        return Default();
    return TRUE;
}

void CEffectsListDlg::OnSize(UINT kind, int width, int height)
{
    CDialog::OnSize(kind, width, height);
    // The list fills the whole client area.
    if (list_.GetSafeHwnd()) list_.MoveWindow(0, 0, width, height);
}

void CEffectsListDlg::OnMoving(UINT edge, RECT* rect)
{
    CDialog::OnMoving(edge, rect);
    OnMovingKeepTopInWorkArea(rect);
}

void CEffectsListDlg::OnSettingChange(UINT flags, const char* section)
{
    CDialog::OnSettingChange(flags, section);
    OnSettingChangeKeepInWorkArea(*this, flags);
}

LRESULT CEffectsListDlg::OnHelpInfo(WPARAM, LPARAM helpInfo)
{
    const int row = GetSelectedItem();
    // helpId_ is kept for the WM_COMMANDHELP that follows. With no selection, the general page id
    // is used.
    helpId_ = row == -1 ? kNoSelectionHelp : HelpIdForListedEffect(static_cast<int>(list_.GetItemData(row)));
    return CWnd::OnHelpInfo(helpInfo);
}

LRESULT CEffectsListDlg::OnCommandHelp(WPARAM, LPARAM)
{
    // -1 asks for no help.
    if (CWinApp* app = AfxGetApp(); app && helpId_ != -1)
        app->WinHelp(static_cast<ULONG_PTR>(helpId_), HELP_CONTEXT);
    return TRUE;
}
