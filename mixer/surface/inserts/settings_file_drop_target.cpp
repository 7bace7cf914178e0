/*
 * Accepts a drag of exactly one file with the left button, refuses the right button, and passes
 * the dropped path to view_->LoadDroppedFile. OnDragEnter and OnDragOver set accepted_ and
 * dropEffect_, and OnDropEx reads them.
 */
#include "mixer/surface/inserts/settings_file_drop_target.h"

#include "platform/afx/ole_dropped_files.h"
#include "platform/win/input/input_types.h"

DROPEFFECT CSettingsFileDropTarget::OnDragEnter(CWnd*, COleDataObject* data, DWORD keyState, POINT)
{
    dropEffect_ = DROPEFFECT_NONE;
    if (keyState & MK_RBUTTON) {
        accepted_ = FALSE;
        return DROPEFFECT_NONE;
    }
    if ((keyState & MK_LBUTTON) && CountDroppedFiles(data) == 1) {
        accepted_ = TRUE;
        dropEffect_ = DROPEFFECT_COPY;
    }
    return dropEffect_;
}

DROPEFFECT CSettingsFileDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD keyState, POINT)
{
    if (keyState & MK_LBUTTON) {
        accepted_ = TRUE;
        dropEffect_ = DROPEFFECT_COPY;
    } else if (keyState & MK_RBUTTON) {
        accepted_ = FALSE;
        dropEffect_ = DROPEFFECT_NONE;
    }
    return dropEffect_;
}

DROPEFFECT CSettingsFileDropTarget::OnDropEx(CWnd*, COleDataObject* data, DROPEFFECT, DROPEFFECT, POINT)
{
    if (!accepted_) return DROPEFFECT_NONE;
    // accepted_ is cleared so each accepted drag allows one drop.
    accepted_ = FALSE;
    const std::string path = OnlyDroppedFile(data);
    // An empty path, a missing view or a failed load reports no drop effect.
    if (path.empty() || !view_ || !view_->LoadDroppedFile(path.c_str())) dropEffect_ = DROPEFFECT_NONE;
    return dropEffect_;
}
