// The client registry: registration of client windows and their notification flags.

#include "engine/mixcore.h"

WORD ZarnRegisterVarimixClient(DWORD /*window*/, WORD /*clientType*/)
{
    // NOT BUILT YET: clients.
    return kNone;
}

void ZarnUnRegisterVarimixClient(WORD /*client*/)
{
    // NOT BUILT YET: clients.
}

void ZarnDisableNotification(WORD /*client*/)
{
    // NOT BUILT YET: clients.
}

void ZarnEnableNotification(WORD /*client*/)
{
    // NOT BUILT YET: clients.
}
