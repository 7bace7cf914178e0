// The mixer reset and the default mixer.

#include "engine/mixcore.h"

int ZarnInitialiseToDefaultMixer()
{
    // NOT BUILT YET: default mixer.
    return 0;
}
