/*
 * Gives the wire applet its info texts and two ports, one input and one output, both numbered 0.
 */
#include "effects/wire/wire_applet.h"
#include "effects/framework/fxapplet_texts.h"

void CWireApplet::InitInfo()
{
    SetInfoTexts(u"Zarn Wire", u"Wire", kFxMakerCopyright, kFxAlgorithmAuthors);
}

void CWireApplet::InitPorts()
{
    AddPort(FxPortInput, u"In", 0, 0);
    AddPort(FxPortOutput, u"Out", 0, 0);
}
