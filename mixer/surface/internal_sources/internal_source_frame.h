#pragma once
// CInternalSourceFrame: the small child frame that holds the internal-
// sources list (CInternalSourceView) inside the internal-sources dialog, so
// that the list can be one of the mixer document's views. It makes its view
// when its window is created and deletes itself when its window goes.
// UI thread only.

#include "platform/afx/frame_wnd.h"

class CDocument;
class CInternalSourceView;

class CInternalSourceFrame : public CFrameWnd {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }

    // A child frame of `dialog` at `rect` with the control id, its view
    // showing `document`. On success the frame belongs to its window; on
    // failure nothing is left behind and nullptr comes back.
    static CInternalSourceFrame* CreateIn(CWnd* dialog, const RECT& rect, UINT id, CDocument* document);

    CInternalSourceView* GetListView() const;
};
