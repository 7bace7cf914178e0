// Registration of the common control classes, and what they share.
#include "platform/win/controls/common_control_procs.h"
#include "platform/win/controls/control_common.h"
#include "platform/win/painting/paint.h"

namespace win_controls {

// Trackbar, up-down and toolbar get double clicks (CS_DBLCLKS); the other three classes do not.
void RegisterCommonControlClasses()
{
    RegisterControlClass(TRACKBAR_CLASS, TrackbarProc, CS_DBLCLKS);
    RegisterControlClass(UPDOWN_CLASS, UpDownProc, CS_DBLCLKS);
    RegisterControlClass(PROGRESS_CLASS, ProgressProc);
    RegisterControlClass(STATUSCLASSNAME, StatusBarProc);
    RegisterControlClass(TOOLBARCLASSNAME, ToolbarProc, CS_DBLCLKS);
    RegisterControlClass(TOOLTIPS_CLASS, TooltipProc);
}

int LineHeightOf(HFONT font)
{
    // The height is measured on a screen DC, which is released after the previous font is
    // restored.
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font ? font : DefaultControlFont());
    TEXTMETRICW tm{};
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    return tm.tmHeight;
}

} // namespace win_controls

void InitCommonControls()
{
    RegisterStandardControls();
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    // A null record or a wrong dwSize fails. dwICC is never read, so every class is registered.
    if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    RegisterStandardControls();
    return TRUE;
}
