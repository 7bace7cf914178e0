// The batch window: its creation, layout and settings, and the output modes.
#include "wavrate/app/wavrate_view.h"

#include "wavrate/app/wavrate_app.h"
#include "wavrate/app/wavrate_ids.h"

#include "platform/win/core/window.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>

namespace {

// The list's place: (10, 10), at least 625 pixels wide, 275 high; columns 1
// to 3 have fixed widths and the path column takes the rest.
constexpr int kListMargin = 10;
// A client narrower than 645 pixels (625 plus both margins) still gets a 625-pixel list.
constexpr int kListMinWidth = 625;
constexpr int kListHeight = 275;
// The three fixed columns take 425 pixels, so at the minimum width the path column gets 625 - 425
// - 20 = 180.
constexpr int kFormatWidth = 175, kTargetWidth = 100, kStatusWidth = 150;

// The controls Start disables while a batch runs.
constexpr int kBatchControls[] = {IDC_MODE_OVERWRITE, IDC_MODE_NEW_FILE, IDC_MODE_BACKUP, IDC_MODE_OUTPUT_FOLDER,
                                  IDC_PATTERN,        IDC_BROWSE,        IDC_NEW_RATE,    IDC_SET_RATE,
                                  IDC_START};

} // namespace

const CRuntimeClass* CWavrateView::Class()
{
    static const CRuntimeClass cls("CWavrateView", &CFormView::Class, CreatorOf<CWavrateView>);
    return &cls;
}

const MessageMap& CWavrateView::ThisMessageMap()
{
    // Add and Remove are greyed while a batch runs; Start and Reset Selected also need a listed
    // file. The four mode radios, 1016 to 1019, are one range handed to OnModeButton.
    static const MessageMap map(
        &CFormView::ThisMessageMap,
        {
            on::Command(ID_FILE_ADD, &CWavrateView::OnAddFiles),
            on::UpdateCommandUI(ID_FILE_ADD, &CWavrateView::OnUpdateWhileIdle),
            on::Command(ID_FILE_REMOVE, &CWavrateView::OnRemoveFiles),
            on::UpdateCommandUI(ID_FILE_REMOVE, &CWavrateView::OnUpdateWhileIdle),
            on::Command(ID_CONVERT_START, &CWavrateView::OnStartButton),
            on::UpdateCommandUI(ID_CONVERT_START, &CWavrateView::OnUpdateStart),
            on::Command(ID_EDIT_SELECT_ALL, &CWavrateView::OnSelectAll),
            on::Command(ID_EDIT_RESET_SELECTED, &CWavrateView::OnResetSelected),
            on::UpdateCommandUI(ID_EDIT_RESET_SELECTED, &CWavrateView::OnUpdateStart),
            on::Control(BN_CLICKED, IDC_START, &CWavrateView::OnStartButton),
            on::ControlRange(BN_CLICKED, IDC_MODE_OVERWRITE, IDC_MODE_OUTPUT_FOLDER, &CWavrateView::OnModeButton),
            on::Control(EN_CHANGE, IDC_PATTERN, &CWavrateView::OnPatternChange),
            on::Control(BN_CLICKED, IDC_BROWSE, &CWavrateView::OnBrowseFolder),
            on::Control(BN_CLICKED, IDC_SET_RATE, &CWavrateView::OnSetRate),
            on::Notify(LVN_KEYDOWN, IDC_FILE_LIST, &CWavrateView::OnListKeyDown),
            on::DropFiles(&CWavrateView::OnDropFiles),
            on::Timer(&CWavrateView::OnTimer),
            on::Size(&CWavrateView::OnSize),
            on::Destroy(&CWavrateView::OnDestroy),
        });
    return map;
}

// The job is made once, with the view, and reused for every file of every batch.
CWavrateView::CWavrateView() : CFormView(IDD_WAVRATE_FORM), job_(std::make_unique<CConversionJob>(4096)) {}

// The job's destructor stops a running conversion and waits for its thread.
CWavrateView::~CWavrateView() = default;

CWnd* CWavrateView::Item(int id) const
{
    // Null while the view has no window; each caller checks, so mode and batch code may run
    // without the form.
    return GetSafeHwnd() ? CWnd::FromHandle(::GetDlgItem(GetSafeHwnd(), id)) : nullptr;
}

