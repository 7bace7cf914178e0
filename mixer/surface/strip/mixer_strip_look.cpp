// How the channel strip looks: its face in the view's back buffer and in
// its own window, the user tag, the focus mark, the names of its input, the
// insert button's pictures and the grey look of a strip whose input is on a
// front unit that is not connected.

#include "mixer/surface/strip/mixer_strip.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/app/strip_param_set.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/mixtext/surface_layout.h"
#include "mixer/surface/main_mixer_view.h"

#include "controls/gdi_tables.h"
#include "controls/control_text_ids.h"
#include "controls/resource_strings.h"
#include "controls/skin_drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_ids.h"

namespace {

using namespace strip_layout;

constexpr COLORREF kTagColor = RGB(200, 245, 245);
constexpr COLORREF kTagGreyColor = RGB(128, 128, 128);
constexpr COLORREF kFocusColor = RGB(120, 220, 255);
// Height in pixels of the top band that PaintBackground fills with a backdrop and
// InvalidateGainBackdrop repaints.
constexpr int kGainBackdropHeight = 22;
// User inputs 0 to 19 are named in pairs, so input 5 takes IDS_SOURCE_USER_PAIR_1 + 2; higher
// inputs, and 0xFFFF, get no name.
constexpr int kUserSourceCount = 20;

} // namespace

WORD CMixerStrip::PhysicalInput() const
{
    CMixdeskDoc* doc = GetDocument();
    // Channel 0 stands for the whole strip; without a document the input is unknown (0xFFFF).
    return doc ? doc->GetPhysicalInputToStrip(Type(), Index(), 0) : 0xFFFF;
}

WORD CMixerStrip::DigitalSource() const
{
    const WORD input = PhysicalInput();
    // Only stereo digital strips with a known input have a source; inputs 2 and 3 ask about pair
    // 1.
    if (Type() != StripStereoDigital || input == 0xFFFF) return 0xFFFF;
    return GetDocument()->GetAssignedDigitalSource(input / 2);
}

// Mono analog inputs 2 and 3 and digital strips assigned source 2 count as on the front unit;
// Wave, MIDI and user strips never do.
bool CMixerStrip::IsOnFrontUnit() const
{
    switch (Type()) {
    case StripMonoAnalog: {
        const WORD input = PhysicalInput();
        return input == 2 || input == 3;
    }
    case StripStereoDigital: return DigitalSource() == 2;
    default: return false;
    }
}

// Returns the popup title when popupTitle is set, otherwise the name-button text with leading
// blanks (three by default, two for Wave, one for user strips). For example, mono input 2 loads
// IDS_MONO_INPUT_NAME_1 + 2 and prefixes three blanks, so the four mono ids of each set must be
// consecutive.
std::string CMixerStrip::InputName(bool popupTitle) const
{
    const WORD input = PhysicalInput();
    UINT id = 0;
    int blanks = 3;
    switch (Type()) {
    case StripMonoAnalog:
        if (input < 4) id = (popupTitle ? IDS_MONO_POPUP_TITLE_1 : IDS_MONO_INPUT_NAME_1) + input;
        break;
    case StripStereoDigital:
        // Digital inputs 0 and 1 are the first pair, 2 and 3 the second; anything else leaves id
        // at 0.
        if (input < 2) id = popupTitle ? IDS_SOURCE_DIGITAL_1 : IDS_DIGITAL_PAIR_NAME_1;
        else if (input < 4) id = popupTitle ? IDS_SOURCE_DIGITAL_2 : IDS_DIGITAL_PAIR_NAME_2;
        break;
    case StripWave:
        id = IDS_SOURCE_WAVE;
        blanks = 2;
        break;
    case StripMidi: id = IDS_SOURCE_MIDI; break;
    case StripUser:
        if (input < kUserSourceCount) id = IDS_SOURCE_USER_PAIR_1 + input / 2;
        blanks = 1;
        break;
    default: break;
    }
    // An unknown input or strip kind yields an empty string, without blanks.
    if (id == 0) return {};
    const std::string name = LoadResString(id);
    return popupTitle ? name : std::string(blanks, ' ') + name;
}

std::string CMixerStrip::GetPopupTitle() const
{
    return InputName(true);
}

void CMixerStrip::SetNameText()
{
    nameButton_.SetText(InputName(false));
    nameButton_.Invalidate(TRUE);
}

