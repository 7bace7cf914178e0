/*
 * Implements the popup fader. The constructor turns the knob style's popup fields into a fader
 * style. Create opens the window at the size that orientation needs, and OnCreate binds and
 * creates the inner fader in it. The knob then feeds BeginDrag, DragTo and EndDrag, which move the
 * fader by pixel deltas and write each new value to the parameter.
 */
#include "controls/popup_fader.h"

#include "controls/control_window_class.h"
#include "controls/knob.h"
#include "controls/line_drawing.h"
#include "controls/travel.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>

const MessageMap& CPopupFader::ThisMessageMap()
{
    static const MessageMap map(&CWnd::ThisMessageMap, {
                                                           on::Create(&CPopupFader::OnCreate),
                                                           on::Paint(&CPopupFader::OnPaint),
                                                       });
    return map;
}

CPopupFader::CPopupFader(CParameter* parameter, const KnobStyle* knobStyle) : parameter_(parameter)
{
    // Orientation 0 means vertical; any other value gives a horizontal fader.
    style_.vertical = knobStyle->popupOrientation == 0 ? 1 : 0;
    style_.positionsKind = 1;
    style_.trackBitmapId = knobStyle->popupTrackBitmapId;
    style_.thumbBitmapId = knobStyle->popupThumbBitmapId;
    style_.thumbX = knobStyle->popupThumbX;
    style_.thumbY = knobStyle->popupThumbY;
    style_.skin = knobStyle->popupSkin;
    style_.skinTrack = knobStyle->popupTrackRect;
    style_.skinThumb = knobStyle->popupThumbRect;
}

CPopupFader::~CPopupFader()
{
    DestroyWindow();
}

BOOL CPopupFader::Create(CWnd* parent, int x, int y)
{
    // A vertical popup is 16 wide and 150 high, a horizontal one 150 wide and 16 high.
    const int width = style_.vertical ? kBreadth : kLength, height = style_.vertical ? kLength : kBreadth;
    RECT place{x, y, x + width, y + height};
    if (!CreateEx(0, GetControlWindowClassName(), "", WS_POPUP, place, parent, 0)) return FALSE;
    ShowWindow(SW_SHOWNA);
    return TRUE;
}

int CPopupFader::OnCreate(CREATESTRUCT*)
{
    slider_.SetStyle(&style_);
    slider_.Bind(parameter_, FALSE);
    // Returning -1 from the create handler makes window creation fail, so Create answers FALSE
    // when the inner fader cannot be made.
    return slider_.Create(this, 3, 3, 1) ? 0 : -1;
}

void CPopupFader::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(GetSafeHwnd(), &ps);
    if (!dc) return;
    RECT client{};
    GetClientRect(&client);
    // Inset one pixel on each side of the client area; the fader at (3, 3) sits inside this frame.
    DrawSunkenFrame(dc, client.left + 1, client.top + 1, client.right - 1, client.bottom - 1, FALSE);
    EndPaint(GetSafeHwnd(), &ps);
}

void CPopupFader::BeginDrag(int x, int y)
{
    pointer_.Hide();
    anchor_ = style_.vertical ? y : x;
}

// Every move writes the value, even at an end of the travel, but the fader
// is not told of its own write: a tapered value read back can fall a hair
// below the position it came from, and the fader would step back and move
// only every second pixel.
void CPopupFader::DragTo(int x, int y)
{
    const int at = style_.vertical ? y : x;
    // Up or right counts as positive: on a vertical fader, anchor 100 and y 90 give a delta of
    // +10.
    const int delta = style_.vertical ? anchor_ - at : at - anchor_;
    const int position = std::clamp(slider_.GetPosition() + delta, 0, kPositions - 1);
    slider_.SetPosition(position);
    if (CParameter* parameter = slider_.GetParameter())
        SetValueQuietly(parameter, slider_.GetObserver(),
                        FaderPositionToValue(position, kPositions, slider_.GetTaper()));
    // The anchor follows the pointer even when the clamp held the position, so after overshooting
    // an end the first move back changes the position at once.
    anchor_ = at;
}

void CPopupFader::EndDrag(int, int)
{
    pointer_.Show();
}