void CWavrateView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    DragAcceptFiles(TRUE);
    // The list must be bound to the template's control before MakeColumns and LayOutList touch it.
    list_.SubclassDlgItem(IDC_FILE_LIST, this);
    MakeColumns();
    for (int id : {IDC_NEW_RATE_LABEL, IDC_NEW_RATE, IDC_SET_RATE, IDC_SET_RATE_HINT})
        if (CWnd* control = Item(id)) control->ShowWindow(SW_HIDE);
    // Without the application object the view keeps its defaults: empty patterns and folder,
    // new-file mode.
    if (CWavrateApp* app = TheWavrateApp()) {
        newFilePattern_ = app->newFilePattern;
        backupPattern_ = app->backupPattern;
        outputFolder_ = app->outputFolder;
        mode_ = ModeFromStored(app->mode);
    }
    // SelectMode fills the pattern field from the settings just copied, so it comes after them.
    // The radio is checked by offset: mode 0 checks 1016, mode 3 checks 1019.
    SelectMode(mode_);
    ::CheckRadioButton(GetSafeHwnd(), IDC_MODE_OVERWRITE, IDC_MODE_OUTPUT_FOLDER, IDC_MODE_OVERWRITE + mode_);
    // The processing dialog is made once here, with the frame as parent; batches only show and
    // hide it.
    processing_.Create(GetParentFrame());
    ::SetDlgItemText(GetSafeHwnd(), IDC_NEW_RATE, "48000");
    RECT client{};
    GetClientRect(&client);
    // The first layout uses the client width at this point; later ones come from OnSize.
    LayOutList(client.right - client.left);
    // Command-line files come last, once the columns exist and the mode is set.
    AddCommandLineFiles();
}

