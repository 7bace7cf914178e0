#pragma once
// CAuxBusPanel: the aux bus panel at the top of the mixer surface's right-
// hand column. For each of the four aux buses it shows a send button (where
// the bus is sent: nothing, a stereo effect, a physical output pair, or the
// recorder), a return-level bar bound to the document's return level, and a
// return button (where the bus returns from: nothing, the effect's own
// output, a physical input pair). The buttons open the send and return
// menus; an effect dropped on a send button sends the bus to it.
//
// The panel keeps no routing of its own: every change goes to the engine
// through the document's wrappers, and the texts are read again when the
// engine's notification comes back (WM_MIXDESK_AUX_BUS_ROUTING from the main
// view) or when the whole mixer is reloaded. A bus that becomes the record
// source stops sending, and its send button says so in red. The main mixer
// view creates it by class name (IAuxBusPanelWindow). UI thread only.

#include "mixer/surface/inserts/effect_drag_record.h"
#include "mixer/surface/surface_windows.h"

#include "controls/bar_slider.h"
#include "controls/owner_draw_button.h"
#include "platform/afx/wnd.h"
#include "varimix/varimix_ids.h"

#include <array>
#include <memory>
#include <string>

class CAuxBusButton;
class CMainMixerView;
class CMixdeskDoc;
class CWordParameter;

class CAuxBusPanel : public CWnd, public IAuxBusPanelWindow {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CAuxBusPanel();
    ~CAuxBusPanel() override;

    // IAuxBusPanelWindow: binds the return levels, then creates the window.
    BOOL CreatePanel(CWnd* view, CMixdeskDoc* doc, const RECT& rect, UINT id) override;
    void RefreshAllBuses() override;
    void OnRecordSourceChanged(int previous, int current) override;

    void BindReturnLevels(const std::array<CWordParameter*, kAuxBuses>& levels);
    // The engine changed the send (side 0) or the return (side 1) of a bus.
    void OnAuxBusRouting(WORD bus, int side);
    // An effect dropped on the bus's send button (from its drop target).
    void OnEffectDropped(WORD bus, const EffectDragRecord& record);

    // What the panel shows, for those who watch it.
    COwnerDrawButton* GetSendButton(int bus) const;
    COwnerDrawButton* GetReturnButton(int bus) const;
    CBarSlider* GetLevelBar(int bus) { return &levelBars_[static_cast<std::size_t>(bus)]; }
    int GetCurrentBus() const { return currentBus_; }

  private:
    int OnCreate(CREATESTRUCT* cs);
    void OnPaint();
    BOOL OnEraseBkgnd(HDC) { return TRUE; }
    void OnSetFocus(HWND previous);
    void OnKillFocus(HWND next);
    void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    void OnMeasureItem(int id, MEASUREITEMSTRUCT* item);
    void OnInitMenuPopup(HMENU popup, UINT index, BOOL systemMenu);
    LRESULT OnMenuChar(UINT character, UINT flags, HMENU menu);
    LRESULT OnRoutingMessage(WPARAM bus, LPARAM side);
    LRESULT OnHelpInfo(WPARAM, LPARAM helpInfo);
    LRESULT OnCommandHelp(WPARAM, LPARAM);

    // Commands.
    void OnBusButton(UINT id);
    void OnSendNowhere();
    void OnSendEffect(UINT id);
    void OnSendOutput(UINT id);
    void OnEditEffect();
    void OnRecordSource();
    void OnReturn(UINT id);
    void OnHelpSend();
    void OnHelpReturn();

    // Reading the engine and showing it.
    void ShowPhysicalRouting(int bus, BOOL digital, WORD first, BOOL send);
    void RefreshBusSide(int bus, BOOL send);
    void UpdateBusHighlight(int bus);
    void SetReturnFromEffect(int bus, BOOL fromEffect);
    void SetSendText(int bus, const std::string& text);
    void SetReturnText(int bus, const std::string& text);
    void ShowRoutingMenu(int bus, BOOL send);
    // The record source released when it is this bus; TRUE when it was.
    BOOL ReleaseRecordSource(WORD bus);
    // The bus made the record source again (after a refused send).
    void RestoreRecordSource(WORD bus);
    // A new send of the bus: a recorded bus stops being recorded first,
    // and is recorded again when the engine refuses the send. TRUE when
    // the engine took it.
    template <class Send> BOOL SendReleasingRecord(WORD bus, Send send);
    // The effect the bus sends to, or -1.
    int SentEffect(WORD bus);
    BOOL IsRecordSource(WORD bus);
    void RedrawEffectRow(int effect);
    CMainMixerView* View() const;
    void Help(int context) const;

    CMixdeskDoc* doc_ = nullptr;
    BOOL hasFocus_ = FALSE;
    int currentBus_ = -1;
    std::array<std::unique_ptr<CAuxBusButton>, kAuxBuses> sendButtons_;
    std::array<std::unique_ptr<COwnerDrawButton>, kAuxBuses> returnButtons_;
    std::array<CBarSlider, kAuxBuses> levelBars_;
    std::array<BarSliderStyle, kAuxBuses> barStyles_{};
    int helpId_ = -1;
};
