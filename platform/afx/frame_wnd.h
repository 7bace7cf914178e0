#pragma once
// CFrameWnd: a top-level window around a view, with a menu bar, bars (a
// toolbar at the top, a status bar at the bottom: its children with ids
// from AFX_IDW_TOOLBAR up to the status bar's) and an accelerator table.
// LoadFrame takes the menu, the accelerators, the icon and the title (the
// first line of the string) from resource `id` of the resource chain.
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
    // Places the bars and gives the view the rest of the client area.
    virtual void RecalcLayout(BOOL notify = TRUE);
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
    void OnInitMenuPopup(HMENU popup, UINT index, BOOL systemMenu);
    BOOL OnEraseBkgnd(HDC dc);
    // The message pane of the status bar (child AFX_IDW_STATUS_BAR), if any.
    void SetMessageText(const char* text);
    // A menu item's prompt (its string's first line) while it is highlighted,
    // the idle message when the menu closes.
    void OnMenuSelect(UINT item, UINT flags, HMENU menu);
    // The lock-key indicators show while their key is toggled on.
    void OnUpdateKeyIndicator(CCmdUI* state);
    // Opens each dropped file as the document, in order, and frees the drop.
    void OnDropFiles(HDROP drop);

  private:
    CView* activeView_ = nullptr;
    HACCEL accelerators_ = nullptr;
    CString title_;
    bool autoMenuEnable_ = true;
    bool addToTitle_ = false;
};
