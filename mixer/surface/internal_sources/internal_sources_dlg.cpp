/*
 * Runs the modeless internal-sources dialog. On creation it replaces the template's placeholder
 * with a CInternalSourceFrame that holds the CInternalSourceView, sizes itself and its five
 * buttons from the sources_layout constants, and moves to the registry position, kept on the work
 * area. Button commands go to the list view; Add and Change first fill a modal
 * CInternalSourceAssignDlg with the view's routed channels and user strip names. The list's rows
 * then change through the engine's notifications, not through these handlers. The list is reached
 * only through the frame's stored window handle, which is cleared on destroy, when the position is
 * also saved.
 */
#include "mixer/surface/internal_sources/internal_sources_dlg.h"

#include "mixer/surface/internal_sources/internal_source_frame.h"
#include "mixer/surface/internal_sources/internal_source_view.h"
#include "mixer/surface/internal_sources/skinned_dialog_button.h"
#include "mixer/surface/internal_sources/source_assign_dlg.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/editors/window_rules.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/mixtext/surface_layout.h"
#include "mixer/surface/main_mixer_view.h"

#include "controls/registry_settings.h"
#include "controls/resource_strings.h"
#include "controls/skin_drawing.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/win_app.h"
#include "platform/gdi/gdi.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/shell/shell.h"
#include "platform/win/windows/system_metrics.h"

namespace {

using namespace sources_layout;

// Index i here matches kButtons[i] in sources_layout, so OnInitDialog moves each button to its own
// rectangle.
constexpr int kButtonIds[5] = {IDC_SOURCES_ADD, IDC_SOURCES_REMOVE, IDC_SOURCES_CHANGE,
                               IDC_SOURCES_REMOVE_ALL, IDC_SOURCES_HELP};

// Registers the class during static initialisation, so the dialog can be created through its
// runtime class.
const bool kInternalSourcesDlgRegistered = RegisterCreatableClass<CInternalSourcesDlg>();

// The registry value of one edge: text 4122 followed by the edge's text.
std::string PositionValue(UINT edgeText)
{
    // One helper builds each registry value name, so StoredPosition reads the same left and top
    // names that SavePosition writes.
    return LoadResString(IDS_INTERNAL_SOURCES_VALUE_PREFIX) + LoadResString(edgeText);
}

// Maps a control to the help topic that WM_HELP records. Any control not listed here, the list
// included, gets the dialog's own topic.
int HelpIdOfControl(int id)
{
    switch (id) {
    case IDC_SOURCES_ADD:
        return 174;
    case IDC_SOURCES_REMOVE:
        return 175;
    case IDC_SOURCES_REMOVE_ALL:
        return 214;
    case IDC_SOURCES_CHANGE:
        return 176;
    default:
        return static_cast<int>(CInternalSourcesDlg::kHelpContext);
    }
}

} // namespace

const CRuntimeClass* CInternalSourcesDlg::Class()
{
    static const CRuntimeClass cls(kInternalSourcesClassName, &CDialog::Class,
                                   &CreatorOf<CInternalSourcesDlg>);
    return &cls;
}

const MessageMap& CInternalSourcesDlg::ThisMessageMap()
{
    static const MessageMap map(&CDialog::ThisMessageMap,
                                {
                                    on::Command(IDC_SOURCES_ADD, &CInternalSourcesDlg::OnAdd),
                                    on::Command(IDC_SOURCES_REMOVE_ALL, &CInternalSourcesDlg::OnRemoveAll),
                                    on::Command(IDC_SOURCES_REMOVE, &CInternalSourcesDlg::OnRemove),
                                    on::Command(IDC_SOURCES_CHANGE, &CInternalSourcesDlg::OnChange),
                                    on::Command(IDC_SOURCES_HELP, &CInternalSourcesDlg::OnHelp),
                                    on::Destroy(&CInternalSourcesDlg::OnDestroy),
                                    on::Moving(&CInternalSourcesDlg::OnMoving),
                                    on::SettingChange(&CInternalSourcesDlg::OnSettingChange),
                                    on::DrawItem(&CInternalSourcesDlg::OnDrawItem),
                                    on::EraseBkgnd(&CInternalSourcesDlg::OnEraseBkgnd),
                                    on::CtlColor(&CInternalSourcesDlg::OnCtlColor),
                                    on::Message(WM_HELP, &CInternalSourcesDlg::OnHelpInfo),
                                    on::Message(WM_COMMANDHELP, &CInternalSourcesDlg::OnCommandHelp),
                                });
    return map;
}