// Draws the strip's face at offset x,y, so the view's back buffer and the strip's own window (x =
// y = 0) share one drawing. Strips with a gain knob get the gain backdrop in the top band, mono
// analog strips without one get the plain top, and stereo digital strips get the digital backdrop.
// The stereo badge is drawn unless the layout is mono, using the skin's palette when a skin is
// loaded.
void CMixerStrip::PaintBackground(HDC dc, int x, int y)
{
    DrawSkinPart(dc, SkinStripFace.left, SkinStripFace.top, kWidth, kHeight, x, y);
    if (IsGainKnobShown())
        DrawSkinPart(dc, SkinGainBackdrop.left, SkinGainBackdrop.top, kWidth, kGainBackdropHeight, x, y);
    else if (Type() == StripMonoAnalog)
        DrawSkinPart(dc, SkinStripTop.left, SkinStripTop.top, kWidth, kGainBackdropHeight, x, y);
    if (Type() == StripStereoDigital)
        DrawSkinPart(dc, SkinDigitalBackdrop.left, SkinDigitalBackdrop.top, kWidth, kGainBackdropHeight, x, y);
    if (!monoLayout_) {
        CDib* skin = GetSkinDib();
        DrawBitmapResource(dc, IDB_STEREO_BADGE, x + kStereoBadge.x, y + kStereoBadge.y,
                           skin ? skin->GetPalette() : nullptr, 0, 0);
    }
}

void CMixerStrip::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(GetSafeHwnd(), &ps);
    if (!dc) return;
    // The face under the controls: the view's copy lies behind this window.
    PaintBackground(dc, 0, 0);
    // The tag box is blacked out on each paint, so an emptied tag disappears.
    const RECT tag{kUserTag.x, kUserTag.y, kUserTag.Right(), kUserTag.Bottom()};
    FillRect(dc, &tag, GetTableBrush(ColorBlack));
    if (!userTag_.empty()) {
        HGDIOBJ oldFont = SelectObject(dc, GetTableFont(FontArial12));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ShowsGreyLook() ? kTagGreyColor : kTagColor);
        SIZE extent{};
        GetTextExtentPoint32(dc, userTag_.c_str(), static_cast<int>(userTag_.size()), &extent);
        // A tag too wide for the box starts at its left edge.
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        if (extent.cx < kUserTag.width) format |= DT_CENTER;
        RECT text = tag;
        DrawText(dc, userTag_.c_str(), static_cast<int>(userTag_.size()), &text, format);
        SelectObject(dc, oldFont);
    }
    if (focused_) {
        // The focused strip is framed around its mute and solo buttons.
        HPEN pen = CreatePen(PS_SOLID, 1, kFocusColor);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, kFocusArea.x, kFocusArea.y, kFocusArea.Right(), kFocusArea.Bottom());
        // The old pen and brush go back into the DC before the pen is deleted, since a pen still
        // selected must not be deleted.
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    EndPaint(GetSafeHwnd(), &ps);
}

// The picture depends on whether channel 0 has any inserts and on the grey state; it is kept in
// insertPicture_ for GetInsertButtonPicture, while the pressed and disabled pictures never turn
// grey.
void CMixerStrip::RefreshInsertButton()
{
    const WORD count = GetDocument()->GetStripInsertCount(Type(), Index(), 0);
    // For this button a digital strip is on the front unit only when the
    // front unit's source feeds its second pair.
    bool onFrontUnit = false;
    if (Type() == StripMonoAnalog) onFrontUnit = IsOnFrontUnit();
    // For example, a digital strip on input 0 with source 2 stays coloured while the front unit is
    // missing, though ShowsGreyLook reports it grey.
    if (Type() == StripStereoDigital) onFrontUnit = DigitalSource() == 2 && PhysicalInput() == 2;
    const bool grey = !frontUnitState_ && onFrontUnit;
    if (count > 0) {
        insertPicture_ = grey ? IDB_INSERTS_DISABLED : IDB_INSERTS;
        insertButton_.SetBitmaps(insertPicture_, IDB_INSERTS_PRESSED, IDB_INSERTS_DISABLED);
    } else {
        insertPicture_ = grey ? IDB_NO_INSERTS_DISABLED : IDB_NO_INSERTS;
        insertButton_.SetBitmaps(insertPicture_, IDB_NO_INSERTS_PRESSED, IDB_NO_INSERTS_DISABLED);
    }
    // Bitmaps may be set before the button window exists; once it does, UpdateWindow repaints it
    // at once.
    if (insertButton_.GetSafeHwnd()) {
        insertButton_.Invalidate(TRUE);
        insertButton_.UpdateWindow();
    }
}

