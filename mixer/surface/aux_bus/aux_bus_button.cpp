/*
 * Creates the send button of one bus inside the panel, gives it an effect drop target once its
 * window exists, and passes each dropped effect, with the button's bus number, on to the panel.
 * Erasing the background is skipped.
 */
#include "mixer/surface/aux_bus/aux_bus_button.h"

#include "mixer/surface/aux_bus/aux_bus_panel.h"

const MessageMap& CAuxBusButton::ThisMessageMap()
{
    static const MessageMap map(&COwnerDrawButton::ThisMessageMap,
                                {
                                    on::EraseBkgnd(&CAuxBusButton::OnEraseBkgnd),
                                });
    return map;
}

CAuxBusButton::CAuxBusButton(CAuxBusPanel* panel, WORD bus) : panel_(panel), bus_(bus) {}

CAuxBusButton::~CAuxBusButton() = default;

BOOL CAuxBusButton::CreateAt(const RECT& place, UINT id, CMixerEngineCalls* engine)
{
    if (!Create(panel_, id, place.left, place.top, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return FALSE;
    // Create places only the corner, so the width and height of `place` come from this move, done
    // without a repaint.
    MoveWindow(place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
    // The button's own window procedure keeps WM_CREATE from the map: the
    // target is made once the window exists.
    dropTarget_ = std::make_unique<CEffectDropTarget>(this, engine);
    dropTarget_->Register(this);
    dropTarget_->SetMode(EffectDropAuxBusPanel, static_cast<IEffectDropWindow*>(this));
    return TRUE;
}

void CAuxBusButton::OnEffectDropped(const EffectDragRecord* record)
{
    if (record) panel_->OnEffectDropped(bus_, *record);
    // A null record still repaints the button.
    Invalidate(FALSE);
}
