/*
 * Implements the frame window. LoadFrame takes the title, menu, accelerators and icons from one
 * resource id and creates the window; OnCreate then builds the client view through OnCreateClient
 * and CreateView and lays out. Later work goes through the active view: commands reach it before
 * the frame's map and the application, focus and activation pass to it, and its document supplies
 * the title and decides whether the frame may close. Menu popups, menu highlights and tooltips are
 * answered from command ids and their strings, and prompts go to the status bar's message pane.
 */
#include "platform/afx/frame_wnd.h"

#include "platform/afx/accelerator.h"
#include "platform/afx/cmd_ui.h"
#include "platform/afx/control_bars.h"
#include "platform/afx/document.h"
#include "platform/afx/view.h"
#include "platform/afx/win_app.h"
#include "platform/base/wide.h"
#include "platform/resources/resource_chain.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/core/window.h"
#include "platform/win/input/focus.h"
#include "platform/win/menus/menu_resources.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/shell/shell.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <vector>

const CRuntimeClass* CFrameWnd::Class()
{
    static const CRuntimeClass cls("CFrameWnd", &CWnd::Class, CreatorOf<CFrameWnd>);
    return &cls;
}

const MessageMap& CFrameWnd::ThisMessageMap()
{
    static const MessageMap map(
        &CWnd::ThisMessageMap,
        {
            on::Create(&CFrameWnd::OnCreate),
            on::Destroy(&CFrameWnd::OnDestroy),
            on::Close(&CFrameWnd::OnClose),
            on::Size(&CFrameWnd::OnSize),
            on::SetFocus(&CFrameWnd::OnSetFocus),
            on::Activate(&CFrameWnd::OnActivate),
            on::InitMenuPopup(&CFrameWnd::OnInitMenuPopup),
            on::EraseBkgnd(&CFrameWnd::OnEraseBkgnd),
            on::DropFiles(&CFrameWnd::OnDropFiles),
            on::MenuSelect(&CFrameWnd::OnMenuSelect),
            on::UpdateCommandUIRange(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator),
            on::NotifyExRange(TTN_NEEDTEXT, 0, 0xFFFF, &CFrameWnd::OnToolTipText),
        });
    return map;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    WString text;
    if (AfxLoadString(resourceId, text)) {
        std::string full = WideToUtf8(text);
        // The title is the text before the first newline: "Editor\nDoc" gives "Editor". With no
        // newline, find returns npos and the whole string is kept.
        title_ = full.substr(0, full.find('\n'));
    }
    HMENU menu = AfxLoadMenu(resourceId);
    LoadAccelTable(resourceId);
    // CW_USEDEFAULT on every edge lets the window system choose the position and size.
    RECT place{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    // When creation fails, the loaded menu belongs to no window, so it is destroyed here.
    if (!Create(nullptr, title_.c_str(), style, place, parent, menu, 0, context)) {
        if (menu) DestroyMenu(menu);
        return FALSE;
    }
    // As the framework on Windows gives a frame the icon of its resource id
    // (the program's icon), when there is one.
    HINSTANCE module = nullptr;
    // Icons are loaded only when the resource chain has an icon group under this id; module then
    // names where it was found.
    if (AfxFindResourceHandle(resourceId, RT_GROUP_ICON, &module)) {
        loadedIcons_[ICON_BIG] = LoadIcon(module, resourceId);
        // The small icon is loaded at the system's small-icon metrics rather than scaled down from
        // the big one.
        loadedIcons_[ICON_SMALL] = static_cast<HICON>(LoadImage(
            module, resourceId, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        // Each icon that loaded is handed to the window and also kept in loadedIcons_, so
        // DestroyLoadedIcons can free it once the window is gone.
        for (WPARAM size : {ICON_BIG, ICON_SMALL})
            if (loadedIcons_[size])
                SendMessage(WM_SETICON, size, reinterpret_cast<LPARAM>(loadedIcons_[size]));
    }
    return TRUE;
}

void CFrameWnd::DestroyLoadedIcons()
{
    // Clearing each slot after destroying it makes a second call do nothing.
    for (HICON& icon : loadedIcons_) {
        if (icon) DestroyIcon(icon);
        icon = nullptr;
    }
}

BOOL CFrameWnd::Create(const char* className, const char* title, DWORD style, const RECT& rect, CWnd* parent,
                       HMENU menu, DWORD exStyle, CCreateContext* context)
{
    // A null title keeps the title_ that LoadFrame already set.
    if (title) title_ = title;
    addToTitle_ = (style & FWS_ADDTOTITLE) != 0;
    return CreateEx(exStyle, className, title, style, rect, parent, reinterpret_cast<UINT_PTR>(menu),
                    context);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Without a class name, the framework's frame-or-view class is used.
    if (!cs.lpszClass) cs.lpszClass = AfxFrameOrViewClassName();
    // The framework's own style bit never reaches the window system.
    addToTitle_ = (cs.style & FWS_ADDTOTITLE) != 0;
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
    return TRUE;
}

int CFrameWnd::OnCreate(CREATESTRUCT* cs)
{
    // Returning -1 from WM_CREATE makes window creation fail, so a base failure or a failed client
    // aborts the frame.
    if (CWnd::OnCreate(cs) == -1) return -1;
    // lpCreateParams carries the context given to CreateEx, or nullptr.
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    if (!OnCreateClient(cs, context)) return -1;
    // Lays out after the view exists, so the pane gets the room the bars leave.
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(CREATESTRUCT*, CCreateContext* context)
{
    // Without a view class there is no client to make, and creation still succeeds.
    if (context && context->m_pNewViewClass) return CreateView(context) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id)
{
    std::unique_ptr<CWnd> object = CreateObjectAs<CWnd>(context->m_pNewViewClass);
    if (!object) return nullptr;
    CWnd* view = object.get();
    // The framework takes ownership before the window exists; view stays usable as a raw pointer.
    AfxAdoptWindowObject(std::move(object));
    RECT none{0, 0, 0, 0};
    // The empty rect is enough: RecalcLayout sizes the pane (id AFX_IDW_PANE_FIRST by default)
    // later.
    if (!view->CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE, none, this, id, context))
        return nullptr; // the view deleted itself as its window went
    // Only CView objects are connected to the document; any other CWnd view is only created.
    if (auto* documentView = dynamic_cast<CView*>(view))
        documentView->ConnectDocument(context->m_pCurrentDoc);
    return view;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* previous = activeView_;
    // Setting the same view again changes nothing and sends no notification.
    if (view == previous) return;
    activeView_ = view;
    if (notify) {
        // The old view hears of its deactivation before the new one is activated; both calls name
        // both views.
        if (previous) previous->OnActivateView(FALSE, view, previous);
        if (view) view->OnActivateView(TRUE, view, previous);
    }
}

CDocument* CFrameWnd::GetActiveDocument()
{
    return activeView_ ? activeView_->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible)
{
    // With no active view yet, the pane child becomes active silently, without notification.
    if (!activeView_) {
        if (auto* view = dynamic_cast<CView*>(
                FromHandlePermanent(::GetDlgItem(GetSafeHwnd(), static_cast<int>(AFX_IDW_PANE_FIRST)))))
            SetActiveView(view, FALSE);
    }
    if (doc) {
        std::vector<CView*> views = doc->Views();
        for (CView* view : views) {
            // Only views in this frame get their initial update; the document's views in other
            // frames are skipped.
            if (view->GetParentFrame() == this) view->OnInitialUpdate();
        }
    }
    // The title is brought up to date before the frame is shown.
    OnUpdateFrameTitle(TRUE);
    if (makeVisible) ActivateFrame();
}

void CFrameWnd::ActivateFrame(int showCommand)
{
    // -1 means choose: the main window uses the application's show command, any other frame
    // SW_SHOW. SW_SHOWNORMAL and SW_SHOWDEFAULT become SW_SHOW as well.
    if (showCommand == -1) {
        CWinApp* app = AfxGetApp();
        showCommand = app && app->GetMainWnd() == this ? app->ShowCommand() : SW_SHOW;
        if (showCommand == SW_SHOWNORMAL || showCommand == SW_SHOWDEFAULT) showCommand = SW_SHOW;
    }
    ShowWindow(showCommand);
    // Focus moves to the view only after the window is shown.
    if (activeView_) activeView_->SetFocus();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    // Both the frame's FWS_ADDTOTITLE flag and the argument must allow the change.
    if (!addToTitle_ || !addToTitle) return;
    CDocument* doc = GetActiveDocument();
    CString text = title_;
    if (doc) {
        // An empty document title shows as "Untitled"; document "Notes" in a frame titled "Editor"
        // gives "Notes - Editor".
        CString name = doc->GetTitle().empty() ? CString("Untitled") : doc->GetTitle();
        text = name + " - " + title_;
    }
    // Setting the text only when it differs avoids rewriting the caption on each call.
    if (GetWindowText() != text) SetWindowText(text.c_str());
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    // A hidden frame skips the idle update of its bars.
    if (IsWindowVisible()) SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, FALSE);
}

BOOL CFrameWnd::LoadAccelTable(UINT id)
{
    HINSTANCE module = nullptr;
    // Without an accelerator resource, the table already held stays unchanged.
    if (!AfxFindResourceHandle(id, RT_ACCELERATOR, &module)) return FALSE;
    accelerators_ = LoadAccelerators(module, id);
    return accelerators_ != nullptr;
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, CommandProbe* probe)
{
    // The first handler that returns TRUE ends the route: view, then the frame's own map, then the
    // application.
    if (activeView_ && activeView_->OnCmdMsg(id, code, extra, probe)) return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra, probe)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, probe);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    // A key that the accelerator table translates into a command is consumed and goes no further.
    if (accelerators_ && TranslateFrameAccelerator(GetSafeHwnd(), accelerators_, msg)) return TRUE;
    return CWnd::PreTranslateMessage(msg);
}

