/*
 * Views here join their document when their window is created from a creation context and leave it
 * when the window is destroyed. Commands a view does not handle go on to its document. Painting
 * always runs OnPrepareDC before OnDraw, so a subclass can shift the coordinates that drawing
 * uses. The scroll view keeps a total size, page and line steps, and a position clamped to the
 * content less the client area. Scrolling moves the window contents by the change in position, and
 * OnPrepareDC offsets the viewport origin by that position.
 */
#include "platform/afx/view.h"

#include "platform/afx/command_ids.h"
#include "platform/afx/document.h"
#include "platform/afx/frame_wnd.h"
#include "platform/gdi/gdi.h"
#include "platform/win/painting/paint.h"

#include <algorithm>

const CRuntimeClass* CView::Class()
{
    static const CRuntimeClass cls("CView", &CWnd::Class, nullptr);
    return &cls;
}

const MessageMap& CView::ThisMessageMap()
{
    static const MessageMap map(&CWnd::ThisMessageMap, {
                                                           on::Create(&CView::OnCreate),
                                                           on::Destroy(&CView::OnDestroy),
                                                           on::Paint(&CView::OnPaint),
                                                       });
    return map;
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    // A window class chosen by the caller is kept; only a missing one gets the framework's class.
    if (!cs.lpszClass) cs.lpszClass = AfxFrameOrViewClassName();
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

int CView::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    // A view made without a creation context has no lpCreateParams and starts with no document.
    if (context) ConnectDocument(context->m_pCurrentDoc);
    return 0;
}

void CView::ConnectDocument(CDocument* document)
{
    // The early return makes repeated calls harmless, so OnCreate and the frame can both connect
    // the same view without registering it twice.
    if (!document || document_ == document) return;
    if (document_) document_->RemoveView(this);
    document_ = document;
    document_->AddView(this);
}

void CView::OnDestroy()
{
    if (CFrameWnd* frame = GetParentFrame()) {
        // Clearing the frame's active view first keeps the frame from holding a pointer to this
        // view once it is destroyed.
        if (frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
    }
    if (document_) document_->RemoveView(this);
    document_ = nullptr;
    CWnd::OnDestroy();
}

void CView::PostNcDestroy()
{
    ReleaseFrameworkOwnership();
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnPrepareDC(CDC*) {}

BOOL CView::OnPreparePrinting(CPrintInfo*)
{
    return FALSE;
}

BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    return info && AfxFindPrinter(*info);
}

// Printing ends once it is prepared: without a printer there is no job to
// run (printing.h).
void CView::OnFilePrint(UINT id)
{
    CPrintInfo info;
    info.m_bDirect = id == ID_FILE_PRINT_DIRECT;
    // The result is ignored because no print job follows preparation.
    OnPreparePrinting(&info);
}

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.m_bPreview = TRUE;
    OnPreparePrinting(&info);
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, void*)
{
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL, CView*, CView*) {}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra, CommandProbe* probe)
{
    // The view's own map is searched first and then the document's. An id the view lacks, such as
    // the document's command, is handled by the document.
    if (CWnd::OnCmdMsg(id, code, extra, probe)) return TRUE;
    return document_ ? document_->OnCmdMsg(id, code, extra, probe) : FALSE;
}

const CRuntimeClass* CScrollView::Class()
{
    static const CRuntimeClass cls("CScrollView", &CView::Class, nullptr);
    return &cls;
}

void CScrollView::SetScrollSizes(int, SIZE total, SIZE page, SIZE line)
{
    total_ = {std::max(0, total.cx), std::max(0, total.cy)};
    // With no page or line size given, a 400 by 300 total gives a page of 40 by 30 and a line of 4
    // by 3. Each line dimension is at least 1, so even a total under 100 still scrolls.
    page_ = page.cx > 0 && page.cy > 0 ? page : SIZE{total_.cx / 10, total_.cy / 10};
    line_ =
        line.cx > 0 && line.cy > 0 ? line : SIZE{std::max(1, total_.cx / 100), std::max(1, total_.cy / 100)};
    // The current position is clamped again against the new total.
    ScrollToPosition(position_);
}

void CScrollView::ScrollToPosition(POINT point)
{
    RECT client{};
    GetClientRect(&client);
    // For a total width of 400 and a client width of 100, maxX is 300. Content narrower than the
    // client gives 0, so no scrolling is possible.
    int maxX = std::max(0, total_.cx - (client.right - client.left));
    int maxY = std::max(0, total_.cy - (client.bottom - client.top));
    POINT clamped{std::clamp(point.x, 0, maxX), std::clamp(point.y, 0, maxY)};
    // An unchanged position returns early, with no scroll and no repaint.
    if (clamped.x == position_.x && clamped.y == position_.y) return;
    POINT previous = position_;
    position_ = clamped;
    // The drawn content and the children (a form's controls) move together;
    // only the uncovered part is drawn again.
    if (GetSafeHwnd()) ScrollWindow(GetSafeHwnd(), previous.x - clamped.x, previous.y - clamped.y, nullptr, nullptr);
}

void CScrollView::ScrollByLines(int dx, int dy)
{
    // Steps are counted in lines, so dy = 3 with a 3-pixel line asks for 9 pixels, which
    // ScrollToPosition then clamps.
    ScrollToPosition(POINT{position_.x + dx * line_.cx, position_.y + dy * line_.cy});
}

void CScrollView::OnPrepareDC(CDC* dc)
{
    // The origin is the negated position: at y = 9, content point 9 is drawn at the client's top.
    dc->SetViewportOrg(-position_.x, -position_.y);
}
