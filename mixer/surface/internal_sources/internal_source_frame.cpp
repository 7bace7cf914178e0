/*
 * Gives the frame a runtime class and builds it as a child control of a dialog, with a creation
 * context that makes a CInternalSourceView on the given document. CreateIn hands the frame object
 * to the window-object registry once its window exists. It then finds the view by the first-pane
 * id and activates it, destroying the window if no such view appeared.
 */
#include "mixer/surface/internal_sources/internal_source_frame.h"

#include "mixer/surface/internal_sources/internal_source_view.h"

#include "platform/afx/document.h"

const CRuntimeClass* CInternalSourceFrame::Class()
{
    static const CRuntimeClass cls("CInternalSourceFrame", &CFrameWnd::Class,
                                   &CreatorOf<CInternalSourceFrame>);
    return &cls;
}

CInternalSourceFrame* CInternalSourceFrame::CreateIn(CWnd* dialog, const RECT& rect, UINT id,
                                                     CDocument* document)
{
    if (!dialog || !document) return nullptr;
    auto frame = std::make_unique<CInternalSourceFrame>();
    CCreateContext context;
    context.m_pNewViewClass = CInternalSourceView::Class();
    context.m_pCurrentDoc = document;
    if (!frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, dialog, id, &context))
        return nullptr;
    CInternalSourceFrame* made = frame.get();
    // After adoption the unique_ptr is empty, so made is the only handle left and the window owns
    // the object.
    AfxAdoptWindowObject(std::move(frame));
    auto* view = made->GetListView();
    if (!view) {
        made->DestroyWindow();
        return nullptr;
    }
    made->SetActiveView(view);
    return made;
}

CInternalSourceView* CInternalSourceFrame::GetListView() const
{
    CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST);
    // dynamic_cast yields nullptr when the first pane is missing or of another class, which
    // CreateIn treats as failure.
    return dynamic_cast<CInternalSourceView*>(pane);
}
