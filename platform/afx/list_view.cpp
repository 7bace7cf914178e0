/*
 * Makes the view window itself a list view: PreCreateWindow swaps in the list view class, and
 * GetListCtrl hands out a CListCtrl borrowing the view's own handle.
 */
#include "platform/afx/list_view.h"

#include "platform/win/controls/common_controls.h"
#include "platform/win/controls/list_view_types.h"

const CRuntimeClass* CListView::Class()
{
    static const CRuntimeClass cls("CListView", &CView::Class, nullptr);
    return &cls;
}

const MessageMap& CListView::ThisMessageMap()
{
    static const MessageMap map(&CView::ThisMessageMap, {
                                                            on::Paint(&CListView::OnPaint),
                                                            on::Destroy(&CListView::OnDestroy),
                                                        });
    return map;
}

BOOL CListView::PreCreateWindow(CREATESTRUCT& cs)
{
    InitCommonControls();
    cs.lpszClass = WC_LISTVIEW;
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

CListCtrl& CListView::GetListCtrl()
{
    // Rebinds only when the borrowed handle no longer matches the view's, leaving control_ empty
    // when the view has no window.
    if (control_.GetSafeHwnd() != GetSafeHwnd()) {
        control_.Detach();
        if (GetSafeHwnd()) control_.AttachTemporary(GetSafeHwnd());
    }
    return control_;
}

void CListView::OnDestroy()
{
    // Drops the borrowed handle before the base handles the destruction.
    control_.Detach();
    CView::OnDestroy();
}
