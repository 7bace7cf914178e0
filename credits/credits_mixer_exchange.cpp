#include "credits/credits_mixer_exchange.h"

#include "varimix/varimix_events.h"

BOOL CreditsMixerExchange::SwapIn(IZarnVarimix* engine, HWND window,
                                  const std::filesystem::path& creditsSnapshot)
{
    if (!engine || Exchanged()) return FALSE;
    WORD id = kNone;
    if (FAILED(engine->ZarnRegisterVarimixClient(HwndValue(window), VarimixClientBorrower, &id)) ||
        id == kNone)
        return FALSE;
    borrower_ = id;
    // The dialog has no use for the engine's news.
    engine->ZarnDisableNotification(id);
    engine->ZarnLoadMixerSnapShot(creditsSnapshot.c_str()); // a failed load leaves the user's mixer in place
    return TRUE;
}

void CreditsMixerExchange::Restore(IZarnVarimix* engine)
{
    if (!Exchanged()) return;
    const WORD id = borrower_;
    borrower_ = kNone;
    if (engine) engine->ZarnUnRegisterVarimixClient(id);
}
