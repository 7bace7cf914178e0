/*
 * Draws a parameter's value as formatted text with its unit in value, unit and spin parts, and
 * lets keys, spin buttons and the in-place edit box change it. OnCreate lays out the parts from
 * the style's size. Painting goes from OnPaint through the observer's paint request to Paint,
 * which fits one font to both the current text and the widest text the range can show. A value
 * change is bracketed by BeforeChange and AfterChange: the old display is kept in between, and
 * only the character cells that differ are redrawn. Steps are written with SetValue, so they come
 * back through the same events.
 */
#include "controls/numeric_control.h"

#include "controls/control_dc.h"
#include "controls/gdi_tables.h"
#include "controls/numeric_stepping.h"
#include "controls/skin_drawing.h"
#include "platform/gdi/fitting_font.h"
#include "platform/gdi/gdi.h"
#include "platform/win/input/cursor.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/painting/paint.h"

#include <algorithm>
#include <cmath>

namespace {

// The spin buttons' pictures of every control; -1 until the main frame sets them.
int g_spinBitmaps[4] = {-1, -1, -1, -1};

// All four pictures must be set, or no spin buttons are made.
bool HaveSpinBitmaps()
{
    return std::none_of(std::begin(g_spinBitmaps), std::end(g_spinBitmaps), [](int id) { return id == -1; });
}

// A font selected into a DC for as long as the object lives.
class FontIn {
  public:
    // With no DC nothing is selected, and nothing is put back.
    FontIn(HDC dc, HFONT font) : dc_(dc), old_(dc ? SelectObject(dc, font) : nullptr) {}
    ~FontIn()
    {
        if (dc_) SelectObject(dc_, old_);
    }
    FontIn(const FontIn&) = delete;
    FontIn& operator=(const FontIn&) = delete;

  private:
    HDC dc_;
    HGDIOBJ old_;
};

// The pixel width of the first length characters, cut to the text's size; 0 when measuring fails.
int Extent(HDC dc, const std::string& text, std::size_t length)
{
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(std::min(length, text.size())), &size);
    return size.cx;
}

bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

const MessageMap& CNumericControl::ThisMessageMap()
{
    static const MessageMap map(
        &CParameterControl::ThisMessageMap,
        {
            on::Create(&CNumericControl::OnCreate),
            on::Paint(&CNumericControl::OnPaint),
            on::EraseBkgnd(&CNumericControl::OnEraseBkgnd),
            on::SetFocus(&CNumericControl::OnSetFocus),
            on::KillFocus(&CNumericControl::OnKillFocus),
            on::MouseMove(&CNumericControl::OnMouseMove),
            on::LButtonDown(&CNumericControl::OnLButtonDown),
            on::LButtonUp(&CNumericControl::OnLButtonUp),
            on::LButtonDblClk(&CNumericControl::OnLButtonDblClk),
            on::KeyDown(&CNumericControl::OnKeyDown),
            on::Timer(&CNumericControl::OnTimer),
            on::Control(EN_KILLFOCUS, CInPlaceEdit::kControlId, &CNumericControl::OnEditKillFocus),
            on::Command(CSpinButton::kUpId, &CNumericControl::OnSpinUp),
            on::Command(CSpinButton::kDownId, &CNumericControl::OnSpinDown),
            on::Message(WM_AUTOREPEAT_STEP, &CNumericControl::OnAutoRepeatStep),
            on::Message(WM_NCMOUSEMOVE, &CNumericControl::OnNcMouseMove),
            on::Message(WM_SYSCOMMAND, &CNumericControl::OnSysCommand),
            on::Message(WM_CAPTURECHANGED, &CNumericControl::OnCaptureChanged),
            on::Message(WM_CANCELMODE, &CNumericControl::OnCancelMode),
        });
    return map;
}

void CNumericControl::SetSpinBitmaps(int upNormal, int upPressed, int downNormal, int downPressed)
{
    g_spinBitmaps[0] = upNormal;
    g_spinBitmaps[1] = upPressed;
    g_spinBitmaps[2] = downNormal;
    g_spinBitmaps[3] = downPressed;
}

