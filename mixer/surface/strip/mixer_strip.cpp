// The channel strip's window: its class registration and message map, the
// controls it makes and binds, focus, the user tag, and the insert popup.

#include "mixer/surface/strip/mixer_strip.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/app/mixdesk_messages.h"
#include "mixer/app/strip_param_set.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/mixtext/surface_layout.h"
#include "mixer/surface/main_mixer_view.h"
#include "mixer/surface/inserts/insert_popup_view.h"
#include "mixer/surface/strip/strip_links.h"

#include "controls/control_window_class.h"
#include "controls/observer_group.h"
#include "controls/gdi_tables.h"
#include "controls/control_text_ids.h"
#include "controls/resource_strings.h"
#include "controls/skin_drawing.h"
#include "controls/skin_styles.h"
#include "platform/afx/command_ids.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/core/window.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_ids.h"

#include <algorithm>

namespace {

using namespace strip_layout;
namespace ids = strip_ids;

constexpr DWORD kChildControl = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// Passed to EM_LIMITTEXT for the tag edit, so at most 19 characters can be typed.
constexpr int kTagLimit = 19;
// The user tag is invalidated over the rows it was once drawn at as well as
// where it is drawn now.
constexpr RECT kTagArea{3, 362, 48, 379};

// The client rectangle of the user tag: the edit opens over it, and it is repainted after a
// change.
RECT TagRect()
{
    return RECT{kUserTag.x, kUserTag.y, kUserTag.Right(), kUserTag.Bottom()};
}

// Strips leading and trailing spaces and tabs. Spaces around Vox leave just Vox, and a tag made
// only of blanks becomes empty.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The shared readout look of the pan and level displays, sized to the pan display, with no spin
// buttons, two digits and trailing zeros kept. Callers set the decimals, interactivity and unit.
NumericControlStyle ValueDisplayStyle()
{
    NumericControlStyle style = GreenReadoutStyle(kPanDisplay.width, kPanDisplay.height, FontArial12);
    style.spinButtons = 0;
    style.digits = 2;
    style.keepTrailingZeros = 1;
    return style;
}

} // namespace

const CRuntimeClass* CMixerStrip::Class()
{
    // Uses the same class name as CStandInStrip, so the view creates whichever class is registered
    // under that name.
    static const CRuntimeClass cls(kMixerStripClassName, &CWnd::Class, &CreatorOf<CMixerStrip>);
    return &cls;
}

namespace {
// The real strip takes its name from the stand-in as soon as the program
// holds this library.
[[maybe_unused]] const bool kMixerStripRegistered = (RegisterCreatableClass<CMixerStrip>(), true);
} // namespace

