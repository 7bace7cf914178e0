#pragma once
// CEffectDropTarget: the drop target of a window that takes dragged effects
// (effect_drag_record.h): a channel strip's insert button, an aux bus
// button, an insert popup's view. The window creates it in its WM_CREATE
// handling, registers it for itself (Register), sets its mode at once and
// deletes it in its destructor (which revokes it).
//
// While a drag moves over the window it answers DROPEFFECT_MOVE with the left
// button down and "no drop" with the right button, in mode None, over the
// no-drop area (an insert popup's header) and for data without a record. At
// the drop it reads the record from the mixer's private format and checks it
// (effect_drag_record.h, then effect_drag_check.h against the engine); only
// a record that passes every check reaches the window:
//   - StripInsertButton, AuxBusPanel: IEffectDropWindow::OnEffectDropped;
//   - InsertPopupView: IInsertChainDropWindow::DropAtEnd when the point lies
//     in the chain's append area, else DropAtPoint.
// The window changes the engine through the document's wrappers; the target
// never does. The drop answers DROPEFFECT_MOVE when the window was handed a
// record, DROPEFFECT_NONE when it was not. An image-list drag image the
// source shows is moved along (CImageList's drag calls); the source ends it.
// UI thread (OLE's drag loop) only.

#include "mixer/surface/inserts/effect_drag_record.h"

#include "platform/afx/ole_drop_target.h"

class CMixerEngineCalls;

enum EffectDropMode : int {
    EffectDropNone = -1,
    EffectDropStripInsertButton = 0,
    EffectDropAuxBusPanel = 1,
    EffectDropInsertPopupView = 2,
};

// A strip's insert button or an aux bus button.
class IEffectDropWindow {
  public:
    virtual ~IEffectDropWindow() = default;
    // A checked record dropped on the window.
    virtual void OnEffectDropped(const EffectDragRecord* record) = 0;
};

// An insert popup's view.
class IInsertChainDropWindow {
  public:
    virtual ~IInsertChainDropWindow() = default;
    // The header (no drops) and the chain's append area, in the view's
    // logical coordinates or, with toDevice, its client's device coordinates.
    virtual void GetHeaderRect(RECT* rect, BOOL toDevice) = 0;
    virtual void GetChainRect(RECT* rect, BOOL toDevice) = 0;
    virtual void DropAtEnd(const EffectDragRecord* record) = 0;
    // point: client (device) coordinates of the view.
    virtual void DropAtPoint(const EffectDragRecord* record, POINT point) = 0;
};

class CEffectDropTarget : public COleDropTarget {
  public:
    // owner: the window it is registered for; engine: what records are
    // checked against (the document). Mode None until SetMode.
    CEffectDropTarget(CWnd* owner, CMixerEngineCalls* engine);

    // StripInsertButton or AuxBusPanel with the window's handler.
    void SetMode(EffectDropMode mode, IEffectDropWindow* window);
    // InsertPopupView with the view's chain.
    void SetMode(EffectDropMode mode, IInsertChainDropWindow* view);
    EffectDropMode GetMode() const { return mode_; }

    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point) override;
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point) override;
    DROPEFFECT OnDropEx(CWnd* wnd, COleDataObject* data, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        POINT point) override;
    void OnDragLeave(CWnd* wnd) override;

    // What the last drop found: Valid when it reached the window; otherwise
    // the first check the record failed (WrongSize also for data that held
    // no record at all).
    EffectDragCheck LastDropCheck() const { return lastCheck_; }

  private:
    // The dropped record, read and checked; lastCheck_ says how it went.
    bool ReadDroppedRecord(COleDataObject* data, EffectDragRecord* record);
    void HandOver(const EffectDragRecord& record, POINT point);

    CWnd* owner_;
    CMixerEngineCalls* engine_;
    DROPEFFECT dropEffect_ = DROPEFFECT_NONE;
    BOOL accepted_ = FALSE;
    RECT noDropRect_{};
    EffectDropMode mode_ = EffectDropNone;
    IEffectDropWindow* window_ = nullptr;
    IInsertChainDropWindow* chain_ = nullptr;
    EffectDragCheck lastCheck_ = EffectDragCheck::Valid;
};