CInternalSourcesDlg::CInternalSourcesDlg() : CDialog(IDD_INTERNAL_SOURCES) {}

CInternalSourcesDlg::~CInternalSourcesDlg()
{
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CInternalSourcesDlg::CreateForView(CWnd* view)
{
    // A view that is not the main mixer view leaves document_ null, so the call returns FALSE
    // without making a window.
    ownerView_ = dynamic_cast<CMainMixerView*>(view);
    document_ = ownerView_ ? ownerView_->GetDocument() : nullptr;
    if (!document_) return FALSE;
    return Create(IDD_INTERNAL_SOURCES, view->GetTopLevelParent());
}

CInternalSourceView* CInternalSourcesDlg::GetListView() const
{
    auto* frame = dynamic_cast<CInternalSourceFrame*>(CWnd::FromHandlePermanent(frameWindow_));
    return frame ? frame->GetListView() : nullptr;
}

void CInternalSourcesDlg::Refresh()
{
    if (CInternalSourceView* list = GetListView()) {
        list->ClearRows();
        list->LoadRoutedChannels();
    }
}

void CInternalSourcesDlg::RefreshUserSourceNames()
{
    if (CInternalSourceView* list = GetListView()) list->RefreshUserSourceNames();
}

BOOL CInternalSourcesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Sizes the outer window so that its client area matches the layout constants: two dialog
    // frame widths across, and one caption height down.
    SetWindowPos(nullptr, 0, 0, 2 * GetSystemMetrics(SM_CXDLGFRAME) + kClientWidth,
                 GetSystemMetrics(SM_CYCAPTION) + kClientHeight, SWP_NOZORDER);

    // The list's frame takes the place of the template's placeholder.
    CWnd* placeholder = GetDlgItem(IDC_SOURCES_LIST_PLACE);
    // The placeholder's id is reused for the frame, so the id still names the list's control.
    if (placeholder) placeholder->DestroyWindow();
    const RECT place{kList.x, kList.y, kList.Right(), kList.Bottom()};
    CInternalSourceFrame* frame =
        placeholder ? CInternalSourceFrame::CreateIn(this, place, IDC_SOURCES_LIST_PLACE, document_)
                    : nullptr;
    // Without a frame, GetListView would have nothing to find, so the dialog ends with IDCANCEL
    // instead of showing.
    if (!frame) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    frameWindow_ = frame->GetSafeHwnd();

    // Renames system-menu item 1 to the resource text and keeps its command ID. The menu is left
    // unchanged when the text cannot be loaded.
    const std::string hide = LoadResString(IDS_HIDE_MENU_ITEM);
    if (HMENU system = GetSystemMenu(FALSE); system && !hide.empty())
        ModifyMenu(system, 1, MF_BYPOSITION | MF_STRING, GetMenuItemID(system, 1), hide.c_str());

    CInternalSourceView* list = GetListView();
    // Sets the buttons from the rows present before loading. LoadRoutedChannels then enables
    // Remove and Change itself when it adds any row.
    const BOOL rows = list->GetRowCount() != 0;
    for (int id : {IDC_SOURCES_REMOVE_ALL, IDC_SOURCES_REMOVE, IDC_SOURCES_CHANGE})
        EnableButton(id, rows);
    list->LoadRoutedChannels();

    // The window is already at its final size here, so StoredPosition can use its rectangle to
    // keep it whole on the work area.
    const POINT at = StoredPosition();
    SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOSIZE);
    for (int button = 0; button < 5; ++button)
        if (CWnd* control = GetDlgItem(kButtonIds[button]))
            control->MoveWindow(kButtons[button].x, kButtons[button].y, kButtons[button].width,
                                kButtons[button].height);
    // TRUE lets the dialog manager give the focus to the first control.
    return TRUE;
}

