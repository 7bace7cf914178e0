#pragma once
// The root of everything that receives commands: windows, documents, the
// application. OnCmdMsg looks a command up in the object's message map; the
// framework classes override it to pass commands on along the routing order
// (view, document, frame, application).

#include "platform/afx/message_map.h"
#include "platform/afx/runtime_class.h"

// Handed to OnCmdMsg to ask whether some target has a handler for a command
// without running it; the target that has one is filled in.
struct CommandProbe {
    CCmdTarget* target = nullptr;
};

class CCmdTarget : public CObject {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }

    static const MessageMap& ThisMessageMap();
    virtual const MessageMap& GetMessageMap() const { return ThisMessageMap(); }

    // Runs the handler of command `id` with `code` (CN_COMMAND, a control's
    // notification code, or CN_UPDATE_COMMAND_UI with the CCmdUI in extra)
    // from this object's map; TRUE when one handled it. With a probe, only
    // answers whether a handler exists and names its target.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, CommandProbe* probe);
};
