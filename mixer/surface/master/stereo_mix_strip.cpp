// The stereo-mix strip: its controls, the link of its faders, its paint,
// focus, tips and help. The routing menu and its commands are in
// stereo_mix_strip_routing.cpp.

#include "mixer/surface/master/stereo_mix_strip.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/mixtext/surface_layout.h"
#include "mixer/surface/master/panel_tips.h"

#include "controls/control_window_class.h"
#include "controls/gdi_tables.h"
#include "controls/owner_draw_menu.h"
#include "controls/registry_settings.h"
#include "controls/resource_strings.h"
#include "controls/skin_drawing.h"
#include "controls/skin_layout.h"
#include "controls/skin_styles.h"
#include "controls/source_names.h"
#include "controls/taper.h"
#include "platform/afx/command_ids.h"
#include "platform/gdi/gdi.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/core/window.h"
#include "platform/win/painting/paint.h"

#include <algorithm>

namespace {

// This runs during static initialisation; the result is kept only to force the call.
const bool kStereoMixStripRegistered = RegisterCreatableClass<CStereoMixStrip>();

constexpr int kStripWidth = panel_layout::kStereoMixStrip.width;
constexpr int kStripHeight = panel_layout::kStereoMixStrip.height;

// One set of tapers at file scope, passed by address in BindLevels to the faders, read-outs and
// meters of every strip.
CFaderCurveTaper faderTaper;
CDecibelTaper decibelTaper;
CMeterDecibelTaper meterTaper;

// Both faders start from this style; the constructor gives each fader its own copy, in faderStyle_
// and rightFaderStyle_.
FaderStyle MasterFaderStyle()
{
    FaderStyle style;
    style.vertical = 1;
    style.positionsKind = 1; // 128 positions
    style.trackBitmapId = 0;
    style.thumbBitmapId = 0;
    style.thumbX = stereo_layout::kFaderThumbX;
    style.thumbY = stereo_layout::kFaderThumbY;
    style.unused = 1;
    style.skin = 1;
    style.skinTrack = ToRect(SkinMasterFaderTrack);
    style.skinThumb = ToRect(SkinMasterFaderThumb);
    return style;
}

// The three zones pair by index with the lit and unlit colours: zone 0 (24 segments) is green,
// zone 1 (5) yellow and zone 2 (3) red.
MeterStyle MasterMeterStyle()
{
    MeterStyle style;
    style.vertical = 1;
    style.topFirst = 0;
    style.segmentWidth = 3;
    style.segmentHeight = stereo_layout::kMeterSegmentHeight;
    style.gap = stereo_layout::kMeterGap;
    style.look = 1;
    style.holdTime = 500;
    style.decayPeriod = 60;
    style.markerEnabled = 1;
    style.segmentCount = stereo_layout::kMeterSegments;
    style.zoneSizes[0] = 24;
    style.zoneSizes[1] = 5;
    style.zoneSizes[2] = 3;
    style.litColors[0] = ColorGreen;
    style.litColors[1] = ColorYellow;
    style.litColors[2] = ColorRed;
    style.unlitColors[0] = ColorDarkGreen;
    style.unlitColors[1] = ColorOlive;
    style.unlitColors[2] = ColorDarkRed;
    style.backgroundBrush = ColorBlack;
    style.backgroundBitmapId = 0;
    return style;
}

// Without an edge: the skin frames both read-outs.
NumericControlStyle LevelDisplayStyle()
{
    // Starts from the green read-out look at the first display's size, then turns the text blue,
    // shows one decimal with trailing zeros kept, and accepts no input and no spin buttons.
    NumericControlStyle style = GreenReadoutStyle(stereo_layout::kLevelDisplay[0].width,
                                                  stereo_layout::kLevelDisplay[0].height, FontArial12);
    style.textColor = ColorBlue;
    style.interactive = 0;
    style.spinButtons = 0;
    style.decimals = 1;
    style.digits = 2;
    style.keepTrailingZeros = 1;
    return style;
}

// The tip of each control of the strip; 0 for none.
UINT TipTextId(UINT id)
{
    // The meters and the record indicator have no case, so they get 0 and OnNeedText shows an
    // empty tip for them.
    switch (id) {
    case CStereoMixStrip::kRightFaderId: return IDS_TIP_RIGHT_FADER;
    case CStereoMixStrip::kLeftFaderId: return IDS_TIP_LEFT_FADER;
    case CStereoMixStrip::kLeftLevelDisplayId: return IDS_TIP_LEFT_LEVEL_DISPLAY;
    case CStereoMixStrip::kRightLevelDisplayId: return IDS_TIP_RIGHT_LEVEL_DISPLAY;
    case CStereoMixStrip::kRoutingButtonId: return IDS_TIP_STEREO_ROUTING;
    default: return 0;
    }
}

} // namespace

