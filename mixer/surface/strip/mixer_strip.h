#pragma once
// CMixerStrip: the window of one input strip of the mixer (a mono analog,
// stereo digital or user input strip, or the fixed Wave and MIDI submix
// strips). The main mixer view creates it by class name, binds it to the
// document's parameter set of its strip and places it in its section
// (surface_windows.h); the view owns the object.
//
// The strip is a column of skinned controls over the skin's strip face:
// gain knob (mono strips fed by analog input 1 or 2) or digital source
// buttons (digital strips), input-name button with the input menu, record
// indicator, insert button (insert popup, dropped effects), two aux sends
// with their bus buttons, link button, pan and level read-outs, pan knob,
// level fader, the user tag, mute and solo. Fader, knobs and sliders write
// only through their parameters (the document is their sink); buttons and
// menus call the document's engine wrappers and refresh the strip's own
// controls, other windows learning of the change from the engine's events.
//
// Program-wide state: the two link groups (strip_links.h) and the number of
// pressed solo buttons (solo_mute_logic.h). User-interface thread only.

#include "mixer/surface/inserts/insert_popup_frame.h"
#include "mixer/surface/strip/insert_slot_button.h"
#include "mixer/surface/strip/solo_mute_logic.h"
#include "mixer/surface/surface_windows.h"

#include "controls/bar_slider.h"
#include "controls/bitmap_fader.h"
#include "controls/in_place_edit.h"
#include "controls/knob.h"
#include "controls/level_display.h"
#include "controls/numeric_control.h"
#include "controls/owner_draw_button.h"
#include "controls/taper.h"
#include "platform/afx/wnd.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CMainMixerView;
class CMenu;
class CMixdeskDoc;

// The strip's child control ids.
namespace strip_ids {
constexpr UINT kNameButton = 6;
constexpr UINT kInsertButton = 7;
constexpr UINT kSendSlider0 = 8;
constexpr UINT kSendSlider1 = 9;
constexpr UINT kPanKnob = 12;
constexpr UINT kPanDisplay = 13;
constexpr UINT kFader = 14;
constexpr UINT kLevelDisplay = 15;
constexpr UINT kSoloButton = 16;
constexpr UINT kMuteButton = 17;
constexpr UINT kGainKnob = 18;
constexpr UINT kLinkButton = 19;
constexpr UINT kDigitalSource0 = 50;
constexpr UINT kDigitalSource1 = 51;
constexpr UINT kAuxBusButton0 = 150;
constexpr UINT kAuxBusButton1 = 151;
constexpr UINT kRecordIndicator = 177;
constexpr UINT kTagEdit = 1000;
} // namespace strip_ids

// The commands of the strip's own aux bus menu.
namespace strip_menu_ids {
constexpr UINT kFirstAuxBus = 100; // .. 103: aux bus 1-4
constexpr UINT kEditBusEffect = 104;
} // namespace strip_menu_ids

class CMixerStrip : public CWnd, public IMixerStripWindow, public IInsertPopupStrip {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CMixerStrip();
    ~CMixerStrip() override;

    // IMixerStripWindow.
    BOOL CreateStrip(CWnd* view, CStripParamSet* params, const RECT& rect, UINT id, const char* name,
                     BOOL monoLayout) override;
    CStripParamSet* GetParams() const override { return params_; }
    void SetUserTag(const std::string& tag) override;
    void OnInsertEvent(LPARAM hint, DWORD param) override;
    void RevealInsertPopup(WORD channel) override;
    void ReleaseLink() override;
    void RefreshFromEngine() override;
    void PaintBackground(HDC dc, int x, int y) override;
    void UpdateFrontUnitLook(BOOL frontUnitConnected) override;
    void OnSoloChanged(WPARAM change) override;
    void OnRecordSourceChanged(int previous, int current) override;
    void RefreshAuxBusButtons() override;
    void InvalidateInsertPopup() override;
    void OnEngineStripRemoved() override;

    CMixdeskDoc* GetDocument() const;
    WORD Type() const;
    WORD Index() const;

