#pragma once
// CView: a child window of a frame that shows a document. The frame makes it
// from the view class of its creation context; it registers with the
// document on creation and leaves it when its window goes, deleting itself
// when the framework made it. Commands it does not handle go on to its
// document. Painting draws through OnDraw after OnPrepareDC.
//
// CScrollView adds a logical size larger than the window: OnPrepareDC moves
// the drawing origin by the scroll position, and scrolling moves what is
// drawn and the children with it.

#include "platform/afx/dc.h"
#include "platform/afx/printing.h"
#include "platform/afx/wnd.h"

class CDocument;
struct CCreateContext;

class CView : public CWnd {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CDocument* GetDocument() const { return document_; }

    // The first update after the document is loaded: OnUpdate(nullptr, 0, nullptr).
    virtual void OnInitialUpdate();
    // A change of the document told by UpdateAllViews; the base repaints the view.
    virtual void OnUpdate(CView* sender, LPARAM hint, void* hintObject);
    virtual void OnDraw(CDC* dc) = 0;
    virtual void OnPrepareDC(CDC* dc);
    // The frame made this view active (or another one).
    virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated);
    // The view's frame was activated or deactivated (a WA_ state), told
    // before the keyboard focus moves.
    virtual void OnActivateFrame(UINT state, CFrameWnd* frame);

    // Printing (printing.h). A view that prints lists the framework's print
    // commands in its map with the handlers below and overrides
    // OnPreparePrinting to call DoPreparePrinting, which finds the printer
    // (and says so when there is none); the base prepares nothing (FALSE).
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    BOOL DoPreparePrinting(CPrintInfo* info);
    // ID_FILE_PRINT (through the print dialog) and ID_FILE_PRINT_DIRECT (to
    // the default printer), by id; ID_FILE_PRINT_PREVIEW.
    void OnFilePrint(UINT id);
    void OnFilePrintPreview();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, CommandProbe* probe) override;
    void PostNcDestroy() override;

    // Registers with the document (idempotent); views whose window class has
    // a procedure of its own never see WM_CREATE, so the frame does it too.
    void ConnectDocument(CDocument* document);
    // For the document's destructor.
    void ForgetDocument() { document_ = nullptr; }

    int OnCreate(CREATESTRUCT* cs);
    void OnDestroy();
    void OnPaint();

  private:
    CDocument* document_ = nullptr;
};

// Mapping modes of SetScrollSizes (only the pixel mode is offered).
constexpr int MM_TEXT = 1;

class CScrollView : public CView {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }

    // The logical size of the view's content; page and line sizes are kept
    // for scrolling by pages and lines (0: a tenth and a hundredth).
    void SetScrollSizes(int mapMode, SIZE total, SIZE page = {0, 0}, SIZE line = {0, 0});
    SIZE GetTotalSize() const { return total_; }
    POINT GetScrollPosition() const { return position_; }
    // Scrolls so that `point` of the content is at the top left, within the
    // content's bounds, and repaints.
    void ScrollToPosition(POINT point);
    // Scrolls by whole lines (negative: towards the start).
    void ScrollByLines(int dx, int dy);

    void OnPrepareDC(CDC* dc) override;

  private:
    SIZE total_{0, 0};
    SIZE page_{0, 0};
    SIZE line_{0, 0};
    POINT position_{0, 0};
};
