/*
 * Passes event registration to the card's event registry only for the one valid hardware handle;
 * any other handle answers nullptr or CARD_ERR_BAD_HANDLE without reaching the registry, and each
 * call is logged with the handle alone.
 */
#include "platform/card/cardvxc.h"

#include "platform/card/card_access.h"
#include "platform/card/card_events.h"

extern "C" {

DWORD* RegisterWin32Event(DWORD hardware, HANDLE event)
{
    DWORD code = CARD_ERR_BAD_HANDLE;
    DWORD* statusWord = hardware == CARD_HARDWARE_HANDLE ? CardEventsRegister(event, &code) : nullptr;
    return CardLogged("RegisterWin32Event", {hardware}, statusWord);
}

DWORD UnRegisterWin32Event(DWORD hardware, HANDLE event)
{
    DWORD code = hardware == CARD_HARDWARE_HANDLE ? CardEventsUnregister(event) : CARD_ERR_BAD_HANDLE;
    return CardLogged("UnRegisterWin32Event", {hardware}, code);
}

} // extern "C"
