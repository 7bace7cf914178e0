/*
 * Runs the drop target's drag cycle. OnDragEnter decides once per drag whether the drag is taken
 * and keeps the single file's path. OnDragOver repeats that decision for each move. OnDrop hands
 * the path to the owner slot or dialog, and OnDragLeave drops the state.
 */
#include "banks/bankdesk/slots/file_drop_target.h"

#include "banks/bankdesk/slots/bank_file_slot.h"
#include "platform/afx/ole_dropped_files.h"

DROPEFFECT CFileDropTarget::OnDragEnter(CWnd*, COleDataObject* data, DWORD, POINT)
{
    accept_ = 0;
    const UINT count = CountDroppedFiles(data);
    droppedFile_ = OnlyDroppedFile(data);
    int wanted = 0;
    // The slot wins when both owners are set. With neither owner, wanted stays 0 and the drag is
    // refused.
    if (ownerSlot_)
        wanted = ownerSlot_->AcceptsDrop();
    else if (ownerDialog_)
        wanted = ownerDialog_->AcceptsDrop();
    if (wanted && count == 1 && !droppedFile_.empty()) accept_ = 1;
    return accept_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

DROPEFFECT CFileDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, POINT)
{
    return accept_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

void CFileDropTarget::OnDragLeave(CWnd*)
{
    accept_ = 0;
    droppedFile_.clear();
}

BOOL CFileDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, POINT)
{
    if (!accept_) return FALSE;
    accept_ = 0;
    // The path is moved out and the member cleared, because a moved-from string is left in an
    // unspecified state. Nothing of this drag then remains once the owner has the file.
    const std::string path = std::move(droppedFile_);
    droppedFile_.clear();
    if (ownerSlot_) return ownerSlot_->DropFile(path) != 0;
    if (ownerDialog_) return ownerDialog_->LoadDroppedFile(path) != 0;
    // Nobody to hand the file to: nothing was done.
    return FALSE;
}