CNumericControl::CNumericControl() = default;

CNumericControl::~CNumericControl()
{
    // A digit edit in progress is ended before the parts it uses go.
    if (digitCapture_) EndDigitEditing();
    // The spin buttons go before the control's window, whose children they are.
    spinUp_.reset();
    spinDown_.reset();
    DestroyControl(); // the edit box goes with the window
}

void CNumericControl::SetStyle(const NumericControlStyle* style)
{
    if (!style) return;
    // Copied, unlike the knob's style, so later changes to the caller's record do not reach the
    // control. A skin with no DIB is drawn as no skin.
    style_ = *style;
    if ((style_.skin != 0 && style_.skin != 1) || !style_.skinDib) style_.skin = 0;
}

BOOL CNumericControl::Create(CWnd* parent, int x, int y, UINT id, DWORD extraStyle)
{
    RECT place{x, y, x + style_.width, y + style_.height};
    return CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | extraStyle, place, parent, id);
}

int CNumericControl::OnCreate(CREATESTRUCT*)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetTableFont(style_.font)), FALSE);
    const int width = style_.width, height = style_.height;
    int right = width;
    if (style_.spinButtons) {
        // The spin column is a fifth of the width, held within 5..15. Width 60 gives 12, so the
        // spin part is {48, 0, 60, h} and the value part is {0, 0, 47, h}, one pixel short of the
        // column. Width 20 gives 5.
        const int b = std::clamp(static_cast<int>(width * 0.2), 5, 15);
        parts_[kSpinPart] = RECT{width - b, 0, width, height};
        right = width - b;
    }
    parts_[kValuePart] = RECT{0, 0, right - 1, height};
    // Per its header, the edit box starts hidden over the control; it gets the same font, so typed
    // text matches the drawn text.
    if (edit_.Create(this))
        edit_.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetTableFont(style_.font)), FALSE);
    CreateSpinButtons();
    return 0;
}

void CNumericControl::CreateSpinButtons()
{
    // Without all four pictures, the spin part keeps its rectangle but has no buttons.
    if (!style_.spinButtons || !HaveSpinBitmaps()) return;
    const RECT& column = parts_[kSpinPart];
    // Height 14 splits the column into an up button over rows 0..7 and a down button over rows
    // 7..14.
    const int middle = style_.height / 2;
    spinUp_ = std::make_unique<CSpinButton>(g_spinBitmaps[0], g_spinBitmaps[1]);
    spinDown_ = std::make_unique<CSpinButton>(g_spinBitmaps[2], g_spinBitmaps[3]);
    spinUp_->Create(this, CSpinButton::kUpId, RECT{column.left, 0, column.right, middle}, Palette());
    spinDown_->Create(this, CSpinButton::kDownId, RECT{column.left, middle, column.right, style_.height},
                      Palette());
}

void CNumericControl::SetDisabled(BOOL disabled, BOOL redraw)
{
    // The flag is kept even before the window exists, so the first paint uses it.
    disabled_ = disabled;
    if (!GetSafeHwnd()) return;
    EnableWindow(!disabled);
    if (redraw) Invalidate(TRUE);
}

void CNumericControl::SetTextColors(int normal, int disabled)
{
    style_.textColor = normal;
    style_.disabledTextColor = disabled;
}

int CNumericControl::CurrentTextColor() const
{
    return disabled_ ? style_.disabledTextColor : style_.textColor;
}

NumericFormat CNumericControl::Format() const
{
    return NumericFormat{style_.digits, style_.decimals, style_.leadingZeros != 0,
                         style_.keepTrailingZeros != 0, style_.showPlus != 0};
}

double CNumericControl::Display() const
{
    const CParameter* parameter = GetParameter();
    return parameter ? DisplayValue(*parameter, GetTaper()) : 0.0;
}

std::string CNumericControl::FormattedValue(double display, bool limitWidth) const
{
    return FormatValue(display, Format(), limitWidth);
}

