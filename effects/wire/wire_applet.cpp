#include "effects/wire/wire_applet.h"

void CWireApplet::InitInfo()
{
    SetInfoTexts(u"Zarn Wire", u"Wire", u"Copyright (C) Qor. All rights reserved.", u"Qor DSP Group");
}

void CWireApplet::InitPorts()
{
    AddPort(FxPortInput, u"In", 0, 0);
    AddPort(FxPortOutput, u"Out", 0, 0);
}
