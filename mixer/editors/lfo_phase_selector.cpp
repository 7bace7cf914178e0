/*
 * A row of toggle buttons that shows and sets one effect parameter as a choice among kButtons
 * positions. The selector reads and writes the parameter through the document of the view that
 * owns it. Engine value v presses button v + 1, and clicking button n writes n - 1 and moves the
 * pressed state. selection_ is a double, and ButtonOf maps such a value to a button number, giving
 * 0 outside [1, kButtons + 1). Create stores the skin pictures before the window exists, because
 * OnCreate, run inside CreateEx, skins and creates the buttons from them. Painting draws the
 * parent's background region and a row of labels in a font chosen to fit.
 */
#include "mixer/editors/lfo_phase_selector.h"

#include "mixer/app/mixdesk_doc.h"

#include "controls/dib.h"
#include "controls/gdi_tables.h"
#include "platform/afx/dc.h"
#include "platform/afx/message_entries.h"
#include "platform/gdi/fitting_font.h"
#include "platform/gdi/gdi.h"

#include <cmath>
#include <cstring>
#include <vector>

const MessageMap& CSelectorButton::ThisMessageMap()
{
    static const MessageMap map(&COwnerDrawButton::ThisMessageMap,
                                {
                                    on::LButtonDown(&CSelectorButton::OnLButtonDown),
                                    on::LButtonUp(&CSelectorButton::OnLButtonUp),
                                });
    return map;
}

void CSelectorButton::OnLButtonDown(UINT, POINT)
{
    // This map handles the press, so it goes to the default window procedure rather than
    // COwnerDrawButton's own handler.
    Default();
}

void CSelectorButton::OnLButtonUp(UINT, POINT)
{
    Default();
}

const MessageMap& CLfoPhaseSelector::ThisMessageMap()
{
    // Commands 1 to kButtons are the button ids given in OnCreate, so every button click lands in
    // OnButton.
    static const MessageMap map(&CWnd::ThisMessageMap,
                                {
                                    on::Create(&CLfoPhaseSelector::OnCreate),
                                    on::EraseBkgnd(&CLfoPhaseSelector::OnEraseBkgnd),
                                    on::Paint(&CLfoPhaseSelector::OnPaint),
                                    on::CommandRange(1, kButtons, &CLfoPhaseSelector::OnButton),
                                });
    return map;
}

CLfoPhaseSelector::~CLfoPhaseSelector()
{
    // The buttons go before the selector's window.
    for (CSelectorButton& button : buttons_)
        button.DestroyWindow();
    DestroyWindow();
}

BOOL CLfoPhaseSelector::Create(CView* parent, int x, int y, UINT id, WORD effect, WORD parameter,
                               CDib* normalPicture, const RECT& normalRect, CDib* pressedPicture,
                               const RECT& pressedRect, CDib*, const RECT& disabledRect)
{
    // Everything OnCreate needs is stored before CreateEx, which sends WM_CREATE during the call.
    view_ = parent;
    effect_ = effect;
    parameter_ = parameter;
    normalPicture_ = normalPicture;
    normalRect_ = normalRect;
    pressedPicture_ = pressedPicture;
    pressedRect_ = pressedRect;
    disabledRect_ = disabledRect;
    const RECT place{x, y, x + kWidth, y + kHeight};
    // The selector is kWidth by kHeight at (x, y), in the parent's client coordinates.
    return CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP, place, parent, id);
}

void CLfoPhaseSelector::SetBackground(const CDib* picture, int x, int y)
{
    background_ = picture;
    // Only the pointer is kept, so the picture must outlive the selector. (x, y) is where the
    // selector's top-left corner falls in that picture.
    backgroundAt_ = POINT{x, y};
}

CSelectorButton* CLfoPhaseSelector::GetButton(int number)
{
    // Buttons are numbered from 1. Both 0 and anything above kButtons give null, so the "no
    // selection" number 0 can be passed straight through.
    return number >= 1 && number <= kButtons ? &buttons_[static_cast<std::size_t>(number - 1)] : nullptr;
}

int CLfoPhaseSelector::ButtonOf(double selection)
{
    // Example: 1.0 and 1.9 give button 1 and 0.5 gives 0. The upper bound is excluded, so kButtons
    // + 1.0 also gives 0.
    if (!(selection >= 1.0 && selection < kButtons + 1.0)) return 0; // NaN included
    return static_cast<int>(std::trunc(selection));
}