std::string CNumericControl::SignedText(double display) const
{
    return AddSign(FormattedValue(display, true), display, style_.showPlus != 0);
}

std::string CNumericControl::ValueText() const
{
    return IsBound() ? SignedText(Display()) : "-";
}

std::string CNumericControl::WithUnit(const std::string& value) const
{
    // "12.5" with unit "dB" gives "12.5 dB", and with ":1" gives "4:1"; with no unit the text is
    // left as is.
    if (style_.unit.empty()) return value;
    // A ratio's ":1" belongs to its number.
    return value + (style_.unit.front() == ':' ? "" : " ") + style_.unit;
}

std::string CNumericControl::DrawnText() const
{
    if (!IsBound()) return "-";
    return WithUnit(ValueText());
}

std::string CNumericControl::WidestRangeText() const
{
    const CParameter* parameter = GetParameter();
    if (!parameter) return {};
    const CTaper* taper = GetTaper();
    // The range ends are taken in the taper's scale, so a decibel taper gives ends in decibels.
    double low = taper ? taper->ToScale(parameter->GetMin()) : parameter->GetMin();
    double high = taper ? taper->ToScale(parameter->GetMax()) : parameter->GetMax();
    // A range end with no finite scale value gives an empty text, and the font is then fitted to
    // the current text alone.
    if (!std::isfinite(low) || !std::isfinite(high)) return {};
    if (low > high) std::swap(low, high);
    // Digits are as wide as each other in every stand-in face.
    const double largest = std::max(std::fabs(low), std::fabs(high));
    // Only the whole part of the larger magnitude is formatted; each digit becomes 8, and the
    // decimals are added as 8s. For range -60..12 with one decimal, "60" becomes "88", then
    // "88.8", then "-88.8" plus the unit. With no '.', find gives npos and the whole text is kept.
    const std::size_t whole = FormattedValue(std::trunc(largest), true).find('.');
    std::string text = FormattedValue(std::trunc(largest), true).substr(0, whole);
    std::replace_if(text.begin(), text.end(), IsDigitChar, '8');
    if (style_.decimals > 0) text += "." + std::string(static_cast<std::size_t>(style_.decimals), '8');
    // A minus is added when the range reaches below zero. A plus is added only when it does not,
    // the top is above zero and showPlus is set.
    if (low < 0)
        text.insert(0, "-");
    else if (high > 0 && style_.showPlus)
        text.insert(0, "+");
    return WithUnit(text);
}

HFONT CNumericControl::DrawFont(HDC dc) const
{
    const HFONT font = GetTableFont(style_.font);
    if (!IsBound()) return font;
    const RECT& area = ValueArea();
    const bool bordered = style_.edge == EDGE_SUNKEN || style_.edge == EDGE_RAISED;
    // A sunken or raised edge takes two pixels off the room.
    const int room = static_cast<int>(area.right - area.left) - (bordered ? 2 : 0);
    std::vector<std::string> texts{DrawnText()};
    if (std::string widest = WidestRangeText(); !widest.empty()) texts.push_back(std::move(widest));
    // Fitting both the current text and the widest range text keeps one font size as the value
    // moves.
    return FittingFont(dc, font, texts, room);
}

// Centred; a text wider than the value area starts at its left edge (inside
// the border), so that the sign and the number stay whole and the unit is
// what is cut.
int CNumericControl::TextStart(HDC dc, const std::string& text) const
{
    const RECT& area = ValueArea();
    const bool bordered = style_.edge == EDGE_SUNKEN || style_.edge == EDGE_RAISED;
    const int left = static_cast<int>(area.left) + (bordered ? 2 : 0);
    // With value area 0..47, a 30-pixel text starts at (0+47-30)/2 = 8. A 60-pixel text would
    // start at -6, so it starts at 2 inside a border.
    return std::max(left, static_cast<int>(area.left + area.right - Extent(dc, text, text.size())) / 2);
}

