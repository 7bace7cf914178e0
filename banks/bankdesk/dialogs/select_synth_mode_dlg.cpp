/*
 * A skinned modal dialog that lists synthesizer modes in a two-column list (mode name, then file
 * path), lets the user pick one and, when a browser is supplied, browse for a file. OnInitDialog
 * fills the list from rows_, moves the controls to the fixed layout positions and then fits the
 * file column to the list's final width. Each list click re-runs EnableApply, so Apply follows
 * whether any row is selected. OnBrowse replaces path_ and the association name and repaints so
 * DrawTexts shows the new name. OnOK stores the selected row's mode index in chosenMode_, and the
 * help handlers call the application's WinHelp with a HELP_CONTEXT id.
 */
#include "banks/bankdesk/dialogs/select_synth_mode_dlg.h"

#include "banks/bankdesk/dialogs/bank_dialog_layout.h"
#include "banks/bankdesk/dialogs/file_browser.h"
#include "banks/bankdesk/drawing/drawing_resources.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/gdi_tables.h"
#include "controls/resource_strings.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/data_exchange.h"
#include "platform/afx/dc.h"
#include "platform/afx/win_app.h"
#include "platform/gdi/gdi.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/painting/paint.h"
#include "platform/win/shell/path_compact.h"
#include "platform/win/shell/shell.h"

#include <algorithm>

