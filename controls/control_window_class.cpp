#include "controls/control_window_class.h"

#include "platform/afx/wnd.h"
#include "platform/gdi/gdi.h"

const char* RegisterControlWindowClasses()
{
    // A null cursor is the platform's default pointer, the arrow.
    return AfxRegisterWndClass(CS_DBLCLKS, nullptr, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
}

const char* GetControlWindowClassName()
{
    return RegisterControlWindowClasses();
}
