/*
 * Helpers the master section's panels share for tool tips and help: finding the control a tip
 * request names, copying tip text into the request's own buffer, and opening help at a context.
 */
#include "mixer/surface/master/panel_tips.h"

#include "platform/afx/win_app.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/core/window.h"

#include <cstring>

int TipControlId(const NMHDR* header)
{
    const auto* info = reinterpret_cast<const NMTTDISPINFO*>(header);
    if (!info || !(info->uFlags & TTF_IDISHWND)) return -1;
    return ::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom));
}

void PutTipText(NMHDR* header, const std::string& text)
{
    auto* info = reinterpret_cast<NMTTDISPINFO*>(header);
    std::strncpy(info->szText, text.c_str(), sizeof info->szText - 1);
    // strncpy leaves the last byte unwritten when the text is long, so it is set here to end the
    // string.
    info->szText[sizeof info->szText - 1] = '\0';
    info->lpszText = info->szText;
}

LRESULT ShowHelpContext(DWORD context)
{
    if (context != static_cast<DWORD>(-1))
        if (CWinApp* app = AfxGetApp()) app->WinHelp(context, HELP_CONTEXT);
    return 1;
}