namespace {

namespace mode_layout = bank_dialog::select_synth_mode;

// The file name and extension of a path.
std::string NameOfPath(const std::string& path)
{
    // Either slash counts as a separator. For "/banks/Orchestra.sf2", cut is 6 and the result is
    // "Orchestra.sf2"; a path with no separator is returned whole.
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

const CRuntimeClass* CSelectSynthModeDlg::Class()
{
    // The record is chained to the base dialog's, so runtime type queries see this dialog as a
    // CBankSkinDialog.
    static const CRuntimeClass cls("CSelectSynthModeDlg", &CBankSkinDialog::Class, nullptr);
    return &cls;
}

const MessageMap& CSelectSynthModeDlg::ThisMessageMap()
{
    // The base dialog's map is given as the parent, so messages not listed here are looked up
    // there.
    static const MessageMap map(&CBankSkinDialog::ThisMessageMap,
                                {
                                    on::Notify(NM_CLICK, IDC_SYNTH_MODE_LIST, &CSelectSynthModeDlg::OnListClick),
                                    on::Control(BN_CLICKED, IDC_SYNTH_MODE_BROWSE, &CSelectSynthModeDlg::OnBrowse),
                                    on::Control(BN_CLICKED, IDC_SYNTH_MODE_HELP, &CSelectSynthModeDlg::OnHelpButton),
                                    on::Message(WM_HELP, &CSelectSynthModeDlg::OnHelpInfo),
                                    on::Message(WM_COMMANDHELP, &CSelectSynthModeDlg::OnCommandHelp),
                                });
    return map;
}

// rows is taken by value and moved in. helpContext_ starts at the layout's context, so a
// command-help request that comes before any F1 still has an id.
CSelectSynthModeDlg::CSelectSynthModeDlg(std::vector<SynthModeItem> rows, const std::string& path,
                                         IFileBrowser* browser, CWnd* parent, const CDib* skin)
    : CBankSkinDialog(IDD_SELECT_SYNTH_MODE, parent, skin), rows_(std::move(rows)), path_(path), browser_(browser),
      helpContext_(mode_layout::kHelpContext)
{
}

void CSelectSynthModeDlg::DoDataExchange(CDataExchange* dx)
{
    CBankSkinDialog::DoDataExchange(dx);
    // Attaches list_ to the template's list control; every other list_ call in this file depends
    // on this binding.
    DDX_Control(dx, IDC_SYNTH_MODE_LIST, list_);
}

BOOL CSelectSynthModeDlg::OnInitDialog()
{
    // The base dialog is initialised before anything here touches list_.
    CBankSkinDialog::OnInitDialog();
    // The association name starts as the given path's file name. An empty path leaves it empty,
    // and DrawTexts then draws no association label.
    associationName_ = NameOfPath(path_);
    const HFONT font = GetTableFont(kDialogFont);
    list_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Both headings are empty. The mode column has a fixed width; FitFileColumn later gives column
    // 1 whatever space remains.
    list_.InsertColumn(0, "", LVCFMT_LEFT, mode_layout::kModeColumnWidth);
    list_.InsertColumn(1, "", LVCFMT_LEFT, mode_layout::kFileColumnWidth);
    // Only column 0 is filled here. The file texts are set by FitFileColumn after the list has its
    // final size, because their shortening depends on that width.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const int row = list_.InsertItem(static_cast<int>(i), rows_[i].name.c_str());
        // Rows flagged as selected start selected, so Apply can start enabled.
        if (rows_[i].selected) list_.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    EnableApply();
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    PlaceCentred(mode_layout::kWidth, mode_layout::kHeight);
    // The list must reach its layout rectangle before FitFileColumn reads its client width.
    list_.SetWindowPos(nullptr, mode_layout::kList.left, mode_layout::kList.top, mode_layout::kList.Width(), mode_layout::kList.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    FitFileColumn();
    PlaceButton(IDOK, mode_layout::kApply.x, mode_layout::kApply.y);
    PlaceButton(IDCANCEL, mode_layout::kCancel.x, mode_layout::kCancel.y);
    PlaceButton(IDC_SYNTH_MODE_HELP, mode_layout::kHelp.x, mode_layout::kHelp.y);
    PlaceButton(IDC_SYNTH_MODE_BROWSE, mode_layout::kBrowse.x, mode_layout::kBrowse.y);
    // Browse can be used only when a browser was supplied.
    if (CWnd* browse = GetDlgItem(IDC_SYNTH_MODE_BROWSE)) browse->EnableWindow(browser_ != nullptr);
    list_.SetTextColor(RGB(0, 255, 0));
    list_.SetTextBkColor(RGB(0, 0, 0));
    list_.SetBkColor(RGB(0, 0, 0));
    list_.SetFocus();
    return FALSE; // the focus is set
}

void CSelectSynthModeDlg::FitFileColumn()
{
    // A path cut at the list's edge would lose the file's name, the part
    // that tells the banks apart: the column ends at the list's edge and a
    // path too wide for it loses the middle of its folders instead.
    RECT client{};
    list_.GetClientRect(&client);
    // Say the client is 262 pixels wide and the mode column 130: the file column gets 132. A
    // client narrower than the mode column gives 0, not a negative width.
    const int width = std::max<int>(client.right - mode_layout::kModeColumnWidth, 0);
    list_.SetColumnWidth(1, width);
    CClientDC dc(&list_);
    // The list's own font is selected into the DC, so PathCompactPath measures text the way the
    // list will draw it. The previous object is restored after the loop.
    const HGDIOBJ old = dc.SelectObject(reinterpret_cast<HGDIOBJ>(list_.SendMessage(WM_GETFONT)));
    // Each path is fitted to the column width minus the cell padding, which is the room its text
    // has inside the cell.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        list_.SetItemText(
            static_cast<int>(i), 1,
            PathCompactPath(dc.GetSafeHdc(), rows_[i].file, width - mode_layout::kCellPadding).c_str());
    dc.SelectObject(old);
}

void CSelectSynthModeDlg::EnableApply()
{
    // Apply is enabled exactly when at least one row is selected.
    if (CWnd* apply = GetDlgItem(IDOK)) apply->EnableWindow(list_.GetSelectedCount() > 0);
}

void CSelectSynthModeDlg::OnListClick(NMHDR*, LRESULT* result)
{
    // This is re-checked on every click, because a click can select a row or, on empty space,
    // clear the selection.
    EnableApply();
    *result = 0;
}

void CSelectSynthModeDlg::OnBrowse()
{
    // Also guards against a BN_CLICKED that arrives when there is no browser.
    if (!browser_) return;
    std::string chosen;
    // A cancelled or failed browse leaves path_ and the association name unchanged.
    if (!browser_->Browse(LoadResString(IDS_BANK_FILTER), chosen)) return;
    path_ = chosen;
    associationName_ = NameOfPath(chosen);
    // Repaints so that DrawTexts draws the new association name.
    Invalidate();
}

void CSelectSynthModeDlg::OnOK()
{
    const int row = list_.GetNextItem(-1, LVNI_SELECTED);
    // Only the first selected row counts, and its stored index is used rather than its list
    // position. If no row is selected, or the row is out of range, chosenMode_ keeps its earlier
    // value, -1 at first.
    if (row >= 0 && row < static_cast<int>(rows_.size())) chosenMode_ = rows_[row].index;
    // The dialog ends with IDOK even when no mode was chosen.
    EndDialog(IDOK);
}

void CSelectSynthModeDlg::OnHelpButton()
{
    // The Help button always uses the layout's fixed context, not helpContext_.
    if (CWinApp* app = AfxGetApp()) app->WinHelp(mode_layout::kHelpContext, HELP_CONTEXT);
}

LRESULT CSelectSynthModeDlg::OnHelpInfo(WPARAM, LPARAM helpInfo)
{
    // F1 resets the context to the dialog's own before the base handling runs.
    helpContext_ = mode_layout::kHelpContext;
    return CWnd::OnHelpInfo(helpInfo);
}

LRESULT CSelectSynthModeDlg::OnCommandHelp(WPARAM, LPARAM)
{
    // Uses helpContext_, which both the constructor and OnHelpInfo set to the layout's context.
    if (CWinApp* app = AfxGetApp()) app->WinHelp(static_cast<ULONG_PTR>(helpContext_), HELP_CONTEXT);
    return TRUE;
}

void CSelectSynthModeDlg::DrawTexts(HDC dc)
{
    // The caller's DC gets the dialog font, the caption colour and a transparent background, so
    // the labels sit over the skin. The old font is restored at the end.
    const HGDIOBJ old = SelectObject(dc, GetTableFont(kDialogFont));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetTableColor(kCaptionColour));
    const auto text = [&](SkinPoint at, const std::string& line) {
        TextOut(dc, at.x, at.y, line.c_str(), static_cast<int>(line.size()));
    };
    // The association label and name are drawn only while there is a name.
    if (!associationName_.empty()) {
        text(mode_layout::kAssociateLabel, LoadResString(IDS_ASSOCIATE_LABEL));
        // A name too long for the room left of Browse loses its middle.
        text(mode_layout::kAssociateName,
             PathCompactPath(dc, associationName_, mode_layout::kAssociateNameRoom));
    }
    // The modes label is drawn in every case.
    text(mode_layout::kModesLabel, LoadResString(IDS_SYNTH_MODES_LABEL));
    SelectObject(dc, old);
}