const CRuntimeClass* CStereoMixStrip::Class()
{
    // Built on the first call; CreatorOf lets the strip be made from its runtime class.
    static const CRuntimeClass cls(kStereoMixStripClassName, &CWnd::Class, &CreatorOf<CStereoMixStrip>);
    return &cls;
}

const MessageMap& CStereoMixStrip::ThisMessageMap()
{
    // The output commands come through two ranges to one handler, while ID_STEREO_NOWHERE and
    // ID_STEREO_RECORD_MIX have their own handlers. The tooltip range 0-0xFFFF takes the tip
    // request of every control.
    static const MessageMap map(
        &CWnd::ThisMessageMap,
        {
            on::Create(&CStereoMixStrip::OnCreate),
            on::Command(kRoutingButtonId, &CStereoMixStrip::OnRoutingMenu),
            on::Command(ID_STEREO_NOWHERE, &CStereoMixStrip::OnRouteToNothing),
            on::Paint(&CStereoMixStrip::OnPaint),
            on::SetFocus(&CStereoMixStrip::OnSetFocus),
            on::KillFocus(&CStereoMixStrip::OnKillFocus),
            on::LButtonDown(&CStereoMixStrip::OnLButtonDown),
            on::EraseBkgnd(&CStereoMixStrip::OnEraseBkgnd),
            on::Message(WM_HELP, &CStereoMixStrip::OnHelp),
            on::DrawItem(&CStereoMixStrip::OnDrawItem),
            on::MeasureItem(&CStereoMixStrip::OnMeasureItem),
            on::Destroy(&CStereoMixStrip::OnDestroy),
            on::MenuChar(&CStereoMixStrip::OnMenuChar),
            on::InitMenuPopup(&CStereoMixStrip::OnInitMenuPopup),
            on::Command(ID_HELP_STEREO_MIX, &CStereoMixStrip::OnHelpCommand),
            on::Command(ID_STEREO_RECORD_MIX, &CStereoMixStrip::OnRecordMix),
            on::NotifyExRange(TTN_NEEDTEXT, 0, 0xFFFF, &CStereoMixStrip::OnNeedText),
            on::CommandRange(ID_STEREO_ANALOG_12, ID_STEREO_DIGITAL_34, &CStereoMixStrip::OnRouteToOutputs),
            on::CommandRange(ID_STEREO_MULTI_DIGITAL_34, ID_STEREO_ANALOG_56, &CStereoMixStrip::OnRouteToOutputs),
            on::Message(WM_COMMANDHELP, &CStereoMixStrip::OnCommandHelp),
        });
    return map;
}

// Every style is built once here and handed to its controls by address in OnCreate; as members,
// the styles live as long as the strip. The two text looks differ only in their colours.
CStereoMixStrip::CStereoMixStrip()
    : faderStyle_(MasterFaderStyle()), rightFaderStyle_(MasterFaderStyle()), meterStyle_(MasterMeterStyle()),
      levelDisplayStyle_(LevelDisplayStyle()),
      routingTextStyle_(FlatTextLook(ColorGreen, ColorBlack, ColorDarkRed, ColorTeal, ColorGreen, ColorDarkRed)),
      indicatorTextStyle_(FlatTextLook(ColorRed, ColorRed, ColorDarkRed, ColorTeal, ColorTeal, ColorDarkRed))
{
}

CStereoMixStrip::~CStereoMixStrip()
{
    // The window goes first, so that its link state is written while the
    // group still holds it; then the group lets its members go.
    if (GetSafeHwnd()) DestroyWindow();
    linkGroup_.Clear();
}

// Each level drives a fader through the fader-curve taper and a read-out through the dB taper. The
// meters get only their taper here; their values come from BindMeters. Run this before Create, as
// CreatePanel does, so OnCreate finds leftLevel_ and rightLevel_ and can give them the document's
// levels.
void CStereoMixStrip::BindLevels(CWordParameter* left, CWordParameter* right)
{
    leftLevel_ = left;
    rightLevel_ = right;
    leftFader_.SetTaper(&faderTaper);
    leftFader_.Bind(left, FALSE);
    rightFader_.SetTaper(&faderTaper);
    rightFader_.Bind(right, FALSE);
    leftLevelDisplay_.SetTaper(&decibelTaper);
    leftLevelDisplay_.Bind(left, TRUE);
    rightLevelDisplay_.SetTaper(&decibelTaper);
    rightLevelDisplay_.Bind(right, TRUE);
    leftMeter_.SetTaper(&meterTaper);
    rightMeter_.SetTaper(&meterTaper);
}