void CFrameWnd::PostNcDestroy()
{
    // The window that showed them is gone.
    DestroyLoadedIcons();
    ReleaseFrameworkOwnership();
}

void CFrameWnd::OnDestroy()
{
    // Clearing the view pointer first keeps focus, activation, erasing and command routing away
    // from the view while the window is going.
    activeView_ = nullptr;
    CWnd::OnDestroy();
}

void CFrameWnd::OnClose()
{
    CDocument* doc = GetActiveDocument();
    // When SaveModified returns FALSE, the close is refused and the frame stays open.
    if (doc && !doc->SaveModified()) return;
    CWinApp* app = AfxGetApp();
    // The main window takes its document with it; the document destroys
    // this frame with its views.
    if (doc && app && app->GetMainWnd() == this) {
        doc->OnCloseDocument();
        return;
    }
    // Frames without a document, and frames that are not the main window, just destroy their
    // window.
    DestroyWindow();
}

void CFrameWnd::OnSize(UINT kind, int width, int height)
{
    CWnd::OnSize(kind, width, height);
    // A minimized frame keeps its layout; it is laid out again when the next size arrives.
    if (kind != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(HWND previous)
{
    if (activeView_)
        activeView_->SetFocus();
    else
        CWnd::OnSetFocus(previous);
}

void CFrameWnd::OnActivate(UINT state, HWND other, BOOL minimized)
{
    if (activeView_) activeView_->OnActivateFrame(state, this);
    CWnd::OnActivate(state, other, minimized);
}

void CFrameWnd::OnInitMenuPopup(HMENU popup, UINT index, BOOL systemMenu)
{
    if (systemMenu) {
        CWnd::OnInitMenuPopup(popup, index, systemMenu);
        return;
    }
    // Each item's state comes through the command route; autoMenuEnable_ decides whether items
    // nobody handles are disabled.
    UpdateMenuCommandUI(popup, this, autoMenuEnable_);
}

BOOL CFrameWnd::OnEraseBkgnd(HDC dc)
{
    // The view covers the client area; erasing under it only flickers.
    if (activeView_) return TRUE;
    return CWnd::OnEraseBkgnd(dc);
}

void CFrameWnd::OnDropFiles(HDROP drop)
{
    SetForegroundWindow(GetSafeHwnd());
    // Index 0xFFFFFFFF asks DragQueryFile for the number of dropped files.
    UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    CWinApp* app = AfxGetApp();
    // Without an application nothing is opened, but the drop is still freed below.
    for (UINT i = 0; i < count && app; ++i) {
        // The length excludes the terminator, so the buffer gets one more char, and resize then
        // drops the terminator.
        UINT length = DragQueryFile(drop, i, nullptr, 0);
        std::string file(length + 1, '\0');
        DragQueryFile(drop, i, file.data(), length + 1);
        file.resize(length);
        app->OpenDocumentFile(file.c_str());
    }
    DragFinish(drop);
}

void CFrameWnd::SetMessageText(const char* text)
{
    if (auto* bar = dynamic_cast<CStatusBar*>(
            FromHandlePermanent(::GetDlgItem(GetSafeHwnd(), static_cast<int>(AFX_IDW_STATUS_BAR))))) {
        // The message pane is the one with ID_SEPARATOR; pane 0 is used when there is none.
        int pane = bar->CommandToIndex(ID_SEPARATOR);
        bar->SetPaneText(pane < 0 ? 0 : pane, text);
    }
}

void CFrameWnd::SetMessageText(UINT id)
{
    std::string text;
    WString prompt;
    // The idle id is skipped here so that its full string is used below rather than only its first
    // line.
    if (id != AFX_IDS_IDLEMESSAGE && AfxLoadString(id, prompt)) {
        text = WideToUtf8(prompt);
        text = text.substr(0, text.find('\n'));
    }
    if (text.empty()) {
        WString idle;
        // "Ready" is the fallback when the idle string cannot be loaded.
        text = AfxLoadString(AFX_IDS_IDLEMESSAGE, idle) ? WideToUtf8(idle) : std::string("Ready");
    }
    SetMessageText(text.c_str());
}

void CFrameWnd::OnMenuSelect(UINT item, UINT flags, HMENU menu)
{
    // Under WM_MENUSELECT, flags 0xFFFF with no menu means the menu closed.
    bool closed = flags == 0xFFFF && !menu;
    // Popups, separators, system-menu items and item 0 show the idle message instead of a prompt.
    bool command = !closed && !(flags & (MF_POPUP | MF_SEPARATOR | MF_SYSMENU)) && item != 0;
    SetMessageText(command ? item : AFX_IDS_IDLEMESSAGE);
}

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMTTDISPINFO*>(header);
    UINT_PTR id = header->idFrom;
    // With TTF_IDISHWND, idFrom holds the tool's window handle, which is turned into that window's
    // control id.
    if (info->uFlags & TTF_IDISHWND) id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    // Ids outside 1..0xFFFF get FALSE, so the notification is left to other handlers.
    if (id == 0 || id > 0xFFFF) return FALSE;
    WString full;
    std::string tip;
    if (AfxLoadString(static_cast<UINT>(id), full)) {
        std::string text = WideToUtf8(full);
        std::size_t line = text.find('\n');
        // The tip is everything after the first newline; a string without one gives an empty tip.
        if (line != std::string::npos) tip = text.substr(line + 1);
    }
    // The tip is cut to fit szText with room for the terminator: an 80-char buffer takes at most
    // 79 chars.
    std::size_t length = std::min(tip.size(), sizeof info->szText - 1);
    tip.copy(info->szText, length);
    info->szText[length] = '\0';
    info->lpszText = info->szText;
    *result = 0;
    return TRUE;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* state)
{
    // Caps Lock, Num Lock, Scroll Lock, in the order of the indicator ids.
    static constexpr int kLockKeys[] = {0x14, 0x90, 0x91};
    // The indicator id minus ID_INDICATOR_CAPS indexes kLockKeys (CAPS gives 0). The low bit of
    // GetKeyState is the key's toggle state.
    state->Enable((GetKeyState(kLockKeys[state->Id() - ID_INDICATOR_CAPS]) & 1) != 0);
}