void CWavrateView::MakeColumns()
{
    list_.SetExtendedStyle(list_.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // The path column gets no width here; LayOutList sets it from the window width.
    list_.InsertColumn(kColumnPath, "Filename", LVCFMT_LEFT);
    list_.InsertColumn(kColumnFormat, "Attributes", LVCFMT_LEFT, kFormatWidth);
    list_.InsertColumn(kColumnTarget, "New Sample Rate", LVCFMT_LEFT, kTargetWidth);
    list_.InsertColumn(kColumnStatus, "Status", LVCFMT_LEFT, kStatusWidth);
}

void CWavrateView::LayOutList(int clientWidth)
{
    // OnSize can arrive before OnInitialUpdate binds the list; then nothing is laid out.
    if (!list_.GetSafeHwnd()) return;
    // A 900-pixel client gives an 880-pixel list, and the path column 880 - (425 + 20) = 435.
    const int width = std::max(clientWidth - 2 * kListMargin, kListMinWidth);
    list_.MoveWindow(kListMargin, kListMargin, width, kListHeight);
    list_.SetColumnWidth(kColumnFormat, kFormatWidth);
    list_.SetColumnWidth(kColumnTarget, kTargetWidth);
    list_.SetColumnWidth(kColumnStatus, kStatusWidth);
    list_.SetColumnWidth(kColumnPath, width - (kFormatWidth + kTargetWidth + kStatusWidth + 20));
}

void CWavrateView::OnSize(UINT kind, int width, int height)
{
    CFormView::OnSize(kind, width, height);
    // Only the width is passed on; the list's height stays at 275.
    LayOutList(width);
}

void CWavrateView::OnDestroy()
{
    // The settings go back to the application, which writes them at exit.
    if (CWavrateApp* app = TheWavrateApp()) {
        app->mode = mode_;
        app->newFilePattern = newFilePattern_;
        app->backupPattern = backupPattern_;
        app->outputFolder = outputFolder_;
    }
    // The timer goes first so no tick polls the job while Stop waits for a running conversion's
    // thread to end.
    KillTimer(kBatchTimer);
    job_->Stop();
    // The processing dialog is a window of its own under the frame, so it is destroyed here with
    // the view.
    if (processing_.GetSafeHwnd()) processing_.DestroyWindow();
    CFormView::OnDestroy();
}

void CWavrateView::OnUpdateWhileIdle(CCmdUI* state)
{
    // Add and Remove stay off for the whole batch so the list does not change under currentIndex_
    // while the timer walks it.
    state->Enable(!batchRunning_);
}

void CWavrateView::OnUpdateStart(CCmdUI* state)
{
    state->Enable(!batchRunning_ && list_.GetSafeHwnd() && list_.GetItemCount() > 0);
}

void CWavrateView::OnModeButton(UINT id)
{
    // The radio ids map in order onto the modes, so the mode values must follow the template's
    // ids: 1018 gives mode 2.
    SelectMode(static_cast<OutputMode>(id - IDC_MODE_OVERWRITE));
}

void CWavrateView::SelectMode(OutputMode mode)
{
    // The mode is stored before the field's text is set: that text raises EN_CHANGE, and
    // OnPatternChange stores it into the new mode's member.
    mode_ = mode;
    // Every mode but overwrite uses the one shared edit field for its pattern or folder.
    const bool pattern = mode != kModeOverwrite;
    // The stored folder goes through WithSeparator each time this mode is entered, before the
    // field shows it.
    if (mode == kModeOutputFolder) outputFolder_ = WithSeparator(outputFolder_);
    for (int id : {IDC_PATTERN_LABEL, IDC_PATTERN})
        if (CWnd* control = Item(id)) control->ShowWindow(pattern ? SW_SHOW : SW_HIDE);
    if (CWnd* browse = Item(IDC_BROWSE)) browse->ShowWindow(mode == kModeOutputFolder ? SW_SHOW : SW_HIDE);
    ::SetDlgItemText(GetSafeHwnd(), IDC_PATTERN_LABEL, mode == kModeOutputFolder ? "Output Folder:" : "Pattern:");
    switch (mode) {
    case kModeOverwrite:
        break;
    case kModeNewFile:
        ::SetDlgItemText(GetSafeHwnd(), IDC_PATTERN, newFilePattern_.c_str());
        break;
    case kModeBackup:
        ::SetDlgItemText(GetSafeHwnd(), IDC_PATTERN, backupPattern_.c_str());
        break;
    case kModeOutputFolder:
        ::SetDlgItemText(GetSafeHwnd(), IDC_PATTERN, outputFolder_.c_str());
        break;
    }
    ShowExample();
}

std::string CWavrateView::PatternText() const
{
    CWnd* edit = Item(IDC_PATTERN);
    // Empty when the form has no window.
    return edit ? std::string(edit->GetWindowText()) : std::string();
}

void CWavrateView::OnPatternChange()
{
    // Overwrite mode hides the field, so its text is not stored.
    const std::string text = PatternText();
    switch (mode_) {
    case kModeOverwrite:
        break;
    case kModeNewFile:
        newFilePattern_ = text;
        break;
    case kModeBackup:
        backupPattern_ = text;
        break;
    case kModeOutputFolder:
        outputFolder_ = text; // as typed; the example shows it with its separator
        break;
    }
    ShowExample();
}

void CWavrateView::ShowExample()
{
    std::string shown;
    switch (mode_) {
    case kModeOverwrite:
        break;
    case kModeNewFile:
        shown = newFilePattern_;
        break;
    case kModeBackup:
        shown = backupPattern_;
        break;
    case kModeOutputFolder:
        shown = outputFolder_;
        break;
    }
    ::SetDlgItemText(GetSafeHwnd(), IDC_EXAMPLE, ExampleLine(mode_, shown).c_str());
}

void CWavrateView::OnBrowseFolder()
{
    BROWSEINFO info;
    info.hwndOwner = GetSafeHwnd();
    info.lpszTitle = "Choose output folder";
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    // A null result means the user closed the dialog without choosing.
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolder(&info);
    if (!chosen) return;
    char folder[MAX_PATH] = {};
    // The path goes only into the edit field; its EN_CHANGE stores it in outputFolder_.
    if (SHGetPathFromIDList(chosen, folder)) ::SetDlgItemText(GetSafeHwnd(), IDC_PATTERN, folder);
    // The shell's item list is freed whether or not a path came from it.
    ILFree(chosen);
}

void CWavrateView::EnableBatchControls(bool enable)
{
    // Start is in the set, so a second click cannot begin another batch; StopBatch enables them
    // all again.
    for (int id : kBatchControls)
        if (CWnd* control = Item(id)) control->EnableWindow(enable ? TRUE : FALSE);
}