void CStereoMixStrip::BindMeters(CDoubleParameter* left, CDoubleParameter* right)
{
    leftMasterMeter_ = left;
    rightMasterMeter_ = right;
    leftMeter_.Bind(left, FALSE);
    rightMeter_.Bind(right, FALSE);
}

BOOL CStereoMixStrip::CreatePanel(CWnd* view, CMixdeskDoc* doc, const RECT& rect, UINT id)
{
    // Without a document, nothing is bound and no window is made.
    if (!doc) return FALSE;
    BindLevels(doc->GetStereoMixLevelParam(0), doc->GetStereoMixLevelParam(1));
    BindMeters(doc->GetMasterMeter(0), doc->GetMasterMeter(1));
    // Only the rectangle's top-left corner is used; the size is always the strip's fixed size.
    return Create(view, doc, rect.left, rect.top, id);
}

BOOL CStereoMixStrip::Create(CWnd* view, CMixdeskDoc* doc, int x, int y, UINT id)
{
    // These are set before CreateEx because OnCreate runs inside it and reads doc_ for the record
    // indicator and the levels.
    view_ = view;
    doc_ = doc;
    const RECT place{x, y, x + kStripWidth, y + kStripHeight};
    return CreateEx(0, GetControlWindowClassName(), "Mono Strip", WS_CHILD | WS_TABSTOP, place, view, id);
}

void CStereoMixStrip::SetupLevelDisplay(CLevelDisplay& display, UINT id, int x, int y)
{
    display.SetStyle(&levelDisplayStyle_);
    display.Create(this, x, y, id);
    display.SetPalette(skinPalette_);
    display.SetDisabled(TRUE, FALSE);
}

int CStereoMixStrip::OnCreate(CREATESTRUCT* cs)
{
    // Tips are enabled before the base create. A missing skin leaves the palette null, and every
    // control then gets that null palette.
    EnableToolTips(TRUE);
    if (CWnd::OnCreate(cs) == -1) return -1;
    CDib* skin = GetSkinDib();
    skinPalette_ = skin ? skin->GetPalette() : nullptr;
    using namespace stereo_layout;
    SetupLevelDisplay(leftLevelDisplay_, kLeftLevelDisplayId, kLevelDisplay[0].x, kLevelDisplay[0].y);
    SetupLevelDisplay(rightLevelDisplay_, kRightLevelDisplayId, kLevelDisplay[1].x, kLevelDisplay[1].y);
    leftFader_.SetStyle(&faderStyle_);
    leftFader_.Create(this, kFader[0].x, kFader[0].y, kLeftFaderId);
    // Both meters share one style, while each fader has its own.
    for (CPeakMeter* meter : {&leftMeter_, &rightMeter_}) meter->SetStyle(&meterStyle_);
    leftMeter_.Create(this, kMeter[0].x, kMeter[0].y, kLeftMeterId);
    leftMeter_.SetPalette(skinPalette_);
    rightMeter_.Create(this, kMeter[1].x, kMeter[1].y, kRightMeterId);
    rightMeter_.SetPalette(skinPalette_);
    rightFader_.SetStyle(&rightFaderStyle_);
    rightFader_.Create(this, kFader[1].x, kFader[1].y, kRightFaderId);

    const RECT routing = ToRect(SkinStereoRoutingButton);
    routingButton_.SetSkin(skin, &routing, skin, &routing, nullptr, nullptr, nullptr, 0, SkinKeyIndex, 0, 0, FALSE);
    routingButton_.SetTextOverlay(TRUE, &routingTextStyle_);
    routingButton_.Create(this, kRoutingButtonId, kRoutingButton.x, kRoutingButton.y, WS_CHILD | WS_VISIBLE);
    routingButton_.SetPalette(skinPalette_);
    UpdateRoutingButton();

    const RECT indicator = ToRect(SkinStereoRecordIndicator);
    recordIndicator_.SetSkin(skin, &indicator, skin, &indicator, nullptr, nullptr, nullptr, 0, SkinKeyIndex, 0, 0,
                             FALSE);
    recordIndicator_.SetTextOverlay(TRUE, &indicatorTextStyle_);
    recordIndicator_.Create(this, kRecordIndicatorId, kRecordIndicator.x, kRecordIndicator.y,
                            WS_CHILD | WS_VISIBLE);
    recordIndicator_.SetPalette(skinPalette_);
    // This uses doc_, set in Create, so the indicator shows the current selection as soon as it
    // exists.
    RefreshRecordIndicator();

    // The engine's levels given back to it through the parameters, so that
    // the controls and the engine start from one value.
    if (doc_ && leftLevel_ && rightLevel_) {
        leftLevel_->Assign(doc_->GetStereoMixLevel(0));
        rightLevel_->Assign(doc_->GetStereoMixLevel(1));
    }
    return 0;
}

