#pragma once
// CFileDropTarget: takes one file dragged from the file manager onto a
// bank file slot's list, or onto the main dialog as a whole. With an owner
// slot the slot decides (AcceptsDrop) and handles the file (DropFile);
// without one, the owner dialog does (a dropped bank snapshot is opened).
// A drag of anything but exactly one file is refused, and so is one the
// owner does not want now. A drop that reaches neither an owner slot nor a
// dialog does nothing and says so. UI thread (the drag loop) only.

#include "platform/afx/ole_drop_target.h"

#include <string>

class CBankFileSlot;

// What the main dialog offers as the owner of the dialog-level drop target.
class IBankdeskDropOwner {
  public:
    // Nonzero while a dropped file is wanted.
    virtual int AcceptsDrop() = 0;
    // Opens the dropped file; nonzero when it was taken.
    virtual int LoadDroppedFile(const std::string& path) = 0;
    // The MIDI output flag, which a slot clears while the bank engine loads
    // a dropped file (nothing is then sent to the synthesizer) and sets
    // again afterwards. Nothing in the base.
    virtual void SetMidiOutput(BOOL) {}

  protected:
    ~IBankdeskDropOwner() = default;
};

class CFileDropTarget : public COleDropTarget {
  public:
    void SetOwnerSlot(CBankFileSlot* slot) { ownerSlot_ = slot; }
    void SetOwnerDialog(IBankdeskDropOwner* dialog) { ownerDialog_ = dialog; }

    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point) override;
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point) override;
    void OnDragLeave(CWnd* wnd) override;
    BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT dropEffect, POINT point) override;

  private:
    CBankFileSlot* ownerSlot_ = nullptr;
    std::string droppedFile_; // the first file of the current drag
    int accept_ = 0;          // 1: the current drag is taken as a copy
    IBankdeskDropOwner* ownerDialog_ = nullptr;
};
