#pragma once
// CFormView: a view that is a form made from a dialog template of the
// resource chain, filling its frame's client area as any view does. The
// template's controls are children of the view; its caption, frame and
// position are dropped (the frame places the view). Commands and control
// notifications route as for any view: view, document, frame, application.
// The form's keyboard is the dialog manager's (Tab, the arrows, mnemonics,
// Enter and Escape), after the frames' accelerators. The control that had
// the focus when the frame was deactivated gets it again when the view does
// (the frame activated again); else the first control that takes it. The
// initial update fills the controls from the fields (UpdateData(FALSE)).
// The logical size is the template's size; scrolling moves the controls.
// Everything runs on the UI thread.

#include "platform/afx/view.h"

class CFormView : public CScrollView {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    explicit CFormView(UINT templateId) : templateId_(templateId) {}
    UINT TemplateId() const { return templateId_; }

    // Makes the form from the template as child `id` of parent, with the
    // styles of the view (PreCreateWindow may change them); the class name
    // is the dialog class's. FALSE when the template is missing or
    // malformed or a control cannot be made; a self-deleting view is gone then.
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT_PTR id, void* param = nullptr) override;

    void OnInitialUpdate() override;
    // The controls draw themselves on the dialog's background.
    void OnDraw(CDC* dc) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnActivateFrame(UINT state, CFrameWnd* frame) override;

    void OnSetFocus(HWND previous);

  private:
    UINT templateId_;
    HWND focusControl_ = nullptr; // the control that had the focus as the frame was deactivated
};