void CStereoMixStrip::OnPaint()
{
    PAINTSTRUCT ps;
    // The face is taken from the skin's panel background shifted down by the strip's y in the
    // panel layout, so it lines up with the face around the strip.
    HDC dc = BeginPaint(GetSafeHwnd(), &ps);
    if (!dc) return;
    // The panel's face under the strip, then the unit between the read-outs.
    DrawSkinPart(dc, SkinPanelBackground.left, SkinPanelBackground.top + panel_layout::kStereoMixStrip.y, kStripWidth,
                 kStripHeight, 0, 0);
    // The dB unit is drawn in green over the skin with a transparent background, and the old font
    // is put back before the focus bar is drawn.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 255, 0));
    HGDIOBJ oldFont = SelectObject(dc, GetTableFont(FontArial12));
    const std::string unit = LoadResString(IDS_UNIT_DB);
    RECT area{stereo_layout::kUnitText.x, stereo_layout::kUnitText.y, stereo_layout::kUnitText.Right(),
              stereo_layout::kUnitText.Bottom()};
    DrawText(dc, unit.c_str(), static_cast<int>(unit.size()), &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);
    if (focused_) {
        // The focus: a green bar along the visible rows of the focus area.
        const PanelBox& focus = stereo_layout::kFocusArea;
        // The bar stops at the strip's bottom even when the focus area runs past it.
        RECT bar{focus.x, focus.y, focus.Right(), std::min(focus.Bottom(), kStripHeight)};
        FillRect(dc, &bar, GetTableBrush(ColorDarkGreen));
        // A one-pixel bright line sits on top of the dark bar.
        RECT line{bar.left, bar.top, bar.right, bar.top + 1};
        FillRect(dc, &line, GetTableBrush(ColorGreen));
    }
    EndPaint(GetSafeHwnd(), &ps);
}

void CStereoMixStrip::OnSetFocus(HWND)
{
    // Only the focus area is invalidated; OnPaint then draws the bar or leaves it out, according
    // to focused_.
    focused_ = TRUE;
    const PanelBox& focus = stereo_layout::kFocusArea;
    const RECT area{focus.x, focus.y, focus.Right(), focus.Bottom()};
    InvalidateRect(GetSafeHwnd(), &area, FALSE);
}

void CStereoMixStrip::OnKillFocus(HWND)
{
    // Clearing focused_ before invalidating makes the next paint draw the area without the bar.
    focused_ = FALSE;
    const PanelBox& focus = stereo_layout::kFocusArea;
    const RECT area{focus.x, focus.y, focus.Right(), focus.Bottom()};
    InvalidateRect(GetSafeHwnd(), &area, FALSE);
}

void CStereoMixStrip::OnLButtonDown(UINT flags, POINT point)
{
    // A click anywhere on the strip takes the keyboard focus, which shows the bar.
    SetFocus();
    CWnd::OnLButtonDown(flags, point);
}

std::string CStereoMixStrip::LinkValueName()
{
    // The registry value name joins a stereo-mix prefix and a link suffix.
    return LoadResString(IDS_STEREO_MIX_VALUE_PREFIX) + LoadResString(IDS_LINK_VALUE_SUFFIX);
}

void CStereoMixStrip::OnDestroy()
{
    // The link state is saved here, before the destructor clears the link group. With an empty
    // section or name, nothing is written.
    CWnd::OnDestroy();
    const std::string section = LoadResString(IDS_SETTINGS_SECTION);
    const std::string name = LinkValueName();
    if (section.empty() || name.empty()) return;
    const CRegistrySettings settings;
    settings.SetDword(section.c_str(), name.c_str(), IsLinked() ? 1 : 0);
}

BOOL CStereoMixStrip::IsLinked() const
{
    // Only the left fader's observer is checked, since ToggleLink always adds or removes both
    // faders together, so one stands for the pair. GetObserver needs a non-const fader.
    return linkGroup_.Contains(const_cast<CBitmapFader&>(leftFader_).GetObserver());
}

void CStereoMixStrip::ToggleLink()
{
    if (IsLinked()) {
        linkGroup_.Remove(leftFader_.GetObserver());
        linkGroup_.Remove(rightFader_.GetObserver());
    } else {
        linkGroup_.Add(leftFader_.GetObserver());
        linkGroup_.Add(rightFader_.GetObserver());
    }
}

