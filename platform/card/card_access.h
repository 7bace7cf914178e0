#pragma once
// Shared steps of the card libraries: read the card behind a handle, change
// it under the card lock, log the call.

#include "platform/card/card_calllog.h"
#include "platform/card/card_state.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>

// The card's state when `handle` is `expected` and the card is plugged in;
// else nullopt with the reason in *code (CARD_ERR_BAD_HANDLE, CARD_ERR_STATE,
// CARD_ERR_NO_CARD).
std::optional<CardState> CardReadFor(DWORD handle, DWORD expected, DWORD* code);

// Applies `change` to a plugged-in card when `handle` is `expected`.
DWORD CardChangeFor(DWORD handle, DWORD expected, const std::function<DWORD(CardState&)>& change);

// Logs one call (while a test records them) and answers its result, so a
// library function ends with `return CardLogged("name", {args}, result);`.
template <typename Result>
Result CardLogged(const char* function, std::initializer_list<std::int64_t> args, Result result)
{
    if (!CardCallLogRecording()) return result;
    std::int64_t logged;
    if constexpr (std::is_pointer_v<Result>)
        logged = result != nullptr ? 1 : 0;
    else
        logged = static_cast<std::int64_t>(result);
    CardCallLogAdd(CardCall{function, std::vector<std::int64_t>(args), logged});
    return result;
}
