#include "credits/credits_mixer_exchange.h"

#include "platform/os/files.h"
#include "platform/os/places.h"

#include <system_error>

BOOL CreditsMixerExchange::SwapIn(IZarnVarimix* engine, const std::filesystem::path& creditsSnapshot)
{
    if (!engine || exchanged_) return FALSE;
    std::string error;
    auto path = CreateUniqueFile(places::TempDir(), "credits-mixer-", ".mxs", &error);
    if (!path) return FALSE;
    saved_ = *path;
    if (engine->ZarnSaveMixerSnapShot(saved_.c_str()) != S_OK) {
        Discard();
        return FALSE;
    }
    exchanged_ = true;
    engine->ZarnLoadMixerSnapShot(creditsSnapshot.c_str()); // the engine restores its own on failure
    return TRUE;
}

BOOL CreditsMixerExchange::Restore(IZarnVarimix* engine, std::string* why)
{
    if (!exchanged_) return TRUE;
    exchanged_ = false;
    if (!engine || engine->ZarnLoadMixerSnapShot(saved_.c_str()) != S_OK) {
        if (why) *why = saved_.string();
        return FALSE;
    }
    Discard();
    return TRUE;
}

void CreditsMixerExchange::Discard()
{
    std::error_code ignored;
    std::filesystem::remove(saved_, ignored);
    saved_.clear();
}