void CStereoMixStrip::DecayMeters()
{
    // One decay step per call; how often the meters fall depends on the caller.
    leftMeter_.DecayStep();
    rightMeter_.DecayStep();
}

void CStereoMixStrip::ShowRecordIndicator(bool recordMix)
{
    // Record mix shows the indicator text and anything else clears it; the button is then redrawn
    // without erasing.
    recordIndicator_.SetText(recordMix ? LoadResString(IDS_RECORD_INDICATOR) : std::string());
    recordIndicator_.Invalidate(FALSE);
}

void CStereoMixStrip::RefreshRecordIndicator()
{
    // Only the mode is used; a, b and variant are filled by the document and then ignored.
    WORD a = 10, b = 0;
    int variant = 0;
    const WORD mode = doc_ ? doc_->GetRecordSelectMode(&a, &b, &variant) : 0xFFFF;
    ShowRecordIndicator(mode == kRecordSelectMix);
}

void CStereoMixStrip::OnRecordSourceChanged(int previous, int current)
{
    // An unchanged source leaves the indicator as it is.
    if (previous == current) return;
    ShowRecordIndicator(current == kRecordSelectMix);
}

void CStereoMixStrip::OnInitMenuPopup(HMENU popup, UINT index, BOOL systemMenu)
{
    CWnd::OnInitMenuPopup(popup, index, systemMenu);
    // System menus stay as they are; every other popup is made owner-drawn over the skin before it
    // opens.
    if (systemMenu) return;
    CQorOwnerDrawMenu::MakeOwnerDrawn(popup, GetSkinDib(), MenuSkinOffset.x, MenuSkinOffset.y, FALSE);
}

void CStereoMixStrip::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    // Id 0 means the item is a menu item; anything the owner-draw menu does not handle goes to
    // CWnd.
    if (id == 0 && DrawOwnerDrawMenuItem(item)) return;
    CWnd::OnDrawItem(id, item);
}

void CStereoMixStrip::OnMeasureItem(int id, MEASUREITEMSTRUCT* item)
{
    if (id == 0) {
        // Menu items are measured against a client DC of the strip.
        CClientDC dc(this);
        if (MeasureOwnerDrawMenuItem(item, &dc)) return;
    }
    CWnd::OnMeasureItem(id, item);
}

LRESULT CStereoMixStrip::OnMenuChar(UINT character, UINT flags, HMENU menu)
{
    return OnOwnerDrawMenuChar(character, flags, menu);
}

BOOL CStereoMixStrip::OnNeedText(UINT, NMHDR* header, LRESULT* result)
{
    *result = 0;
    // The result is always 0. A request without a control id is left unhandled, and a control
    // without a tip gets an empty text.
    const int id = TipControlId(header);
    if (id < 0) return FALSE;
    const UINT textId = TipTextId(static_cast<UINT>(id));
    PutTipText(header, textId ? LoadResString(textId) : std::string());
    return TRUE;
}

LRESULT CStereoMixStrip::OnHelp(WPARAM, LPARAM helpInfo)
{
    auto* info = reinterpret_cast<HELPINFO*>(helpInfo);
    // The context is reset on every WM_HELP, so a stale one never carries over. A menu item keeps
    // its own context, the faders and the routing button get theirs, and anything else leaves
    // dwContextId as it came.
    helpContext_ = static_cast<DWORD>(-1);
    if (info) {
        if (info->iContextType == HELPINFO_MENUITEM)
            helpContext_ = static_cast<DWORD>(info->dwContextId); // the menu's own context
        else if (info->iCtrlId == static_cast<int>(kLeftFaderId) || info->iCtrlId == static_cast<int>(kRightFaderId))
            helpContext_ = kFaderHelpContext;
        else if (info->iCtrlId == static_cast<int>(kRoutingButtonId))
            helpContext_ = kRoutingHelpContext;
        if (helpContext_ != static_cast<DWORD>(-1)) info->dwContextId = helpContext_;
    }
    // The message counts as handled whatever the context; the stored helpContext_ is what a later
    // WM_COMMANDHELP shows.
    OnHelpInfo(helpInfo);
    return 1;
}

LRESULT CStereoMixStrip::OnCommandHelp(WPARAM, LPARAM)
{
    // Shows the context last chosen by OnHelp, which may still be -1.
    return ShowHelpContext(helpContext_);
}

void CStereoMixStrip::OnHelpCommand()
{
    // The help menu command always opens the routing help.
    ShowHelpContext(kRoutingHelpContext);
}
