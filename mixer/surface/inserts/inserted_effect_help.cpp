/*
 * Maps an effect id to its help context: ids 0 to 7 through the table, 8 to 11 give 204, 12 to 15
 * give 203, and any higher id gives `other`.
 */
#include "mixer/surface/inserts/inserted_effect_help.h"

#include <array>

int HelpIdForEffect(WORD effect, int other)
{
    static constexpr std::array<int, 8> kEffects = {132, 133, 135, 134, 136, 137, 138, 139};
    if (effect < kEffects.size()) return kEffects[effect];
    if (effect < 12) return 204;
    if (effect < 16) return 203;
    return other;
}