    // IInsertPopupStrip: the insert popup's questions and its goodbye.
    CWnd* GetStripWindow() override { return this; }
    CMixdeskDoc* GetDocument() override { return static_cast<const CMixerStrip*>(this)->GetDocument(); }
    void ForgetInsertPopup() override { insertPopup_ = nullptr; }
    // The strip's registry value-name prefix ("Mono Analog 1"); empty when
    // the strip never had a known input.
    std::string GetRegistryPrefix() override { return registryPrefix_.value_or(""); }

    std::string GetPopupTitle() const;
    CInsertPopupFrameWnd* GetInsertPopup() const { return insertPopup_; }
    // Opens the insert popup, or focuses the open one.
    void OpenInsertPopup();

    // The state the strip shows, for those who watch it.
    BOOL IsFocused() const { return focused_; }
    BOOL IsMuted() const { return muteButton_.IsPressed(); }
    BOOL IsSoloed() const { return soloButton_.IsPressed(); }
    BOOL IsLinked() const { return linkButton_.IsPressed(); }
    const std::string& GetUserTag() const { return userTag_; }
    const std::string& GetNameText() const { return nameButton_.GetText(); }
    const std::string& GetRecordIndicatorText() const { return recordIndicator_.GetText(); }
    const std::string& GetAuxBusText(int send) const { return auxBusButtons_[send & 1].GetText(); }
    BOOL IsSendActive(int send) const { return sendSliders_[send & 1].IsActive(); }
    BOOL IsGainKnobShown() const;
    CKnob* GetGainKnob() const { return gainKnob_.get(); }
    CBitmapFader& GetFader() { return fader_; }
    CInsertSlotButton& GetInsertButton() { return insertButton_; }
    const CSoloMuteLogic& SoloLogic() const { return solo_; }
    // The insert button's normal picture now.
    int GetInsertButtonPicture() const { return insertPicture_; }
    // The menus as the strip fills them before they are shown: the name
    // button's menu (resource id, submenu and help context by kind), the
    // digital source menu, the bus menu of a send.
    UINT NameMenuOf(int* submenu, UINT* help) const;
    void PrepareNameMenu(HMENU popup) const;
    void PrepareDigitalSourceMenu(HMENU popup) const;
    BOOL BuildAuxBusMenu(CMenu& menu, WORD send) const;
    // The front unit is missing and the strip's input is on it.
    bool ShowsGreyLook() const { return !frontUnitState_ && IsOnFrontUnit(); }

  private:
    friend class CInsertSlotButton;

    // Window (mixer_strip.cpp).
    int OnCreate(CREATESTRUCT* cs);
    void OnDestroy();
    // The link saved, the groups and the solo count left, the popup closed:
    // once, when the window goes.
    void Leave();
    void PostNcDestroy() override {}
    BOOL OnEraseBkgnd(HDC) { return TRUE; }
    void OnSetFocus(HWND previous);
    void OnKillFocus(HWND next);
    void SetFocusMark(BOOL focused);
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonDblClk(UINT flags, POINT point);
    LRESULT OnParentNotify(WPARAM wParam, LPARAM lParam);
    void OnTagEditKillFocus();
    void OnGainKnobCommand() {}
    void CreateControls();
    void CreateTextButton(COwnerDrawButton& button, const ButtonTextStyle& style, UINT id, int x, int y, int width,
                          int height);
    void BindGainKnob(WORD input);
    void UnbindGainKnob();

    // Look (mixer_strip_look.cpp).
    void OnPaint();
    void RefreshInsertButton();
    void SetNameText();
    // The physical input feeding channel 0 (0xFFFF unknown).
    WORD PhysicalInput() const;
    WORD DigitalSource() const;
    bool IsOnFrontUnit() const;
    std::string InputName(bool popupTitle) const;
    void InvalidateGainBackdrop();

    // Links and settings (mixer_strip_links.cpp).
    void OnLinkButton();
    void RestoreLink();
    void SaveLinkState();
    void LeaveLinkGroups();
    void JoinGainGroupIfLinked();
    void RefreshRegistryPrefix();