const MessageMap& CMixerStrip::ThisMessageMap()
{
    // Several single-id ranges share OnRemoveStrip and OnMenuHelp. The wave pair range goes to
    // OnMidiChannel, as the MIDI channels do, and tooltip text is asked for on any control id.
    static const MessageMap map(
        &CWnd::ThisMessageMap,
        {
            on::Create(&CMixerStrip::OnCreate),
            on::Command(ids::kMuteButton, &CMixerStrip::OnMuteButton),
            on::Command(ids::kSoloButton, &CMixerStrip::OnSoloButton),
            on::Command(ids::kGainKnob, &CMixerStrip::OnGainKnobCommand),
            on::Command(ids::kLinkButton, &CMixerStrip::OnLinkButton),
            on::Command(ids::kInsertButton, &CMixerStrip::OpenInsertPopup),
            on::Command(ids::kNameButton, &CMixerStrip::OnNameButton),
            on::CommandRange(ID_REMOVE_MONO_STRIP, ID_REMOVE_MONO_STRIP, &CMixerStrip::OnRemoveStrip),
            on::CommandRange(ID_REMOVE_DIGITAL_STRIP, ID_REMOVE_DIGITAL_STRIP, &CMixerStrip::OnRemoveStrip),
            on::CommandRange(ID_REMOVE_USER_STRIP, ID_REMOVE_USER_STRIP, &CMixerStrip::OnRemoveStrip),
            on::Paint(&CMixerStrip::OnPaint),
            on::SetFocus(&CMixerStrip::OnSetFocus),
            on::KillFocus(&CMixerStrip::OnKillFocus),
            on::LButtonDown(&CMixerStrip::OnLButtonDown),
            on::LButtonDblClk(&CMixerStrip::OnLButtonDblClk),
            on::Message(WM_PARENTNOTIFY, &CMixerStrip::OnParentNotify),
            on::Control(EN_KILLFOCUS, ids::kTagEdit, &CMixerStrip::OnTagEditKillFocus),
            on::Destroy(&CMixerStrip::OnDestroy),
            on::CommandRange(ids::kDigitalSource0, ids::kDigitalSource1, &CMixerStrip::OnDigitalSourceButton),
            on::EraseBkgnd(&CMixerStrip::OnEraseBkgnd),
            on::InitMenuPopup(&CMixerStrip::OnInitMenuPopup),
            on::MeasureItem(&CMixerStrip::OnMeasureItem),
            on::DrawItem(&CMixerStrip::OnDrawItem),
            on::Message(WM_MENUCHAR, &CMixerStrip::OnMenuChar),
            on::Message(WM_HELP, &CMixerStrip::OnHelp),
            on::CommandRange(ID_MIDI_A_ALL_TO_SUBMIX, ID_MIDI_B_ALL_TO_SUBMIX, &CMixerStrip::OnMidiDevice),
            on::CommandRange(ID_HELP_MONO_INPUT, ID_HELP_MONO_INPUT, &CMixerStrip::OnMenuHelp),
            on::CommandRange(ID_HELP_DIGITAL_INPUT, ID_HELP_DIGITAL_INPUT, &CMixerStrip::OnMenuHelp),
            on::CommandRange(ID_HELP_DIGITAL_SOURCE, ID_HELP_DIGITAL_SOURCE, &CMixerStrip::OnMenuHelp),
            on::CommandRange(ID_HELP_USER_SOURCE, ID_HELP_USER_SOURCE, &CMixerStrip::OnMenuHelp),
            on::Message(WM_PALETTECHANGED, &CMixerStrip::OnPaletteChanged),
            on::Command(ID_RECORD_THIS_STRIP, &CMixerStrip::OnRecordThisStrip),
            on::Message(WM_MIXDESK_SET_MUTE, &CMixerStrip::OnSetMute),
            on::Message(WM_MIXDESK_SET_AUX_BUS_SELECT, &CMixerStrip::OnSetAuxBusSelect),
            on::CommandRange(ID_STRIP_INPUT_1, ID_STRIP_INPUT_4, &CMixerStrip::OnAnalogInput),
            on::CommandRange(ID_STRIP_DIGITAL_12, ID_STRIP_DIGITAL_34, &CMixerStrip::OnDigitalPair),
            on::CommandRange(ID_STRIP_DIGITAL_SOURCE_1, ID_STRIP_DIGITAL_SOURCE_0, &CMixerStrip::OnDigitalSource),
            on::CommandRange(strip_menu_ids::kFirstAuxBus, strip_menu_ids::kEditBusEffect, &CMixerStrip::OnAuxBus),
            on::NotifyExRange(TTN_NEEDTEXT, 0, 0xFFFF, &CMixerStrip::OnNeedText),
            on::CommandRange(ID_MIDI_A_CHANNEL_1, ID_MIDI_B_CHANNEL_16, &CMixerStrip::OnMidiChannel),
            on::CommandRange(ids::kAuxBusButton0, ids::kAuxBusButton1, &CMixerStrip::OnAuxBusButton),
            on::CommandRange(ID_WAVE_PAIR_1, ID_WAVE_PAIR_6, &CMixerStrip::OnMidiChannel),
            on::Message(WM_COMMANDHELP, &CMixerStrip::OnCommandHelp),
        });
    return map;
}

