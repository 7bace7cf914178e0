/*
 * Loads the template's dialog-init entries and sends each one's message with its text to the
 * control of its id, stopping at the first control that is missing.
 */
#include "platform/afx/dialog_init_exec.h"

#include "platform/afx/wnd.h"
#include "platform/os/errors.h"
#include "platform/resources/dialog_init.h"
#include "platform/resources/resource_chain.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"

BOOL AfxExecuteDlgInit(CWnd* window, UINT templateId)
{
    HINSTANCE module = nullptr;
    if (!window || !window->GetSafeHwnd()) return FALSE;
    // No list for this template is not an error.
    if (!AfxFindResourceHandle(templateId, RT_DLGINIT, &module)) return TRUE;
    std::optional<std::vector<DialogInitEntry>> entries = LoadDialogInit(module, templateId);
    if (!entries) return FALSE;
    for (const DialogInitEntry& entry : *entries) {
        HWND control = ::GetDlgItem(window->GetSafeHwnd(), static_cast<int>(entry.controlId));
        if (!control) return FALSE;
        ::SendMessage(control, entry.message, 0, reinterpret_cast<LPARAM>(entry.text.c_str()));
    }
    return TRUE;
}
