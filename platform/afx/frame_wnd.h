#pragma once
// CFrameWnd: a top-level window around a view, with a menu bar, bars (its
// children with ids from AFX_IDW_TOOLBAR up to the panes': a toolbar at the
// top, a status bar at the bottom, or docked on any side, control_bar.h)
// and an accelerator table.
// LoadFrame takes the menu, the accelerators, the icon and the title (the
// first line of the string) from resource `id` of the resource chain; the
// two icons it loads (large and small) are the frame's, destroyed when its
// window goes.
//
// Command routing: a command reaching the frame goes to the active view
// (which passes it to its document, then the document's template), then to
// the frame's own map, then to the application. When a popup of the menu
// opens, the frame asks the same route for the state of each item
// (CCmdUI); items whose command nobody handles are disabled. When the
// program is idle the frame has its bars update their items the same way.

#include "platform/afx/afx_string.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/wnd.h"
#include "platform/resources/accelerators.h"

class CControlBar;
class CView;
class CDocument;
class CDocTemplate;

// What the framework hands to a frame it creates for a document.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// Frame style: the title shows the document's name before the application's.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

class CFrameWnd : public CWnd {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL Create(const char* className, const char* title, DWORD style, const RECT& rect,
                CWnd* parent = nullptr, HMENU menu = nullptr, DWORD exStyle = 0,
                CCreateContext* context = nullptr);

    // Makes the view of the context (the client of the frame).
    virtual BOOL OnCreateClient(CREATESTRUCT* cs, CCreateContext* context);
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);

    CView* GetActiveView() const { return activeView_; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    // Places the bars and gives the view the rest of the client area. Bars
    // never docked stand outermost in creation order (on their bar style's
    // side: the status bar at the bottom, a toolbar at the top); inside them
    // the docked bars of the top, the bottom, then the left and the right
    // side, each side's bars in the order they were docked, the outer first.
    virtual void RecalcLayout(BOOL notify = TRUE);

    // Lets bars dock on these sides (CBRS_ALIGN_ bits; 0: none).
    void EnableDocking(DWORD sides);
    DWORD GetDockingSides() const { return dockingSides_; }
    // Docks a bar of this frame on a side (AFX_IDW_DOCKBAR_*; 0: the first of
    // top, bottom, left and right that the frame and the bar allow), after
    // the bars already there, and lays the frame out. FALSE, and the bar
    // stays where it is, when the frame or the bar refuses that side.
    BOOL DockControlBar(CControlBar* bar, UINT dockBarId = 0, const RECT* rect = nullptr);
    // The side a bar dragged to a screen point docks on: the edge of the
    // client area nearest to the point among the sides both allow; 0 when
    // the point lies away from the frame's window.
    UINT DockSideAt(const CControlBar& bar, POINT screen) const;
    // After the document is ready: the view becomes active and gets its
    // initial update; then the frame is shown when makeVisible.
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    virtual void ActivateFrame(int showCommand = -1);
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    // The idle update of the bars (WM_IDLEUPDATECMDUI to the frame's children).
    void OnIdleUpdateCmdUI();

    BOOL LoadAccelTable(UINT id);
    HACCEL AcceleratorTable() const { return accelerators_; }
    // Whether menu items of commands nobody handles are disabled (TRUE).
    void SetAutoMenuEnable(BOOL enable) { autoMenuEnable_ = enable != FALSE; }
    const CString& FrameTitle() const { return title_; }

    BOOL OnCmdMsg(UINT id, int code, void* extra, CommandProbe* probe) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

    int OnCreate(CREATESTRUCT* cs);
    void OnDestroy();
    void OnClose();
    void OnSize(UINT kind, int width, int height);
    void OnSetFocus(HWND previous);
    // Tells the active view (OnActivateFrame) before the activation's default.
    void OnActivate(UINT state, HWND other, BOOL minimized);
    void OnInitMenuPopup(HMENU popup, UINT index, BOOL systemMenu);
    BOOL OnEraseBkgnd(HDC dc);
    // The message pane of the status bar (child AFX_IDW_STATUS_BAR), if any.
    void SetMessageText(const char* text);
    // The prompt of command `id` (the first line of its string; the idle
    // prompt for AFX_IDS_IDLEMESSAGE or a command without one) in that pane.
    void SetMessageText(UINT id);
    // The tip of a bar's item: the second line of its command's string
    // (TTN_NEEDTEXT from a bar's tooltip; tools named by their window give
    // that window's id). FALSE for a tool without a command.
    BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    // A menu item's prompt (its string's first line) while it is highlighted,
    // the idle message when the menu closes.
    void OnMenuSelect(UINT item, UINT flags, HMENU menu);
    // The lock-key indicators show while their key is toggled on.
    void OnUpdateKeyIndicator(CCmdUI* state);
    // Opens each dropped file as the document, in order, and frees the drop.
    void OnDropFiles(HDROP drop);

  private:
    void DestroyLoadedIcons();

    CView* activeView_ = nullptr;
    HACCEL accelerators_ = nullptr;
    HICON loadedIcons_[2] = {}; // LoadFrame's, by ICON_SMALL and ICON_BIG
    CString title_;
    bool autoMenuEnable_ = true;
    bool addToTitle_ = false;
    DWORD dockingSides_ = 0;
    unsigned dockTurns_ = 0;
};
