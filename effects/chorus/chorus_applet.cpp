/*
 * Gives the chorus applet its display names and credit texts.
 */
#include "effects/chorus/chorus_applet.h"

void CChorusApplet::InitInfo()
{
    SetInfoTexts(u"Zarn Chorus", u"Chorus", kFxMakerCopyright, kFxAlgorithmAuthors);
}
