#pragma once
// The aux bus panel's two routing menus, made ready before they are shown:
// the send menu (196) with its effects and outputs, each in use elsewhere
// marked with its user and disabled, the hardware that is not there marked
// "Not Connected" and disabled, Edit Effect only for a bus sent to an effect
// and Record Source checked for the recorded bus; the return menu (198)
// with its input pairs marked the same way. And the EffectId a send menu
// command names. UI thread only.

#include "platform/afx/menu.h"
#include "platform/base/types.h"

#include <optional>

class CMixerEngineCalls;

// What the menus need to know besides the engine.
struct AuxMenuFacts {
    WORD bus = 0;
    BOOL frontUnitConnected = FALSE;
    BOOL multiOutCard = FALSE;
};

// `send` is the send menu's first submenu.
void PrepareSendMenu(CMenu& send, CMixerEngineCalls& engine, const AuxMenuFacts& facts);
// `returns` is the return menu's first submenu.
void PrepareReturnMenu(CMenu& returns, CMixerEngineCalls& engine, const AuxMenuFacts& facts);

// The effect of an effect command of the send menu (and the insert popup's
// add menu); nullopt for any other command.
std::optional<WORD> EffectOfMenuCommand(UINT command);