void CMixerStrip::UpdateFrontUnitLook(BOOL connected)
{
    // A repeated report of the same connection state changes nothing.
    if (connected == frontUnitState_) return;
    frontUnitState_ = connected;
    const bool grey = ShowsGreyLook();
    const int text = grey ? ColorGrey : ColorGreen;
    if (!grey) {
        linkButton_.SetBitmaps(IDB_LINK, IDB_LINK_PRESSED, IDB_LINK_DISABLED);
        // In the normal look the bus buttons are restored through RefreshAuxBusButtons, while the
        // grey look below sets their colours directly.
        RefreshAuxBusButtons();
        nameButton_.SetTextColors(ColorGreen, ColorBlack, ColorGrey);
        // Source buttons exist only where they were created; null otherwise.
        if (digitalSourceButtons_[0]) {
            digitalSourceButtons_[0]->SetBitmaps(IDB_DIGITAL_EXTERNAL, IDB_DIGITAL_EXTERNAL_PRESSED,
                                                 IDB_DIGITAL_EXTERNAL_DISABLED);
            digitalSourceButtons_[1]->SetBitmaps(IDB_DIGITAL_INTERNAL, IDB_DIGITAL_INTERNAL_PRESSED,
                                                 IDB_DIGITAL_INTERNAL_DISABLED);
        }
    } else {
        linkButton_.SetBitmaps(IDB_LINK_DISABLED, IDB_LINK_PRESSED, IDB_LINK_DISABLED);
        for (COwnerDrawButton& bus : auxBusButtons_)
            bus.SetTextColors(ColorGrey, ColorRed, ColorGrey);
        nameButton_.SetTextColors(ColorGrey, ColorBlack, ColorGrey);
        if (digitalSourceButtons_[0]) {
            digitalSourceButtons_[0]->SetBitmaps(IDB_DIGITAL_EXTERNAL_DISABLED, IDB_DIGITAL_EXTERNAL_PRESSED,
                                                 IDB_DIGITAL_EXTERNAL_DISABLED);
            digitalSourceButtons_[1]->SetBitmaps(IDB_DIGITAL_INTERNAL_DISABLED, IDB_DIGITAL_INTERNAL_PRESSED,
                                                 IDB_DIGITAL_INTERNAL_DISABLED);
        }
    }
    // The insert button has its own rule for what counts as the front unit.
    RefreshInsertButton();
    // The read-outs switch between grey and green text by the same grey test.
    levelDisplay_.SetTextColors(text, text);
    panDisplay_.SetTextColors(text, text);
    // Only controls that already have windows are invalidated.
    for (CWnd* control : {static_cast<CWnd*>(&linkButton_), static_cast<CWnd*>(&auxBusButtons_[0]),
                          static_cast<CWnd*>(&auxBusButtons_[1]), static_cast<CWnd*>(&nameButton_),
                          static_cast<CWnd*>(&levelDisplay_), static_cast<CWnd*>(&panDisplay_)})
        if (control->GetSafeHwnd()) control->Invalidate(TRUE);
    for (auto& button : digitalSourceButtons_)
        if (button && button->GetSafeHwnd()) button->Invalidate(TRUE);
    // The tag text colour also follows the grey look, so its box is repainted.
    const RECT tag{kUserTag.x, kUserTag.y, kUserTag.Right(), kUserTag.Bottom()};
    ::InvalidateRect(GetSafeHwnd(), &tag, TRUE);
}

// Converts the strip's screen position into the view's client coordinates and invalidates a kWidth
// by 22 band there starting at the view's top row, then the same band in the strip itself; a strip
// at view x 240 invalidates 240 to 240 + kWidth across, 0 to 22 down.
void CMixerStrip::InvalidateGainBackdrop()
{
    // The view paints the strip's top from the backdrop of its kind.
    if (!view_) return;
    RECT strip{};
    GetWindowRect(&strip);
    POINT origin{strip.left, strip.top};
    ::ScreenToClient(view_->GetSafeHwnd(), &origin);
    const RECT area{origin.x, 0, origin.x + kWidth, kGainBackdropHeight};
    ::InvalidateRect(view_->GetSafeHwnd(), &area, TRUE);
    const RECT own{0, 0, kWidth, kGainBackdropHeight};
    ::InvalidateRect(GetSafeHwnd(), &own, TRUE);
}