RECT CNumericControl::TextRect() const
{
    ControlDc dc(GetSafeHwnd());
    // Without a DC the empty rectangle is returned.
    if (!dc) return RECT{};
    // The draw font is selected so the extents match what Paint draws.
    FontIn font(dc.Get(), DrawFont(dc.Get()));
    const std::string text = DrawnText();
    const RECT& area = ValueArea();
    const int start = TextStart(dc.Get(), text);
    return RECT{start, area.top, start + Extent(dc.Get(), text, text.size()), area.bottom};
}

RECT CNumericControl::CharacterCell(const std::string& text, int index) const
{
    RECT cell{};
    ControlDc dc(GetSafeHwnd());
    // An index outside the text gives an empty cell.
    if (!dc || index < 0 || index >= static_cast<int>(text.size())) return cell;
    FontIn font(dc.Get(), DrawFont(dc.Get()));
    TEXTMETRICW metrics{};
    GetTextMetrics(dc.Get(), &metrics);
    const RECT& area = ValueArea();
    const int start = TextStart(dc.Get(), text);
    const int top = (area.top + area.bottom - metrics.tmHeight) / 2;
    const auto at = static_cast<std::size_t>(index);
    // The cell spans the character's extent plus 2 pixels on each side and the font height centred
    // in the area; it is then clipped to the client area.
    cell = RECT{start + Extent(dc.Get(), text, at) - 2, top, start + Extent(dc.Get(), text, at + 1) + 2,
                top + metrics.tmHeight};
    RECT client{};
    GetClientRect(&client);
    IntersectRect(&cell, &cell, &client);
    return cell;
}

int CNumericControl::DigitAt(POINT point) const
{
    if (!IsBound()) return -1;
    const std::string text = DrawnText();
    // Only the value's characters are searched, since DrawnText begins with ValueText, so digits
    // in the unit never count; a sign or point gives no hit.
    const std::size_t valueLength = ValueText().size();
    ControlDc dc(GetSafeHwnd());
    if (!dc) return -1;
    FontIn font(dc.Get(), DrawFont(dc.Get()));
    const int start = TextStart(dc.Get(), text);
    for (std::size_t i = 0; i < valueLength; ++i) {
        if (!IsDigitChar(text[i])) continue;
        if (point.x >= start + Extent(dc.Get(), text, i) && point.x < start + Extent(dc.Get(), text, i + 1))
            return static_cast<int>(i);
    }
    return -1;
}

int CNumericControl::PartAt(POINT point) const
{
    // The order matters: the spin column is tested first, then a non-empty unit part, which may
    // lie inside the value part, then the value part.
    if (style_.spinButtons && PtInRect(&parts_[kSpinPart], point)) return kSpinPart;
    if (!IsRectEmpty(&parts_[kUnitPart]) && PtInRect(&parts_[kUnitPart], point)) return kUnitPart;
    if (PtInRect(&parts_[kValuePart], point)) return kValuePart;
    return kNoPart;
}

void CNumericControl::FocusPart(int part)
{
    if (part == focusedPart_) return;
    focusedPart_ = part;
    Invalidate(FALSE);
}

bool CNumericControl::HasFocusFrame() const
{
    if (!style_.interactive || !style_.focusFrame || focusedPart_ == kNoPart) return false;
    if (IsRectEmpty(&parts_[focusedPart_])) return false;
    const HWND focus = ::GetFocus();
    // Focus on either spin button counts as the control's own, so pressing one keeps the focus
    // frame.
    return focus && (focus == GetSafeHwnd() || (spinUp_ && focus == spinUp_->GetSafeHwnd()) ||
                     (spinDown_ && focus == spinDown_->GetSafeHwnd()));
}

void CNumericControl::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(GetSafeHwnd(), &ps);
    if (!dc) return;
    // Painting goes through the observer part, where the level display
    // draws its silence picture.
    CObserver* observer = GetObserver();
    // The DC goes as the event's extra. CNumericControl::OnParamEvent then calls Paint, and an
    // override such as the level display's can draw something else.
    observer->OnNotify(observer->GetSubject(), ParamPaintRequest, dc);
    EndPaint(GetSafeHwnd(), &ps);
}

