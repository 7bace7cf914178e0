/*
 * Implements the Notes program that the framework tests drive: an application, a document, a text
 * view, a frame and a list view. The command handlers write "who:id" into the shared Trail, and
 * their id ranges nest. The view takes only ID_CMD_VIEW, the document ID_CMD_VIEW..ID_CMD_DOC, the
 * frame ID_CMD_VIEW..ID_CMD_FRAME and the application ID_CMD_VIEW..ID_CMD_APP, so the trail shows
 * which of the overlapping handlers routing reached first. Document changes go through AddLine and
 * UpdateAllViews to each view's OnUpdate. InitInstance can post an exit, raise a signal from a
 * timer, or show a box while an `end` callback runs.
 */
#include "platform/afx/tests/notes_program.h"

#include <csignal>

#include "platform/gdi/gdi.h"
#include "platform/win/controls/list_view_types.h"
#include "platform/win/dialogs/ui_script.h"

namespace notes {
namespace {

// Runs while this file's statics are initialised, so MakeNotesTemplate's lookups by name find the
// three classes; the && chain stops at the first registration that fails.
const bool kRegistered = RegisterCreatableClass<CNotesDoc>() && RegisterCreatableClass<CNotesView>() &&
                         RegisterCreatableClass<CNotesFrame>();

// Writes entries such as "frame:32773".
void Record(const char* who, UINT id)
{
    Trail().push_back(std::string(who) + ":" + std::to_string(id));
}

} // namespace

std::vector<std::string>& Trail()
{
    // A function-local static is built on first use, so any file's code can call Trail regardless
    // of static initialisation order.
    static std::vector<std::string> trail;
    return trail;
}

std::unique_ptr<CSingleDocTemplate> MakeNotesTemplate()
{
    (void)kRegistered;
    return std::make_unique<CSingleDocTemplate>(IDR_NOTES, CRuntimeClass::FromName("CNotesDoc"),
                                                CRuntimeClass::FromName("CNotesFrame"),
                                                CRuntimeClass::FromName("CNotesView"));
}

// The application handles every test command; the others take theirs first.
const MessageMap& CNotesApp::ThisMessageMap()
{
    // The application's range covers 32771 to 32774, so it catches any test command that the view,
    // document and frame let pass; ID_CMD_NOBODY (32775) lies outside every range.
    static const MessageMap map(&CWinApp::ThisMessageMap,
                                {
                                    on::CommandRange(ID_CMD_VIEW, ID_CMD_APP, &CNotesApp::OnCommandSeen),
                                    on::UpdateCommandUI(ID_CMD_APP, &CNotesApp::OnUpdateApp),
                                });
    return map;
}

BOOL CNotesApp::InitInstance()
{
    SetRegistryKey("Kestrane");
    // Follows the registry key set just above, which also holds the Starts counter that
    // ExitInstance writes.
    LoadStdProfileSettings(4);
    AddDocTemplate(MakeNotesTemplate());
    CCommandLineInfo info;
    ParseCommandLine(info);
    // If the shell command fails (for example, no document or frame is made), start-up ends here.
    if (!ProcessShellCommand(info)) return FALSE;
    // Posted rather than sent, so the exit runs only once the message loop is running.
    if (exitAfterStart) GetMainWnd()->PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
    if (signalOnceRunning) {
        // The timer callback is a lambda without captures so that it converts to a plain
        // TIMERPROC; the signal number reaches it through this static.
        static int signal = 0;
        signal = signalOnceRunning;
        auto* frame = static_cast<CFrameWnd*>(GetMainWnd());
        // A null sender updates every view; the added line leaves the document modified when the
        // signal arrives.
        static_cast<CNotesDoc*>(frame->GetActiveDocument())->AddLine(nullptr, "unsaved");
        // A timer fires from the running loop.
        SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
            // With no window, the system picks the timer id; killing it first makes the callback
            // act once.
            KillTimer(nullptr, id);
            ::raise(signal);
        });
    }
    // At start the frame already exists, since ProcessShellCommand made it; otherwise a one-shot
    // timer shows the box from inside the running loop.
    if (boxUnderEnd && boxUnderEnd->atStart) ShowBoxUnderEnd();
    if (boxUnderEnd && !boxUnderEnd->atStart)
        SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            // The callback captures nothing, so it reaches the application through AfxGetApp.
            static_cast<CNotesApp*>(AfxGetApp())->ShowBoxUnderEnd();
        });
    return TRUE;
}

