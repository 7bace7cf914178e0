/*
 * Gives the command-target root an empty message map with no base and a runtime class with no
 * creator. OnCmdMsg looks a command up in the object's map and either runs its handler or, with a
 * probe, only names this object.
 */
#include "platform/afx/cmd_target.h"

#include "platform/afx/cmd_ui.h"

const CRuntimeClass* CCmdTarget::Class()
{
    static const CRuntimeClass cls("CCmdTarget", &CObject::Class, nullptr);
    return &cls;
}

const MessageMap& CCmdTarget::ThisMessageMap()
{
    static const MessageMap map(nullptr, {});
    return map;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, CommandProbe* probe)
{
    const MessageEntry* entry = GetMessageMap().FindCommand(id, code);
    if (!entry) return FALSE;
    if (probe) {
        probe->target = this;
        return TRUE;
    }
    BOOL handled = entry->onCommand(*this, id, extra);
    // An update handler that calls ContinueRouting lets the next target answer too.
    if (code == CN_UPDATE_COMMAND_UI && extra && static_cast<CCmdUI*>(extra)->TakeContinueRouting())
        return FALSE;
    return handled;
}
