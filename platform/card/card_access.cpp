/*
 * Shared guards of the card library calls. The caller's handle is checked first, then the card
 * state is read or updated through the card store. Errors from the store are reported, and a card
 * that is not plugged in gives CARD_ERR_NO_CARD.
 */
#include "platform/card/card_access.h"

#include "platform/card/card_report.h"
#include "platform/card/card_store.h"

std::optional<CardState> CardReadFor(DWORD handle, DWORD expected, DWORD* code)
{
    // A handle mismatch returns before the store is touched.
    if (handle != expected) {
        *code = CARD_ERR_BAD_HANDLE;
        return std::nullopt;
    }
    std::string error;
    auto state = CardReadState(&error);
    if (!state) {
        CardReportError(error);
        *code = CARD_ERR_STATE;
        return std::nullopt;
    }
    if (!state->present) {
        *code = CARD_ERR_NO_CARD;
        return std::nullopt;
    }
    *code = CARD_OK;
    return state;
}

DWORD CardChangeFor(DWORD handle, DWORD expected, const std::function<DWORD(CardState&)>& change)
{
    if (handle != expected) return CARD_ERR_BAD_HANDLE;
    std::string error;
    DWORD code = CardUpdateState(
        [&change](CardState& state) { return state.present ? change(state) : CARD_ERR_NO_CARD; }, &error);
    // Only a store failure has error text to report.
    if (code == CARD_ERR_STATE) CardReportError(error);
    return code;
}
