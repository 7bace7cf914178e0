#pragma once
// CStereoMixStrip: the master section of the mixer surface, a 116 x 216
// child of the main mixer view at the bottom of the right-hand panel. It
// holds the two level faders of the stereo mix (left id 2, right id 1) with
// their read-outs, the two master peak meters, the routing button (id 9)
// that shows and chooses the physical outputs the stereo mix feeds (menu
// 195), and the record indicator (id 100) that shows whether the stereo mix
// is the record source. The faders move the document's stereo-mix level
// parameters, which write through to the engine; while the strip is linked
// both faders move together. The link state is kept in the registry when
// the window goes and restored by the command button panel at start.
//
// Made by the view by class name (kStereoMixStripClassName) through
// IStereoMixStripWindow. UI thread only.

#include "mixer/surface/surface_windows.h"

#include "controls/bitmap_fader.h"
#include "controls/level_display.h"
#include "controls/observer_group.h"
#include "controls/owner_draw_button.h"
#include "controls/peak_meter.h"

#include "platform/afx/wnd.h"

#include <string>

class CDoubleParameter;
class CWordParameter;

class CStereoMixStrip : public CWnd, public IStereoMixStripWindow {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // Control ids.
    static constexpr UINT kRightFaderId = 1;
    static constexpr UINT kLeftFaderId = 2;
    static constexpr UINT kLeftMeterId = 3;
    static constexpr UINT kRightMeterId = 4;
    static constexpr UINT kLeftLevelDisplayId = 5;
    static constexpr UINT kRightLevelDisplayId = 6;
    static constexpr UINT kRoutingButtonId = 9;
    static constexpr UINT kRecordIndicatorId = 100;
    // Help contexts: the faders, the routing button and its menu.
    static constexpr DWORD kFaderHelpContext = 122;
    static constexpr DWORD kRoutingHelpContext = 123;

    CStereoMixStrip();
    ~CStereoMixStrip() override;

    // The document's stereo-mix levels (channels 0 and 1) for the faders and
    // read-outs; called before Create.
    void BindLevels(CWordParameter* left, CWordParameter* right);
    // The document's master meters for the two peak meters.
    void BindMeters(CDoubleParameter* left, CDoubleParameter* right);
    // The window (hidden) at (x, y) in the view, with its controls.
    BOOL Create(CWnd* view, CMixdeskDoc* doc, int x, int y, UINT id);
    // The routing button's text from the engine's routing.
    void UpdateRoutingButton();
    // Submenu 0 of menu 195 as it is shown: the output pairs in use marked
    // with their user and disabled, the front unit's and the multi-out
    // card's pairs disabled when missing, record mix checked.
    void PrepareRoutingMenu(HMENU menu);

    // IStereoMixStripWindow.
    BOOL CreatePanel(CWnd* view, CMixdeskDoc* doc, const RECT& rect, UINT id) override;
    void RefreshOutputRouting() override { UpdateRoutingButton(); }
    void RefreshRecordIndicator() override;
    void OnRecordSourceChanged(int previous, int current) override;
    void ToggleLink() override;
    void DecayMeters() override;

    // What the strip shows, for the view and for those who watch it.
    BOOL IsLinked() const;
    BOOL HasFocusMark() const { return focused_; }
    DWORD HelpContext() const { return helpContext_; }
    CBitmapFader& Fader(int channel) { return channel == 0 ? leftFader_ : rightFader_; }
    CPeakMeter& Meter(int channel) { return channel == 0 ? leftMeter_ : rightMeter_; }
    CLevelDisplay& LevelDisplay(int channel) { return channel == 0 ? leftLevelDisplay_ : rightLevelDisplay_; }
    COwnerDrawButton& RoutingButton() { return routingButton_; }
    COwnerDrawButton& RecordIndicator() { return recordIndicator_; }

  private:
    int OnCreate(CREATESTRUCT* cs);
    void OnPaint();
    BOOL OnEraseBkgnd(HDC) { return TRUE; }
    void OnSetFocus(HWND previous);
    void OnKillFocus(HWND next);
    void OnLButtonDown(UINT flags, POINT point);
    void OnDestroy();
    void OnInitMenuPopup(HMENU popup, UINT index, BOOL systemMenu);
    void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    void OnMeasureItem(int id, MEASUREITEMSTRUCT* item);
    LRESULT OnMenuChar(UINT character, UINT flags, HMENU menu);
    LRESULT OnHelp(WPARAM, LPARAM helpInfo);
    LRESULT OnCommandHelp(WPARAM, LPARAM);
    BOOL OnNeedText(UINT, NMHDR* header, LRESULT* result);
    void OnRoutingMenu();
    void OnRouteToNothing();
    void OnRouteToOutputs(UINT command);
    void OnRecordMix();
    void OnHelpCommand();

    void ShowRecordIndicator(bool recordMix);
    void SetupLevelDisplay(CLevelDisplay& display, UINT id, int x, int y);
    // The registry value of the link state (section, name).
    static std::string LinkValueName();

    CWnd* view_ = nullptr;
    CMixdeskDoc* doc_ = nullptr;
    CWordParameter* leftLevel_ = nullptr;
    CWordParameter* rightLevel_ = nullptr;
    CDoubleParameter* leftMasterMeter_ = nullptr;
    CDoubleParameter* rightMasterMeter_ = nullptr;
    FaderStyle faderStyle_;
    FaderStyle rightFaderStyle_;
    MeterStyle meterStyle_;
    NumericControlStyle levelDisplayStyle_;
    HPALETTE skinPalette_ = nullptr;
    CBitmapFader leftFader_;
    CBitmapFader rightFader_;
    CLevelDisplay leftLevelDisplay_;
    CLevelDisplay rightLevelDisplay_;
    DWORD helpContext_ = static_cast<DWORD>(-1);
    CPeakMeter leftMeter_;
    CPeakMeter rightMeter_;
    COwnerDrawButton routingButton_;
    COwnerDrawButton recordIndicator_;
    ButtonTextStyle routingTextStyle_;
    ButtonTextStyle indicatorTextStyle_;
    BOOL focused_ = FALSE;
    CObserverGroup linkGroup_;
};