// insertButton_ keeps a reference to this strip, and solo_ starts from ProgramSoloCount. The
// styles set here are plain values; skin bitmaps and palettes are added in CreateControls.
CMixerStrip::CMixerStrip() : insertButton_(*this), solo_(ProgramSoloCount())
{
    faderStyle_.vertical = 1;
    faderStyle_.positionsKind = 1;
    faderStyle_.thumbX = kFaderThumbX;
    faderStyle_.thumbY = 0;
    faderStyle_.skin = 1;
    faderStyle_.skinTrack = ToRect(SkinStripFaderTrack);
    faderStyle_.skinThumb = ToRect(SkinStripFaderThumb);
    panKnobStyle_ = SkinKnobStyle(SkinStripKnobFrames, IDB_LARGE_KNOB_MASK,
                                  {.orientation = 1, .side = 1, .trackBitmapId = IDB_POPUP_TRACK_STRIP,
                                   .thumbBitmapId = IDB_POPUP_THUMB});
    gainKnobStyle_ = SkinKnobStyle(SkinSmallKnobFrames, IDB_SMALL_KNOB_MASK,
                                   {.orientation = 0, .side = 1, .trackBitmapId = IDB_POPUP_TRACK_VERTICAL,
                                    .thumbBitmapId = IDB_POPUP_THUMB_VERTICAL});
    // Both send sliders are 32 by 6 pixels with red fills, each reading its background from its
    // own skin place. MIDI strips recolour them in CreateStrip.
    for (int send = 0; send < 2; ++send) {
        BarSliderStyle& style = sendSliderStyles_[send];
        style.width = 32;
        style.height = 6;
        style.thickness = 2;
        style.growsLeft = 1;
        style.activeBrush = ColorRed;
        style.inactiveBrush = ColorDarkRed;
        style.backgroundBrush = ColorDarkRed;
        style.backgroundBitmapId = 0;
        style.skin = 1;
        style.skinX = SkinSendSliderBackground[send].x;
        style.skinY = SkinSendSliderBackground[send].y;
    }
    nameStyle_ = FlatTextLook(ColorGreen, ColorBlack, ColorGreen, ColorBlack, ColorGreen, ColorTeal);
    indicatorStyle_ = FlatTextLook(ColorRed, ColorRed, ColorDarkRed, ColorBlack, ColorBlack, ColorTeal);
    busStyle_ = FlatTextLook(ColorGreen, ColorBlack, ColorDarkRed, ColorBlack, ColorGreen, ColorTeal);
}

CMixerStrip::~CMixerStrip()
{
    // A window whose parent is being destroyed may go without its own
    // WM_DESTROY reaching this object: the strip says goodbye here too.
    Leave();
    // A window still alive after Leave is destroyed here. Leave's left_ flag keeps the resulting
    // OnDestroy from repeating the goodbye.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CMixerStrip::CreateStrip(CWnd* view, CStripParamSet* params, const RECT& rect, UINT id, const char* name,
                              BOOL monoLayout)
{
    // Creation fails, with no window made, unless the parent is a CMainMixerView and params is
    // given.
    view_ = dynamic_cast<CMainMixerView*>(view);
    if (!view_ || !params) return FALSE;
    params_ = params;
    name_ = name ? name : "";
    monoLayout_ = monoLayout;
    // Styles, tapers and parameters are set before CreateEx, because CreateEx sends WM_CREATE, and
    // OnCreate makes the controls' windows from them.
    fader_.SetStyle(&faderStyle_);
    fader_.SetTaper(&faderTaper_);
    fader_.Bind(params->GetLevel(), FALSE);
    levelDisplay_.SetTaper(&levelTaper_);
    levelDisplay_.Bind(params->GetLevel(), TRUE);
    panKnob_.SetStyle(&panKnobStyle_);
    panKnob_.Bind(params->GetPan(), TRUE);
    panDisplay_.SetTaper(&panTaper_);
    panDisplay_.Bind(params->GetPan(), TRUE);
    // MIDI strips' sliders get cyan and teal fills before the sliders take their styles below.
    if (params->GetType() == StripMidi)
        for (BarSliderStyle& style : sendSliderStyles_) {
            style.activeBrush = ColorCyan;
            style.inactiveBrush = ColorTeal;
        }
    for (WORD send = 0; send < 2; ++send) {
        sendSliders_[send].SetStyle(&sendSliderStyles_[send]);
        sendSliders_[send].Bind(params->GetAuxSend(send), TRUE);
    }
    // The strip itself is created without WS_VISIBLE; kChildControl's WS_VISIBLE applies only to
    // its controls.
    return CreateEx(0, GetControlWindowClassName(), "", WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP, rect, view, id);
}