POINT CInternalSourcesDlg::StoredPosition() const
{
    const CRegistrySettings settings;
    const std::string section = LoadResString(IDS_SETTINGS_SECTION);
    // kMissingDword marks an edge with no stored value; that edge keeps the default of x 0 or the
    // work area's top.
    DWORD left = CRegistrySettings::kMissingDword, top = CRegistrySettings::kMissingDword;
    settings.GetDword(section.c_str(), PositionValue(IDS_LEFT_VALUE_SUFFIX).c_str(), &left);
    settings.GetDword(section.c_str(), PositionValue(IDS_TOP_VALUE_SUFFIX).c_str(), &top);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    POINT at{0, work.top};
    // A stored place off the screen is not used.
    if (left != CRegistrySettings::kMissingDword && left < static_cast<DWORD>(GetSystemMetrics(SM_CXSCREEN)))
        at.x = static_cast<int>(left);
    // A stored top above the work area is pulled down to it. For example, a top of 0 with a work
    // area starting at 40 gives y 40.
    if (top != CRegistrySettings::kMissingDword && top < static_cast<DWORD>(GetSystemMetrics(SM_CYSCREEN)))
        at.y = std::max(static_cast<int>(top), static_cast<int>(work.top));
    // Whole on the work area, wherever it was stored.
    RECT place{};
    GetWindowRect(&place);
    OffsetRect(&place, at.x - place.left, at.y - place.top);
    place = KeepWholeOnWorkArea(place, work);
    return POINT{place.left, place.top};
}

void CInternalSourcesDlg::SavePosition() const
{
    RECT rect{};
    // GetWindowRect gives screen coordinates, and StoredPosition places the window in the same
    // terms.
    GetWindowRect(&rect);
    const CRegistrySettings settings;
    const std::string section = LoadResString(IDS_SETTINGS_SECTION);
    // All four edges are written, but StoredPosition reads only left and top back; the size always
    // comes from the layout constants.
    const std::pair<UINT, LONG> edges[] = {{IDS_LEFT_VALUE_SUFFIX, rect.left},
                                           {IDS_TOP_VALUE_SUFFIX, rect.top},
                                           {IDS_RIGHT_VALUE_SUFFIX, rect.right},
                                           {IDS_BOTTOM_VALUE_SUFFIX, rect.bottom}};
    for (const auto& [text, value] : edges)
        settings.SetDword(section.c_str(), PositionValue(text).c_str(), static_cast<DWORD>(value));
}

void CInternalSourcesDlg::OnDestroy()
{
    CDialog::OnDestroy();
    // The window still exists while WM_DESTROY is handled, so its rectangle can still be read
    // here.
    SavePosition();
    // Once the frame is destroyed, GetListView must no longer look up its handle, so every later
    // command finds no list and does nothing.
    frameWindow_ = nullptr;
}

void CInternalSourcesDlg::OnMoving(UINT edge, RECT* rect)
{
    CDialog::OnMoving(edge, rect);
    OnMovingKeepTopInWorkArea(rect);
}

void CInternalSourcesDlg::OnSettingChange(UINT flags, const char* section)
{
    CDialog::OnSettingChange(flags, section);
    OnSettingChangeKeepInWorkArea(*this, flags);
}

void CInternalSourcesDlg::OnCancel()
{
    // Hidden through the view, so the command panel's button follows.
    if (ownerView_)
        ownerView_->ToggleInternalSourcesWindow();
    else
        ShowWindow(SW_HIDE);
}

void CInternalSourcesDlg::EnableButton(int id, BOOL enable)
{
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable);
}

void CInternalSourcesDlg::AskForSelection()
{
    MessageBox(LoadResString(IDS_SELECT_A_ROW).c_str(), LoadResString(IDS_INTERNAL_SOURCES_CAPTION).c_str(),
               MB_ICONINFORMATION);
}

void CInternalSourcesDlg::PrepareAssign(CInternalSourceAssignDlg& assign, CInternalSourceView& list) const
{
    for (WORD device = 0; device < kInternalSourceDevices; ++device) {
        std::vector<WORD> routed;
        list.GetRoutedChannels(device, routed);
        assign.SetRoutedChannels(device, std::move(routed));
    }
    std::vector<std::string> names;
    list.GetUserSourceNames(names);
    assign.SetNames(std::move(names));
}

