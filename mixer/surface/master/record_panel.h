#pragma once
// CRecordPanel: the 43 x 65 child of the right-hand panel of the mixer
// surface that shows and chooses what the card records. Its source button
// (id 40) shows the picture of the record source and opens the record menu
// (197), which the main mixer view owns: the view prepares it, receives its
// commands and asks this panel to turn a command into a record selection.
// The record-level knob (id 41) moves the document's record level. The
// title says where the recording goes (the host's record channels or
// another host channel pair), the lamp whether anything is recorded.
//
// Made by the view by class name (kRecordPanelClassName) through
// IRecordPanelWindow. UI thread only.

#include "mixer/surface/master/record_sources.h"
#include "mixer/surface/surface_windows.h"

#include "controls/knob.h"
#include "controls/owner_draw_button.h"

#include "platform/afx/wnd.h"

class CWordParameter;

class CRecordPanel : public CWnd, public IRecordPanelWindow {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    static constexpr UINT kSourceButtonId = 40;
    static constexpr UINT kKnobId = 41;
    static constexpr DWORD kSourceHelpContext = 120;
    static constexpr DWORD kKnobHelpContext = 121;

    CRecordPanel();
    ~CRecordPanel() override;

    // The knob's style filled and the knob bound to the record level;
    // called before Create.
    void BindLevel(CWordParameter* recordLevel);
    BOOL Create(CWnd* view, CMixdeskDoc* doc, const RECT& rect, UINT id);
    // Adds WS_EX_TRANSPARENT: the view's background shows through.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Tab and Shift+Tab move the focus among the panel's controls.
    BOOL PreTranslateMessage(MSG* msg) override;

    // IRecordPanelWindow. The selection's mode is 0-9 (the source part);
    // variant 1 while the recording goes to the host's record channels.
    BOOL CreatePanel(CWnd* view, CMixdeskDoc* doc, const RECT& rect, UINT id) override;
    void ShowRecordSelection(WORD mode, WORD a, WORD b, int variant) override;
    void OnRecordSourceChanged(int previous, int current) override;
    BOOL TranslateRecordCommand(UINT command, WORD* mode, WORD* a, WORD* b, int* sourceIndex) override;
    int SourceIndex() const { return sourceIndex_; }

    // The output variant changed: the title is redrawn.
    void ShowRecordOutput(BOOL hostRecordVariant);

    // What the panel shows, for those who watch it.
    BOOL IsHostRecordVariant() const { return hostRecordVariant_; }
    const RecordSourcePictures& ShownPictures() const { return shownPictures_; }
    BOOL HasFocusMark() const { return focused_; }
    DWORD HelpContext() const { return helpContext_; }
    COwnerDrawButton& SourceButton() { return sourceButton_; }
    CKnob& Knob() { return knob_; }

  private:
    int OnCreate(CREATESTRUCT* cs);
    void OnPaint();
    void OnSetFocus(HWND previous);
    void OnKillFocus(HWND next);
    void OnLButtonDown(UINT flags, POINT point);
    LRESULT OnHelp(WPARAM, LPARAM helpInfo);
    void OnSourceButton();
    LRESULT OnCommandHelp(WPARAM, LPARAM);
    BOOL OnNeedText(UINT, NMHDR* header, LRESULT* result);

    // The source button shows the pictures of source `index` (0-20).
    void ShowPictures(int index);
    // The text after the source tip: where the recording goes.
    std::string OutputText() const;

    CWnd* view_ = nullptr;
    CMixdeskDoc* doc_ = nullptr;
    BOOL focused_ = FALSE;
    DWORD helpContext_ = static_cast<DWORD>(-1);
    BOOL hostRecordVariant_ = FALSE;
    COwnerDrawButton sourceButton_;
    CKnob knob_;
    KnobStyle knobStyle_;
    int sourceIndex_ = 0;
    RecordSourcePictures shownPictures_;
};