CMixdeskDoc* CMixerStrip::GetDocument() const
{
    // Null when the view check in CreateStrip failed.
    return view_ ? view_->GetDocument() : nullptr;
}

WORD CMixerStrip::Type() const
{
    // Type and Index both answer 0 when no parameters are held.
    return params_ ? params_->GetType() : 0;
}

WORD CMixerStrip::Index() const
{
    return params_ ? params_->GetIndex() : 0;
}

int CMixerStrip::OnCreate(CREATESTRUCT* cs)
{
    // A base failure returns -1, which aborts the window's creation.
    if (CWnd::OnCreate(cs) == -1) return -1;
    EnableToolTips(TRUE);
    RefreshRegistryPrefix();
    CreateControls();
    CMixdeskDoc* doc = GetDocument();
    // The tag and mute state are read only after the controls exist, so the mute button can take
    // the pressed state.
    doc->GetStripUserTag(Type(), Index(), userTag_);
    if (doc->GetStripMute(Type(), Index())) muteButton_.SetPressed(TRUE);
    // The insert popup is reopened only when there is a registry prefix and
    // TakeInsertPopupReopenFlag reports true for it.
    if (registryPrefix_ && TakeInsertPopupReopenFlag(*registryPrefix_)) OpenInsertPopup();
    return 0;
}

