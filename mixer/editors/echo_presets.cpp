/*
 * Writes one preset row to the engine: value i goes to parameter kWriteOrder[i] of the given
 * effect.
 */
#include "mixer/editors/echo_presets.h"

#include "mixer/app/mixdesk_doc.h"

namespace echo_presets {

void WritePreset(CMixdeskDoc& document, std::uint16_t effect, const Preset& preset)
{
    for (std::size_t i = 0; i < kWriteOrder.size(); ++i)
        document.SetEffectParam(effect, kWriteOrder[i], preset.values[i]);
}

} // namespace echo_presets
