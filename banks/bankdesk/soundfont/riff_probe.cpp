/*
 * Maps the RIFF form the platform reads from a path onto the bank manager's three file kinds.
 */
#include "banks/bankdesk/soundfont/riff_probe.h"

#include "platform/formats/riff_form.h"

RiffFileKind ProbeRiffFile(const std::string& path)
{
    switch (ReadRiffForm(path)) {
    case RiffForm::Wave:
        return RiffWave;
    case RiffForm::SoundFont:
        return RiffSoundFont;
    case RiffForm::Other:
        break;
    }
    // Leaving the switch covers RiffForm::Other and any value outside the enum.
    return RiffOther;
}