void CMixerStrip::CreateTextButton(COwnerDrawButton& button, const ButtonTextStyle& style, UINT id, int x, int y,
                                   int width, int height)
{
    // The text style is given before Create. The button is then sized with SetWindowPos, since
    // Create takes only a position.
    button.SetTextStyle(TRUE, &style);
    button.Create(this, id, x, y, kChildControl);
    button.SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMixerStrip::CreateControls()
{
    CDib* skin = GetSkinDib();
    // Without a skin, the palette is null and both knob styles get a null skin.
    const HPALETTE palette = skin ? skin->GetPalette() : nullptr;
    panKnobStyle_.skinDib = panKnobStyle_.skinBackground = skin;
    gainKnobStyle_.skinDib = gainKnobStyle_.skinBackground = skin;
    const WORD type = Type();
    // Only a mono analog strip has a gain knob. It is made hidden and is shown only by
    // BindGainKnob, which runs here for physical inputs 0 and 1; other inputs leave it hidden.
    if (type == StripMonoAnalog) {
        gainKnob_ = std::make_unique<CKnob>();
        gainKnob_->SetTaper(&gainTaper_);
        gainKnob_->SetStyle(&gainKnobStyle_);
        gainKnob_->Create(this, kGainKnob.x, kGainKnob.y, SkinGainKnobBackground.x, SkinGainKnobBackground.y,
                          strip_ids::kGainKnob);
        gainKnob_->SetPalette(palette);
        gainKnob_->ShowWindow(SW_HIDE);
        const WORD input = PhysicalInput();
        if (input < 2) BindGainKnob(input);
    }
    // Only a stereo digital strip has the two source buttons, both made at one place;
    // ShowDigitalSourceButtons then sets how they are shown.
    if (type == StripStereoDigital) {
        digitalSourceButtons_[0] = std::make_unique<COwnerDrawButton>(
            IDB_DIGITAL_EXTERNAL, IDB_DIGITAL_EXTERNAL_PRESSED, IDB_DIGITAL_EXTERNAL_DISABLED);
        digitalSourceButtons_[1] = std::make_unique<COwnerDrawButton>(
            IDB_DIGITAL_INTERNAL, IDB_DIGITAL_INTERNAL_PRESSED, IDB_DIGITAL_INTERNAL_DISABLED);
        for (int i = 0; i < 2; ++i) {
            digitalSourceButtons_[i]->SetPalette(palette);
            digitalSourceButtons_[i]->Create(this, strip_ids::kDigitalSource0 + i, kDigitalSourceButtons.x,
                                             kDigitalSourceButtons.y, kChildControl);
        }
        ShowDigitalSourceButtons();
    }
    for (int send = 0; send < 2; ++send)
        sendSliders_[send].Create(this, kSendSlider[send].x, kSendSlider[send].y, strip_ids::kSendSlider0 + send);
    CreateTextButton(nameButton_, nameStyle_, strip_ids::kNameButton, kNameButton.x, kNameButton.y,
                     kNameButton.width, kNameButton.height);
    SetNameText();
    CreateTextButton(recordIndicator_, indicatorStyle_, strip_ids::kRecordIndicator, kRecordIndicator.x,
                     kRecordIndicator.y, kRecordIndicator.width, kRecordIndicator.height);
    RefreshRecordIndicator();
    insertButton_.SetBitmaps(IDB_INSERTS, IDB_INSERTS_PRESSED, IDB_INSERTS_DISABLED);
    insertButton_.SetPalette(palette);
    insertButton_.Create(this, strip_ids::kInsertButton, kInsertButton.x, kInsertButton.y, kChildControl);
    RefreshInsertButton();
    for (int send = 0; send < 2; ++send)
        CreateTextButton(auxBusButtons_[send], busStyle_, strip_ids::kAuxBusButton0 + send, kAuxBusButton[send].x,
                         kAuxBusButton[send].y, kAuxBusButton[send].width, kAuxBusButton[send].height);
    RefreshAuxBusButtons();
    linkButton_.SetBitmaps(IDB_LINK, IDB_LINK_PRESSED, IDB_LINK_DISABLED);
    linkButton_.SetPalette(palette);
    // The link button's place depends on the mono layout.
    const PanelBox& link = monoLayout_ ? kLinkButtonMono : kLinkButton;
    linkButton_.Create(this, strip_ids::kLinkButton, link.x, link.y, kChildControl);
    linkButton_.SetToggleMode();
    RestoreLink();
    // The pan readout shows whole numbers with a plus sign and can be edited. The level readout
    // shows one decimal with the dB unit and is disabled.
    NumericControlStyle pan = ValueDisplayStyle();
    pan.decimals = 0;
    pan.interactive = 1;
    pan.showPlus = 1;
    panDisplay_.SetStyle(&pan);
    panDisplay_.Create(this, kPanDisplay.x, kPanDisplay.y, strip_ids::kPanDisplay, WS_TABSTOP);
    NumericControlStyle level = ValueDisplayStyle();
    level.decimals = 1;
    level.interactive = 0;
    level.unit = LoadResString(IDS_UNIT_DB);
    // The unit beside one decimal needs the narrower face in 35 pixels.
    level.font = FontSmall10;
    levelDisplay_.SetStyle(&level);
    levelDisplay_.Create(this, kLevelDisplay.x, kLevelDisplay.y, strip_ids::kLevelDisplay, WS_TABSTOP);
    levelDisplay_.SetDisabled(TRUE, TRUE);
    panKnob_.SetPalette(palette);
    panKnob_.Create(this, kPanKnob.x, kPanKnob.y, SkinPanKnobBackground.x, SkinPanKnobBackground.y,
                    strip_ids::kPanKnob);
    panKnob_.EnableDoubleClick(TRUE);
    fader_.Create(this, kFader.x, kFader.y, strip_ids::kFader);
    // Mute and solo faces are cut from the skin at their pressed and unpressed rectangles, and
    // both toggle on click.
    const RECT mute = ToRect(SkinMuteButton), mutePressed = ToRect(SkinMuteButtonPressed);
    muteButton_.SetSkin(skin, &mute, skin, &mutePressed, nullptr, nullptr, nullptr, 0, SkinKeyIndex, 0, 0, FALSE);
    muteButton_.Create(this, strip_ids::kMuteButton, kMuteButton.x, kMuteButton.y, kChildControl);
    muteButton_.SetToggleMode();
    const RECT solo = ToRect(SkinSoloButton), soloPressed = ToRect(SkinSoloButtonPressed);
    soloButton_.SetSkin(skin, &solo, skin, &soloPressed, nullptr, nullptr, nullptr, 0, SkinKeyIndex, 0, 0, FALSE);
    soloButton_.Create(this, strip_ids::kSoloButton, kSoloButton.x, kSoloButton.y, kChildControl);
    soloButton_.SetToggleMode();
    tagEdit_.Create(this);
    tagEdit_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetTableFont(FontArial12)), TRUE);
}