void CNotesApp::ShowBoxUnderEnd()
{
    // Only handles are kept: the objects may be gone when the box returns.
    auto* frame = static_cast<CFrameWnd*>(GetMainWnd());
    const HWND frameWindow = frame->GetSafeHwnd();
    const HWND viewWindow = frame->GetActiveView()->GetSafeHwnd();
    // The three scripted actions are queued in order: the end runs inside the box's loop, then a
    // WM_NULL gives the loop one more message, and only a box still open after that meets the
    // third step, which marks boxOutlivedEnd and ends it with IDABORT.
    win_script::ActInDialog([end = boxUnderEnd->end](HWND) { end(); });
    // The box's watch: the end served, a box that sees it ends before its
    // loop is idle again.
    win_script::ActInDialog([](HWND box) { PostMessage(box, WM_NULL, 0, 0); });
    win_script::ActInDialog([this](HWND box) {
        boxOutlivedEnd = true;
        EndDialog(box, IDABORT);
    });
    if (boxUnderEnd->messageBox) {
        boxAnswer = AfxMessageBox("The note is kept.", MB_OK | MB_ICONINFORMATION);
    } else {
        CDialog settings(IDD_NOTE_SETTINGS, frame);
        boxAnswer = static_cast<int>(settings.DoModal());
    }
    // Checks handles rather than objects, because the objects may be gone.
    windowsStoodAfterBox = IsWindow(frameWindow) && IsWindow(viewWindow);
}

int CNotesApp::ExitInstance()
{
    ++exitInstanceCalls;
    // Counts starts: the first exit reads the default 0 and writes 1.
    WriteProfileInt("Settings", "Starts", static_cast<int>(GetProfileInt("Settings", "Starts", 0)) + 1);
    return CWinApp::ExitInstance();
}

void CNotesApp::OnCommandSeen(UINT id)
{
    Record("app", id);
}

void CNotesApp::OnUpdateApp(CCmdUI* state)
{
    state->SetCheck(1);
}

const CRuntimeClass* CNotesDoc::Class()
{
    static const CRuntimeClass cls("CNotesDoc", &CDocument::Class, CreatorOf<CNotesDoc>);
    return &cls;
}

const MessageMap& CNotesDoc::ThisMessageMap()
{
    static const MessageMap map(&CDocument::ThisMessageMap,
                                {
                                    on::CommandRange(ID_CMD_VIEW, ID_CMD_DOC, &CNotesDoc::OnCommandSeen),
                                    on::UpdateCommandUI(ID_CMD_DOC, &CNotesDoc::OnUpdateDoc),
                                });
    return map;
}

BOOL CNotesDoc::OnNewDocument()
{
    // If the base class refuses, the lines are left as they were.
    if (!CDocument::OnNewDocument()) return FALSE;
    lines = {"first note"};
    return TRUE;
}

void CNotesDoc::AddLine(CView* sender, std::string line)
{
    lines.push_back(std::move(line));
    // The modified flag is set before the views hear of the line. The hint object points into
    // `lines`, so it holds only during this call; a later push_back may move it.
    SetModifiedFlag();
    UpdateAllViews(sender, 1, &lines.back());
}

void CNotesDoc::OnCommandSeen(UINT id)
{
    Record("doc", id);
}

void CNotesDoc::OnUpdateDoc(CCmdUI* state)
{
    state->Enable(docCommandEnabled);
}

const CRuntimeClass* CNotesView::Class()
{
    static const CRuntimeClass cls("CNotesView", &CView::Class, CreatorOf<CNotesView>);
    return &cls;
}

const MessageMap& CNotesView::ThisMessageMap()
{
    static const MessageMap map(&CView::ThisMessageMap,
                                {
                                    on::Command(ID_CMD_VIEW, &CNotesView::OnCommandView),
                                    on::UpdateCommandUI(ID_CMD_VIEW, &CNotesView::OnUpdateView),
                                    on::UpdateCommandUI(ID_CMD_RADIO, &CNotesView::OnUpdateRadio),
                                    on::UpdateCommandUI(ID_CMD_LABEL, &CNotesView::OnUpdateLabel),
                                    on::LButtonDown(&CNotesView::OnLButtonDown),
                                    on::Message(WM_COMMANDHELP, &CNotesView::OnCommandHelp),
                                });
    return map;
}

