/*
 * Routes an incoming control change to every controller-map row whose page has learned that
 * controller number, so one number may move several rows.
 */
#include "midiremote/midi_messages.h"
#include "midiremote/remote_state.h"
#include "midiremote/slider_page.h"

void DispatchControlChange(RemoteState& state, int c, int v)
{
    v = ClampControlValue(v);
    for (int r = 0; r < kControllerRowCount; ++r) {
        const ControllerRow& row = ControllerMap()[r];
        CSliderPage* page = state.Page(row.page);
        if (!page) continue;
        const int number = page->AssignedNumber(r);
        if (!IsLearnedController(number) || number != c) continue;
        const ControlKind kind = KindOf(row.target);
        if (kind == ControlKind::Nrpn)
            SendNrpnSequence(state.midiOut, state.outChannel, NrpnParameterOf(row.target), NrpnDataOf(row.target, v));
        else
            SetRowValue(state.engine, row, EngineValueOf(kind, v, false));
        // Only the visible page's slider is moved; rows on hidden pages still reach the engine.
        if (state.activePage == row.page) page->ShowControlValue(r, v);
    }
}
