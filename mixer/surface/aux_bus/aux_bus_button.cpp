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

BOOL CAuxBusButton::CreateAt(const RECT& place, UINT id)
{
    if (!Create(panel_, id, place.left, place.top, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return FALSE;
    MoveWindow(place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
    return TRUE;
}