void CNotesView::OnDraw(CDC* cdc)
{
    HDC dc = cdc->GetSafeHdc();
    RECT client{};
    GetClientRect(&client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    int y = 4;
    if (CNotesDoc* doc = GetNotes()) {
        for (const std::string& line : doc->lines) {
            TextOut(dc, 6, y, line.c_str(), static_cast<int>(line.size()));
            y += 16;
        }
    }
}

void CNotesView::OnUpdate(CView* sender, LPARAM hint, void* hintObject)
{
    // Copies the line text at once, since the hint object's pointer does not outlive the call; a
    // null object is stored as "".
    hints.emplace_back(hint, hintObject ? *static_cast<std::string*>(hintObject) : std::string());
    CView::OnUpdate(sender, hint, hintObject);
}

void CNotesView::OnCommandView()
{
    Record("view", ID_CMD_VIEW);
}

void CNotesView::OnUpdateView(CCmdUI* state)
{
    state->SetCheck(1);
}

void CNotesView::OnUpdateRadio(CCmdUI* state)
{
    // Shows the radio mark only when radioChoice is 1.
    state->SetRadio(radioChoice == 1);
}

void CNotesView::OnUpdateLabel(CCmdUI* state)
{
    // With two lines, this gives "&Label 2"; with no document, "&Label 0".
    std::string text = "&Label " + std::to_string(GetNotes() ? GetNotes()->lines.size() : 0);
    state->SetText(text.c_str());
}

void CNotesView::OnLButtonDown(UINT, POINT point)
{
    if (CNotesDoc* doc = GetNotes())
        doc->AddLine(this, "click at " + std::to_string(point.x) + "," + std::to_string(point.y));
}

LRESULT CNotesView::OnCommandHelp(WPARAM, LPARAM)
{
    // Returning TRUE tells the sender that the help request was handled.
    AfxGetApp()->WinHelp(77, HELP_CONTEXT);
    return TRUE;
}

const CRuntimeClass* CNotesFrame::Class()
{
    static const CRuntimeClass cls("CNotesFrame", &CFrameWnd::Class, CreatorOf<CNotesFrame>);
    return &cls;
}

const MessageMap& CNotesFrame::ThisMessageMap()
{
    static const MessageMap map(&CFrameWnd::ThisMessageMap,
                                {
                                    on::Create(&CNotesFrame::OnCreate),
                                    on::CommandRange(ID_CMD_VIEW, ID_CMD_FRAME, &CNotesFrame::OnCommandSeen),
                                });
    return map;
}

BOOL CNotesFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // Fixes the frame at (40, 30), 360 by 240, before the base class sees the structure.
    cs.x = 40;
    cs.y = 30;
    cs.cx = 360;
    cs.cy = 240;
    return CFrameWnd::PreCreateWindow(cs);
}

void CNotesFrame::OnCommandSeen(UINT id)
{
    Record("frame", id);
}

int CNotesFrame::OnCreate(CREATESTRUCT* cs)
{
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
    // Any bar that fails returns -1, which makes window creation fail.
    if (!toolBar.CreateEx(this) || !toolBar.LoadToolBar(IDR_NOTES) || !statusBar.Create(this) ||
        !statusBar.SetIndicators(indicators, 3))
        return -1;
    RecalcLayout();
    return 0;
}

const CRuntimeClass* CNotesListView::Class()
{
    static const CRuntimeClass cls("CNotesListView", &CListView::Class, CreatorOf<CNotesListView>);
    return &cls;
}

void CNotesListView::OnInitialUpdate()
{
    // The column must exist before the base OnInitialUpdate, which triggers OnUpdate to fill the
    // rows.
    GetListCtrl().InsertColumn(0, "Line", LVCFMT_LEFT, 120);
    CListView::OnInitialUpdate();
}

void CNotesListView::OnUpdate(CView*, LPARAM, void*)
{
    // Ignores the hint and rebuilds every row from the document; `updates` counts the rebuilds.
    ++updates;
    CListCtrl& list = GetListCtrl();
    list.DeleteAllItems();
    auto* doc = static_cast<CNotesDoc*>(GetDocument());
    int row = 0;
    for (const std::string& line : doc->lines)
        list.InsertItem(row++, line.c_str());
}

} // namespace notes
