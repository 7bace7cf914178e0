/*
 * Gives the flanger applet its long and short names and credits.
 */
#include "effects/flanger/flanger_applet.h"

void CFlangerApplet::InitInfo()
{
    SetInfoTexts(u"Zarn Flanger", u"Flanger", kFxMakerCopyright, kFxAlgorithmAuthors);
}
