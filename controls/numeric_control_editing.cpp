// The numeric value control's editing by the mouse: counting one held
// digit up or down with a repeat that quickens the further the pointer is
// from it, and typing a number into the in-place edit box.
#include "controls/numeric_control.h"
#include "controls/numeric_stepping.h"
#include "platform/win/input/focus.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int IntegerDigits(const std::string& text)
{
    const std::size_t point = text.find('.');
    return static_cast<int>(point == std::string::npos ? text.size() : point);
}

// What a parameter holds after SetValue(value): a 16-bit one keeps the
// whole number within 0..65535.
double StoredValue(const CParameter& parameter, double value)
{
    if (!dynamic_cast<const CWordParameter*>(&parameter)) return value;
    if (!(value > 0)) return 0;
    return value >= 65535 ? 65535 : std::trunc(value);
}

} // namespace

int CNumericControl::SelectedDigitInText() const
{
    if (selectedDigit_ < 0 || !IsBound()) return -1;
    const double display = Display();
    const std::size_t sign = SignedText(display).size() - FormattedValue(display, true).size();
    return selectedDigit_ + static_cast<int>(sign);
}

void CNumericControl::OnLButtonDown(UINT, POINT point)
{
    if (!style_.interactive) return;
    SetFocus();
    const int part = PartAt(point);
    if (part == kNoPart) return;
    FocusPart(part);
    if (part != kValuePart) return;
    const int digit = DigitAt(point);
    if (digit < 0) return;
    const double display = Display();
    selectedDigit_ =
        digit - static_cast<int>(SignedText(display).size() - FormattedValue(display, true).size());
    digitCapture_ = true;
    repeating_ = false;
    repeatInterval_ = kSlowestRepeatMs;
    ::SetCapture(GetSafeHwnd());
    Invalidate(FALSE);
}

void CNumericControl::OnMouseMove(UINT, POINT point)
{
    if (!digitCapture_) return;
    const RECT cell = CharacterCell(DrawnText(), SelectedDigitInText());
    int distance = 0, direction = 0;
    if (point.y < cell.top) {
        distance = cell.top - point.y;
        direction = +1;
    } else if (point.y >= cell.bottom) {
        distance = point.y - (cell.bottom - 1);
        direction = -1;
    }
    if (!direction) {
        StopRepeat();
        return;
    }
    const int interval = std::max(static_cast<int>(kSlowestRepeatMs) - 10 * (distance / 10),
                                  static_cast<int>(kFastestRepeatMs));
    SetRepeat(static_cast<UINT>(interval), direction);
}

void CNumericControl::SetRepeat(UINT interval, int direction)
{
    direction_ = direction;
    // A running repeat keeps its pace through small moves of the pointer.
    if (std::abs(static_cast<int>(interval) - static_cast<int>(repeatInterval_)) < 10) return;
    repeatInterval_ = interval;
    repeating_ = true;
    SetTimer(kDigitTimer, interval);
}

// A stopped repeat starts again from the slowest pace, so that the pointer
// coming back to where it was counts again.
void CNumericControl::StopRepeat()
{
    if (repeating_) KillTimer(kDigitTimer);
    repeating_ = false;
    repeatInterval_ = kSlowestRepeatMs;
}

void CNumericControl::OnTimer(UINT_PTR id)
{
    if (id != kDigitTimer) {
        Default();
        return;
    }
    if (digitCapture_ && repeating_)
        CountDigit();
    else
        StopRepeat();
}

void CNumericControl::CountDigit()
{
    CParameter* parameter = GetParameter();
    if (!parameter) {
        EndDigitEditing();
        return;
    }
    const double display = Display();
    const std::string whole = FormattedValue(display, false), shown = FormattedValue(display, true);
    const double place = DigitPlace(whole, selectedDigit_ + static_cast<int>(whole.size() - shown.size()));
    if (place == 0) {
        EndDigitEditing();
        return;
    }
    const auto value = SteppedValue(*parameter, GetTaper(), Format(), direction_ * place);
    if (!value) return; // the end of the range: nothing left to count
    if (style_.leadingZeros) {
        const double stored = StoredValue(*parameter, *value);
        const double next = GetTaper() ? GetTaper()->ToScale(stored) : stored;
        if (IntegerDigits(FormattedValue(next, false)) > style_.digits) {
            EndDigitEditing();
            return;
        }
    }
    parameter->SetValue(*value);
    // The selection follows its digit as the text grows or shrinks, and
    // ends when the digit has left the text.
    const double now = Display();
    const std::string after = FormattedValue(now, false), afterShown = FormattedValue(now, true);
    const int index = DigitIndex(after, place) - static_cast<int>(after.size() - afterShown.size());
    if (DigitIndex(after, place) < 0 || index < 0) {
        EndDigitEditing();
        return;
    }
    if (index != selectedDigit_) {
        selectedDigit_ = index;
        Invalidate(FALSE);
    }
}

void CNumericControl::EndDigitEditing()
{
    StopRepeat();
    const bool held = digitCapture_;
    digitCapture_ = false; // before the release, which comes back here
    if (held && ::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
    if (selectedDigit_ >= 0) {
        selectedDigit_ = -1;
        if (GetSafeHwnd()) Invalidate(FALSE);
    }
}

void CNumericControl::EndDrag(bool)
{
    EndDigitEditing();
}

void CNumericControl::OnLButtonUp(UINT, POINT)
{
    if (digitCapture_ || selectedDigit_ >= 0) EndDigitEditing();
}

void CNumericControl::OnLButtonDblClk(UINT, POINT point)
{
    if (!style_.interactive || !IsBound() || PartAt(point) != kValuePart) return;
    FocusPart(kValuePart);
    OpenEditBox();
}

void CNumericControl::OpenEditBox()
{
    if (!edit_.GetSafeHwnd()) return;
    edit_.MoveWindow(ValueArea(), TRUE);
    const double display = Display();
    edit_.BeginNumber(AddSign(FormattedValue(display, false), display, false));
    edit_.SetSel(0, -1);
    edit_.SendMessage(EM_SCROLLCARET);
}

// The box lost the focus: what was typed goes to the parameter unless the
// typing was cancelled (Escape) or nothing was changed, so that opening and
// closing the box never moves a value to the rounded number it showed.
void CNumericControl::OnEditKillFocus()
{
    const bool typed = edit_.GetLastKey() != CInPlaceEdit::kEscape && edit_.IsTextChanged();
    const std::string text = edit_.GetText();
    edit_.ShowWindow(SW_HIDE);
    CParameter* parameter = GetParameter();
    if (!typed || !parameter) return;
    // Text that is not a number reads as 0.
    parameter->SetValue(ParameterValueOf(*parameter, GetTaper(), std::atof(text.c_str())));
}
