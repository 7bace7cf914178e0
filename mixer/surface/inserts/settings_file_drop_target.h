#pragma once
// CSettingsFileDropTarget: lets an effect editor's view take one effect
// settings file (".FXS") dragged from the file manager. The view creates it
// on its first initial update, registers it for itself, gives it the view
// (SetView) and deletes it when it goes (which revokes it).
//
// With the left button the cursor shows "copy" over the view (with the
// right button "no drop"); at the drop, the file list (CF_HDROP) is read and
// only a list of exactly one file reaches the view's LoadDroppedFile. Two or
// more files load nothing and the drop answers DROPEFFECT_NONE, as does a
// load the view refuses. UI thread (OLE's drag loop) only.

#include "platform/afx/ole_drop_target.h"

#include <string>

// The view that loads a dropped settings file (the effect editors' common
// view).
class ISettingsFileDropView {
  public:
    virtual ~ISettingsFileDropView() = default;
    // TRUE when the file was loaded.
    virtual BOOL LoadDroppedFile(const char* path) = 0;
};

class CSettingsFileDropTarget : public COleDropTarget {
  public:
    void SetView(ISettingsFileDropView* view) { view_ = view; }

    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point) override;
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point) override;
    DROPEFFECT OnDropEx(CWnd* wnd, COleDataObject* data, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        POINT point) override;
    void OnDragLeave(CWnd*) override {}

  private:
    ISettingsFileDropView* view_ = nullptr;
    DROPEFFECT dropEffect_ = DROPEFFECT_NONE;
    BOOL accepted_ = FALSE;
};