void CMixerStrip::BindGainKnob(WORD input)
{
    // GetDocument is dereferenced, so the strip must have a view. Without a knob or a gain
    // parameter for the input, nothing changes and the knob stays hidden.
    CWordParameter* gain = GetDocument()->GetAnalogGainParam(input);
    if (!gainKnob_ || !gain) return;
    gainKnob_->Bind(gain, TRUE);
    gainKnob_->ShowWindow(SW_SHOW);
}

// Detaches the knob's observer from its parameter and from the gain link group; the knob's window
// is left as it is.
void CMixerStrip::UnbindGainKnob()
{
    if (!gainKnob_) return;
    if (CParameter* gain = gainKnob_->GetParameter()) gain->Detach(gainKnob_->GetObserver(), FALSE);
    GainLinkGroup().Remove(gainKnob_->GetObserver());
}

BOOL CMixerStrip::IsGainKnobShown() const
{
    // False when there is no knob, the knob has no window, or its window is hidden.
    return gainKnob_ && gainKnob_->GetSafeHwnd() && gainKnob_->IsWindowVisible();
}

void CMixerStrip::OnDestroy()
{
    // Leave runs before the base handler, so the window still exists while it runs.
    Leave();
    CWnd::OnDestroy();
}

void CMixerStrip::Leave()
{
    // Runs once per strip and only while it has a window; the destructor and OnDestroy both call
    // it.
    if (left_ || !GetSafeHwnd()) return;
    left_ = true;
    // The link state is saved while the strip is still in its link groups, which it leaves
    // afterwards.
    SaveLinkState();
    // The popup forgets this strip as its window goes.
    if (insertPopup_) insertPopup_->DestroyWindow();
    insertPopup_ = nullptr;
    LeaveLinkGroups();
    // A strip that goes while soloed (the surface rebuilt) no longer counts.
    solo_.Leave(CurrentButtons());
}

void CMixerStrip::OnSetFocus(HWND)
{
    // Default runs first, then the mark is drawn.
    Default();
    SetFocusMark(TRUE);
    // The focus may have come from inside another strip (one of its buttons),
    // which that strip was not told of: only one strip shows the mark.
    if (view_)
        for (HWND sibling = ::GetWindow(view_->GetSafeHwnd(), GW_CHILD); sibling;
             sibling = ::GetWindow(sibling, GW_HWNDNEXT))
            if (auto* other = dynamic_cast<CMixerStrip*>(CWnd::FromHandlePermanent(sibling)); other && other != this)
                other->SetFocusMark(FALSE);
    // The view is told by a posted message, with the index as wParam and the type as lParam.
    if (view_) view_->PostMessage(WM_MIXDESK_STRIP_FOCUSED, Index(), Type());
}

void CMixerStrip::OnKillFocus(HWND next)
{
    Default();
    // The mark stays when the focus moves to the strip itself or to one of its descendants, and
    // also when there is no next window.
    if (!next || next == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), next)) return;
    SetFocusMark(FALSE);
}

void CMixerStrip::SetFocusMark(BOOL focused)
{
    // Repaints only on a change, over the focus area and without erasing.
    if (focused_ == focused) return;
    focused_ = focused;
    const RECT focus{kFocusArea.x, kFocusArea.y, kFocusArea.Right(), kFocusArea.Bottom()};
    ::InvalidateRect(GetSafeHwnd(), &focus, FALSE);
}

void CMixerStrip::OnLButtonDown(UINT, POINT)
{
    SetFocus();
}

LRESULT CMixerStrip::OnParentNotify(WPARAM wParam, LPARAM)
{
    // A click in a child control focuses the strip when it is not focused yet; Default keeps the
    // normal handling.
    if (LOWORD(wParam) == WM_LBUTTONDOWN && !focused_) SetFocus();
    return Default();
}

void CMixerStrip::OnLButtonDblClk(UINT, POINT point)
{
    const RECT tag = TagRect();
    // Only a double-click inside the tag rectangle opens the edit, placed over the tag with its
    // whole text selected. Default runs in either case.
    if (PtInRect(&tag, point)) {
        tagEdit_.MoveWindow(tag, TRUE);
        tagEdit_.BeginText(userTag_);
        tagEdit_.SendMessage(EM_LIMITTEXT, kTagLimit, 0);
        tagEdit_.SendMessage(EM_SETSEL, 0, -1);
        tagEdit_.SendMessage(EM_SCROLLCARET, 0, 0);
        tagEdit_.SetAllowLetters(TRUE);
    }
    Default();
}

