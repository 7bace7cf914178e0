#include "engine/model/engine_state.h"

EngineSharedState& Engine()
{
    // Built on first use, thread-safely; lives until the process ends.
    static EngineSharedState state;
    return state;
}
