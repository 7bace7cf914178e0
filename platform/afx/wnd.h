#pragma once
// CWnd: a C++ object attached to a window handle. Messages of an attached
// window go through one window procedure (AfxWndProc) to the object's
// WindowProc, which looks them up in the object's message map and otherwise
// hands them to the window's own procedure (DefWindowProc: the class's
// procedure of a subclassed window, else the window system's default).
//
// The handle map links each window to its object (process-wide). Windows
// without an object (controls made by a dialog template) get a temporary
// object from FromHandle, dropped when the application is next idle.
// Everything runs on the window's own thread.
//
// Handlers a class maps call their base's handler to get the default
// processing of the message being handled (Default()).

#include "platform/afx/afx_string.h"
#include "platform/afx/cmd_target.h"
#include "platform/afx/message_entries.h"
#include "platform/win/core/window_types.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/menus/menu.h"
#include "platform/win/shell/shell.h"

#include <memory>
#include <string>

class CDataExchange;
class CFrameWnd;
struct TOOLINFO;

// The window procedure of every window with an object.
LRESULT AfxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class CWnd : public CCmdTarget {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CWnd();
    // Destroys a window still attached (a permanent object owns its window).
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND GetSafeHwnd() const { return hwnd_; }
    operator HWND() const { return GetSafeHwnd(); }

    // The object of a window: its permanent one, else a temporary one
    // (nullptr for nullptr or a handle that is no window).
    static CWnd* FromHandle(HWND hwnd);
    // Only a permanent object; nullptr when the window has none.
    static CWnd* FromHandlePermanent(HWND hwnd);
    // Drops the temporary objects of the calling thread.
    static void DeleteTempMap();

    // Links this object to a window without changing its procedure (its
    // messages do not reach the map). FALSE when either is already linked.
    BOOL Attach(HWND hwnd);
    HWND Detach();
    // For the handle map: wraps a handle in a temporary object (not linked).
    void AttachTemporary(HWND hwnd);
    // Links and routes the window's messages through the map, the window's
    // own procedure becoming the default handling.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Creates the window (class nullptr: the framework's default class).
    // PreCreateWindow may change every field first. A window of a class
    // with another procedure is subclassed once made.
    virtual BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                          const RECT& rect, CWnd* parent, UINT_PTR idOrMenu, void* param = nullptr);
    virtual BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, void* param = nullptr);
    virtual BOOL DestroyWindow();

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Sees messages of this window and its children before they are
    // dispatched; TRUE when it handled one (it is not dispatched then).
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // Looks the message up in the map; FALSE when nothing handled it.
    virtual BOOL OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND: a control's notification goes to the control first
    // (OnChildNotify), then everything to OnCmdMsg. A menu or accelerator
    // command whose update handler disables it is dropped.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: the control first (OnChildNotify), then OnCmdMsg with the
    // notification's code (NotifyCommandCode); TRUE when handled.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The framework's handling of WM_HELP (lParam: the help request): a
    // child passes it to its parent, a top-level window runs the main
    // window's help command (ID_HELP). A class that maps WM_HELP calls it
    // after choosing its help context.
    BOOL OnHelpInfo(LPARAM helpInfo);
    // A notification of this control reflected from its parent (WM_COMMAND,
    // WM_NOTIFY, WM_CTLCOLOR*, owner drawing, scrolling); TRUE when handled.
    // The base runs the reflected entries of the map (message_map.h).
    virtual BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Binds fields to the window's controls (DDX_ and DDV_ calls,
    // data_exchange.h) for a dialog or a form; the base binds none.
    virtual void DoDataExchange(CDataExchange* dx);
    // saveAndValidate TRUE: controls to fields, FALSE when a value is refused
    // (the user was told, the control has the focus). FALSE: fields to controls.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // Tooltips for the window's tools: its children, or what OnToolHitTest
    // names. With the mouse resting on a tool its tip shows; the text is
    // asked of this window with WM_NOTIFY TTN_NEEDTEXT (a child tool named
    // by its window: TTF_IDISHWND, idFrom its handle), which its map answers
    // (on::NotifyExRange(TTN_NEEDTEXT, 0, 0xFFFF, ...)). FALSE turns the
    // tips off. The tooltip goes with the window.
    BOOL EnableToolTips(BOOL enable = TRUE);
    // The tooltip control of EnableToolTips (for its delays and width);
    // nullptr before tooltips were first enabled.
    HWND GetToolTipWindow() const;
    // The tool at a client point: fills `info` (uFlags, uId, rect, lpszText;
    // hwnd is this window) and answers the tool's id, -1 for none. The base
    // names the visible child window under the point by its window, its
    // text asked for (LPSTR_TEXTCALLBACK), and answers its control id.
    virtual INT_PTR OnToolHitTest(POINT point, TOOLINFO* info) const;
    // For message loops: relays a mouse message to the tooltips of the
    // nearest window with tooltips enabled among its window and ancestors.
    static void FilterToolTipMessage(const MSG* msg);
    // Called after the window is gone (WM_NCDESTROY); the object is detached.
    virtual void PostNcDestroy();
    // The default processing of the message now being handled.
    LRESULT Default();

    // Window operations on the attached window.
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    // The nearest frame among the ancestors.
    CFrameWnd* GetParentFrame() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetDlgItem(int id) const;
    // The controls of a dialog or a form by id (dialog_box.h's calls).
    void SetDlgItemText(int id, const char* text);
    CString GetDlgItemText(int id) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int first, int last, int check);
    LRESULT SendDlgItemMessage(int id, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    int GetDlgCtrlID() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add);
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    void UpdateWindow();
    void Invalidate(BOOL erase = TRUE);
    void GetClientRect(RECT* rect) const;
    void GetWindowRect(RECT* rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(HWND after, int x, int y, int width, int height, UINT flags);
    void SetWindowText(const char* text);
    CString GetWindowText() const;
    CWnd* SetFocus();
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Sends to every child (and their children with deep).
    void SendMessageToDescendants(UINT msg, WPARAM wParam, LPARAM lParam, BOOL deep = TRUE) const;
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);
    HMENU GetMenu() const;
    BOOL SetMenu(HMENU menu);
    HMENU GetSystemMenu(BOOL revert) const;
    void DragAcceptFiles(BOOL accept = TRUE);
    void CenterWindow(CWnd* alternateOwner = nullptr);
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

    // Handlers with the default processing; a class maps the ones it
    // overrides (message_entries.h) and calls these for the default.
    int OnCreate(CREATESTRUCT* cs);
    void OnDestroy();
    void OnPaint();
    void OnClose();
    BOOL OnEraseBkgnd(HDC dc);
    HBRUSH OnCtlColor(HDC dc, CWnd* control, UINT ctlType);
    void OnTimer(UINT_PTR id);
    void OnSize(UINT kind, int width, int height);
    void OnMove(int x, int y);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    void OnRButtonDown(UINT flags, POINT point);
    void OnRButtonUp(UINT flags, POINT point);
    void OnRButtonDblClk(UINT flags, POINT point);
    void OnMButtonDown(UINT flags, POINT point);
    void OnMButtonUp(UINT flags, POINT point);
    BOOL OnMouseWheel(UINT flags, short delta, POINT point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT character, UINT repeat, UINT flags);
    void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    void OnSysKeyUp(UINT key, UINT repeat, UINT flags);
    void OnSysChar(UINT character, UINT repeat, UINT flags);
    void OnSetFocus(HWND previous);
    void OnKillFocus(HWND next);
    void OnInitMenuPopup(HMENU popup, UINT index, BOOL systemMenu);
    // Owner-drawn items of controls are reflected to a control with an
    // object (OnChildNotify); menu items and others get the default.
    void OnMeasureItem(int id, MEASUREITEMSTRUCT* item);
    void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    LRESULT OnMenuChar(UINT character, UINT flags, HMENU menu);
    void OnMoving(UINT edge, RECT* rect);
    void OnSettingChange(UINT flags, const char* section);
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnDropFiles(HDROP drop);
    void OnActivateApp(BOOL active, DWORD threadId);
    void OnActivate(UINT state, HWND other, BOOL minimized);
    void OnShowWindow(BOOL show, UINT status);
    void OnContextMenu(HWND window, POINT point);
    // Scrolling that no entry handles is reflected to a trackbar or scroll
    // bar with an object of its own (OnChildNotify).
    void OnHScroll(UINT code, UINT position, HWND bar);
    void OnVScroll(UINT code, UINT position, HWND bar);

  protected:
    // The creation record CreateEx hands PreCreateWindow.
    static CREATESTRUCT CreateStructFor(DWORD exStyle, const char* className, const char* windowName,
                                        DWORD style, const RECT& rect, CWnd* parent, UINT_PTR idOrMenu,
                                        void* param);
    // Framework-made windows that delete themselves when their window goes
    // (frames, views) call this from PostNcDestroy.
    void ReleaseFrameworkOwnership();

  private:
    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend class AfxCreationHook;
    void FinishNcDestroy();

    struct ToolTips;
    void RelayToolTip(const MSG& msg);

    HWND hwnd_ = nullptr;
    WNDPROC superProc_ = nullptr;
    bool temporary_ = false;
    std::unique_ptr<ToolTips> toolTips_;
};

// Keeps an object the framework made by class name (a frame, a view) until
// its window is gone: the object calls ReleaseFrameworkOwnership from
// PostNcDestroy, which deletes it.
void AfxAdoptWindowObject(std::unique_ptr<CWnd> object);

// The framework's window classes, registered on first use: "AfxWnd" (no
// background) and "AfxFrameOrView" (the window colour, double clicks).
const char* AfxWndClassName();
const char* AfxFrameOrViewClassName();
// Registers a class with the framework's procedure and answers its name
// (the same arguments give the same class).
const char* AfxRegisterWndClass(UINT style, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                HICON icon = nullptr);
