/*
 * Runs the load through a fresh synth with FluidSynth's logging turned off, then walks the loaded
 * font's presets to count them.
 */
#include "banks/bankconv/testing/fluid_load.h"

#include <fluidsynth.h>

int FluidPresetCount(const std::string& path)
{
    // A null log function for every level from panic to debug keeps FluidSynth's messages out of
    // test output.
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
        fluid_set_log_function(level, nullptr, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = new_fluid_synth(settings);
    int count = -1;
    const int id = fluid_synth_sfload(synth, path.c_str(), 0);
    if (id != FLUID_FAILED) {
        fluid_sfont_t* sfont = fluid_synth_get_sfont_by_id(synth, id);
        // Reset from -1 so a loaded font with no presets reports 0, not refusal.
        count = 0;
        fluid_sfont_iteration_start(sfont);
        while (fluid_sfont_iteration_next(sfont) != nullptr)
            ++count;
    }
    // The synth is deleted before the settings it was created from.
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return count;
}