BOOL CNumericControl::OnEraseBkgnd(HDC)
{
    return TRUE; // the paint fills the whole client area
}

void CNumericControl::DrawBackground(HDC dc) const
{
    RECT client{};
    GetClientRect(&client);
    FillRect(dc, &client, GetTableBrush(disabled_ ? style_.disabledBackgroundBrush : style_.backgroundBrush));
    if (style_.skin) {
        // The skin region at (skinX, skinY) covers the client area over the fill, and the
        // background bitmaps are not used.
        style_.skinDib->DrawRegion(dc, 0, 0, style_.skinX, style_.skinY, client.right, client.bottom);
        return;
    }
    const int bitmap = disabled_ ? style_.disabledBackgroundBitmapId : style_.backgroundBitmapId;
    if (!bitmap) return;
    if (style_.backgroundThroughDib)
        DrawBitmapResource(dc, static_cast<UINT>(bitmap), 0, 0, Palette(), 0, 0);
    else
        BlitBitmapResource(dc, static_cast<UINT>(bitmap), 0, 0);
}

void CNumericControl::DrawBorder(HDC dc) const
{
    if (style_.edge != EDGE_SUNKEN && style_.edge != EDGE_RAISED) return;
    RECT client{};
    GetClientRect(&client);
    DrawEdge(dc, &client, static_cast<UINT>(style_.edge), BF_RECT);
}