CMixdeskDoc* CLfoPhaseSelector::Document() const
{
    return view_ ? dynamic_cast<CMixdeskDoc*>(view_->GetDocument()) : nullptr;
}

int CLfoPhaseSelector::OnCreate(CREATESTRUCT*)
{
    // Default creates the window itself; -1 aborts.
    if (Default() == -1) return -1;
    for (int number = 1; number <= kButtons; ++number) {
        CSelectorButton& button = *GetButton(number);
        button.SetSkin(normalPicture_, &normalRect_, pressedPicture_, &pressedRect_, nullptr, &disabledRect_,
                       nullptr, 0, SkinKeyIndex, 0, 0, FALSE);
        // Button n has command id n and sits at x = kButtonPitch * (n - 1), forming one row from
        // the left edge. Any failure aborts the selector's creation.
        if (!button.Create(this, static_cast<UINT>(number), kButtonPitch * (number - 1), 0,
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP))
            return -1;
        button.SetToggleMode();
    }
    // The first pressed button comes from the engine's current value, once every button exists.
    RefreshFromEngine();
    return 0;
}

void CLfoPhaseSelector::RefreshFromEngine()
{
    CMixdeskDoc* document = Document();
    if (!document) return;
    // Parameter values count from 0 and buttons from 1: value 2.0 presses button 3.
    Select(document->GetEffectParam(effect_, parameter_) + 1.0);
}

void CLfoPhaseSelector::Select(double buttonNumber)
{
    // The old button is found from the old selection, so it is released before selection_ is
    // overwritten. With no old selection, GetButton gives null and nothing is released.
    if (CSelectorButton* previous = GetButton(GetSelectedButton())) previous->SetPressed(FALSE);
    selection_ = buttonNumber;
    if (CSelectorButton* chosen = GetButton(GetSelectedButton())) chosen->SetPressed(TRUE);
}

void CLfoPhaseSelector::OnButton(UINT number)
{
    const int selected = GetSelectedButton();
    // Clicking the button already selected does nothing. Clicks are also ignored while no button
    // is selected (selected is 0).
    if (selected == 0 || selected == static_cast<int>(number)) return;
    CMixdeskDoc* document = Document();
    if (!document) return;
    // The engine is written first, then the buttons follow: button 2 writes 1.0.
    document->SetEffectParam(effect_, parameter_, static_cast<double>(number) - 1.0);
    Select(static_cast<double>(number));
}

BOOL CLfoPhaseSelector::OnEraseBkgnd(HDC dc)
{
    // Without a background picture, FALSE leaves the erase to default handling.
    if (!background_) return FALSE;
    RECT client{};
    GetClientRect(&client);
    // Copies the client-sized region at backgroundAt_ in the picture, so the selector shows the
    // panel behind it.
    background_->DrawRegion(dc, 0, 0, backgroundAt_.x, backgroundAt_.y, client.right, client.bottom);
    return TRUE;
}

HFONT CLfoPhaseSelector::LabelFont(HDC dc)
{
    std::vector<RowText> row;
    for (std::size_t i = 0; i < kLabels.size(); ++i)
        row.push_back(RowText{kLabelX[i], kLabels[i]});
    constexpr int kGap = 2;
    // FittingRowFont is given the Arial 12 table font, each label with its x, the width kWidth and
    // a 2-pixel gap; its result is the font used to draw the labels.
    return FittingRowFont(dc, GetTableFont(FontArial12), row, kWidth, kGap);
}

void CLfoPhaseSelector::OnPaint()
{
    CPaintDC paint(this);
    HDC dc = paint.GetSafeHdc();
    // Each DC state changed here is saved, then put back in reverse order at the end.
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, LabelFont(dc));
    const COLORREF oldColor = SetTextColor(dc, GetTableColor(ColorBlack));
    for (std::size_t i = 0; i < kLabels.size(); ++i)
        TextOut(dc, kLabelX[i], kLabelY, kLabels[i], static_cast<int>(std::strlen(kLabels[i])));
    SetTextColor(dc, oldColor);
    SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
}