void CMixerStrip::OnTagEditKillFocus()
{
    // A hidden edit has nothing pending, so a later EN_KILLFOCUS after the commit below does
    // nothing.
    if (!tagEdit_.GetSafeHwnd() || !tagEdit_.IsWindowVisible()) return;
    const std::string previous = userTag_;
    // Escape gives the text the edit began with back, so nothing changes.
    userTag_ = Trimmed(tagEdit_.GetText());
    // The document is written only when the trimmed text differs, so an unchanged tag stores
    // nothing.
    if (userTag_ != previous) GetDocument()->SetStripUserTag(Type(), Index(), userTag_.c_str());
    tagEdit_.ShowWindow(SW_HIDE);
    // The focus returns to the strip, and the tag is repainted with erase so that the old text is
    // cleared.
    SetFocus();
    const RECT tag = TagRect();
    ::InvalidateRect(GetSafeHwnd(), &tag, TRUE);
}

void CMixerStrip::SetUserTag(const std::string& tag)
{
    // Tags from the document are trimmed like typed ones.
    userTag_ = Trimmed(tag);
    // Both the rows the tag was once drawn at and where it is drawn now.
    ::InvalidateRect(GetSafeHwnd(), &kTagArea, TRUE);
    const RECT area = TagRect();
    ::InvalidateRect(GetSafeHwnd(), &area, TRUE);
}

void CMixerStrip::OnInsertEvent(LPARAM hint, DWORD param)
{
    // Forwarded only when a popup is open.
    if (insertPopup_) insertPopup_->OnInsertEvent(hint, param);
    // The button shows whether the chain holds inserts, with the popup
    // closed too: another program may have changed the chain.
    RefreshInsertButton();
}

void CMixerStrip::RevealInsertPopup(WORD)
{
    // The word argument is ignored; the popup opens as it does for a click.
    OpenInsertPopup();
}

void CMixerStrip::OpenInsertPopup()
{
    // A disabled insert button blocks opening, whether from a click or from RevealInsertPopup.
    if (insertButton_.IsDisabled()) return;
    RECT button{};
    insertButton_.GetWindowRect(&button);
    // The popup is placed at the button's screen top-left and is stereo for every layout but mono.
    // The current popup is passed in, and the returned one is kept.
    insertPopup_ = CInsertPopupFrameWnd::OpenInsertPopup(insertPopup_, this, button.left, button.top,
                                                         GetPopupTitle(), !monoLayout_, params_);
}

void CMixerStrip::InvalidateInsertPopup()
{
    // The popup's view is repainted with erase, as OnPaletteChanged asks after a palette change.
    if (insertPopup_)
        if (CInsertPopupView* view = insertPopup_->GetInsertView()) view->Invalidate(TRUE);
}

LRESULT CMixerStrip::OnPaletteChanged(WPARAM, LPARAM)
{
    InvalidateInsertPopup();
    return 0;
}

void CMixerStrip::RefreshFromEngine()
{
    // Everything taken from the engine is read again: the popup is closed, the editors' routing
    // and the insert button are refreshed, and solo is forgotten and unpressed. The mute state,
    // record indicator, registry prefix and tag are then taken again.
    RefreshAuxBusButtons();
    if (insertPopup_) insertPopup_->DestroyWindow();
    insertPopup_ = nullptr;
    CMixdeskDoc* doc = GetDocument();
    // GetDocument is dereferenced here, so this needs a view.
    doc->UpdateEffectEditorRouting();
    RefreshInsertButton();
    CSoloMuteLogic::Buttons buttons = CurrentButtons();
    solo_.Forget(buttons);
    soloButton_.SetPressed(FALSE);
    muteButton_.SetPressed(doc->GetStripMute(Type(), Index()));
    RefreshRecordIndicator();
    RefreshRegistryPrefix();
    std::string tag;
    doc->GetStripUserTag(Type(), Index(), tag);
    SetUserTag(tag);
}