void CNumericControl::Paint(HDC dc)
{
    DrawBackground(dc);
    // The raised edge marks the focused part; it is drawn before the text, so the text lies on
    // top.
    if (HasFocusFrame()) {
        RECT part = parts_[focusedPart_];
        DrawEdge(dc, &part, EDGE_RAISED, BF_RECT);
    }
    const std::string text = DrawnText();
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, DrawFont(dc));
    SetTextColor(dc, GetTableColor(CurrentTextColor()));
    RECT area = ValueArea();
    const int start = TextStart(dc, text);
    area.left = start;
    // The text is drawn left-aligned from the computed start, not centred by DrawText, so a text
    // wider than the area is cut on the right.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    const int selected = SelectedDigitInText();
    // The selected digit is drawn again over itself in the drag colour, at the width of the text
    // before it.
    if (selected >= 0) {
        RECT cell = ValueArea();
        cell.left = start + Extent(dc, text, static_cast<std::size_t>(selected));
        SetTextColor(dc, GetTableColor(style_.dragColor));
        DrawText(dc, text.c_str() + selected, 1, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    // RestoreDC puts back the font, colour and mode; the border comes after, so the text never
    // covers it.
    RestoreDC(dc, saved);
    DrawBorder(dc);
}

void CNumericControl::OnParamEvent(CObservable*, ParamEvent event, void* extra)
{
    switch (event) {
    case ParamBeforeChange:
        // Kept until AfterChange, whose redraw compares against it.
        oldDisplay_ = Display();
        break;
    case ParamAfterChange: {
        const double now = Display();
        if (GetSafeHwnd() && now != oldDisplay_) RedrawChangedCells(oldDisplay_, now);
        break;
    }
    case ParamAttached:
    case ParamDetached:
        if (GetSafeHwnd()) Invalidate(FALSE);
        break;
    case ParamPaintRequest:
        if (extra) Paint(static_cast<HDC>(extra));
        break;
    case ParamDragBegin:
    case ParamDragEnd:
        SwapDragColor();
        break;
    }
}

void CNumericControl::SwapDragColor()
{
    // The colour now in use is swapped with the drag colour, so DragEnd's second swap puts both
    // back.
    std::swap(disabled_ ? style_.disabledTextColor : style_.textColor, style_.dragColor);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CNumericControl::RedrawChangedCells(double oldDisplay, double newDisplay)
{
    const std::string before = WithUnit(SignedText(oldDisplay)), after = WithUnit(SignedText(newDisplay));
    if (before == after) return;
    // A change of sign or length shifts every character, so the whole value area is erased.
    // Otherwise only the differing cells are invalidated: "12.5 dB" to "12.7 dB" invalidates only
    // the cell at index 3.
    if ((oldDisplay < 0) != (newDisplay < 0) || before.size() != after.size()) {
        InvalidateRect(GetSafeHwnd(), &ValueArea(), TRUE);
        return;
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (before[i] == after[i]) continue;
        const RECT cell = CharacterCell(after, static_cast<int>(i));
        InvalidateRect(GetSafeHwnd(), &cell, FALSE);
    }
    UpdateWindow();
}

void CNumericControl::OnSetFocus(HWND)
{
    // A last key that is set means the focus is coming back from the edit box. It is cleared, so a
    // later focus is not taken for a return, and the value part gets the focus.
    if (edit_.GetLastKey() != CInPlaceEdit::kNoKey) {
        edit_.ResetLastKey();
        focusedPart_ = kValuePart;
    }
    if (focusedPart_ == kNoPart) focusedPart_ = kValuePart;
    Invalidate(FALSE);
}

void CNumericControl::OnKillFocus(HWND)
{
    Invalidate(FALSE);
}

void CNumericControl::StepUp()
{
    Step(+1);
}

void CNumericControl::StepDown()
{
    Step(-1);
}

void CNumericControl::Step(int direction)
{
    // Steps are taken only while the value or spin part has the focus.
    if ((focusedPart_ != kValuePart && focusedPart_ != kSpinPart) || !IsBound()) return;
    int which = 0;
    // Ctrl picks steps[2], Shift steps[1], and neither steps[0]; Ctrl wins when both are held. A
    // negative GetKeyState means the key is down.
    if (GetKeyState(VK_CONTROL) < 0)
        which = 2;
    else if (GetKeyState(VK_SHIFT) < 0)
        which = 1;
    ApplyStep(direction * style_.steps[which]);
}

void CNumericControl::ApplyStep(double step)
{
    CParameter* parameter = GetParameter();
    if (!parameter) return;
    // When SteppedValue gives no value, nothing is written.
    if (const auto value = SteppedValue(*parameter, GetTaper(), Format(), step)) parameter->SetValue(*value);
}

void CNumericControl::OnKeyDown(UINT key, UINT, UINT)
{
    // A control that is not interactive passes every key to default handling.
    if (!style_.interactive) {
        Default();
        return;
    }
    switch (key) {
    case VK_TAB:
        // The next part, the unit part too when it is empty (it then shows
        // no frame, and the keys do not step there).
        FocusPart((focusedPart_ + 1) % (style_.spinButtons ? 3 : 2));
        break;
    case VK_SPACE:
        if (focusedPart_ != kNoPart) {
            const RECT& part = parts_[focusedPart_];
            // Space acts as a double click at the focused part's top-left corner.
            SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(part.left, part.top));
        }
        break;
    case VK_UP:
        StepUp();
        break;
    case VK_DOWN:
        StepDown();
        break;
    default:
        Default();
        break;
    }
}

void CNumericControl::OnSpinUp()
{
    if (!style_.interactive) return;
    // The spin part is focused first, so Step's focus test lets the step through.
    FocusPart(kSpinPart);
    StepUp();
}

void CNumericControl::OnSpinDown()
{
    if (!style_.interactive) return;
    FocusPart(kSpinPart);
    StepDown();
}

LRESULT CNumericControl::OnAutoRepeatStep(WPARAM button, LPARAM)
{
    // WPARAM names the repeating spin button, and the repeat is handled as a click on that button.
    if (button == CSpinButton::kUpId) OnSpinUp();
    if (button == CSpinButton::kDownId) OnSpinDown();
    return 0;
}

LRESULT CNumericControl::OnNcMouseMove(WPARAM, LPARAM)
{
    ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return Default();
}

LRESULT CNumericControl::OnSysCommand(WPARAM, LPARAM)
{
    // Returning 1 without Default keeps system commands sent to the control from default
    // processing.
    return 1;
}
