/*
 * Forwards each of the three calls to one process-wide CardSharedCopy of CardState, counted in the
 * card folder's state.gen file, created on first use and never destroyed.
 */
#include "platform/card/card_state_cache.h"

#include "platform/card/card_shared_copy.h"

namespace fs = std::filesystem;

namespace card_detail {
namespace {

CardSharedCopy<CardState>& StateCache()
{
    static auto* cache = new CardSharedCopy<CardState>("state.gen"); // outlives every static destructor
    return *cache;
}

} // namespace

std::optional<CardState> CachedCardState(const fs::path& dir)
{
    return StateCache().Lookup(dir);
}

void RememberCardState(const fs::path& dir, const CardState& state)
{
    StateCache().Remember(dir, state);
}

void CountCardStateChange(const fs::path& dir)
{
    StateCache().CountChange(dir);
}

} // namespace card_detail