void CInternalSourcesDlg::OnAdd()
{
    CInternalSourceView* list = GetListView();
    if (!list) return;
    CInternalSourceAssignDlg assign;
    assign.SetChangeMode(FALSE);
    PrepareAssign(assign, *list);
    if (assign.DoModal() != IDOK) return;
    // A destination of -1 from the assign dialog makes AddRouting ask for a new user strip first.
    list->AddRouting(static_cast<WORD>(assign.GetKind()), static_cast<WORD>(assign.GetChannel()),
                     assign.GetDestination());
}

void CInternalSourcesDlg::OnRemove()
{
    CInternalSourceView* list = GetListView();
    if (!list) return;
    // Without a selected row, the user is asked to pick one and the view is not called.
    if (list->GetSelectedRow() == -1) return AskForSelection();
    list->RemoveSelected();
}

void CInternalSourcesDlg::OnRemoveAll()
{
    // Remove all needs no selection; RemoveAll goes through every row.
    if (CInternalSourceView* list = GetListView()) list->RemoveAll();
}

void CInternalSourcesDlg::OnChange()
{
    CInternalSourceView* list = GetListView();
    if (!list) return;
    if (list->GetSelectedRow() == -1) return AskForSelection();
    CInternalSourceAssignDlg assign;
    assign.SetChangeMode(TRUE);
    PrepareAssign(assign, *list);
    WORD device = 0, channel = 0;
    // Preselects the strip the engine routes the selected channel to now. That is 0xFFFF when
    // there is none, or -1 without a selected row, which the check above rules out.
    assign.SetDestination(list->GetSelectedRouting(&device, &channel));
    assign.SetKind(device);
    if (assign.DoModal() != IDOK) return;
    // Only the destination is used here; the device and channel stay those of the selected row.
    list->ChangeSelected(assign.GetDestination());
}

void CInternalSourcesDlg::OnHelp()
{
    if (CWinApp* app = AfxGetApp()) app->WinHelp(CInternalSourcesDlg::kHelpContext, HELP_CONTEXT);
}

LRESULT CInternalSourcesDlg::OnHelpInfo(WPARAM, LPARAM helpInfo)
{
    const auto* info = reinterpret_cast<const HELPINFO*>(helpInfo);
    // F1 over a control records that control's topic. Any other context, such as a menu, records
    // the dialog's topic.
    helpId_ = info && info->iContextType == HELPINFO_WINDOW ? HelpIdOfControl(info->iCtrlId)
                                                            : static_cast<int>(CInternalSourcesDlg::kHelpContext);
    return CWnd::OnHelpInfo(helpInfo);
}

LRESULT CInternalSourcesDlg::OnCommandHelp(WPARAM, LPARAM)
{
    // helpId_ stays -1 until the first WM_HELP, so a command help before then opens nothing.
    if (CWinApp* app = AfxGetApp(); app && helpId_ != -1)
        app->WinHelp(static_cast<ULONG_PTR>(helpId_), HELP_CONTEXT);
    return TRUE;
}

BOOL CInternalSourcesDlg::OnEraseBkgnd(HDC dc)
{
    RECT client;
    GetClientRect(&client);
    // Paints the dialog's skin part stretched over the whole client area, behind the owner-drawn
    // buttons.
    DrawSkinPart(dc, SkinSourcesDialog.left, SkinSourcesDialog.top, client.right, client.bottom, 0, 0);
    return TRUE;
}

void CInternalSourcesDlg::OnDrawItem(int, DRAWITEMSTRUCT* item)
{
    // Every owner-drawn button here uses the same two skin parts. A text colour of -1 leaves the
    // device context's colour as it is.
    if (item) DrawSkinnedDialogButton(*item, SkinSourcesButton, SkinSourcesButtonPressed, -1);
}

HBRUSH CInternalSourcesDlg::OnCtlColor(HDC, CWnd*, UINT)
{
    // A hollow brush lets the static controls show the skin painted in OnEraseBkgnd behind them.
    return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
}