    // Mute and solo (mixer_strip_solo.cpp).
    void OnMuteButton();
    void OnSoloButton();
    LRESULT OnSetMute(WPARAM mute, LPARAM);
    void Apply(const CSoloMuteLogic::Outcome& outcome, const CSoloMuteLogic::Buttons& buttons);
    CSoloMuteLogic::Buttons CurrentButtons() const;

    // Menus (mixer_strip_menus.cpp, mixer_strip_routing.cpp).
    void OnNameButton();
    void OnRemoveStrip(UINT);
    void OnAnalogInput(UINT id);
    void OnDigitalPair(UINT id);
    void OnDigitalSourceButton(UINT);
    void OnDigitalSource(UINT id);
    void ShowDigitalSourceButtons();
    void OnAuxBusButton(UINT id);
    void OnAuxBus(UINT id);
    LRESULT OnSetAuxBusSelect(WPARAM bus, LPARAM send);
    void RefreshAuxBusButton(int send);
    void OnRecordThisStrip();
    void RefreshRecordIndicator();
    BOOL IsRecordSource() const;
    // Whether the strip is the one a record-source menu index names.
    bool MatchesRecordSource(int source) const;
    // The record-source menu index of this strip; -1 when it has none.
    int OwnRecordSource(WORD* mode, WORD* value) const;
    void OnMidiChannel(UINT id);
    void OnMidiDevice(UINT id);
    void OnInitMenuPopup(HMENU popup, UINT index, BOOL systemMenu);
    void MarkMidiChannels(HMENU popup);
    void TrackMenu(HMENU popup, UINT helpContext, HWND under);
    std::string InputUsage() const;

    // Tips and help (mixer_strip_tips.cpp).
    BOOL OnNeedText(UINT id, NMHDR* header, LRESULT* result);
    std::string TipText(UINT id) const;
    std::string UserSourcesTip() const;
    LRESULT OnHelp(WPARAM, LPARAM helpInfo);
    LRESULT OnCommandHelp(WPARAM, LPARAM);
    void OnMenuHelp(UINT id);
    void OnMeasureItem(int id, MEASUREITEMSTRUCT* item);
    void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    LRESULT OnMenuChar(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaletteChanged(WPARAM, LPARAM);

    // The view's calls back.
    CMainMixerView* view_ = nullptr;
    CStripParamSet* params_ = nullptr;
    std::string name_;
    BOOL monoLayout_ = FALSE;
    BOOL focused_ = FALSE;

    FaderStyle faderStyle_;
    KnobStyle panKnobStyle_;
    KnobStyle gainKnobStyle_;
    BarSliderStyle sendSliderStyles_[2];
    ButtonTextStyle nameStyle_;
    ButtonTextStyle indicatorStyle_;
    ButtonTextStyle busStyle_;
    CFaderCurveTaper faderTaper_;
    CKnobCurveTaper gainTaper_;
    CDecibelTaper levelTaper_;
    CPanTaper panTaper_;

    COwnerDrawButton recordIndicator_;
    CBitmapFader fader_;
    CLevelDisplay levelDisplay_;
    CKnob panKnob_;
    CNumericControl panDisplay_;
    COwnerDrawButton linkButton_;
    COwnerDrawButton muteButton_;
    COwnerDrawButton soloButton_;
    std::unique_ptr<COwnerDrawButton> digitalSourceButtons_[2];
    COwnerDrawButton nameButton_;
    std::unique_ptr<CKnob> gainKnob_;
    CInsertSlotButton insertButton_;
    CBarSlider sendSliders_[2];
    COwnerDrawButton auxBusButtons_[2];
    CInPlaceEdit tagEdit_;

    CInsertPopupFrameWnd* insertPopup_ = nullptr;
    std::string userTag_;
    WORD currentSend_ = 0;
    DWORD helpContext_ = 0;
    BOOL frontUnitState_ = TRUE;
    int insertPicture_ = 0;
    bool left_ = false;
    CSoloMuteLogic solo_;
    // Kept while valid, so that the strip's settings are stored under the
    // name it had even after the engine's mixer changed under it.
    std::optional<std::string> registryPrefix_;
};
